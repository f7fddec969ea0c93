// LittleArrows: an up/down stepper, a framed 13 x 23 box with an up arrow in its upper half and
// a down arrow in its lower half. A press raises Up or Down once; holding on the same half
// repeats the event with the host's drag reports after an initial delay, no closer than 16 ms
// apart per direction. The stepper has no value of its own.
//
//   clock helpers      initialDelayOver, repeatGapOver (table), the two last-repeat times
//   drawLittleArrows   frame, divider, both halves, the pressed half sunken
//   redraw slots
//   destruct           tells the library the stepper is gone
//   mouse slots        press, repeat while dragging on the part, release
//   records
#include <stddef.h>

#include "core/class_definitions.h"
#include "core/dispatch_guard.h"
#include "core/gdi_selection.h"
#include "core/host_services.h"

namespace bk {

struct LittleArrowsData {
    uint32_t reserved0;
    int32_t pressedPart;  // the half the current press started in: noPart, upperPart or lowerPart
    int32_t drawnPart;    // the half last drawn pressed by tracking or by redraw
    uint32_t pressTime;   // coarseTickCount() at the press
};
static_assert(sizeof(LittleArrowsData) == 16, "the host reserves 16 bytes");
static_assert(offsetof(LittleArrowsData, pressedPart) == 4, "pressedPart lies at offset 4");
static_assert(offsetof(LittleArrowsData, drawnPart) == 8, "drawnPart lies at offset 8");
static_assert(offsetof(LittleArrowsData, pressTime) == 12, "pressTime lies at offset 12");

namespace {

LittleArrowsData* littleArrowsData(ControlInstance instance) {
    return instanceData<LittleArrowsData>(instance, &littleArrowsDefinition);
}

constexpr int32_t noPart = 0;
constexpr int32_t upperPart = 1;  // raises Up
constexpr int32_t lowerPart = 2;  // raises Down

constexpr int32_t boxWidth = 13;
constexpr int32_t boxHeight = 23;
constexpr int32_t dividerRow = 11;      // belongs to the upper half for hits
constexpr int32_t lowerHalfTop = 12;    // first row that hits the lower half

// Repeats start once the 16-ms tick count is more than this past the press (about 0.4 s).
constexpr uint32_t initialDelayTicks = 25;
// A direction repeats only when GetTickCount is more than this past its last repeat, that is
// at least 16 ms later.
constexpr uint32_t repeatGapMs = 15;
// Both clocks wrap, GetTickCount after 2^32 ms (49.7 days) and the 16-ms count, its top 28
// bits, after 2^28 ticks. Elapsed times are differences taken in each clock's own width, so a
// press held across the wrap keeps repeating and a repeat just before it holds back nothing.
constexpr uint32_t coarseTickMask = 0x0FFFFFFFu;
// A difference of half the 16-ms count's range or more is a clock that reads earlier than the
// press: no repeat yet.
constexpr uint32_t coarseHalfRange = 0x08000000u;
// One millisecond time lies after another when it is less than half GetTickCount's range ahead.
constexpr uint32_t tickHalfRange = 0x80000000u;
// A last-repeat time of 0: this direction has not repeated since the library was loaded.
constexpr uint32_t noRepeatYet = 0;

bool initialDelayOver(uint32_t pressTime) {
    const uint32_t sincePress = (coarseTickCount() - pressTime) & coarseTickMask;
    return sincePress > initialDelayTicks && sincePress < coarseHalfRange;
}

bool isAfter(uint32_t time, uint32_t reference) { return time != reference && time - reference < tickHalfRange; }

// Called once the initial delay is over. One row per case, the first that fits decides; "now"
// is GetTickCount, the press start the 16-ms press time back in milliseconds:
//
//   the direction's last repeat                    repeat?
//   15 ms or less before now                       no: repeats come at least 16 ms apart
//   noRepeatYet                                    yes
//   after the press start and after now            no: the clock was set back since that
//                                                  repeat; held back until it is 16 ms past it
//   anything else                                  yes
//
// "Anything else" is a repeat between the press start and now, or one from before the press,
// read across the wrap: a repeat just before the wrap holds back nothing after it. noRepeatYet
// needs its own row: a press start past 2^31 ms reads 0 as after it and after now, which would
// hold back a fresh library's first repeat until the clock wraps.
bool repeatGapOver(uint32_t lastRepeat, uint32_t pressTime) {
    const uint32_t now = GetTickCount();
    if (now - lastRepeat <= repeatGapMs) return false;
    if (lastRepeat == noRepeatYet) return true;
    const uint32_t pressStart = pressTime << 4;
    return !(isAfter(lastRepeat, pressStart) && isAfter(lastRepeat, now));
}

// GetTickCount of the last repeated Up and Down, shared by every stepper for the life of the
// library and not reset by a new press.
uint32_t lastUpRepeat = noRepeatYet;
uint32_t lastDownRepeat = noRepeatYet;

// One row per half; rows are relative to the bounds' top, columns to the face's left. The
// two halves end their bevel lines differently, so the lower half's top-right corner keeps
// three face-coloured pixels where the upper half keeps one.
struct StepperHalf {
    int32_t part;
    int32_t faceTop, faceBottom;   // face rows faceTop .. faceBottom - 1
    int32_t lightEndInset;         // the top bevel line ends at face right - lightEndInset
    int32_t darkEndDrop;           // the right bevel line ends at face top + darkEndDrop
    POINT arrow[3];                // unpressed arrow, relative to the face's top-left
};

const StepperHalf stepperHalves[] = {
    {upperPart, 1, 11, 1, 0, {{2, 6}, {5, 3}, {8, 6}}},   // up arrow
    {lowerPart, 12, 22, 2, 1, {{2, 3}, {5, 6}, {8, 3}}},  // down arrow
};

void drawHalf(HDC dc, int32_t left, int32_t top, const StepperHalf& half, int32_t pressedPart, bool enabled) {
    const bool pressed = half.part == pressedPart;
    const RECT face = {left + 1, top + half.faceTop, left + boxWidth - 1, top + half.faceBottom};

    // Pen A paints the left and top bevel lines, pen B the bottom and right ones; their system
    // colours by the half's state.
    int penAColour = COLOR_BTNFACE, penBColour = COLOR_BTNFACE;  // disabled: flat
    if (enabled && pressed) {
        penAColour = COLOR_BTNSHADOW;
        penBColour = COLOR_BTNFACE;
    } else if (enabled) {
        penAColour = COLOR_BTNHIGHLIGHT;
        penBColour = COLOR_BTNSHADOW;
    }
    HBRUSH faceBrush = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
    HPEN penA = CreatePen(PS_SOLID, 1, GetSysColor(penAColour));
    HPEN penB = CreatePen(PS_SOLID, 1, GetSysColor(penBColour));

    if (faceBrush) FillRect(dc, &face, faceBrush);

    Selection pens(dc);
    pens.select(penA);
    MoveToEx(dc, face.left, face.bottom - 2, nullptr);  // left edge, upwards
    LineTo(dc, face.left, face.top);
    LineTo(dc, face.right - half.lightEndInset, face.top);  // top edge
    pens.select(penB);
    MoveToEx(dc, face.left + 1, face.bottom - 1, nullptr);  // bottom edge
    LineTo(dc, face.right - 1, face.bottom - 1);
    LineTo(dc, face.right - 1, face.top + half.darkEndDrop);  // right edge, upwards
    pens.restore();

    // The pressed arrow sinks one pixel down and right, in the disabled look as well.
    const int32_t shift = pressed ? 1 : 0;
    POINT arrow[3];
    for (int i = 0; i < 3; ++i) {
        arrow[i].x = face.left + half.arrow[i].x + shift;
        arrow[i].y = face.top + half.arrow[i].y + shift;
    }
    // The arrow's outline is drawn with the pen the host's device context holds.
    Selection brushes(dc);
    brushes.select(GetStockObject(enabled ? BLACK_BRUSH : LTGRAY_BRUSH));
    Polygon(dc, arrow, 3);
    brushes.restore();

    deleteMade(faceBrush);
    deleteMade(penA);
    deleteMade(penB);
}

// Without a graphics context of the caller's, one is obtained for this drawing and released.
void drawLittleArrows(ControlInstance instance, HostGraphics graphics, const Rect16* bounds, int32_t part,
                      bool enabled) {
    const PassGraphics pass = passGraphics(instance, graphics);
    HDC dc = KOVAGraphicsDC(pass.graphics);
    const int32_t left = bounds->left, top = bounds->top;

    const RECT frame = {left, top, left + boxWidth, top + boxHeight};
    FrameRect(dc, &frame, static_cast<HBRUSH>(GetStockObject(enabled ? BLACK_BRUSH : DKGRAY_BRUSH)));
    // The divider is drawn with the device context's own pen.
    MoveToEx(dc, left, top + dividerRow, nullptr);
    LineTo(dc, left + boxWidth - 1, top + dividerRow);
    for (const StepperHalf& half : stepperHalves) drawHalf(dc, left, top, half, part, enabled);

    releasePassGraphics(pass);
}

EventDefinition littleArrowsEvents[] = {
    {.declaration = "Up"},
    {.declaration = "Down"},
};
EventDefinition* const upEvent = &littleArrowsEvents[0];
EventDefinition* const downEvent = &littleArrowsEvents[1];

void BK_CDECL redraw(ControlInstance instance, HostGraphics graphics) {
    LittleArrowsData* data = littleArrowsData(instance);
    const Rect16 bounds = controlBounds(instance);
    drawLittleArrows(instance, graphics, &bounds, data->pressedPart, controlEnabledGetter(instance));
    data->drawnPart = data->pressedPart;
}

void BK_CDECL redrawSecondary(ControlInstance instance, HostGraphics graphics) {
    const LittleArrowsData* data = littleArrowsData(instance);
    const Rect16 bounds = controlBounds(instance);
    drawLittleArrows(instance, graphics, &bounds, data->pressedPart, controlEnabledGetter(instance));
}

// The stepper holds nothing the host must get back. Its destruct only tells the library that
// the control is gone: mouseDown goes on writing the record after its Up or Down handler has
// run, unless that handler had the host destroy the stepper.
void BK_CDECL destruct(ControlInstance instance) { noteInstanceDestroyed(instance); }

// Only the right and bottom limits of the box are tested: the host sends presses that lie
// in the bounds, and the box starts at their top-left corner.
bool BK_CDECL mouseDown(ControlInstance instance, int32_t x, int32_t y) {
    if (!controlEnabledGetter(instance)) return false;
    const Rect16 bounds = controlBounds(instance);
    const int32_t left = bounds.left, top = bounds.top;
    if (x >= left + boxWidth || y >= top + boxHeight) return false;

    littleArrowsData(instance)->pressTime = coarseTickCount();
    // The BASIC handler runs before the pressed look is drawn. The host may move the record
    // while it runs, so the record is looked up again afterwards, or destroy the control, and
    // then no press goes on.
    const bool upper = y < top + lowerHalfTop;
    if (!raiseEvent(instance, upper ? upEvent : downEvent)) return false;
    LittleArrowsData* data = littleArrowsData(instance);
    data->pressedPart = upper ? upperPart : lowerPart;
    drawLittleArrows(instance, nullptr, &bounds, data->pressedPart, true);
    data->drawnPart = data->pressedPart;
    return true;
}

// Repeats come only from here: the stepper has no timer, so they follow the host's drag
// reports, capped at one per 16 ms per direction.
void BK_CDECL mouseDrag(ControlInstance instance, int32_t x, int32_t y) {
    LittleArrowsData* data = littleArrowsData(instance);
    const Rect16 bounds = controlBounds(instance);
    const int32_t left = bounds.left, top = bounds.top;
    const bool inBox = left <= x && x < left + boxWidth && top <= y && y < top + boxHeight;
    const int32_t partUnderPointer = !inBox ? noPart : (y < top + lowerHalfTop ? upperPart : lowerPart);

    if (partUnderPointer == noPart || partUnderPointer != data->pressedPart) {
        // Off the part, including onto the other half, which never becomes pressed.
        if (data->drawnPart != noPart) {
            drawLittleArrows(instance, nullptr, &bounds, noPart, true);
            data->drawnPart = noPart;
        }
        return;
    }

    if (data->drawnPart != data->pressedPart) {
        drawLittleArrows(instance, nullptr, &bounds, data->pressedPart, true);
        data->drawnPart = data->pressedPart;
    }
    if (!initialDelayOver(data->pressTime)) return;

    uint32_t& lastRepeat = data->pressedPart == upperPart ? lastUpRepeat : lastDownRepeat;
    if (repeatGapOver(lastRepeat, data->pressTime)) {
        // Stored whether or not the BASIC program handles the event.
        lastRepeat = GetTickCount();
        raiseLastEvent(instance, data->pressedPart == upperPart ? upEvent : downEvent);  // the control may go
    }
}

// A release ends the press wherever it happens and raises nothing.
void BK_CDECL mouseUp(ControlInstance instance, int32_t, int32_t) {
    const Rect16 bounds = controlBounds(instance);
    littleArrowsData(instance)->pressedPart = noPart;
    drawLittleArrows(instance, nullptr, &bounds, noPart, true);
}

ControlBehaviour littleArrowsBehaviour = {
    .destruct = destruct,
    .redraw = redraw,
    .mouseDown = mouseDown,
    .mouseDrag = mouseDrag,
    .mouseUp = mouseUp,
    .slot10 = ignoreInstance,
    .redrawSecondary = redrawSecondary,
};

}  // namespace

ControlDefinition littleArrowsDefinition = {
    .version = recordVersion,
    .name = "LittleArrows",
    .dataSize = sizeof(LittleArrowsData),
    .flags = 0x10,
    .paletteIcon1 = 176,
    .paletteIcon2 = 177,
    .defaultWidth = 13,
    .defaultHeight = 23,
    .events = littleArrowsEvents,
    .eventCount = countOf(littleArrowsEvents),
    .behaviour = &littleArrowsBehaviour,
};

}  // namespace bk
