#include "host/testing/target.h"

#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include <fstream>
#include <string>

#if !defined(_WIN32)
#include "platform/testing.h"
#endif

namespace bkhost {
namespace testing {

// The first redirect returns what the entry held and the second puts it back, so the plug-in must
// not call this import between the two.
void* importEntry(Host& host, const char* dll, const char* function) {
    void* entry = host.redirectImport(dll, function, nullptr);
    host.redirectImport(dll, function, entry);
    return entry;
}

#if defined(_WIN32)
COLORREF pluginSysColour(int index) {
    Host* host = Host::current();
    if (!host || !host->pluginLoaded()) return GetSysColor(index);
    using Answer = DWORD(WINAPI*)(int);
    const Answer answer = reinterpret_cast<Answer>(importEntry(*host, "user32.dll", "GetSysColor"));
    return answer ? answer(index) : GetSysColor(index);
}

bool pageWritable(Word address) {
    MEMORY_BASIC_INFORMATION page = {};
    // The state is checked too, because Protect has no meaning for pages that are not committed.
    // Copy-on-write pages count as writable, since a write to them succeeds.
    if (!VirtualQuery(reinterpret_cast<const void*>(static_cast<uintptr_t>(address)), &page, sizeof page)) return false;
    const DWORD writable = PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;
    return page.State == MEM_COMMIT && (page.Protect & writable) != 0;
}

StandInCalls::StandInCalls(const char* routine) : routine_(routine) {}
StandInCalls::~StandInCalls() = default;
std::optional<int> StandInCalls::count() const { return std::nullopt; }
#else
COLORREF pluginSysColour(int index) { return GetSysColor(index); }

bool pageWritable(Word address) {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        unsigned long start = 0, end = 0;
        char permissions[5] = {};
        if (sscanf(line.c_str(), "%lx-%lx %4s", &start, &end, permissions) != 3) continue;
        // All four bytes of the word must lie in one mapping. Permissions read like "rw-p", so
        // index 1 is the write flag.
        if (address >= start && address + 4 <= end) return permissions[1] == 'w';
    }
    return false;
}

namespace {
struct Counting {
    const char* routine;
    int* count;
};

void countCall(const char* name, const char*, void* context) {
    const Counting* counting = static_cast<const Counting*>(context);
    if (strcmp(name, counting->routine) == 0) ++*counting->count;
}

// The logger keeps this address as its context, so it has to outlive the call log. There is one
// slot: only one StandInCalls may live at a time.
Counting active;
}  // namespace

StandInCalls::StandInCalls(const char* routine) : routine_(routine) {
    active = {routine_, &count_};
    bkp_setCallLogger(&countCall, &active);
}

StandInCalls::~StandInCalls() { bkp_setCallLogger(nullptr, nullptr); }

std::optional<int> StandInCalls::count() const { return count_; }
#endif

}  // namespace testing
}  // namespace bkhost
