// One JSON object per line: the records bk_bench writes and bench/report.py reads.
#pragma once

#include <stdio.h>

#include <string>

namespace bkbench {

// Builds one record in memory and writes it as a single line. The constructor puts "kind" first,
// each add appends a pair through raw and returns the record for chaining, and write supplies the
// braces. Keys go in unescaped, so they must be plain text.
class JsonRecord {
public:
    explicit JsonRecord(const char* kind) { add("kind", kind); }
    JsonRecord& add(const char* key, const std::string& value) {
        std::string quoted = "\"";
        for (char c : value) {
            if (c == '"' || c == '\\') quoted += '\\';
            // Control bytes are dropped, which keeps the record on one line.
            if (static_cast<unsigned char>(c) < 0x20) continue;
            quoted += c;
        }
        return raw(key, quoted + "\"");
    }
    JsonRecord& add(const char* key, const char* value) { return add(key, std::string(value)); }
    JsonRecord& add(const char* key, double value) {
        char text[40];
        // Six significant digits: 1234567 becomes 1.23457e+06, integers included.
        snprintf(text, sizeof text, "%.6g", value);
        return raw(key, text);
    }
    JsonRecord& add(const char* key, int value) { return add(key, static_cast<double>(value)); }
    JsonRecord& add(const char* key, long long value) { return add(key, static_cast<double>(value)); }
    void write(FILE* out) const { fprintf(out, "{%s}\n", body_.c_str()); }

private:
    JsonRecord& raw(const char* key, const std::string& value) {
        if (!body_.empty()) body_ += ", ";
        body_ += "\"" + std::string(key) + "\": " + value;
        return *this;
    }
    std::string body_;
};

}  // namespace bkbench
