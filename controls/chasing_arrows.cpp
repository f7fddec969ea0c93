// ChasingArrows: a busy indicator, two black arrows chasing each other round a 16 x 16 box.
// Each idle call while the control is visible moves the animation one of eight frames on and
// repaints at once. One arrow comes from the frame table, the other is its half-turned copy.
//
//   chasingArrowsFrames      the eight frames
//   drawChasingArrowsFrame   background and both arrows of one frame
//   drawChasingArrows        a frame on the caller's or the control's own graphics context
//   slots, records
#include <stddef.h>

#include "core/class_definitions.h"
#include "core/gdi_selection.h"
#include "core/host_services.h"

namespace bk {

struct ChasingArrowsData {
    uint32_t reserved0;
    int32_t frame;  // the frame now shown, 0 to 7
    uint32_t reserved8;
};
static_assert(sizeof(ChasingArrowsData) == 12, "the host reserves 12 bytes");
static_assert(offsetof(ChasingArrowsData, frame) == 4, "frame lies at offset 4");

namespace {

ChasingArrowsData* chasingArrowsData(ControlInstance instance) {
    return instanceData<ChasingArrowsData>(instance, &chasingArrowsDefinition);
}

constexpr int32_t frameCount = 8;
constexpr int32_t boxSide = 16;
// The half-turn maps x to boxLast - x, about the box's centre (7.5, 7.5).
constexpr int32_t boxLast = boxSide - 1;

// Each frame is a run of (x, y) pairs from the bounds' top-left corner: three for the
// arrowhead, then the points of the curved tail, drawn as one connected line. Over the cycle
// the tabled head moves clockwise from the right side through the bottom to the left side.
const uint8_t frame0[] = {11, 7, 15, 7, 14, 9, 5, 3, 6, 2, 9, 2, 11, 3, 13, 6, 13, 9};
const uint8_t frame1[] = {11, 8, 14, 9, 12, 11, 7, 2, 9, 2, 11, 3, 13, 6, 12, 11};
const uint8_t frame2[] = {11, 10, 13, 12, 10, 12, 9, 2, 11, 3, 13, 6, 12, 11, 10, 12};
const uint8_t frame3[] = {9, 11, 11, 14, 8, 13, 11, 3, 13, 6, 12, 11, 10, 12, 8, 13};
const uint8_t frame4[] = {8, 11, 8, 15, 6, 13, 12, 5, 13, 6, 12, 11, 10, 12, 8, 13, 6, 13};
const uint8_t frame5[] = {6, 14, 7, 11, 4, 12, 13, 7, 12, 11, 10, 12, 8, 13, 6, 13, 4, 12};
const uint8_t frame6[] = {3, 13, 5, 11, 3, 10, 12, 11, 10, 12, 8, 13, 6, 13, 4, 12, 3, 10};
const uint8_t frame7[] = {1, 11, 4, 9, 2, 8, 12, 11, 10, 12, 8, 13, 6, 13, 4, 12, 3, 10, 2, 8};

struct Frame {
    const uint8_t* bytes;
    int32_t byteCount;  // twice the number of pairs
};

const Frame chasingArrowsFrames[frameCount] = {
    {frame0, sizeof frame0}, {frame1, sizeof frame1}, {frame2, sizeof frame2}, {frame3, sizeof frame3},
    {frame4, sizeof frame4}, {frame5, sizeof frame5}, {frame6, sizeof frame6}, {frame7, sizeof frame7},
};

constexpr int32_t headBytes = 6;  // three pairs; the tail starts at the fourth

// Preset in the colour variable before the host fills it: not an RGB colour, as those have a
// top byte of 0 (white is 0x00FFFFFF), so a variable still holding it is taken as left alone,
// and the box is then painted in the face colour of the dialogs and windows such an indicator
// sits on. The face colour is asked only then.
constexpr COLORREF notFilledIn = 0xFFFFFFFFu;

// One arrow; `turned` draws its half-turned copy.
void drawArrow(HDC dc, int32_t left, int32_t top, const uint8_t* bytes, int32_t byteCount, bool turned) {
    auto pointAt = [&](int32_t i) {
        const int32_t x = bytes[i], y = bytes[i + 1];
        return POINT{left + (turned ? boxLast - x : x), top + (turned ? boxLast - y : y)};
    };

    // Arrowhead: pairs 1, 3, 2 in that order, filled black, outlined with the DC's own pen.
    const POINT head[3] = {pointAt(0), pointAt(4), pointAt(2)};
    Selection brushes(dc);
    brushes.select(GetStockObject(BLACK_BRUSH));
    Polygon(dc, head, 3);
    brushes.restore();

    // Tail: one connected line with the DC's own pen.
    const POINT start = pointAt(headBytes);
    MoveToEx(dc, start.x, start.y, nullptr);
    for (int32_t i = headBytes + 2; i + 1 < byteCount; i += 2) {
        const POINT next = pointAt(i);
        LineTo(dc, next.x, next.y);
    }
}

void drawChasingArrowsFrame(ControlInstance instance, HDC dc, const Rect16* bounds, const uint8_t* bytes,
                            int32_t byteCount) {
    const int32_t left = bounds->left, top = bounds->top;

    // The background erases the previous frame; only the 16 x 16 box is painted.
    COLORREF background = notFilledIn;
    KOVASetSpecialBackground(instance, &background);
    if (background == notFilledIn) background = GetSysColor(COLOR_BTNFACE);
    HBRUSH backgroundBrush = CreateSolidBrush(background);
    const RECT box = {left, top, left + boxSide, top + boxSide};
    if (backgroundBrush) FillRect(dc, &box, backgroundBrush);
    deleteMade(backgroundBrush);

    drawArrow(dc, left, top, bytes, byteCount, false);
    drawArrow(dc, left, top, bytes, byteCount, true);
}

void drawChasingArrows(ControlInstance instance, HostGraphics graphics, const Rect16* bounds, int32_t frame) {
    const PassGraphics pass = passGraphics(instance, graphics);
    HDC dc = KOVAGraphicsDC(pass.graphics);
    // A frame outside the table draws nothing, not even the background.
    if (frame >= 0 && frame < frameCount)
        drawChasingArrowsFrame(instance, dc, bounds, chasingArrowsFrames[frame].bytes,
                               chasingArrowsFrames[frame].byteCount);
    releasePassGraphics(pass);
}

void BK_CDECL redraw(ControlInstance instance, HostGraphics graphics) {
    const Rect16 bounds = controlBounds(instance);
    drawChasingArrows(instance, graphics, &bounds, chasingArrowsData(instance)->frame);
}

void BK_CDECL redrawSecondary(ControlInstance instance, HostGraphics graphics) { redraw(instance, graphics); }

// The animation runs at the rate of the host's idle calls; a hidden control stands still.
void BK_CDECL idle(ControlInstance instance) {
    if (GetControlVisible(instance) == 0) return;
    const Rect16 bounds = controlBounds(instance);
    ChasingArrowsData* data = chasingArrowsData(instance);
    // Unsigned, so any value the record holds steps into range without overflow.
    data->frame = static_cast<int32_t>((static_cast<uint32_t>(data->frame) + 1u) & (frameCount - 1));
    drawChasingArrows(instance, nullptr, &bounds, data->frame);
}

ControlBehaviour chasingArrowsBehaviour = {
    .redraw = redraw,
    .slot10 = ignoreInstance,
    .idle = idle,
    .redrawSecondary = redrawSecondary,
};

}  // namespace

ControlDefinition chasingArrowsDefinition = {
    .version = recordVersion,
    .name = "ChasingArrows",
    .dataSize = sizeof(ChasingArrowsData),
    .flags = 0,
    .paletteIcon1 = 178,
    .paletteIcon2 = 179,
    .defaultWidth = 16,
    .defaultHeight = 16,
    .behaviour = &chasingArrowsBehaviour,
};

}  // namespace bk
