// The bevel button's routines that its registration records point to, and the few internal
// routines its units share. Words from the host arrive as the records' 32-bit values; the
// handle helpers turn them into the handles they stand for.
#pragma once

#include "controls/bevel_button/bevel_button_data.h"

namespace bk {

// The class's only event, "Action"; the host writes its eventId.
extern EventDefinition& bevelButtonActionEvent;

namespace bevel {

template <typename Handle>
inline Handle handleFromWord(uint32_t word) {
    return reinterpret_cast<Handle>(static_cast<uintptr_t>(word));
}
inline uint32_t wordFromHandle(const void* handle) {
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(handle));
}

// ---- model.cpp: life cycle, slots 14 and 15, property routines ---------------------------------
void BK_CDECL construct(ControlInstance instance);
void BK_CDECL destruct(ControlInstance instance);
void BK_CDECL invalidateOnly(ControlInstance instance);     // slot 14
void BK_CDECL resetDefaultFont(ControlInstance instance);   // slot 15

uint32_t BK_CDECL getCaption(ControlInstance instance, int32_t param);
void BK_CDECL setCaption(ControlInstance instance, int32_t param, uint32_t caption);
// CaptionAlign, CaptionPlacement, CaptionDelta, IconAlign, IconDX and IconDY: the setter stores
// all 32 bits and has the button redrawn; the host reads the field itself.
template <int32_t BevelButtonData::*field>
void BK_CDECL setInteger(ControlInstance instance, int32_t param, uint32_t value);
void BK_CDECL setIcon(ControlInstance instance, int32_t param, uint32_t picture);
void BK_CDECL setValue(ControlInstance instance, int32_t param, uint32_t value);
uint32_t BK_CDECL getMenuValue(ControlInstance instance, int32_t param);
void BK_CDECL setMenuValue(ControlInstance instance, int32_t param, uint32_t value);

// ---- text_font.cpp -------------------------------------------------------------------------------
void BK_CDECL setTextFont(ControlInstance instance, int32_t param, uint32_t name);

// ---- menu_rows.cpp: the BASIC row methods ----------------------------------------------------------
void BK_CDECL deleteAllRows(ControlInstance instance);
void BK_CDECL addRow(ControlInstance instance, uint32_t text);
void BK_CDECL addSeparator(ControlInstance instance);
void BK_CDECL removeRow(ControlInstance instance, int32_t row);
void BK_CDECL insertRow(ControlInstance instance, int32_t row, uint32_t text);
uint32_t BK_CDECL listRow(ControlInstance instance, int32_t row);
void BK_CDECL assignListRow(ControlInstance instance, int32_t row, uint32_t text);

// ---- action_receivers.cpp ------------------------------------------------------------------------
void BK_CDECL addActionNotificationReceiver(ControlInstance instance, uint32_t receiver);
void BK_CDECL removeActionNotificationReceiver(ControlInstance instance, uint32_t receiver);
// Unlocks every receiver and frees every node (destruct).
void releaseActionReceivers(BevelButtonData* data);
// PerformAction on every registered receiver, newest first.
void notifyActionReceivers(ControlInstance instance);

// ---- tracking.cpp: the mouse ---------------------------------------------------------------------
bool BK_CDECL mouseDown(ControlInstance instance, int32_t x, int32_t y);
void BK_CDECL mouseDrag(ControlInstance instance, int32_t x, int32_t y);
void BK_CDECL mouseUp(ControlInstance instance, int32_t x, int32_t y);

// ---- popup_menu.cpp ----------------------------------------------------------------------------------
// Builds the menu of the rows, runs it modally at the anchor that hasMenu chooses and destroys
// it. `chosen` gets the chosen item's identifier, or 0 when the menu was dismissed. False when
// the host destroyed the button while the menu was open.
bool trackRowMenu(ControlInstance instance, const BevelButtonData* data, const Rect16* bounds, int32_t* chosen);
// The identifier of row 0; every row takes the next one, separators included.
constexpr int32_t firstMenuItemId = 1000;

}  // namespace bevel

// ---- drawing.cpp: the pass and the redraw entries ------------------------------------------------
// Paints the whole button in one pass. Without graphics it obtains the control's own and
// releases them at the end.
void drawBevelButton(ControlInstance instance, HostGraphics graphics, const BevelButtonData* data,
                     const Rect16* bounds);

namespace bevel {
void BK_CDECL redraw(ControlInstance instance, HostGraphics graphics);
void BK_CDECL redrawSecondary(ControlInstance instance, HostGraphics graphics);
}  // namespace bevel

}  // namespace bk
