// What a test sees differently on the two targets, behind one interface. On win32 the plug-in
// draws with real GDI (Wine's) and the host can point its imports elsewhere
// (Host::redirectImport); natively it draws through the stand-in, which the host asks for a log
// of every GDI call the plug-in makes (Host::log).
#pragma once

#include <optional>

#include "host/host.h"

namespace bkhost {
namespace testing {

#if defined(_WIN32)
constexpr bool realGdi = true;
#else
constexpr bool realGdi = false;
#endif
constexpr bool hostLogsGdiCalls = !realGdi;
constexpr bool importsRedirect = realGdi;

// Whether the page of an address may be written, asked of the system rather than found out by
// a fault.
bool pageWritable(Word address);

// What the plug-in calls for one of its kernel32 imports: on win32 the entry of its import
// table, left as it was; natively the stand-in's routine `native`, which the library calls
// directly.
void* importEntry(Host& host, const char* dll, const char* function);
template <typename Fn>
Fn pluginImport(Host& host, const char* function, Fn native) {
    return importsRedirect ? reinterpret_cast<Fn>(importEntry(host, "kernel32.dll", function)) : native;
}

// What the plug-in's GetSysColor answers now, the palette its drawing sees: under the current
// Host with the plug-in loaded, on win32 through the plug-in's own import entry (which the host
// may have pointed at a palette of its own), natively the stand-in's colours, which the host sets;
// otherwise the system's.
COLORREF pluginSysColour(int index);

// Counts the stand-in's calls of one routine while it lives, whoever makes them (the host's own
// drawing included); it takes the stand-in's call log over and stops it at the end. On win32
// there is no stand-in and count() is empty.
class StandInCalls {
public:
    explicit StandInCalls(const char* routine);
    ~StandInCalls();
    StandInCalls(const StandInCalls&) = delete;
    StandInCalls& operator=(const StandInCalls&) = delete;
    std::optional<int> count() const;

private:
    const char* routine_;
    int count_ = 0;
};

}  // namespace testing
}  // namespace bkhost
