#include "host/record_memory.h"

#include <stdlib.h>

#include <deque>

#include "host/record_pages.h"

namespace bkhost {
namespace detail {
namespace {

// Read by the fault handler, so plain fixed arrays and plain memory: no allocation, no locks.
//   retiredPage   closed: a touch faults and is noted
//   openedPage    a retired run the fault handler opened, closed again by takeQuarantineTouches
//   unguardedPage a retired run left open: the quarantine had no room for it
enum PageState : uint8_t { unusedPage = 0, livePage, retiredPage, openedPage, unguardedPage };

struct Chunk {
    uintptr_t base;
    size_t pages;
    size_t used;         // pages handed out, from the start; never handed out again
    ArenaPart part;
    uint8_t* state;      // per page
    uint32_t* runFirst;  // per page: the first page of its run
    uint32_t* runPages;  // per first page: the pages of its run
};

Chunk chunks[maxArenaChunks];
volatile size_t chunkCount = 0;
const PageArena* owner = nullptr;
size_t pageBytes = 0;

// Places inside the chunks where a closed page (unused or retired) meets an open one.
volatile size_t closedEdges = 0;
size_t unguarded = 0;

constexpr size_t maxTouches = 64;
uintptr_t touches[maxTouches];

struct RunRef {
    uint32_t chunk, first;
};

// Runs opened by the fault handler since the last takeQuarantineTouches.
constexpr size_t maxOpened = 256;
RunRef opened[maxOpened];
size_t openedCount = 0;
bool openedOverflow = false;  // more than maxOpened: every chunk is searched

// Retired runs still closed, oldest first: the ones let go when the quarantine has no room.
std::deque<RunRef> closedRuns;

size_t page() {
    if (!pageBytes) pageBytes = pageSize();
    return pageBytes;
}

Chunk* chunkAt(uintptr_t address, size_t* pageIndex) {
    for (size_t i = 0; i < chunkCount; ++i) {
        Chunk& c = chunks[i];
        if (address >= c.base && address < c.base + c.pages * page()) {
            *pageIndex = (address - c.base) / page();
            return &c;
        }
    }
    return nullptr;
}

bool isClosed(uint8_t state) { return state == unusedPage || state == retiredPage; }

// How the count of closed edges changes when the run [first, first + pages) of `c` goes from
// closed to open (or, negated, from open to closed).
long edgesWhenOpened(const Chunk& c, uint32_t first, size_t pages) {
    long change = 0;
    if (first > 0) change += isClosed(c.state[first - 1]) ? 1 : -1;
    if (first + pages < c.pages) change += isClosed(c.state[first + pages]) ? 1 : -1;
    return change;
}

void setRun(Chunk& c, uint32_t first, PageState state) {
    const size_t pages = c.runPages[first];
    if (isClosed(c.state[first]) != isClosed(state)) {
        const long change = edgesWhenOpened(c, first, pages);
        closedEdges = closedEdges + (isClosed(state) ? -change : change);
    }
    for (uint32_t p = first; p < first + pages; ++p) c.state[p] = state;
}

void* runBegin(const Chunk& c, uint32_t first) { return reinterpret_cast<void*>(c.base + first * page()); }

// Opens the oldest closed runs until `cost` more closed edges fit the budget; false when they
// cannot.
bool makeRoomForEdges(long cost) {
    const size_t budget = closedEdgeBudget();
    while (cost > 0 && closedEdges + cost > budget && !closedRuns.empty()) {
        const RunRef oldest = closedRuns.front();
        closedRuns.pop_front();
        Chunk& o = chunks[oldest.chunk];
        if (o.state[oldest.first] != retiredPage) continue;  // opened by a touch: closed again later
        // Opening a run between two closed ones would cost edges, not free them; it stays closed.
        if (edgesWhenOpened(o, oldest.first, o.runPages[oldest.first]) >= 0) continue;
        if (!commitPages(runBegin(o, oldest.first), o.runPages[oldest.first] * page())) return false;
        setRun(o, oldest.first, unguardedPage);
        ++unguarded;
    }
    return cost <= 0 || closedEdges + cost <= budget;
}

void closeRun(Chunk& c, uint32_t first) {
    if (makeRoomForEdges(-edgesWhenOpened(c, first, c.runPages[first])) &&
        decommitPages(runBegin(c, first), c.runPages[first] * page())) {
        setRun(c, first, retiredPage);
        closedRuns.push_back({static_cast<uint32_t>(&c - chunks), first});
    } else {
        setRun(c, first, unguardedPage);
        ++unguarded;
    }
}

// Called by the platform's fault handler with the faulting address; true when it lay in a
// retired run, which is then open again.
bool openRetiredPagesAt(uintptr_t address) {
    size_t p;
    Chunk* c = chunkAt(address, &p);
    if (!c || c->state[p] != retiredPage) return false;
    const uint32_t first = c->runFirst[p];
    if (!commitPages(runBegin(*c, first), c->runPages[first] * page())) return false;  // zero-filled again
    setRun(*c, first, openedPage);
    if (pendingQuarantineTouches < maxTouches) touches[pendingQuarantineTouches] = address;
    pendingQuarantineTouches = pendingQuarantineTouches + 1;
    if (openedCount < maxOpened)
        opened[openedCount++] = {static_cast<uint32_t>(c - chunks), first};
    else
        openedOverflow = true;
    return true;
}

bool addChunk(size_t pagesWanted, ArenaPart part) {
    if (chunkCount == maxArenaChunks) return false;
    const size_t chunkPages = arenaChunkBytes / page();
    const size_t pages = pagesWanted > chunkPages ? pagesWanted : chunkPages;
    void* base = reservePages(pages * page());
    if (!base) return false;
    Chunk& c = chunks[chunkCount];
    c.base = reinterpret_cast<uintptr_t>(base);
    c.pages = pages;
    c.used = 0;
    c.part = part;
    c.state = static_cast<uint8_t*>(calloc(pages, sizeof *c.state));
    c.runFirst = static_cast<uint32_t*>(calloc(pages, sizeof *c.runFirst));
    c.runPages = static_cast<uint32_t*>(calloc(pages, sizeof *c.runPages));
    if (!c.state || !c.runFirst || !c.runPages) {
        free(c.state);
        free(c.runFirst);
        free(c.runPages);
        releaseReservation(base, pages * page());
        return false;
    }
    chunkCount = chunkCount + 1;  // the fault handler sees the chunk only once it is whole
    return true;
}

// The newest chunk of `part`, or null.
Chunk* newestChunk(ArenaPart part) {
    for (size_t i = chunkCount; i > 0; --i)
        if (chunks[i - 1].part == part) return &chunks[i - 1];
    return nullptr;
}

}  // namespace

volatile size_t pendingQuarantineTouches = 0;

PageArena::PageArena() = default;

PageArena::~PageArena() {
    if (owner != this) return;
    const size_t count = chunkCount;
    chunkCount = 0;
    for (size_t i = 0; i < count; ++i) {
        Chunk& c = chunks[i];
        releaseReservation(reinterpret_cast<void*>(c.base), c.pages * page());
        free(c.state);
        free(c.runFirst);
        free(c.runPages);
        c = Chunk{};
    }
    pendingQuarantineTouches = 0;
    openedCount = 0;
    openedOverflow = false;
    closedEdges = 0;
    unguarded = 0;
    std::deque<RunRef>().swap(closedRuns);
    owner = nullptr;
}

unsigned char* PageArena::take(size_t bytes, ArenaPart part) {
    if (owner && owner != this) return nullptr;
    owner = this;
    const size_t pages = bytes == 0 ? 1 : (bytes + page() - 1) / page();
    Chunk* c = newestChunk(part);
    if (!c || c->used + pages > c->pages) {
        if (!addChunk(pages, part)) return nullptr;
        c = &chunks[chunkCount - 1];
    }
    const uint32_t first = static_cast<uint32_t>(c->used);
    unsigned char* run = reinterpret_cast<unsigned char*>(c->base + first * page());
    // The new run's pages are unused, closed, until now: opening them after a closed one cuts a
    // closed stretch in two.
    c->runPages[first] = static_cast<uint32_t>(pages);
    if (!makeRoomForEdges(edgesWhenOpened(*c, first, pages)) || !commitPages(run, pages * page())) return nullptr;
    c->used += pages;
    for (uint32_t p = first; p < first + pages; ++p) c->runFirst[p] = first;
    setRun(*c, first, livePage);
    return run;
}

bool PageArena::retire(void* run) {
    if (owner != this) return false;
    size_t p;
    Chunk* c = chunkAt(reinterpret_cast<uintptr_t>(run), &p);
    if (!c || c->state[p] != livePage || c->runFirst[p] != p ||
        reinterpret_cast<uintptr_t>(run) != c->base + p * page())
        return false;
    installFaultHandler(&openRetiredPagesAt);
    closeRun(*c, static_cast<uint32_t>(p));
    return true;
}

size_t PageArena::unguardedRuns() const { return owner == this ? unguarded : 0; }

bool PageArena::runAt(uintptr_t address, uintptr_t* begin, size_t* bytes) const {
    if (owner != this) return false;
    size_t p;
    const Chunk* c = chunkAt(address, &p);
    if (!c || c->state[p] == unusedPage) return false;
    const uint32_t first = c->runFirst[p];
    *begin = c->base + first * page();
    *bytes = c->runPages[first] * page();
    return true;
}

void RecordMemory::allocate(PageArena* arena, size_t bytes) {
    release();
    arena_ = arena;
    memory_ =
        arena ? arena->take(bytes, ArenaPart::records) : static_cast<unsigned char*>(calloc(bytes ? bytes : 1, 1));
    bytes_ = memory_ ? bytes : 0;
}

void RecordMemory::retire() {
    if (!memory_ || retired_) return;
    if (!arena_) {
        release();
        return;
    }
    arena_->retire(memory_);
    retired_ = true;  // the address stays: the host still names the run after it
}

void RecordMemory::release() {
    if (!memory_) return;
    if (arena_) {
        if (!retired_) arena_->retire(memory_);
    } else {
        free(memory_);
    }
    memory_ = nullptr;
    bytes_ = 0;
    retired_ = false;
}

bool RecordMemory::contains(uintptr_t address) const {
    const uintptr_t begin = reinterpret_cast<uintptr_t>(memory_);
    return memory_ && address >= begin && address < begin + bytes_;
}

size_t takeQuarantineTouches(uintptr_t* addresses, size_t capacity) {
    const size_t count = pendingQuarantineTouches;
    if (count == 0) return 0;
    for (size_t i = 0; i < count && i < capacity && i < maxTouches; ++i) addresses[i] = touches[i];
    pendingQuarantineTouches = 0;
    for (size_t i = 0; i < openedCount; ++i) {
        Chunk& c = chunks[opened[i].chunk];
        if (c.state[opened[i].first] == openedPage) closeRun(c, opened[i].first);
    }
    if (openedOverflow)
        for (size_t i = 0; i < chunkCount; ++i)
            for (uint32_t p = 0; p < chunks[i].used; ++p)
                if (chunks[i].state[p] == openedPage) closeRun(chunks[i], chunks[i].runFirst[p]);
    openedCount = 0;
    openedOverflow = false;
    return count;
}

}  // namespace detail
}  // namespace bkhost
