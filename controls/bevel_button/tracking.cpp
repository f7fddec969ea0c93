// The bevel button under the mouse: the tracking of a press and its completion by ButtonType.
// It coordinates what lives elsewhere: the popup menu of a button with HasMenu (popup_menu.cpp),
// the Action event and the action receivers (action_receivers.cpp); drawing.cpp paints.
//
// Tracking state: `pressed` and the host's mouseDrag/mouseUp after a mouseDown that answered true.
//
//   state             call        condition              what happens                              next
//   idle              mouseDown   disabled               answers true                              idle
//   idle              mouseDown   enabled, no menu       pressed = 1, draw, answers true           pressed inside
//   idle              mouseDown   enabled, HasMenu set   pressed = 1, draw, menu runs              menu showing
//   menu showing      menu closes row chosen             pressed = 0, draw, MenuValue, Action,     idle
//                                                        answers false
//   menu showing      menu closes dismissed              pressed = 0, draw, answers false          idle
//   pressed inside    mouseDrag   point outside          pressed = 0, draw                         pressed outside
//   pressed outside   mouseDrag   point inside           pressed = 1, draw                         pressed inside
//   pressed in/out    mouseDrag   no edge crossed        nothing                                   unchanged
//   pressed inside    mouseUp     enabled                pressed = 0, Value by ButtonType, draw,   idle
//                                                        Action, receivers newest first
//   pressed outside   mouseUp     enabled                nothing                                   idle
//   any               drag, up    disabled               nothing (pressed stays as it is)          unchanged
//
// A change of look is drawn at once, without graphics: drawBevelButton then takes the control's
// own from the host. While the menu's modal loop runs the host may call redraw, which shows the
// button pressed because pressed stays 1 until the menu has closed.
//
// The Action handler, a receiver or the menu's modal loop run BASIC code, which may have the host
// move the record or destroy the button: the record is looked up again after each of them, and
// once the button is gone nothing of it is touched and the callback returns at once (mouseDown:
// false).
#include "controls/bevel_button/bevel_button_routines.h"
#include "core/host_services.h"

namespace bk {
namespace bevel {
namespace {

enum ButtonType : int32_t {
    pushButton = 0,    // Value unchanged
    toggleButton = 1,  // Value inverted
    stickyButton = 2,  // Value set; only BASIC code resets it
    // any other value acts as a push button
};

uint8_t valueAfterPress(int32_t buttonType, uint8_t value) {
    switch (buttonType) {
        case toggleButton: return value ? 0 : 1;
        case stickyButton: return 1;
        default: return value;
    }
}

void drawNow(ControlInstance instance, const BevelButtonData* data, const Rect16& bounds) {
    drawBevelButton(instance, nullptr, data, &bounds);
}

}  // namespace

bool BK_CDECL mouseDown(ControlInstance instance, int32_t, int32_t) {
    if (!controlEnabledGetter(instance)) return true;
    const Rect16 bounds = controlBounds(instance);
    BevelButtonData* data = bevelButtonData(instance);
    data->pressed = 1;
    drawNow(instance, data, bounds);
    if (data->hasMenu == hasMenuNone) return true;  // tracking goes on in mouseDrag and mouseUp

    int32_t chosen = 0;
    if (!trackRowMenu(instance, data, &bounds, &chosen)) return false;  // destroyed meanwhile
    data = bevelButtonData(instance);  // the menu ran a modal loop
    data->pressed = 0;
    drawNow(instance, data, bounds);
    if (chosen >= firstMenuItemId) {
        data->menuValue = static_cast<int16_t>((chosen - firstMenuItemId) & 0xFFFF);
        raiseLastEvent(instance, &bevelButtonActionEvent);
    }
    return false;  // the press ended with the menu: no drag or release follows
}

void BK_CDECL mouseDrag(ControlInstance instance, int32_t x, int32_t y) {
    BevelButtonData* data = bevelButtonData(instance);
    if (data->hasMenu != hasMenuNone) return;
    if (!controlEnabledGetter(instance)) return;
    const Rect16 bounds = controlBounds(instance);
    // Compared in 32 bits, against the sign-extended bounds.
    const bool pointInside = bounds.left <= x && x < bounds.right && bounds.top <= y && y < bounds.bottom;
    if (pointInside == (data->pressed != 0)) return;  // no edge crossed: nothing to draw
    data->pressed = pointInside ? 1 : 0;
    drawNow(instance, data, bounds);
}

void BK_CDECL mouseUp(ControlInstance instance, int32_t, int32_t) {
    if (!controlEnabledGetter(instance)) return;
    const Rect16 bounds = controlBounds(instance);
    BevelButtonData* data = bevelButtonData(instance);
    if (data->hasMenu != hasMenuNone) {
        // After a menu pressed is already 0, so the press below does not complete.
        data->pressed = 0;
        drawNow(instance, data, bounds);
    }
    if (!data->pressed) return;  // released outside the button

    data->pressed = 0;
    data->value = valueAfterPress(data->buttonType, data->value);
    drawNow(instance, data, bounds);
    if (!raiseEvent(instance, &bevelButtonActionEvent)) return;  // the handler had the button destroyed
    notifyActionReceivers(instance);
}

}  // namespace bevel
}  // namespace bk
