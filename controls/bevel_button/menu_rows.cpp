// The menu rows: a singly linked list in display order, counted from 0 over every row,
// separators included. No row method redraws the button or touches MenuValue.
//
// When no memory is left for a new row, the method does nothing at all: the list stays as it
// was and the text argument is not locked, so BASIC code sees the call as a no-op.
#include "controls/bevel_button/bevel_button_routines.h"
#include "core/host_services.h"

namespace bk {
namespace bevel {
namespace {

MenuRow* rowAt(BevelButtonData* data, int32_t index) {
    if (index < 0) return nullptr;
    MenuRow* row = data->menuRows;
    for (int32_t i = 0; row && i < index; ++i) row = row->next;
    return row;
}

// A new unlinked row, or null when no memory is left. Locks nothing.
MenuRow* newRow(HostString text, bool separator) {
    MenuRow* row = static_cast<MenuRow*>(allocateBlock(sizeof(MenuRow)));
    if (!row) return nullptr;
    row->next = nullptr;
    row->text = text;
    row->separator = separator ? 1 : 0;
    return row;
}

void appendRow(BevelButtonData* data, MenuRow* row) {
    MenuRow** link = &data->menuRows;
    while (*link) link = &(*link)->next;
    *link = row;
}

void releaseRow(MenuRow* row) {
    KOVAUnlockString(row->text);
    releaseBlock(row);
}

}  // namespace

void BK_CDECL deleteAllRows(ControlInstance instance) {
    BevelButtonData* data = bevelButtonData(instance);
    while (MenuRow* head = data->menuRows) {
        data->menuRows = head->next;
        releaseRow(head);
    }
}

void BK_CDECL addRow(ControlInstance instance, uint32_t word) {
    HostString text = handleFromWord<HostString>(word);
    MenuRow* row = newRow(text, false);
    if (!row) return;
    KOVALockString(text);
    appendRow(bevelButtonData(instance), row);
}

void BK_CDECL addSeparator(ControlInstance instance) {
    if (MenuRow* row = newRow(nullptr, true))
        appendRow(bevelButtonData(instance), row);
}

void BK_CDECL removeRow(ControlInstance instance, int32_t index) {
    if (index < 0) return;
    MenuRow** link = &bevelButtonData(instance)->menuRows;
    for (int32_t i = 0; *link && i < index; ++i) link = &(*link)->next;
    MenuRow* row = *link;
    if (!row) return;  // not below the row count
    *link = row->next;
    releaseRow(row);
}

void BK_CDECL insertRow(ControlInstance instance, int32_t index, uint32_t word) {
    HostString text = handleFromWord<HostString>(word);
    MenuRow* row = newRow(text, false);
    if (!row) return;
    KOVALockString(text);
    // Clamped: an index below 0 inserts at the head, one past the end appends.
    MenuRow** link = &bevelButtonData(instance)->menuRows;
    for (int32_t passed = 0; *link && passed < index; ++passed) link = &(*link)->next;
    row->next = *link;
    *link = row;
}

uint32_t BK_CDECL listRow(ControlInstance instance, int32_t index) {
    MenuRow* row = rowAt(bevelButtonData(instance), index);
    if (!row) return 0;
    KOVALockString(row->text);  // the caller's own reference; a separator's null text locks nothing
    return wordFromHandle(row->text);
}

void BK_CDECL assignListRow(ControlInstance instance, int32_t index, uint32_t word) {
    MenuRow* row = rowAt(bevelButtonData(instance), index);
    if (!row) return;
    HostString text = handleFromWord<HostString>(word);
    KOVALockString(text);
    KOVAUnlockString(row->text);
    row->text = text;  // a separator row keeps showing as a separator
}

}  // namespace bevel
}  // namespace bk
