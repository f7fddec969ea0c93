// Native: reservations from mmap without access. AddressSanitizer builds poison retired pages,
// so ASan names the access and its stack; plain builds take all access away and catch the
// fault with SIGSEGV.
#include <signal.h>
#include <stdint.h>
#include <sys/mman.h>
#include <unistd.h>

#include "host/record_pages.h"

#if defined(__SANITIZE_ADDRESS__)
#define BKH_POISON_PAGES 1
extern "C" void __asan_poison_memory_region(void const volatile* address, size_t size);
extern "C" void __asan_unpoison_memory_region(void const volatile* address, size_t size);
#endif

namespace bkhost {
namespace detail {
namespace {

#if !BKH_POISON_PAGES
QuarantineOpener faultOpener = nullptr;
struct sigaction previousAction;

[[maybe_unused]] void onFault(int signal, siginfo_t* info, void* context) {
    if (faultOpener && faultOpener(reinterpret_cast<uintptr_t>(info->si_addr))) return;  // retried, now open
    // Not a retired record or block: the fault goes to whoever handled it before (by default it
    // ends the process).
    sigaction(SIGSEGV, &previousAction, nullptr);
    if ((previousAction.sa_flags & SA_SIGINFO) && previousAction.sa_sigaction)
        previousAction.sa_sigaction(signal, info, context);
    else if (previousAction.sa_handler != SIG_DFL && previousAction.sa_handler != SIG_IGN)
        previousAction.sa_handler(signal);
}
#endif

}  // namespace

size_t pageSize() { return static_cast<size_t>(sysconf(_SC_PAGESIZE)); }

void* reservePages(size_t bytes) {
    void* pages = mmap(nullptr, bytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    return pages == MAP_FAILED ? nullptr : pages;
}

void releaseReservation(void* pages, size_t bytes) {
#if BKH_POISON_PAGES
    __asan_unpoison_memory_region(pages, bytes);
#endif
    munmap(pages, bytes);
}

bool commitPages(void* pages, size_t bytes) {
    if (mprotect(pages, bytes, PROT_READ | PROT_WRITE) != 0) return false;
#if BKH_POISON_PAGES
    __asan_unpoison_memory_region(pages, bytes);
#endif
    return true;
}

bool decommitPages(void* pages, size_t bytes) {
#if BKH_POISON_PAGES
    madvise(pages, bytes, MADV_DONTNEED);
    __asan_poison_memory_region(pages, bytes);
    return true;
#else
    // Access first: when the system has no mapping left to split off, the pages stay as they
    // were, open and whole. Then the memory goes, the address stays taken.
    if (mprotect(pages, bytes, PROT_NONE) != 0) return false;
    madvise(pages, bytes, MADV_DONTNEED);
    return true;
#endif
}

size_t closedEdgeBudget() {
#if BKH_POISON_PAGES
    return SIZE_MAX;
#else
    return 30000;
#endif
}

void installFaultHandler(QuarantineOpener opener) {
#if !BKH_POISON_PAGES
    if (faultOpener) return;
    faultOpener = opener;
    struct sigaction action = {};
    action.sa_sigaction = &onFault;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    sigaction(SIGSEGV, &action, &previousAction);
#else
    (void)opener;
#endif
}

}  // namespace detail
}  // namespace bkhost
