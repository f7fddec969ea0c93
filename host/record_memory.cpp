/*
 * Backs an instance record with whole pages and, once it is quarantined, closes those pages while
 * a fixed table remembers their range. A record goes from allocate through quarantine to release.
 * In between, a touch that faults reaches openQuarantinedPagesAt, which notes the address and
 * reopens the pages; takeQuarantineTouches later hands the notes over and closes them again. The
 * table and the touch list are shared by all records of the process.
 */
#include "host/record_memory.h"

#include <string.h>

#include "host/record_pages.h"

namespace bkhost {
namespace detail {
namespace {

// Read by the fault handler, so plain fixed arrays: no allocation, no locks.
struct QuarantineSlot {
    uintptr_t begin, end;  // whole pages
    volatile bool inUse;
    volatile bool opened;  // touched and opened again by the fault handler
};
QuarantineSlot slots[maxQuarantinedRecords];

constexpr size_t maxTouches = 64;
uintptr_t touches[maxTouches];
volatile size_t touchCount = 0;

// With 4096-byte pages, 1 and 4096 bytes both give 4096, and 4097 gives 8192.
size_t roundUpToPages(size_t bytes) {
    const size_t page = pageSize();
    return (bytes + page - 1) / page * page;
}

// Called by the platform's fault handler with the faulting address; true when it lay in a
// quarantined record, whose pages are then open again.
bool openQuarantinedPagesAt(uintptr_t address) {
    for (QuarantineSlot& s : slots) {
        if (!s.inUse || address < s.begin || address >= s.end) continue;
        // One note per record until takeQuarantineTouches clears the mark. The pages are opened in
        // either case, since the faulting access is retried on return and would fault again.
        if (!s.opened) {
            s.opened = true;
            if (touchCount < maxTouches) touches[touchCount] = address;
            touchCount = touchCount + 1;
        }
        setPagesAccessible(reinterpret_cast<void*>(s.begin), s.end - s.begin, true);
        return true;
    }
    return false;
}

}  // namespace

void RecordMemory::allocate(size_t bytes) {
    release();
    // A request for 0 bytes still maps one page, so a null memory_ afterwards means that mapping
    // failed.
    pageBytes_ = roundUpToPages(bytes > 0 ? bytes : 1);
    memory_ = static_cast<unsigned char*>(mapPages(pageBytes_));
    bytes_ = memory_ ? bytes : 0;
    if (memory_) memset(memory_, 0, pageBytes_);
}

bool RecordMemory::quarantine() {
    if (!memory_ || slot_ >= 0) return false;
    for (size_t i = 0; i < maxQuarantinedRecords; ++i) {
        QuarantineSlot& s = slots[i];
        if (s.inUse) continue;
        s.begin = reinterpret_cast<uintptr_t>(memory_);
        s.end = s.begin + pageBytes_;
        s.opened = false;
        // Set after the range is filled in and before access goes away, so the handler can find
        // the record from the first touch on.
        s.inUse = true;
        slot_ = static_cast<int>(i);
        installFaultHandler(&openQuarantinedPagesAt);
        setPagesAccessible(memory_, pageBytes_, false);
        return true;
    }
    return false;
}

void RecordMemory::release() {
    if (!memory_) return;
    if (slot_ >= 0) {
        // Access comes back before unmapping: in AddressSanitizer builds the poison would
        // otherwise stay on addresses a later mapping may reuse.
        setPagesAccessible(memory_, pageBytes_, true);
        slots[slot_].inUse = false;
        slot_ = -1;
    }
    unmapPages(memory_, pageBytes_);
    memory_ = nullptr;
    bytes_ = pageBytes_ = 0;
}

bool RecordMemory::contains(uintptr_t address) const {
    const uintptr_t begin = reinterpret_cast<uintptr_t>(memory_);
    return memory_ && address >= begin && address < begin + pageBytes_;
}

size_t takeQuarantineTouches(uintptr_t* addresses, size_t capacity) {
    const size_t count = touchCount;
    if (count == 0) return 0;
    for (size_t i = 0; i < count && i < capacity && i < maxTouches; ++i) addresses[i] = touches[i];
    touchCount = 0;
    for (QuarantineSlot& s : slots) {
        if (!s.inUse || !s.opened) continue;
        s.opened = false;
        setPagesAccessible(reinterpret_cast<void*>(s.begin), s.end - s.begin, false);
    }
    return count;
}

}  // namespace detail
}  // namespace bkhost
