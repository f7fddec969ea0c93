// The conformance drawings: lines into every direction, random triangles and quads, rectangle
// fills and frames, clipping with a window origin, drawing over the bitmap's edge, stock pens
// and brushes, a bottom-up bitmap, and a few behaviours whose answers the plug-in relies on.
//
// A picture is the part of the canvas that differs from the sentinel colour:
//   "x,y,WxH<TAB>a=00RRGGBB,b=...<TAB>row/row/..."  (rows top to bottom, '.' untouched)
// or "empty" when nothing was painted. Pixels are the raw 32-bit words of the DIB section.
#include "tests/platform/conformance_cases.h"

#include <stdarg.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include "platform/memory_bitmap.h"
#include "platform/win32.h"

namespace bkconf {

namespace {

// Compared with the raw DIB word, so a drawing in exactly this colour would count as untouched and
// drop out of the picture.
constexpr uint32_t kSentinel = 0x005A6B7C;
const COLORREF kPen = RGB(200, 30, 40);
const COLORREF kBrush = RGB(20, 160, 90);
constexpr int kSize = 64;
constexpr int kCentre = 32;

// Has no destructor and copies as plain handles: every makeCanvas needs one freeCanvas, and a copy
// shares the same bitmap and DC.
struct Canvas : bkplatform::MemoryBitmap {
    int width;
    int height;
};

Canvas makeCanvas(int width, int height, bool topDown) {
    Canvas c = {};
    // Assigns the base part only; width and height are filled in afterwards.
    static_cast<bkplatform::MemoryBitmap&>(c) = bkplatform::makeMemoryBitmap(width, height, topDown);
    c.width = width;
    c.height = height;
    return c;
}

void freeCanvas(Canvas& c) { bkplatform::freeMemoryBitmap(c); }

// Resets the pixels alone. Pen, brush, clip, window origin and current position stay in the DC, so
// each case has to put back what it changes.
void clear(Canvas& c) {
    // GDI may batch drawing calls. Without the flush, a drawing still queued could land on top of
    // the fresh sentinel.
    GdiFlush();
    for (int i = 0; i < c.width * c.height; ++i) c.bits[i] = kSentinel;
}

// Rows as they lie in memory, top row first for a top-down bitmap.
std::string picture(const Canvas& c) {
    // The bits are read behind GDI's back, so batched drawing has to reach them first.
    GdiFlush();
    // The box starts inside out, so the first painted pixel sets all four sides; right still at -1
    // afterwards means that nothing was painted.
    int left = c.width, top = c.height, right = -1, bottom = -1;
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x)
            if (c.bits[y * c.width + x] != kSentinel) {
                if (x < left) left = x;
                if (x > right) right = x;
                if (y < top) top = y;
                if (y > bottom) bottom = y;
            }
    if (right < 0) return "empty";
    // 52 letters; sizeof also counts the closing null, hence the - 1 below. A 53rd colour and
    // those after it are all shown as '?', though each keeps its own legend entry.
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::vector<uint32_t> legend;
    std::string rows;
    for (int y = top; y <= bottom; ++y) {
        if (y > top) rows += '/';
        for (int x = left; x <= right; ++x) {
            const uint32_t p = c.bits[y * c.width + x];
            if (p == kSentinel) {
                rows += '.';
                continue;
            }
            // Letters go out in the order colours are first met, row by row from the left. The
            // letter for a colour therefore depends on the figure: the same brush can be 'a' in
            // one picture and 'b' in another.
            size_t k = 0;
            while (k < legend.size() && legend[k] != p) ++k;
            if (k == legend.size()) legend.push_back(p);
            rows += k < sizeof kLetters - 1 ? kLetters[k] : '?';
        }
    }
    char head[64];
    snprintf(head, sizeof head, "%d,%d,%dx%d\t", left, top, right - left + 1, bottom - top + 1);
    std::string text = head;
    for (size_t k = 0; k < legend.size(); ++k) {
        char entry[24];
        snprintf(entry, sizeof entry, "%s%c=%08x", k ? "," : "", k < sizeof kLetters - 1 ? kLetters[k] : '?',
                 static_cast<unsigned>(legend[k]));
        text += entry;
    }
    // head already ends in a tab. A pen line from (32,32) to (35,32), whose end pixel is left out,
    // gives "32,32,3x1", then "a=00c81e28", then "aaa".
    return text + "\t" + rows;
}

// A deterministic generator, identical on both targets.
struct Random {
    uint32_t state;
    // Unsigned arithmetic wraps at 32 bits, so the sequence is the same everywhere. The upper half
    // is used because the low bits of such a generator repeat quickly. From state 20240601 the
    // next state is 1852351134; shifted right by 16 that is 28264, modulo 25 it is 14, and the
    // result is 2.
    int coordinate() {  // -12 .. 12
        state = state * 1103515245u + 12345u;
        return static_cast<int>((state >> 16) % 25) - 12;
    }
};

// Declared apart from its definition to carry the attribute, which lets the compiler check the
// arguments against the format string.
std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string format(const char* fmt, ...) {
    // Longer text is cut at 511 characters. Pictures can be far longer, so callers append them
    // with + and never pass them through here.
    char text[512];
    va_list args;
    va_start(args, fmt);
    vsnprintf(text, sizeof text, fmt, args);
    va_end(args);
    return text;
}

std::string rectText(const RECT& r) { return format("(%ld,%ld,%ld,%ld)", r.left, r.top, r.right, r.bottom); }

// Appends to a vector owned by the caller; results stay in the order the cases run.
struct Recorder {
    std::vector<CaseResult>* out;
    void add(const std::string& name, const std::string& text) { out->push_back(CaseResult{name, text}); }
};

// Draws with a pen and a brush made for the case, and gives the DC back as it was.
template <typename Draw>
void drawWith(Canvas& c, HGDIOBJ pen, HGDIOBJ brush, Draw draw) {
    // The previous objects are kept and selected again after draw, so that the caller can delete
    // its pen and brush while no DC holds them, and the next case starts from the DC's own.
    HGDIOBJ oldPen = SelectObject(c.dc, pen);
    HGDIOBJ oldBrush = SelectObject(c.dc, brush);
    draw();
    SelectObject(c.dc, oldPen);
    SelectObject(c.dc, oldBrush);
}

// One case for each end point in a 25 by 25 grid around the centre, 625 in all. The lines reach
// from 20 to 44 at most, so the edge of the 64 pixel canvas plays no part.
void lines(Canvas& c, Recorder& r) {
    HPEN pen = CreatePen(PS_SOLID, 1, kPen);
    for (int dy = -12; dy <= 12; ++dy)
        for (int dx = -12; dx <= 12; ++dx) {
            clear(c);
            drawWith(c, pen, GetStockObject(NULL_BRUSH), [&] {
                MoveToEx(c.dc, kCentre, kCentre, nullptr);
                // LineTo leaves out the end pixel, so the case 0,0 has nothing to paint.
                LineTo(c.dc, kCentre + dx, kCentre + dy);
            });
            r.add(format("line/%d,%d", dx, dy), picture(c));
        }
    DeleteObject(pen);
}

void polygons(Canvas& c, Recorder& r) {
    HPEN pen = CreatePen(PS_SOLID, 1, kPen);
    HBRUSH brush = CreateSolidBrush(kBrush);
    // One sequence runs through both passes, so the outlined figures are not the filled ones with
    // a border added. Adding, removing or reordering a draw changes each random figure after it.
    Random random = {20240601u};
    for (int outline = 0; outline < 2; ++outline) {
        // The null pen leaves the fill alone, which shows which edge pixels belong to the
        // interior; the second pass adds the border.
        HGDIOBJ usedPen = outline ? static_cast<HGDIOBJ>(pen) : GetStockObject(NULL_PEN);
        for (int i = 0; i < 300; ++i) {
            POINT p[3];
            for (POINT& q : p) {
                q.x = kCentre + random.coordinate();
                q.y = kCentre + random.coordinate();
            }
            clear(c);
            drawWith(c, usedPen, brush, [&] { Polygon(c.dc, p, 3); });
            r.add(format("triangle/%s/%d (%ld,%ld) (%ld,%ld) (%ld,%ld)", outline ? "outlined" : "filled", i, p[0].x,
                         p[0].y, p[1].x, p[1].y, p[2].x, p[2].y),
                  picture(c));
        }
        for (int i = 0; i < 40; ++i) {
            POINT p[4];
            for (POINT& q : p) {
                q.x = kCentre + random.coordinate();
                q.y = kCentre + random.coordinate();
            }
            clear(c);
            drawWith(c, usedPen, brush, [&] { Polygon(c.dc, p, 4); });
            // The name carries only the index; the corners follow from the seed and from all the
            // draws before this one.
            r.add(format("quad/%s/%d", outline ? "outlined" : "filled", i), picture(c));
        }
    }
    // A five-pointed star: ALTERNATE leaves the centre empty, WINDING fills it.
    const POINT star[5] = {{32, 20}, {39, 42}, {21, 28}, {43, 28}, {25, 42}};
    for (int mode : {ALTERNATE, WINDING}) {
        clear(c);
        // The mode belongs to the DC and outlasts the case. It is put back because behaviours
        // later records the DC's defaults.
        const int previous = SetPolyFillMode(c.dc, mode);
        drawWith(c, GetStockObject(NULL_PEN), brush, [&] { Polygon(c.dc, star, 5); });
        SetPolyFillMode(c.dc, previous);
        r.add(format("star/%s", mode == ALTERNATE ? "alternate" : "winding"), picture(c));
    }
    // The popup arrow's triangle with the stock black brush and the default pen.
    const POINT arrow[3] = {{10, 10}, {14, 14}, {10, 18}};
    clear(c);
    drawWith(c, GetStockObject(BLACK_PEN), GetStockObject(BLACK_BRUSH), [&] { Polygon(c.dc, arrow, 3); });
    r.add("arrow/black", picture(c));
    DeleteObject(pen);
    DeleteObject(brush);
}

// In order: a plain rectangle; left and right swapped; top and bottom swapped; both swapped; no
// width; no height; one pixel wide; one pixel high; two by two; then one over the top left corner
// of the canvas and one over the bottom right.
const RECT kRects[] = {
    {2, 3, 10, 9},  {10, 3, 2, 9}, {2, 9, 10, 3}, {10, 9, 2, 3},  {5, 5, 5, 9},  {5, 5, 9, 5},
    {2, 2, 3, 8},   {2, 2, 8, 3},  {2, 2, 4, 4},  {-3, -2, 4, 5}, {60, 58, 70, 70},
};

void rectangles(Canvas& c, Recorder& r) {
    HBRUSH brush = CreateSolidBrush(kBrush);
    for (const RECT& rect : kRects) {
        clear(c);
        // The function's own answer is recorded in front of the picture, so a difference in the
        // return value shows even when the pixels agree.
        const int filled = FillRect(c.dc, &rect, brush);
        r.add("fillrect/" + rectText(rect), format("%d ", filled) + picture(c));
        clear(c);
        const int framed = FrameRect(c.dc, &rect, brush);
        r.add("framerect/" + rectText(rect), format("%d ", framed) + picture(c));
    }
    const RECT box = {4, 4, 12, 10};
    for (int stock : {WHITE_BRUSH, LTGRAY_BRUSH, GRAY_BRUSH, DKGRAY_BRUSH, BLACK_BRUSH, NULL_BRUSH}) {
        clear(c);
        const int filled = FillRect(c.dc, &box, static_cast<HBRUSH>(GetStockObject(stock)));
        r.add(format("fillrect/stock%d", stock), format("%d ", filled) + picture(c));
    }
    DeleteObject(brush);
}

void stockPens(Canvas& c, Recorder& r) {
    const POINT triangle[3] = {{20, 20}, {40, 26}, {24, 40}};
    // The fill is grey each time, so with the null pen the line vanishes and only the triangle's
    // interior is left.
    for (int stock : {WHITE_PEN, BLACK_PEN, NULL_PEN}) {
        clear(c);
        drawWith(c, GetStockObject(stock), GetStockObject(GRAY_BRUSH), [&] {
            MoveToEx(c.dc, 5, 5, nullptr);
            LineTo(c.dc, 17, 9);
            Polygon(c.dc, triangle, 3);
        });
        r.add(format("stockpen/%d", stock), picture(c));
    }
    clear(c);
    drawWith(c, GetStockObject(BLACK_PEN), GetStockObject(NULL_BRUSH), [&] { Polygon(c.dc, triangle, 3); });
    r.add("nullbrush/outline", picture(c));
    // CreatePen with PS_NULL draws nothing either.
    HPEN none = CreatePen(PS_NULL, 1, kPen);
    clear(c);
    drawWith(c, none, GetStockObject(NULL_BRUSH), [&] {
        MoveToEx(c.dc, 5, 5, nullptr);
        LineTo(c.dc, 17, 9);
    });
    r.add("nullpen/created", picture(c));
    DeleteObject(none);
}

// Figures that cross the clip edge or the bitmap's edge.
void crossingFigures(Canvas& c, HPEN pen, HBRUSH brush) {
    // Coordinates are logical, so a caller's window origin shifts the whole set. Later figures
    // paint over earlier ones, which makes the order part of the expected picture.
    drawWith(c, pen, brush, [&] {
        // Several lines start or end off the canvas, where clipping must not change which pixels
        // the visible part takes. The last one follows y = x + 10, entering at (0,10) and leaving
        // at (53,63).
        const int ends[][4] = {{0, 0, 63, 40},   {30, 2, 30, 60},  {2, 30, 60, 31},  {-20, -5, 70, 50},
                               {50, -30, 10, 90}, {70, 10, -10, 12}, {-1000, -990, 1000, 1010}};
        for (const auto& e : ends) {
            MoveToEx(c.dc, e[0], e[1], nullptr);
            LineTo(c.dc, e[2], e[3]);
        }
        const POINT triangle[3] = {{6, 40}, {28, 62}, {-8, 70}};
        Polygon(c.dc, triangle, 3);
        const POINT big[3] = {{-5000, 20}, {5000, 24}, {40, 60}};
        Polygon(c.dc, big, 3);
    });
    // FillRect and FrameRect take the brush as an argument, so they need no selection. This one
    // reaches x = 80 and is cut at the canvas edge, 64.
    const RECT fill = {40, 40, 80, 47};
    FillRect(c.dc, &fill, brush);
    const RECT frame = {8, 8, 20, 50};
    FrameRect(c.dc, &frame, brush);
}

void clipping(Canvas& c, Recorder& r) {
    HPEN pen = CreatePen(PS_SOLID, 1, kPen);
    HBRUSH brush = CreateSolidBrush(kBrush);
    struct ClipCase {
        int originX, originY;
        RECT clip;  // device coordinates
    };
    // The first two share a clip under different origins, the fourth has a clip reaching past the
    // canvas, and the last has a clip without width, which lets nothing through.
    const ClipCase cases[] = {
        {0, 0, {10, 12, 40, 36}}, {5, 7, {10, 12, 40, 36}}, {-6, -3, {0, 0, 20, 20}},
        {12, -4, {30, 5, 70, 40}}, {3, 3, {20, 20, 20, 30}},
    };
    for (const ClipCase& k : cases) {
        clear(c);
        POINT previousOrigin;
        // A device coordinate is the logical one minus the origin: with origin (5,7), logical
        // (15,19) lands on device (10,12).
        SetWindowOrgEx(c.dc, k.originX, k.originY, &previousOrigin);
        HRGN region = CreateRectRgn(k.clip.left, k.clip.top, k.clip.right, k.clip.bottom);
        const int selected = SelectClipRgn(c.dc, region);
        OffsetRgn(region, 3, 3);  // the DC holds a copy: this must not move the clip
        RECT box;
        // GetClipBox answers in logical units, while the region and GetClipRgn use device units.
        // For origin (5,7) and clip (10,12,40,36) the box is (15,19,45,43), but the copied region
        // keeps its numbers.
        const int boxType = GetClipBox(c.dc, &box);
        // GetClipRgn fills an existing region and does not create one, so a placeholder is made
        // first.
        HRGN copy = CreateRectRgn(0, 0, 0, 0);
        const int had = GetClipRgn(c.dc, copy);
        RECT copyBox;
        GetRgnBox(copy, &copyBox);
        crossingFigures(c, pen, brush);
        // GetPixel takes logical coordinates, so adding the origin reaches the clip's top left
        // device pixel. The second probe is device (-1,0), off the bitmap. Both have to run while
        // the clip and origin are still set.
        const COLORREF inside = GetPixel(c.dc, k.clip.left + k.originX, k.clip.top + k.originY);
        const COLORREF outside = GetPixel(c.dc, k.originX - 1, k.originY);
        // The DC is shared by the cases that follow, so clip and origin are taken off here. The
        // picture can still be read afterwards because it comes from memory, not through the DC.
        SelectClipRgn(c.dc, nullptr);
        SetWindowOrgEx(c.dc, previousOrigin.x, previousOrigin.y, nullptr);
        DeleteObject(region);
        DeleteObject(copy);
        const std::string name = format("clip/origin(%d,%d)/%s", k.originX, k.originY, rectText(k.clip).c_str());
        r.add(name, picture(c));
        r.add(name + "/answers", format("select %d box %d %s getcliprgn %d %s pixels %08lx %08lx", selected, boxType,
                                        rectText(box).c_str(), had, rectText(copyBox).c_str(), inside, outside));
    }
    clear(c);
    crossingFigures(c, pen, brush);
    r.add("edge/unclipped", picture(c));
    // A window origin alone moves everything, lines and fills alike.
    clear(c);
    // Moves the figures 9 right and 4 up: logical (0,0) becomes device (9,-4).
    SetWindowOrgEx(c.dc, -9, 4, nullptr);
    crossingFigures(c, pen, brush);
    SetWindowOrgEx(c.dc, 0, 0, nullptr);
    r.add("edge/origin(-9,4)", picture(c));
    DeleteObject(pen);
    DeleteObject(brush);
}

// Uses a canvas of its own because the shared one is top-down.
void bottomUp(Recorder& r) {
    Canvas c = makeCanvas(16, 12, false);
    clear(c);
    HPEN pen = CreatePen(PS_SOLID, 1, kPen);
    HBRUSH brush = CreateSolidBrush(kBrush);
    drawWith(c, pen, brush, [&] {
        MoveToEx(c.dc, 0, 0, nullptr);
        LineTo(c.dc, 10, 3);
    });
    const RECT fill = {2, 7, 6, 11};
    FillRect(c.dc, &fill, brush);
    // Row y of the DC lies at memory row 11 - y, so the fill's rows 7 to 10 appear as memory rows
    // 4 down to 1.
    r.add("bottomup/memory", picture(c));  // memory rows: the bottom row comes first
    // GetPixel counts from the top whatever the memory order: the line's start, the fill's lowest
    // row, an untouched corner, and a point just past the 16 pixel width.
    const COLORREF corner = GetPixel(c.dc, 0, 0), filled = GetPixel(c.dc, 2, 10), untouched = GetPixel(c.dc, 15, 11),
                   outside = GetPixel(c.dc, 16, 0);
    r.add("bottomup/getpixel", format("%08lx %08lx %08lx %08lx", corner, filled, untouched, outside));
    DeleteObject(pen);
    DeleteObject(brush);
    freeCanvas(c);
}

void behaviours(Canvas& c, Recorder& r) {
    // Deleting a selected pen: the answer, and whether it still lives before and after deselection.
    HPEN pen = CreatePen(PS_SOLID, 1, kPen);
    HGDIOBJ old = SelectObject(c.dc, pen);
    const BOOL deleted = DeleteObject(pen);
    const DWORD typeWhileSelected = GetObjectType(pen);
    clear(c);
    // Draws with the pen after the attempt to delete it, to record whether a selected pen still
    // works.
    MoveToEx(c.dc, 1, 1, nullptr);
    LineTo(c.dc, 6, 1);
    const std::string drawn = picture(c);
    SelectObject(c.dc, old);
    const DWORD typeAfter = GetObjectType(pen);
    r.add("behaviour/delete-selected-pen",
          format("%d %lu %lu ", deleted, typeWhileSelected, typeAfter) + drawn);

    const BOOL stockDeleted = DeleteObject(GetStockObject(BLACK_BRUSH));
    const DWORD stockType = GetObjectType(GetStockObject(BLACK_BRUSH));
    r.add("behaviour/delete-stock", format("%d %lu", stockDeleted, stockType));
    r.add("behaviour/null-pen-is-stock",
          format("%d", CreatePen(PS_NULL, 1, 0) == static_cast<HPEN>(GetStockObject(NULL_PEN))));
    // Holds the DC's defaults only because each earlier case on this canvas restored its pen,
    // brush and fill mode. It has to stay ahead of the SetBkMode call below.
    r.add("behaviour/defaults",
          format("pen %d brush %d font %d fill %d bk %d align %u text %08lx bkcolour %08lx",
                 GetCurrentObject(c.dc, OBJ_PEN) == GetStockObject(BLACK_PEN),
                 GetCurrentObject(c.dc, OBJ_BRUSH) == GetStockObject(WHITE_BRUSH),
                 GetCurrentObject(c.dc, OBJ_FONT) == GetStockObject(SYSTEM_FONT), GetPolyFillMode(c.dc),
                 GetBkMode(c.dc), GetTextAlign(c.dc), GetTextColor(c.dc), GetBkColor(c.dc)));
    // Each answer is taken in its own statement: the order of the calls matters.
    const int invalidMode = SetBkMode(c.dc, 7);
    r.add("behaviour/setbkmode-invalid", format("%d %d", invalidMode, GetBkMode(c.dc)));
    r.add("behaviour/types", format("%lu %lu %lu %lu", GetObjectType(c.dc), GetObjectType(c.bitmap),
                                    GetObjectType(GetStockObject(WHITE_BRUSH)), GetObjectType(GetStockObject(NULL_PEN))));

    // CombineRgn writes into a region that already exists, so d starts as an empty one and is
    // reused as the target.
    HRGN a = CreateRectRgn(0, 0, 10, 10), b = CreateRectRgn(5, 5, 20, 20), d = CreateRectRgn(0, 0, 0, 0);
    HRGN distant = CreateRectRgn(30, 30, 40, 40), inverted = CreateRectRgn(8, 9, 2, 3), empty = CreateRectRgn(5, 5, 5, 9);
    RECT box;
    std::string regions;
    int type = CombineRgn(d, a, b, RGN_AND);
    GetRgnBox(d, &box);
    regions += format("and %d ", type) + rectText(box);
    type = CombineRgn(d, b, nullptr, RGN_COPY);
    GetRgnBox(d, &box);
    regions += format(" copy %d ", type) + rectText(box);
    // Leaves d empty, which the bothEmpty comparison below depends on; d must not be reused in
    // between.
    type = CombineRgn(d, a, distant, RGN_AND);
    GetRgnBox(d, &box);
    regions += format(" disjoint %d ", type) + rectText(box);
    type = GetRgnBox(inverted, &box);
    regions += format(" inverted %d ", type) + rectText(box);
    type = GetRgnBox(empty, &box);
    regions += format(" empty %d ", type) + rectText(box);
    const BOOL same = EqualRgn(a, a), different = EqualRgn(a, b), bothEmpty = EqualRgn(d, empty);
    regions += format(" equal %d %d %d", same, different, bothEmpty);
    r.add("behaviour/regions", regions);

    const int simple = SelectClipRgn(c.dc, a);
    const int none = SelectClipRgn(c.dc, empty);
    // Asked while the empty region is selected: an empty clip, which hides everything, is not the
    // same as no clip, which heldAfter records.
    const int held = GetClipRgn(c.dc, d);
    GetRgnBox(d, &box);
    const int removed = SelectClipRgn(c.dc, nullptr);
    const int heldAfter = GetClipRgn(c.dc, d);
    r.add("behaviour/select-clip",
          format("%d %d %d %d %d ", simple, none, held, removed, heldAfter) + rectText(box));
    for (HRGN region : {a, b, d, distant, inverted, empty}) DeleteObject(region);

    RECT x = {0, 0, 2, 2}, y;
    // Shrinking by more than half the size does not stop at zero: (0,0,2,2) becomes (3,3,-1,-1).
    InflateRect(&x, -3, -3);
    std::string rects = "inflate " + rectText(x);
    const RECT p = {0, 0, 4, 4}, q = {4, 0, 8, 8}, t = {2, 2, 8, 8};
    // Given a non-zero value first, so the record shows what IntersectRect writes when the
    // rectangles merely touch. Right and bottom are exclusive, so p and q share no pixel at x = 4.
    y = RECT{1, 1, 1, 1};
    BOOL overlap = IntersectRect(&y, &p, &q);
    rects += format(" touching %d ", overlap) + rectText(y);
    overlap = IntersectRect(&y, &p, &t);
    rects += format(" overlap %d ", overlap) + rectText(y);
    const POINT corner = {4, 4}, origin = {0, 0};
    // The bottom right corner (4,4) is outside p and the top left (0,0) is inside.
    rects += format(" pt %d %d", PtInRect(&p, corner), PtInRect(&p, origin));
    const RECT backwards = {6, 0, 4, 4};
    rects += format(" empty %d %d", IsRectEmpty(&backwards), IsRectEmpty(&p));
    r.add("behaviour/rects", rects);

    POINT before, position;
    MoveToEx(c.dc, 3, 4, nullptr);
    // Hands back the position it replaces, (3,4). LineTo then moves the position to (1,1), and
    // Polygon neither uses nor changes it.
    MoveToEx(c.dc, 7, 8, &before);
    LineTo(c.dc, 1, 1);
    const POINT triangle[3] = {{20, 20}, {30, 20}, {20, 30}};
    Polygon(c.dc, triangle, 3);
    GetCurrentPositionEx(c.dc, &position);
    r.add("behaviour/position", format("%ld,%ld %ld,%ld", before.x, before.y, position.x, position.y));
    const COLORREF left = GetPixel(c.dc, -1, 0), right = GetPixel(c.dc, kSize, 3);
    r.add("behaviour/getpixel-outside", format("%08lx %08lx", left, right));
    // A COLORREF keeps red in the lowest byte, so RGB(1,2,3) is written as 00030201, unlike the
    // 00RRGGBB words in the pictures.
    const COLORREF set = SetPixel(c.dc, 2, 2, RGB(1, 2, 3));
    r.add("behaviour/setpixel", format("%08lx %08lx", set, GetPixel(c.dc, 2, 2)));
}

}  // namespace

// The shared canvas passes from case to case with its DC state, so behaviours, which records the
// defaults and then alters them, comes last on it.
std::vector<CaseResult> runConformanceCases() {
    std::vector<CaseResult> results;
    Recorder r = {&results};
    Canvas c = makeCanvas(kSize, kSize, true);
    lines(c, r);
    polygons(c, r);
    rectangles(c, r);
    stockPens(c, r);
    clipping(c, r);
    behaviours(c, r);
    freeCanvas(c);
    bottomUp(r);
    return results;
}

// writeDump puts this on the first line and readDump accepts nothing else, so changing it makes
// older dumps unreadable.
static const char kHeader[] = "# bevelkit GDI conformance v1";

// One line per case, the name and the text parted by a tab. Names must hold no tab and neither
// part a newline, or readDump would split them elsewhere.
bool writeDump(const char* path, const std::vector<CaseResult>& results) {
    FILE* f = fopen(path, "w");
    if (!f) return false;
    fprintf(f, "%s\n", kHeader);
    for (const CaseResult& result : results) fprintf(f, "%s\t%s\n", result.name.c_str(), result.text.c_str());
    // Buffered output may only reach the disk on closing, so a failure there also counts as a
    // failed write.
    return fclose(f) == 0;
}

// Clears the results once the file opens. A wrong first line or an empty file gives false with no
// results; a file that cannot be opened leaves them as they were.
bool readDump(const char* path, std::vector<CaseResult>* results) {
    FILE* f = fopen(path, "r");
    if (!f) return false;
    results->clear();
    std::string line;
    bool headerSeen = false;
    int ch;
    while ((ch = fgetc(f)) != EOF) {
        // Lets a dump with CR LF line ends read the same as one with LF alone.
        if (ch == '\r') continue;
        if (ch != '\n') {
            line += static_cast<char>(ch);
            continue;
        }
        if (!headerSeen) {
            headerSeen = line == kHeader;
            if (!headerSeen) break;
        } else if (!line.empty()) {
            // Splits at the first tab only, since a picture has tabs of its own. Without a tab the
            // whole line is the name and the text is empty.
            const size_t tab = line.find('\t');
            results->push_back(CaseResult{line.substr(0, tab), tab == std::string::npos ? "" : line.substr(tab + 1)});
        }
        line.clear();
    }
    fclose(f);
    return headerSeen;
}

}  // namespace bkconf
