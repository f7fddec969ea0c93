/*
 * Compares a filtered call log with an expected list in one forward walk and, on failure, prints
 * both side by side. The CallFilter is applied first, so what it drops can neither match nor break
 * the sequence, and its description goes into the heading of the report. The walk does not return
 * to an earlier entry, so the place of an optional entry matters.
 */
#include "host/testing/sequence.h"

#include <stdio.h>

#include <algorithm>
#include <sstream>

namespace bkhost {
namespace testing {
namespace {

const char* kindName(CallKind k) {
    switch (k) {
        case CallKind::hostRoutine: return "host routines";
        case CallKind::event: return "event handlers";
        case CallKind::receiver: return "receivers";
        case CallKind::gdi: return "GDI";
    }
    // Reached only by a kind without a case above. A new CallKind needs one for describe() to name
    // it.
    return "?";
}

bool matches(const ExpectedCall& e, const CallRecord& a) {
    // The name must be equal, but the arguments need only contain the given text. A null args is
    // tested first because find() cannot take it.
    return a.name == e.name && (!e.args || !*e.args || a.args.find(e.args) != std::string::npos);
}

std::string expectedText(const ExpectedCall& e) {
    std::string text = e.name;
    if (e.args && *e.args) text += "(.." + std::string(e.args) + "..)";
    if (e.optional) text += " [optional]";
    return text;
}

std::string cell(std::string text, size_t width) {
    // With a width of 56, a text of 60 characters keeps its first 53 and gets three dots. The
    // width must be at least 3, or the subtraction wraps.
    if (text.size() > width) text = text.substr(0, width - 3) + "...";
    return text + std::string(width - text.size(), ' ');
}

std::string join(const std::set<std::string>& names) {
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
    return out;
}

}  // namespace

CallFilter CallFilter::all() {
    CallFilter f;
    f.kinds_ = {CallKind::hostRoutine, CallKind::event, CallKind::receiver, CallKind::gdi};
    return f;
}

CallFilter CallFilter::hostRoutines() {
    CallFilter f;
    f.kinds_ = {CallKind::hostRoutine};
    return f;
}

CallFilter CallFilter::hostSide() {
    CallFilter f;
    f.kinds_ = {CallKind::hostRoutine, CallKind::event, CallKind::receiver};
    return f;
}

CallFilter CallFilter::gdi() {
    CallFilter f;
    f.kinds_ = {CallKind::gdi};
    return f;
}

CallFilter CallFilter::names(std::set<std::string> names) {
    // Starts from every kind because keeps() tests the kind first. With kinds_ empty no call would
    // pass.
    CallFilter f = all();
    f.names_ = std::move(names);
    return f;
}

CallFilter& CallFilter::except(std::set<std::string> names) {
    except_.insert(names.begin(), names.end());
    return *this;
}

bool CallFilter::keeps(const CallRecord& call) const {
    if (!kinds_.count(call.kind)) return false;
    if (!names_.empty() && !names_.count(call.name)) return false;
    // Exclusion has the last word: a name in both names_ and except_ is dropped.
    return !except_.count(call.name);
}

std::string CallFilter::describe() const {
    std::string out;
    if (!names_.empty()) {
        out = "only " + join(names_);
    } else {
        for (CallKind k : kinds_) out += (out.empty() ? "" : ", ") + std::string(kindName(k));
    }
    if (!except_.empty()) out += "; without " + join(except_);
    return out;
}

std::vector<CallRecord> filtered(const std::vector<CallRecord>& log, const CallFilter& filter) {
    std::vector<CallRecord> out;
    for (const CallRecord& c : log)
        if (filter.keeps(c)) out.push_back(c);
    return out;
}

::testing::AssertionResult matchSequence(const std::vector<CallRecord>& log, const std::vector<ExpectedCall>& expected,
                                         const CallFilter& filter) {
    const std::vector<CallRecord> actual = filtered(log, filter);
    struct Row {
        char mark;  // ' ' matched, '-' optional entry absent, '>' the first mismatch and everything after it
        std::string expected, actual;
    };
    std::vector<Row> rows;
    size_t i = 0, j = 0;
    bool mismatch = false;
    while (i < expected.size() && j < actual.size()) {
        // An entry takes the first call it matches and does not give it back. If an optional A and
        // then a required A are expected, a log with a single A fails, because the optional entry
        // has used it up.
        if (matches(expected[i], actual[j])) {
            rows.push_back({' ', expectedText(expected[i++]), actual[j++].text()});
        } else if (expected[i].optional) {
            rows.push_back({'-', expectedText(expected[i++]), ""});
        } else {
            mismatch = true;
            break;
        }
    }
    // One of the lists has run out. Optional entries still waiting count as absent, while a
    // required entry or a call left over is a mismatch.
    if (!mismatch) {
        while (i < expected.size() && expected[i].optional) rows.push_back({'-', expectedText(expected[i++]), ""});
        mismatch = i < expected.size() || j < actual.size();
    }
    if (!mismatch) return ::testing::AssertionSuccess();

    // A zero-based row number, the same as in the # column. It counts absent optional entries too,
    // so it can be greater than the index of the call in the filtered log.
    const size_t firstBad = rows.size();
    // From here on rows are paired by position without comparing them, and the side that runs out
    // first is left blank.
    while (i < expected.size() || j < actual.size()) {
        rows.push_back({'>', i < expected.size() ? expectedText(expected[i]) : "", j < actual.size() ? actual[j].text() : ""});
        ++i;
        ++j;
    }
    std::ostringstream out;
    out << "call sequence differs at entry " << firstBad << " (compared: " << filter.describe() << ")\n";
    constexpr size_t width = 56;
    out << "     #  " << cell("expected", width) << "  actual\n";
    for (size_t r = 0; r < rows.size(); ++r) {
        char number[16];
        snprintf(number, sizeof number, "%4zu", r);
        out << ' ' << rows[r].mark << number << "  " << cell(rows[r].expected, width) << "  " << rows[r].actual << "\n";
    }
    return ::testing::AssertionFailure() << out.str();
}

}  // namespace testing
}  // namespace bkhost
