#include "host/record_memory.h"

#include <stdlib.h>

#include "host/record_pages.h"

namespace bkhost {
namespace detail {
namespace {

// Read by the fault handler, so plain fixed arrays and plain memory: no allocation, no locks.
enum PageState : uint8_t { unusedPage = 0, livePage, retiredPage, openedPage };

struct Chunk {
    uintptr_t base;
    size_t pages;
    size_t used;         // pages handed out, from the start; never handed out again
    uint8_t* state;      // per page
    uint32_t* runFirst;  // per page: the first page of its run
    uint32_t* runPages;  // per first page: the pages of its run
};

Chunk chunks[maxArenaChunks];
volatile size_t chunkCount = 0;
const PageArena* owner = nullptr;
size_t pageBytes = 0;

constexpr size_t maxTouches = 64;
uintptr_t touches[maxTouches];

// Runs opened by the fault handler since the last takeQuarantineTouches.
constexpr size_t maxOpened = 256;
struct OpenedRun {
    uint32_t chunk, first;
};
OpenedRun opened[maxOpened];
size_t openedCount = 0;
bool openedOverflow = false;  // more than maxOpened: every chunk is searched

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

void setRun(Chunk& c, uint32_t first, PageState state) {
    for (uint32_t p = first; p < first + c.runPages[first]; ++p) c.state[p] = state;
}

void closeRun(Chunk& c, uint32_t first) {
    decommitPages(reinterpret_cast<void*>(c.base + first * page()), c.runPages[first] * page());
    setRun(c, first, retiredPage);
}

// Called by the platform's fault handler with the faulting address; true when it lay in a
// retired run, which is then open again.
bool openRetiredPagesAt(uintptr_t address) {
    size_t p;
    Chunk* c = chunkAt(address, &p);
    if (!c || c->state[p] != retiredPage) return false;
    const uint32_t first = c->runFirst[p];
    void* begin = reinterpret_cast<void*>(c->base + first * page());
    const size_t bytes = c->runPages[first] * page();
    if (!commitPages(begin, bytes)) return false;  // zero-filled again
    setRun(*c, first, openedPage);
    if (pendingQuarantineTouches < maxTouches) touches[pendingQuarantineTouches] = address;
    pendingQuarantineTouches = pendingQuarantineTouches + 1;
    if (openedCount < maxOpened)
        opened[openedCount++] = {static_cast<uint32_t>(c - chunks), first};
    else
        openedOverflow = true;
    return true;
}

bool addChunk(size_t pagesWanted) {
    if (chunkCount == maxArenaChunks) return false;
    const size_t chunkPages = arenaChunkBytes / page();
    const size_t pages = pagesWanted > chunkPages ? pagesWanted : chunkPages;
    void* base = reservePages(pages * page());
    if (!base) return false;
    Chunk& c = chunks[chunkCount];
    c.base = reinterpret_cast<uintptr_t>(base);
    c.pages = pages;
    c.used = 0;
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
    owner = nullptr;
}

unsigned char* PageArena::take(size_t bytes) {
    if (owner && owner != this) return nullptr;
    owner = this;
    const size_t pages = bytes == 0 ? 1 : (bytes + page() - 1) / page();
    Chunk* c = chunkCount ? &chunks[chunkCount - 1] : nullptr;
    if (!c || c->used + pages > c->pages) {
        if (!addChunk(pages)) return nullptr;
        c = &chunks[chunkCount - 1];
    }
    const uint32_t first = static_cast<uint32_t>(c->used);
    unsigned char* run = reinterpret_cast<unsigned char*>(c->base + first * page());
    if (!commitPages(run, pages * page())) return nullptr;
    c->used += pages;
    c->runPages[first] = static_cast<uint32_t>(pages);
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
    memory_ = arena ? arena->take(bytes) : static_cast<unsigned char*>(calloc(bytes ? bytes : 1, 1));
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
