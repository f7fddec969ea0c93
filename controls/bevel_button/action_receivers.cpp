// The action receivers: host objects registered through addActionNotificationReceiver, newest at
// the head of the record's list, each node holding one KOVALockObject reference. A null handle
// (Nil) is ignored by both methods. After every
// completed press each receiver's PerformAction runs, newest first.
//
// A PerformAction may register or remove receivers of the same button, itself included, while
// the list is being walked. The walk notifies the receivers that were registered when it began
// and are still registered when their turn comes:
//   - a receiver added during the walk goes to the head, behind the walk, and is first
//     notified at the next press;
//   - a receiver removed before its turn is not notified;
//   - a receiver that removes itself is unregistered (and unlocked) at once, but its node is
//     kept, marked, until the walk has stepped past it, since the walk continues from it.
// So the walk never reads a freed node, and it makes no host calls beyond GetInterfaceRoutine
// and PerformAction. A PerformAction may also have the host destroy the button; its destruct
// frees every entry, so the walk, and any walk it is nested in, ends there.
#include "controls/bevel_button/bevel_button_routines.h"
#include "core/dispatch_guard.h"
#include "core/host_services.h"

namespace bk {
namespace bevel {
namespace {

// The block behind each ActionReceiverNode of the list.
struct ReceiverEntry {
    ActionReceiverNode node;  // first: the record's list links these nodes directly
    uint16_t walkers;         // notification walks now standing on this entry
    uint8_t unregistered;     // removed while a walk stood on it; freed when the last walk leaves
};

// A walk whose PerformAction never returned (a runtime's unwind, a longjmp) never steps off its
// entry. The count stops here rather than wrap to 0: the entry is then kept, and freed with the
// others by destruct.
constexpr uint16_t pinnedWalkers = 0xFFFF;

ReceiverEntry* entryOf(ActionReceiverNode* node) { return reinterpret_cast<ReceiverEntry*>(node); }

void unlinkNode(BevelButtonData* data, ActionReceiverNode* node) {
    for (ActionReceiverNode** link = &data->actionReceivers; *link; link = &(*link)->next)
        if (*link == node) {
            *link = node->next;
            return;
        }
}

// False when the receiver had the host destroy the button.
bool performAction(ControlInstance instance, HostObjectHandle receiver) {
    using PerformAction = void(BK_CDECL*)(HostObjectHandle);
    auto perform = reinterpret_cast<PerformAction>(
        GetInterfaceRoutine(receiver, "actionNotificationReceiver", "PerformAction"));
    if (!perform) return true;  // a receiver without the routine is skipped
    DispatchGuard guard(instance);
    perform(receiver);
    return !guard.controlDestroyed();
}

}  // namespace

void BK_CDECL addActionNotificationReceiver(ControlInstance instance, uint32_t word) {
    if (word == 0) return;  // Nil is no receiver: nothing to lock or notify
    ReceiverEntry* entry = static_cast<ReceiverEntry*>(allocateBlock(sizeof(ReceiverEntry)));
    if (!entry) return;  // no memory: nothing registered and nothing locked
    HostObjectHandle receiver = handleFromWord<HostObjectHandle>(word);
    BevelButtonData* data = bevelButtonData(instance);
    entry->node.receiver = receiver;
    entry->walkers = 0;
    entry->unregistered = 0;
    KOVALockObject(receiver);
    entry->node.next = data->actionReceivers;
    data->actionReceivers = &entry->node;
}

void BK_CDECL removeActionNotificationReceiver(ControlInstance instance, uint32_t word) {
    if (word == 0) return;  // never registered
    HostObjectHandle receiver = handleFromWord<HostObjectHandle>(word);
    BevelButtonData* data = bevelButtonData(instance);
    for (ActionReceiverNode** link = &data->actionReceivers; *link; link = &(*link)->next) {
        ActionReceiverNode* node = *link;
        ReceiverEntry* entry = entryOf(node);
        if (entry->unregistered || node->receiver != receiver) continue;
        if (entry->walkers) {
            entry->unregistered = 1;  // the walk standing on it unlinks and frees it
            KOVAUnlockObject(receiver);
            return;
        }
        *link = node->next;
        KOVAUnlockObject(receiver);
        releaseBlock(entry);
        return;
    }
}

void releaseActionReceivers(BevelButtonData* data) {
    while (ActionReceiverNode* node = data->actionReceivers) {
        data->actionReceivers = node->next;
        if (!entryOf(node)->unregistered) KOVAUnlockObject(node->receiver);
        releaseBlock(entryOf(node));
    }
}

void notifyActionReceivers(ControlInstance instance) {
    ActionReceiverNode* node = bevelButtonData(instance)->actionReceivers;
    while (node) {
        ReceiverEntry* entry = entryOf(node);
        if (entry->unregistered) {  // left behind by an outer walk still standing on it
            node = node->next;
            continue;
        }
        if (entry->walkers != pinnedWalkers) ++entry->walkers;
        // A destroyed button's destruct has freed every entry, this one included: stop here.
        if (!performAction(instance, node->receiver)) return;
        if (entry->walkers != pinnedWalkers) --entry->walkers;
        // Read after PerformAction: it may have removed the receivers that followed.
        ActionReceiverNode* next = node->next;
        if (entry->unregistered && entry->walkers == 0) {
            // The host may have moved the record meanwhile, so it is looked up afresh.
            unlinkNode(bevelButtonData(instance), node);
            releaseBlock(entry);
        }
        node = next;
    }
}

}  // namespace bevel
}  // namespace bk
