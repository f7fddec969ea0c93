// The memory of instance records and of the plug-in's heap blocks: runs of whole pages taken
// from the host's page arena, so that once a control is destroyed or a block freed the host
// can take its pages away and a late read or write by the plug-in shows:
//   - in an AddressSanitizer build the pages are poisoned, and ASan reports the access;
//   - otherwise they are decommitted, and the host's fault handler catches the access, notes
//     its address, commits the pages again, zero-filled, so the plug-in can go on (a pointer it
//     reads there is null and leads nowhere further), and leaves the note for the host, which
//     reports it as a problem (takeQuarantineTouches decommits the pages once more).
// A retired run's addresses are not handed out again while the arena lives, which is the life
// of one Host: a stale pointer can never reach a newer record or block. The arena grows by
// reservations of arenaChunkBytes as it needs them, up to maxArenaChunks of them (more address
// space than a 32-bit process has), so the limit is the address space itself: whole pages, at
// least one (4 KiB), per record placed and per block allocated while the Host lives, retired
// ones included: 50,000 records of one page and 6,250 one-page blocks take some 220 MiB.
//
// Records and blocks lie in chunks of their own, so the blocks a plug-in frees and allocates
// again and again do not cut the records' pages into islands, nor the other way round. Each
// place where a closed page meets an open one is a mapping of its own for the system, and a
// process has some 65,000: once the arena's edges would pass closedEdgeBudget(), the oldest
// retired runs are opened again, for good, to make room for the newest, and unguardedRuns()
// counts them; the host then reports that its quarantine is no longer whole.
//
// The price: a page of its own and a system call or two per block, and a page to walk per row
// where the plug-in walks a list. 20,000 AddRow and 500 RemoveRow on one bevel button, with the
// call log and the checks off, took 0.21-0.24 s on the lean host against 1.2-1.7 s with the
// quarantine (6 to 8 times as long), natively and under Wine alike, and 1.3-2.7 s on a default
// host, which also logs and checks every call (January 2027, a shared 15-core machine). So
// figures of the plug-in's own speed come from the lean host (HostOptions::lean) only.
#pragma once

#include <stddef.h>
#include <stdint.h>

namespace bkhost {
namespace detail {

constexpr size_t arenaChunkBytes = 64u << 20;
constexpr size_t maxArenaChunks = 64;

enum class ArenaPart : uint8_t { records, blocks };

// One arena is live at a time (the current Host's); its destruction releases every
// reservation, so the next Host starts with fresh address space.
class PageArena {
public:
    PageArena();
    ~PageArena();
    PageArena(const PageArena&) = delete;
    PageArena& operator=(const PageArena&) = delete;

    // Zero-filled, readable and writable whole pages for `bytes` (at least one page); null when
    // no address space or memory is left.
    unsigned char* take(size_t bytes, ArenaPart part);
    // The run that begins at `run` (as take answered) loses its memory and all access; its
    // addresses are not handed out again. False when `run` is no live run of the arena.
    bool retire(void* run);
    // The run, live or retired, that holds `address`: its start and its bytes (whole pages).
    bool runAt(uintptr_t address, uintptr_t* begin, size_t* bytes) const;
    // Retired runs left open since the arena began, for want of room or because the system
    // refused to close them: touches of them go unseen.
    size_t unguardedRuns() const;
};

// An instance record: from the arena, or, for a lean Host that quarantines nothing, from the
// ordinary heap, released at once when its control is destroyed.
class RecordMemory {
public:
    RecordMemory() = default;
    ~RecordMemory() { release(); }
    RecordMemory(const RecordMemory&) = delete;
    RecordMemory& operator=(const RecordMemory&) = delete;

    // Zero-filled, readable and writable; what was held before is released.
    void allocate(PageArena* arena, size_t bytes);
    // Destroyed: from the arena, retired; otherwise released.
    void retire();
    void release();

    unsigned char* data() const { return memory_; }
    size_t size() const { return bytes_; }
    bool contains(uintptr_t address) const;

private:
    PageArena* arena_ = nullptr;  // null: from the ordinary heap
    unsigned char* memory_ = nullptr;
    size_t bytes_ = 0;  // as asked for
    bool retired_ = false;
};

// Touches the fault handler has noted since the last takeQuarantineTouches; read on every
// callback's return, so the common case of none costs one load.
extern volatile size_t pendingQuarantineTouches;

// The addresses of retired runs touched since the last call, at most `capacity` of them (the
// count returned may be larger); each run is noted once until then. Decommits them again.
size_t takeQuarantineTouches(uintptr_t* addresses, size_t capacity);

}  // namespace detail
}  // namespace bkhost
