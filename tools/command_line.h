// The command line of the project's programs (bk_stress, bk_bench, the playground): each flag is
// declared once with where its value goes. A flag the program does not know, a flag without its
// value, or a value that is not wholly a number of the flag's type and range stops the program
// with a message and its usage; nothing is read as 0 or skipped with a warning.
#pragma once

#include <errno.h>
#include <stdio.h>
#include <stdlib.h>

#include <cmath>
#include <concepts>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace bkcli {

class CommandLine {
public:
    // What a flag does with its value: an empty text when it took it, else why not.
    using Take = std::function<std::string(const char* value)>;

    CommandLine(const char* program, const char* usage) : program_(program), usage_(usage) {}

    // A flag without a value: given, it sets *target to true.
    CommandLine& flag(const char* name, bool* target) {
        entries_.push_back({name, false, [target](const char*) { return *target = true, std::string(); }});
        return *this;
    }
    CommandLine& option(const char* name, std::string* target) {
        return option(name, [target](const char* value) { return *target = value, std::string(); });
    }
    template <std::integral Integer>
    CommandLine& option(const char* name, Integer* target) {
        return option(name, [target](const char* value) { return readInteger(value, target); });
    }
    CommandLine& option(const char* name, double* target) {
        return option(name, [target](const char* value) { return readNumber(value, target); });
    }
    // A flag whose value TAKE reads itself (a list, a flag that may come more than once).
    CommandLine& option(const char* name, Take take) {
        entries_.push_back({name, true, std::move(take)});
        return *this;
    }

    // Reads every argument after the program's name: an empty text when all were taken, else
    // what was wrong with the first that was not.
    std::string read(int argc, char** argv) const {
        for (int i = 1; i < argc; ++i) {
            const Entry* entry = find(argv[i]);
            if (!entry) return "unknown argument '" + std::string(argv[i]) + "'";
            if (!entry->takesValue) {
                entry->take(nullptr);
                continue;
            }
            if (i + 1 >= argc) return entry->name + " needs a value";
            const std::string wrong = entry->take(argv[++i]);
            if (!wrong.empty()) return entry->name + " " + wrong + ", not '" + argv[i] + "'";
        }
        return "";
    }

    // read(), and on a wrong argument the message and the usage on stderr: false then, and the
    // program exits with 2.
    bool parse(int argc, char** argv) const {
        const std::string wrong = read(argc, argv);
        if (wrong.empty()) return true;
        fprintf(stderr, "%s: %s\nusage: %s %s\n", program_, wrong.c_str(), program_, usage_);
        return false;
    }

    template <std::integral Integer>
    static std::string readInteger(const char* text, Integer* target) {
        using Limits = std::numeric_limits<Integer>;
        const bool negative = text[0] == '-';
        const char* digits = negative ? text + 1 : text;
        if (digits[0] < '0' || digits[0] > '9' || (negative && !Limits::is_signed)) return rangeText<Integer>();
        char* end = nullptr;
        errno = 0;
        if constexpr (Limits::is_signed) {
            const long long value = strtoll(text, &end, 10);
            if (errno || *end || value < Limits::min() || value > Limits::max()) return rangeText<Integer>();
            *target = static_cast<Integer>(value);
        } else {
            const unsigned long long value = strtoull(text, &end, 10);
            if (errno || *end || value > Limits::max()) return rangeText<Integer>();
            *target = static_cast<Integer>(value);
        }
        return "";
    }

    static std::string readNumber(const char* text, double* target) {
        char* end = nullptr;
        errno = 0;
        const double value = strtod(text, &end);
        if (end == text || *end || errno || !std::isfinite(value)) return "needs a decimal number";
        *target = value;
        return "";
    }

private:
    struct Entry {
        std::string name;
        bool takesValue;
        Take take;
    };

    template <std::integral Integer>
    static std::string rangeText() {
        using Limits = std::numeric_limits<Integer>;
        return "needs a whole number from " + std::to_string(Limits::min()) + " to " + std::to_string(Limits::max());
    }

    const Entry* find(const std::string& name) const {
        for (const Entry& entry : entries_)
            if (entry.name == name) return &entry;
        return nullptr;
    }

    const char* program_;
    const char* usage_;
    std::vector<Entry> entries_;
};

}  // namespace bkcli
