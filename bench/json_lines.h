// One JSON object per line: the records bk_bench writes and bench/report.py reads. Written by
// nlohmann's library: strings escaped whole (control characters as \u00XX), integers exact,
// keys in the order they were added.
#pragma once

#include <stdio.h>

#include <string>

#include <nlohmann/json.hpp>

namespace bkbench {

class JsonRecord {
public:
    explicit JsonRecord(const char* kind) { add("kind", kind); }
    JsonRecord& add(const char* key, const std::string& value) { return set(key, value); }
    JsonRecord& add(const char* key, const char* value) { return set(key, std::string(value)); }
    JsonRecord& add(const char* key, double value) { return set(key, value); }
    JsonRecord& add(const char* key, int value) { return set(key, value); }
    JsonRecord& add(const char* key, long long value) { return set(key, value); }
    // Bytes that are no UTF-8 (a name the plug-in made up) become U+FFFD instead of stopping the run.
    std::string line() const { return record_.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace); }
    void write(FILE* out) const { fprintf(out, "%s\n", line().c_str()); }

private:
    template <typename Value>
    JsonRecord& set(const char* key, const Value& value) {
        record_[key] = value;
        return *this;
    }
    nlohmann::ordered_json record_;
};

}  // namespace bkbench
