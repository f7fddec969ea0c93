#include "core/dispatch_guard.h"

#include <stdint.h>

#include "core/host_services.h"

namespace bk {
namespace {

struct LivenessRecord {
    ControlInstance instance;  // the control it stands for; null while the record is free
    uint32_t generation;       // one more at each destruct of the control it stood for
    // Guards holding it. A guard whose call never returned keeps its hold, so the count stops
    // at its maximum, and the record then stays with its control until destruct.
    uint16_t holders;
};

constexpr uint16_t pinnedHolders = 0xFFFF;

// The records come in blocks: the first lies in the library's data, and a further one is taken
// from the heap only while every record before it stands for a control and is given back once
// none of its records does. A block is known by its serial, never by its address, so a guard
// whose block is gone knows its control is gone too.
constexpr int32_t recordsPerBlock = 64;

struct RecordBlock {
    RecordBlock* next;
    uint32_t serial;
    LivenessRecord records[recordsPerBlock];
};

RecordBlock firstBlock;        // serial 0; zero-filled at load, so every record is free
uint32_t lastBlockSerial = 0;
uint32_t destructCount = 0;    // only for a guard that got no record

RecordBlock* blockBySerial(uint32_t serial) {
    for (RecordBlock* block = &firstBlock; block; block = block->next)
        if (block->serial == serial) return block;
    return nullptr;
}

struct RecordPlace {
    RecordBlock* block;
    int32_t index;  // -1: none
};

RecordPlace recordOf(ControlInstance instance) {
    for (RecordBlock* block = &firstBlock; block; block = block->next)
        for (int32_t i = 0; i < recordsPerBlock; ++i)
            if (block->records[i].instance == instance) return {block, i};
    return {nullptr, -1};
}

// Index -1 when every record stands for a control and the heap has no room for another block.
RecordPlace freeRecord() {
    RecordBlock* last = &firstBlock;
    for (RecordBlock* block = &firstBlock; block; block = block->next) {
        for (int32_t i = 0; i < recordsPerBlock; ++i)
            if (!block->records[i].instance) return {block, i};
        last = block;
    }
    RecordBlock* block = static_cast<RecordBlock*>(allocateBlock(sizeof(RecordBlock)));
    if (!block) return {nullptr, -1};
    block->next = nullptr;
    block->serial = ++lastBlockSerial;
    for (LivenessRecord& record : block->records) record = {nullptr, 0, 0};
    last->next = block;
    return {block, 0};
}

void freeRecordAt(RecordBlock* block, int32_t index) {
    block->records[index].instance = nullptr;
    block->records[index].holders = 0;
    if (block == &firstBlock) return;
    for (const LivenessRecord& record : block->records)
        if (record.instance) return;
    RecordBlock* before = &firstBlock;
    while (before->next != block) before = before->next;
    before->next = block->next;
    releaseBlock(block);
}

}  // namespace

DispatchGuard::DispatchGuard(ControlInstance instance)
    : blockSerial_(0), index_(-1), generation_(0), destroysAtEntry_(destructCount) {
    RecordPlace place = recordOf(instance);
    if (place.index < 0) {
        place = freeRecord();
        if (place.index < 0) return;
        place.block->records[place.index].instance = instance;
    }
    LivenessRecord& record = place.block->records[place.index];
    if (record.holders != pinnedHolders) ++record.holders;
    blockSerial_ = place.block->serial;
    index_ = place.index;
    generation_ = record.generation;
}

// A guard whose control is gone lets go of nothing: destruct freed its record already.
DispatchGuard::~DispatchGuard() {
    if (index_ < 0 || controlDestroyed()) return;
    RecordBlock* block = blockBySerial(blockSerial_);
    LivenessRecord& record = block->records[index_];
    if (record.holders == pinnedHolders) return;
    if (--record.holders == 0) freeRecordAt(block, index_);
}

// Without a record, any destruct while the guard was open counts: the caller then stops early
// rather than touch a control that may be gone.
bool DispatchGuard::controlDestroyed() const {
    if (index_ < 0) return destructCount != destroysAtEntry_;
    const RecordBlock* block = blockBySerial(blockSerial_);
    return !block || block->records[index_].generation != generation_;
}

void noteInstanceDestroyed(ControlInstance instance) {
    ++destructCount;
    const RecordPlace place = recordOf(instance);
    if (place.index < 0) return;
    // Every guard still holding the record now reads "destroyed", and the record is free for
    // any control, one placed later at the same address included.
    ++place.block->records[place.index].generation;
    freeRecordAt(place.block, place.index);
}

}  // namespace bk
