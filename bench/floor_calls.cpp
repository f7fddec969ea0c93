#include "bench/floor_calls.h"

#if !defined(_WIN32)

#include <ctype.h>
#include <string.h>

#include <map>

#include "platform/testing.h"

namespace bkbench {
namespace {

// USER's rectangle helpers are the plug-in's own arithmetic, which a floor works out beforehand;
// the heap calls are its own memory (the stripped copy of a long caption with a mnemonic), which
// a floor keeps beforehand too. The instruction guard counts the heap calls of every pass.
bool plugInsOwnWork(const char* name) {
    static const char* const helpers[] = {"SetRect",     "SetRectEmpty",  "InflateRect", "OffsetRect",
                                          "IsRectEmpty", "IntersectRect", "PtInRect",    "CopyRect",
                                          "GetProcessHeap", "HeapAlloc",  "HeapFree"};
    for (const char* helper : helpers)
        if (strcmp(name, helper) == 0) return true;
    return false;
}

struct Recorder {
    std::vector<std::string> calls;
    std::map<std::string, std::string> roles;  // "pen#12" -> "pen(0, 1, 0x00808080)"
    std::map<std::string, int> madeAlike, met;

    // The role of the handle `token` ("pen#12"): an object the call `made` is named by the call
    // that made it, any other one by its kind and the order in which the pass met it.
    std::string roleOf(const std::string& token, const std::string* made) {
        auto found = roles.find(token);
        if (found != roles.end()) return found->second;
        const std::string kind = token.substr(0, token.find('#'));
        std::string role;
        if (made) {
            role = kind + "(" + *made + ")";
            const int alike = ++madeAlike[role];
            if (alike > 1) role += " no. " + std::to_string(alike);
        } else {
            role = kind + " from before " + std::to_string(++met[kind]);
        }
        return roles[token] = role;
    }

    void record(const char* name, const char* args) {
        if (plugInsOwnWork(name)) return;
        const std::string text(args);
        const size_t arrow = text.find(" -> ");
        // Only a creating call's result is a new object; SelectObject's is the one it replaced.
        const bool creates = strncmp(name, "Create", 6) == 0 && arrow != std::string::npos;
        const std::string madeBy = creates ? text.substr(0, arrow) : std::string();
        std::string out;
        for (size_t i = 0; i < text.size();) {
            size_t j = i;
            while (j < text.size() && islower(static_cast<unsigned char>(text[j]))) ++j;
            if (j > i && j < text.size() && text[j] == '#' &&
                (i == 0 || !isalnum(static_cast<unsigned char>(text[i - 1])))) {
                size_t k = j + 1;
                while (k < text.size() && isdigit(static_cast<unsigned char>(text[k]))) ++k;
                out += roleOf(text.substr(i, k - i), creates && i > arrow ? &madeBy : nullptr);
                i = k;
            } else if (j > i) {
                out.append(text, i, j - i);
                i = j;
            } else {
                out += text[i++];
            }
        }
        calls.push_back(std::string(name) + "(" + out + ")");
    }
};

void logInto(const char* name, const char* args, void* context) { static_cast<Recorder*>(context)->record(name, args); }

}  // namespace

std::vector<std::string> callsByRole(const std::function<void()>& pass) {
    Recorder recorder;
    bkp_setCallLogger(&logInto, &recorder);
    pass();
    bkp_setCallLogger(nullptr, nullptr);
    return recorder.calls;
}

std::vector<std::string> callDifferences(const std::vector<std::string>& plugin,
                                         const std::vector<std::string>& floor) {
    std::vector<std::string> out;
    std::map<std::string, int> count;
    for (const std::string& call : plugin) ++count[call];
    for (const std::string& call : floor) --count[call];
    for (const auto& [call, more] : count) {
        if (more > 0) out.push_back("the plug-in's pass makes " + std::to_string(more) + " more " + call);
        if (more < 0) out.push_back("the floor makes " + std::to_string(-more) + " more " + call);
    }
    return out;
}

std::vector<std::string> floorCallDifferences(PreparedLook& look) {
    const std::vector<std::string> plugin = callsByRole([&look] { look.pluginPass(); });
    const std::vector<std::string> floor = callsByRole([&look] { look.prescribedPass(); });
    return callDifferences(plugin, floor);
}

}  // namespace bkbench

#endif
