// The memory of instance records. Every record gets pages of its own, so that once its control
// is destroyed the host can make them unreachable and a late read or write by the plug-in shows:
//   - in an AddressSanitizer build the pages are poisoned, and ASan reports the access;
//   - otherwise they lose all access, and the host's fault handler catches the access, notes
//     its address, opens the pages again so the plug-in can go on, and leaves the note for the
//     host, which reports it as a problem (takeQuarantineTouches closes the pages once more).
// A touch of a released record is no longer caught: its pages may serve the next record.
#pragma once

#include <stddef.h>
#include <stdint.h>

namespace bkhost {
namespace detail {

// At most this many records are quarantined at once; the host releases the oldest beyond it.
constexpr size_t maxQuarantinedRecords = 256;

class RecordMemory {
public:
    RecordMemory() = default;
    ~RecordMemory() { release(); }
    RecordMemory(const RecordMemory&) = delete;
    RecordMemory& operator=(const RecordMemory&) = delete;

    // Zero-filled, readable and writable; what was held before is released.
    void allocate(size_t bytes);
    // A touch from now on is caught. False when no quarantine place was left (then nothing changed).
    bool quarantine();
    void release();

    unsigned char* data() const { return memory_; }
    size_t size() const { return bytes_; }
    bool quarantined() const { return slot_ >= 0; }
    bool contains(uintptr_t address) const;

private:
    unsigned char* memory_ = nullptr;
    size_t bytes_ = 0;      // as asked for
    size_t pageBytes_ = 0;  // as mapped, whole pages
    int slot_ = -1;         // place in the quarantine table while quarantined
};

// The addresses of quarantined records touched since the last call, at most `capacity` of them
// (the count returned may be larger); each record is noted once until then. Closes their pages.
size_t takeQuarantineTouches(uintptr_t* addresses, size_t capacity);

}  // namespace detail
}  // namespace bkhost
