// The floors: for each control and look, the bare GDI calls that paint the same pixels as one
// redraw pass of the plug-in, issued directly.
//
// What a floor keeps is the GDI work that the drawing rules make every pass do: each pen,
// brush, font and region created for the pass and deleted before it ends, every object
// selected back, the text settings and the clip handed back as they were. What it leaves out is
// everything the plug-in adds on top: the host routine calls (bounds, enabled state, device
// context, caption, charset), the GetSysColor queries, the font metrics and caption width, the
// saving of the clip region the context came with, and the plug-in's own arithmetic. All of
// that is worked out once, when the floor is made, so a floor pass is the least a pass can cost
// while keeping to those rules.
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

std::unique_ptr<Floor> separatorFloor(Bounds b);
std::unique_ptr<Floor> placardFloor(Bounds b, bool value, bool enabled);
std::unique_ptr<Floor> popupArrowFloor(Bounds b, int facing);
std::unique_ptr<Floor> disclosureTriangleFloor(Bounds b, int facing, int value, bool enabled, bool pressed);
std::unique_ptr<Floor> littleArrowsFloor(Bounds b, int pressedPart, bool enabled);
std::unique_ptr<Floor> chasingArrowsFloor(Bounds b, int frame, COLORREF background);
std::unique_ptr<Floor> imageWellFloor(Bounds b, std::shared_ptr<const FloorPicture> picture);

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
    // Also ask, in every pass, for the font's metrics and the caption's width, as the plug-in
    // must: the floor then differs from the plug-in's pass only by what the plug-in itself adds.
    bool measureEachPass = false;
};

// `measure` is a device context like the one the floor will paint on; the caption is measured
// on it once.
std::unique_ptr<Floor> bevelButtonFloor(Bounds b, const BevelLook& look, HDC measure);

}  // namespace bkbench
