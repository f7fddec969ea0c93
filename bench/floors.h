// The floors: for each control and look, the bare GDI calls that paint the same pixels as one
// redraw pass of the plug-in, issued directly. Each look has two:
//
// - the bare floor, described below;
// - the prescribed floor: the bare floor plus every query the drawing rules make the plug-in
//   issue in every pass (one GetSysColor per colour and one GetStockObject per stock object they
//   name, the caption font's metrics and the caption's width, the saving of the clip region the
//   context came with). Plug-in / prescribed floor is the plug-in's own overhead; prescribed /
//   bare is what those rules cost.
//
// What a floor keeps is the GDI work that the drawing rules make every pass do: each pen,
// brush, font and region created for the pass and deleted before it ends, every object
// selected back, the text settings and the clip handed back as they were. What it leaves out is
// everything the plug-in adds on top: the host routine calls (bounds, enabled state, device
// context, caption, charset), the GetSysColor queries, the font metrics and caption width, the
// saving of the clip region the context came with, and the plug-in's own arithmetic. All of
// that is worked out once, when the floor is made, so a floor pass is the least a pass can cost
// while keeping to those rules.
//
// What keeps a floor honest is that natively its prescribed pass is checked against the
// plug-in's pass call for call (bench/floor_calls.h): the same GDI and USER calls, each as many
// times, with the objects compared by the role they play, not by handle. A floor with one call
// more or one less than the pass, or one brush where the pass makes two, fails bk_bench's run and
// the test bk_floor_calls_tests, naming the look and the call; pixels alone would let it through.
#pragma once

#include <memory>
#include <string>

#include "host/host.h"

namespace bkbench {

struct Bounds {
    int left, top, right, bottom;
};

// A host picture as a floor shows it: painted by the host's own routine, the one behind
// drawPicturePrimitive, so that the floor and the plug-in's pass paint it alike.
struct FloorPicture {
    const bkhost::Host* host;
    bkhost::Word handle;
    int width, height;

    void paint(HDC dc, int left, int top) const { host->paintPicture(dc, handle, left, top); }
};

class Floor {
public:
    virtual ~Floor() = default;
    virtual void paint(HDC dc) const = 0;
};

// The three points of a small control's triangle, in device coordinates.
struct Triangle {
    POINT points[3];
};
Triangle popupArrowTriangle(Bounds b, int facing);
// The disclosure triangle and the ends of its highlight and shadow lines (drawn when enabled and
// not pressed), in device coordinates.
struct DisclosureFigure {
    Triangle triangle;
    POINT highlight[2], shadow[2];
};
DisclosureFigure disclosureFigure(Bounds b, int facing, int value);

// The small controls' floors; `prescribed` adds the queries their drawing rules make.
std::unique_ptr<Floor> separatorFloor(Bounds b, bool prescribed = false);
std::unique_ptr<Floor> placardFloor(Bounds b, bool value, bool enabled, bool prescribed = false);
std::unique_ptr<Floor> popupArrowFloor(Bounds b, int facing, bool prescribed = false);
std::unique_ptr<Floor> disclosureTriangleFloor(Bounds b, int facing, int value, bool enabled, bool pressed,
                                               bool prescribed = false);
std::unique_ptr<Floor> littleArrowsFloor(Bounds b, int pressedPart, bool enabled, bool prescribed = false);
std::unique_ptr<Floor> chasingArrowsFloor(Bounds b, int frame, COLORREF background, bool prescribed = false);
std::unique_ptr<Floor> imageWellFloor(Bounds b, std::shared_ptr<const FloorPicture> picture, bool prescribed = false);

// A bevel button's look, as its properties and state set it.
struct BevelLook {
    int bevel = 0;
    bool value = false, pressed = false, enabled = true;
    int hasMenu = 0;
    std::string caption = "Button";
    std::string face = "Tahoma";
    int textSize = 12;
    bool bold = false;
    std::shared_ptr<const FloorPicture> icon;
    int iconAlign = 1, captionPlacement = 1, captionAlign = 3;
    int iconDX = 0, iconDY = 0, captionDelta = 0;
    // The prescribed floor: also ask, in every pass, for the system colours and stock objects,
    // the font's metrics and the caption's width, and save the clip, as the plug-in must.
    bool prescribed = false;
};

// `measure` is a device context like the one the floor will paint on; the caption is measured
// on it once.
std::unique_ptr<Floor> bevelButtonFloor(Bounds b, const BevelLook& look, HDC measure);

}  // namespace bkbench
