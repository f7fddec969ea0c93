/*
 * Builds records with JsonRecord and compares the complete text of each line. The constructor's
 * argument becomes the leading "kind" member, and the members passed to add follow it, so every
 * expected line has that same start.
 */
#include "bench/json_lines.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using bkbench::JsonRecord;

// The explicit lengths let control characters and an embedded NUL reach the string: "nul\0end" has
// 7 characters, and without the 7 it would end after "nul".
TEST(JsonLines, StringsKeepEveryCharacterEscaped) {
    struct Case {
        std::string value;
        const char* written;
    } cases[] = {
        {"plain", R"("plain")"},
        {"a\"b\\c", R"("a\"b\\c")"},
        {std::string("\x01\x1f", 2), R"("\u0001\u001f")"},
        {"tab\tline\n", R"("tab\tline\n")"},
        {std::string("nul\0end", 7), R"("nul\u0000end")"},
        {"\x7f", "\"\x7f\""},
        {"caf\xc3\xa9", "\"caf\xc3\xa9\""},
        {"\xff", "\"\xef\xbf\xbd\""},  // no UTF-8: the replacement character
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        EXPECT_EQ(JsonRecord("k").add("s", c.value).line(), std::string(R"({"kind":"k","s":)") + c.written + "}");
    }
}

// From 1000000 on, a stream's default six digits would give 1e+06. 9007199254740993 is 2^53 + 1,
// which a detour through double would round to 9007199254740992.
TEST(JsonLines, IntegersAreWrittenExactlyAtEveryMagnitude) {
    struct Case {
        long long value;
        const char* written;
    } cases[] = {
        {999999, "999999"},
        {1000000, "1000000"},
        {1234567, "1234567"},
        {2147483647, "2147483647"},
        {4294967296LL, "4294967296"},
        {-1234567, "-1234567"},
        {9007199254740993LL, "9007199254740993"},  // past a double's 53 bits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        EXPECT_EQ(JsonRecord("k").add("n", c.value).line(), std::string(R"({"kind":"k","n":)") + c.written + "}");
    }
    EXPECT_EQ(JsonRecord("k").add("n", 1234567).line(), R"({"kind":"k","n":1234567})");  // an int
}

// Six significant digits would cut 1234.5678 to 1234.57. Adding b before a shows that the members
// are not sorted.
TEST(JsonLines, FractionsKeepTheirDigitsAndKeysTheirOrder) {
    EXPECT_EQ(JsonRecord("look").add("b", 1234.5678).add("a", 0.1).add("c", "x").line(),
              R"({"kind":"look","b":1234.5678,"a":0.1,"c":"x"})");
}

}  // namespace
