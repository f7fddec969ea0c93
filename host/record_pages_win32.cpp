// Win32: reservations from VirtualAlloc at page granularity inside them; a retired run is
// decommitted, and a vectored exception handler catches the access violation.
#include "host/record_pages.h"
#include "platform/win32.h"

namespace bkhost {
namespace detail {
namespace {

QuarantineOpener faultOpener = nullptr;

LONG CALLBACK onFault(EXCEPTION_POINTERS* exception) {
    const EXCEPTION_RECORD* record = exception->ExceptionRecord;
    if (record->ExceptionCode != EXCEPTION_ACCESS_VIOLATION || record->NumberParameters < 2)
        return EXCEPTION_CONTINUE_SEARCH;
    // The second parameter is the address that could not be reached.
    if (faultOpener && faultOpener(static_cast<uintptr_t>(record->ExceptionInformation[1])))
        return EXCEPTION_CONTINUE_EXECUTION;
    return EXCEPTION_CONTINUE_SEARCH;
}

}  // namespace

size_t pageSize() {
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    return info.dwPageSize;
}

void* reservePages(size_t bytes) { return VirtualAlloc(nullptr, bytes, MEM_RESERVE, PAGE_NOACCESS); }

void releaseReservation(void* pages, size_t) { VirtualFree(pages, 0, MEM_RELEASE); }

bool commitPages(void* pages, size_t bytes) { return VirtualAlloc(pages, bytes, MEM_COMMIT, PAGE_READWRITE) != nullptr; }

bool decommitPages(void* pages, size_t bytes) { return VirtualFree(pages, bytes, MEM_DECOMMIT) != FALSE; }

// Wine keeps the pages in Linux mappings, which split at every change of access as natively.
size_t closedEdgeBudget() { return 30000; }

void installFaultHandler(QuarantineOpener opener) {
    if (faultOpener) return;
    faultOpener = opener;
    AddVectoredExceptionHandler(1, &onFault);
}

}  // namespace detail
}  // namespace bkhost
