/*
 * Feeds argument lists to bkcli::CommandLine and checks both the message that read returns and the
 * variables it filled. The tests go through readLine, which binds one fixed set of flags to the
 * fields of a Values and hands back the message. An empty message means that the line was
 * accepted; otherwise it names the flag or argument refused. A fresh Values for each case keeps
 * one case's results out of the next.
 */
#include "tools/command_line.h"

#include <gtest/gtest.h>
#include <stdint.h>

#include <string>
#include <vector>

namespace {

// The values one command line fills; the flags as bk_stress and bk_bench declare theirs.
struct Values {
    // The starting values differ from what the accepted cases below set, so a field that still
    // holds 7 was not written, while a 0 would show that a refused value had been stored.
    uint64_t seed = 7;
    uint32_t count = 7;
    int workers = 7;
    double seconds = 7;
    std::string out = "unset";
    bool quick = false;
    std::vector<std::string> withheld;
};

// Builds a new parser on each call with its options bound to v by address, then returns the
// parser's message, empty on success.
std::string readLine(std::vector<const char*> arguments, Values& v) {
    bkcli::CommandLine line("bk_test", "[flags]");
    line.option("--seed", &v.seed)
        .option("--count", &v.count)
        .option("--workers", &v.workers)
        .option("--seconds", &v.seconds)
        .option("--out", &v.out)
        .flag("--quick", &v.quick)
        .option("--withhold", [&](const char* name) {
            // A non-empty return refuses the value and becomes part of the message: for an empty
            // name the reader reports "--withhold needs a routine's name, not ''". An empty return
            // accepts it.
            if (!*name) return std::string("needs a routine's name");
            v.withheld.push_back(name);
            return std::string();
        });
    // read expects what main receives, with the program's name at index 0. The list was passed by
    // value, so this insertion leaves the caller's case table unchanged.
    arguments.insert(arguments.begin(), "bk_test");
    return line.read(static_cast<int>(arguments.size()), const_cast<char**>(arguments.data()));
}

struct IntegerCase {
    const char* text;
    bool taken;
    uint64_t seed;  // when taken
};

// The largest accepted value is 2^64 - 1; one more must be refused, not wrapped or clamped. The
// sign, the leading space and the trailing letters are forms that strtoull alone would let
// through.
TEST(CommandLine, AnUnsignedValueIsTakenOnlyWhenItIsWhollyADecimalNumberInRange) {
    const IntegerCase cases[] = {
        {"0", true, 0},
        {"20261222", true, 20261222},
        {"18446744073709551615", true, UINT64_MAX},
        {"18446744073709551616", false, 0},
        {"abc", false, 0},
        {"", false, 0},
        {"12abc", false, 0},
        {"-1", false, 0},
        {"+1", false, 0},
        {" 1", false, 0},
        {"0x10", false, 0},
    };
    for (const IntegerCase& c : cases) {
        SCOPED_TRACE(std::string("--seed '") + c.text + "'");
        Values v;
        const std::string wrong = readLine({"--seed", c.text}, v);
        EXPECT_EQ(wrong.empty(), c.taken) << wrong;
        EXPECT_EQ(v.seed, c.taken ? c.seed : 7u);
        if (!c.taken) {
            EXPECT_NE(wrong.find("--seed needs a whole number from 0 to 18446744073709551615"), std::string::npos)
                << wrong;
        }
    }
}

TEST(CommandLine, EachIntegerTypeKeepsToItsOwnRange) {
    struct Case {
        const char* flag;
        const char* text;
        bool taken;
    } cases[] = {
        {"--count", "4294967295", true},   {"--count", "4294967296", false},
        {"--workers", "2147483647", true}, {"--workers", "2147483648", false},
        {"--workers", "-2147483648", true}, {"--workers", "-2147483649", false},
        {"--workers", "-", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.flag) + " '" + c.text + "'");
        Values v;
        const std::string wrong = readLine({c.flag, c.text}, v);
        EXPECT_EQ(wrong.empty(), c.taken) << wrong;
        if (c.taken) {
            // Widening count to int64_t gives both branches a signed common type. With a plain
            // uint32_t, workers would be converted to unsigned and -2147483648 would print as
            // 2147483648.
            EXPECT_EQ(std::to_string(std::string(c.flag) == "--count" ? int64_t{v.count} : v.workers), c.text);
        }
    }
}

// Whole means that the entire text is used, so 0.5 passes and 1.5s does not. 1e309 is refused
// because it lies beyond the largest double, about 1.8e308.
TEST(CommandLine, ADecimalNumberMustBeFiniteAndWhole) {
    struct Case {
        const char* text;
        bool taken;
        double value;
    } cases[] = {{"0.5", true, 0.5}, {"-3", true, -3}, {"2e3", true, 2000}, {"1e309", false, 0},
                 {"nan", false, 0},  {"inf", false, 0}, {"1.5s", false, 0}, {"", false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("--seconds '") + c.text + "'");
        Values v;
        EXPECT_EQ(readLine({"--seconds", c.text}, v).empty(), c.taken);
        EXPECT_EQ(v.seconds, c.taken ? c.value : 7.0);
    }
}

TEST(CommandLine, UnknownArgumentsMissingValuesAndValuesAfterAFlagAreRefused) {
    struct Case {
        std::vector<const char*> arguments;
        const char* said;
    } cases[] = {
        {{"--sed", "5"}, "unknown argument '--sed'"},
        {{"--quick", "1"}, "unknown argument '1'"},  // a flag takes no value
        {{"--out"}, "--out needs a value"},
        {{"--seed", "1", "--seed"}, "--seed needs a value"},
        {{"--withhold", ""}, "--withhold needs a routine's name, not ''"},
        {{"seed"}, "unknown argument 'seed'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said);
        Values v;
        EXPECT_EQ(readLine(c.arguments, v), c.said);
    }
}

// The value -3 after --workers must be read as its value although it starts with a dash, and each
// --withhold must run the callback again, keeping the names in order.
TEST(CommandLine, EveryFlagTakesItsValueInAnyOrderAndARepeatedOneEveryTime) {
    Values v;
    ASSERT_EQ(readLine({"--withhold", "GetDC", "--quick", "--out", "x.jsonl", "--seed", "42", "--withhold", "Beep",
                        "--seconds", "1.25", "--workers", "-3", "--count", "9"},
                       v),
              "");
    EXPECT_EQ(v.seed, 42u);
    EXPECT_EQ(v.count, 9u);
    EXPECT_EQ(v.workers, -3);
    EXPECT_EQ(v.seconds, 1.25);
    EXPECT_EQ(v.out, "x.jsonl");
    EXPECT_TRUE(v.quick);
    EXPECT_EQ(v.withheld, (std::vector<std::string>{"GetDC", "Beep"}));

    Values untouched;
    ASSERT_EQ(readLine({}, untouched), "");
    EXPECT_FALSE(untouched.quick);
    EXPECT_EQ(untouched.out, "unset");
}

}  // namespace
