/*
 * Turns the catalogue's looks into recipes and the recipes into controls with competing paint
 * routines ready to time. measuresOf chooses the floor and peers by class name, lookTable wraps
 * them with the set-up step, and prepare places a control, builds each routine and compares its
 * pixels with the plug-in's. The floors assume the font, caption and background colour that
 * makeLeanHost sets, so the host should come from there. The host must outlive both the recipes
 * and the prepared looks, which keep pointers into it.
 */
#include "bench/looks.h"

#include <optional>

#include "bench/peer.h"
#include "looks/catalogue.h"
#include "looks/sample_picture.h"

namespace bkbench {
namespace {

using bkhost::Control;
using bkhost::Host;
using bkhost::Word;
using bklooks::Look;
using bklooks::Reach;
using FloorMaker = std::function<std::unique_ptr<Floor>(Bounds, HDC measure, bool prescribed)>;
using PeerMaker = std::function<std::unique_ptr<Floor>(Bounds)>;
using Picture = std::shared_ptr<const FloorPicture>;

// The peers, each a different way the system paints the figure: its name and whether it paints
// exactly the plug-in's pixels.
struct PeerName {
    const char* name;
    // A claim that is tested in both directions: a peer marked false that turns out to paint
    // identical pixels fails peerAsLabelled just as a differing one marked true does.
    bool samePixels;
};
const PeerName etched = {"DrawEdge(EDGE_ETCHED)", true};
const PeerName edgeAndFill = {"DrawEdge and FillRect", false};
const PeerName polygon = {"Polygon with a cached brush", true};
const PeerName polygonAndLines = {"Polygon and lines with a cached brush and pens", true};
const PeerName scrollFrames = {"two DrawFrameControl(DFC_SCROLL)", false};
const PeerName blit = {"BitBlt of a pre-drawn frame", true};
const PeerName sunkenWell = {"DrawEdge(EDGE_SUNKEN), FillRect and the picture", false};
const PeerName buttonFrame = {"DrawFrameControl(DFC_BUTTON) and DrawTextA", false};

const PeerName cachedIcon = {"DrawIconEx of a cached icon", true};

struct Measures {
    FloorMaker floor;
    PeerMaker peer;
    PeerName peerName;
    PeerMaker secondPeer = nullptr;  // a second way the system paints the figure, where there is one
    PeerName secondPeerName = {};
};

// A look's floors and peer, read from what the catalogue says the look is; none for a class
// the benchmarks have no floor for.
#if defined(_WIN32)
#define BK_PEER(...) [=](Bounds b) { return __VA_ARGS__; }
#else
// The arguments are dropped before compilation, so the system calls and peer functions they name
// need not exist on this platform.
#define BK_PEER(...) nullptr
#endif
// The makers returned here run later, in prepare, so they capture by value and never refer to this
// function's locals.
std::optional<Measures> measuresOf(const Look& look, const Picture& picture) {
    const std::string& cls = look.className;
    const bool enabled = !look.disabled, pressed = look.reach == Reach::pressHeld;
    const int32_t value = look.setting("Value", 0), facing = look.setting("Facing", 0);
    // Fits floors that measure nothing to the common FloorMaker signature by ignoring the HDC;
    // only the bevel button's floor uses it.
    auto plain = [](std::function<std::unique_ptr<Floor>(Bounds, bool)> floor) {
        return [floor](Bounds b, HDC, bool prescribed) { return floor(b, prescribed); };
    };
    if (cls == "BevelButton") {
        // Most settings fall back to the defaults BevelLook starts with, so a look need only state
        // what it changes.
        BevelLook l;
        l.bevel = look.setting("Bevel", l.bevel);
        l.value = value != 0;
        l.pressed = pressed;
        l.enabled = enabled;
        l.hasMenu = look.setting("HasMenu", l.hasMenu);
        if (look.caption) l.caption = *look.caption;
        if (look.pictureProperty) l.icon = picture;
        l.iconAlign = look.setting("IconAlign", 0);  // the button's own default: at the left
        l.iconDX = look.setting("IconDX", l.iconDX);
        l.iconDY = look.setting("IconDY", l.iconDY);
        l.captionPlacement = look.setting("CaptionPlacement", l.captionPlacement);
        l.captionAlign = look.setting("CaptionAlign", l.captionAlign);
        l.captionDelta = look.setting("CaptionDelta", l.captionDelta);
        // The captured look is const inside the closure, so a copy takes the flag. One maker thus
        // yields both the bare and the prescribed floor.
        return Measures{[l](Bounds b, HDC measure, bool prescribed) {
                            BevelLook withRules = l;
                            withRules.prescribed = prescribed;
                            return bevelButtonFloor(b, withRules, measure);
                        },
                        BK_PEER(buttonPeer(b, l)), buttonFrame};
    }
    if (cls == "Separator")
        return Measures{plain([](Bounds b, bool p) { return separatorFloor(b, p); }), BK_PEER(separatorPeer(b)), etched};
    if (cls == "Placard")
        return Measures{plain([=](Bounds b, bool p) { return placardFloor(b, value != 0, enabled, p); }),
                        BK_PEER(placardPeer(b, value != 0, enabled)), edgeAndFill};
    if (cls == "PopupArrow")
        return Measures{plain([=](Bounds b, bool p) { return popupArrowFloor(b, facing, p); }),
                        BK_PEER(trianglePeer(popupArrowTriangle(b, facing), RGB(0, 0, 0))), polygon};
    if (cls == "DisclosureTriangle")
        return Measures{
            // The peer's fill follows the same states: the button face colour only while enabled
            // and not pressed, the shadow colour otherwise.
            plain([=](Bounds b, bool p) { return disclosureTriangleFloor(b, facing, value, enabled, pressed, p); }),
            BK_PEER(disclosurePeer(disclosureFigure(b, facing, value),
                                   GetSysColor(enabled && !pressed ? COLOR_BTNFACE : COLOR_BTNSHADOW),
                                   enabled && !pressed)),
            polygonAndLines};
    // Part 0 means neither half is pressed. With an odd height the lower half gets the extra row:
    // at height 23 the split is 11, so a press at 10 is upper and at 11 lower.
    if (cls == "LittleArrows") {
        // The half pressed: 1 the upper, 2 the lower.
        const int part = pressed ? (look.pressY < look.height / 2 ? 1 : 2) : 0;
        return Measures{plain([=](Bounds b, bool p) { return littleArrowsFloor(b, part, enabled, p); }),
                        BK_PEER(littleArrowsPeer(b, part, enabled)), scrollFrames};
    }
    if (cls == "ChasingArrows") {
        // The frame wraps after eight idle calls, so 10 calls give frame 2. Looks reached in
        // another way show frame 0.
        const int frame = look.reach == Reach::idleCalls ? look.idleCalls % 8 : 0;
        // The same colour makeLeanHost gives the host; if the two differed, the background pixels
        // would count as mismatches.
        const COLORREF background = specialBackground;
        return Measures{plain([=](Bounds b, bool p) { return chasingArrowsFloor(b, frame, background, p); }),
                        BK_PEER(blitPeer(b, chasingArrowsFloor(b, frame, background))), blit,
                        BK_PEER(iconPeer(b, chasingArrowsFloor(b, frame, background))), cachedIcon};
    }
    if (cls == "ImageWell") {
        // A look that sets no picture passes null to both the floor and the peer.
        const Picture shown = look.pictureProperty ? picture : nullptr;
        return Measures{plain([=](Bounds b, bool p) { return imageWellFloor(b, shown, p); }),
                        BK_PEER(imageWellPeer(b, shown)), sunkenWell};
    }
    return std::nullopt;
}
#undef BK_PEER

}  // namespace

// Only call recording departs from the lean options. The defaults are set before the host is
// handed out, so no control can be placed without them.
std::unique_ptr<Host> makeLeanHost(bool keepCallLog) {
    bkhost::HostOptions options = bkhost::HostOptions::lean();
    options.recordCalls = keepCallLog;
    std::unique_ptr<Host> host(new Host(options));
    host->setDefaultFont(std::string(defaultFont));
    host->setDefaultCaption(std::string(defaultCaption));
    host->setSpecialBackground(specialBackground);
    return host;
}

LookTable lookTable(Host& host) {
    // The table keeps one reference on the picture; a control takes one more while it shows it.
    const Word handle = bklooks::makeSamplePicture(host);
    // One description shared by all floors that show the picture. It holds the host's address, so
    // the host must still exist when they paint.
    const Picture picture = std::make_shared<const FloorPicture>(
        FloorPicture{&host, handle, bklooks::samplePictureSide, bklooks::samplePictureSide});

    std::vector<LookRecipe> looks;
    for (const Look& look : bklooks::catalogue()) {
        LookRecipe r;
        r.className = look.className;
        r.look = look.name;
        r.width = look.width;
        r.height = look.height;
        // Copies the look and the handle, since it runs in prepare. The handle is good only while
        // the table's reference on the picture is held.
        r.setUp = [look, handle](Host& h, Control& c) { bklooks::reach(h, c, look, handle); };
        // A class without measures still gets a recipe, with an empty floor, so its looks show up
        // as mismatches instead of vanishing.
        if (const std::optional<Measures> m = measuresOf(look, picture)) {
            r.floor = m->floor;
#if defined(_WIN32)
            // Elsewhere the peer fields stay empty: prepare then builds no peer, and the label
            // checks pass by default.
            r.peer = m->peer;
            r.peerName = m->peerName.name;
            r.peerSamePixels = m->peerName.samePixels;
            if (m->secondPeer) {
                r.secondPeer = m->secondPeer;
                r.secondPeerName = m->secondPeerName.name;
                r.secondPeerSamePixels = m->secondPeerName.samePixels;
            }
#endif
        }
        looks.push_back(std::move(r));
    }
    // Passes the picture's reference to the caller, who must release it after the controls are
    // gone.
    return LookTable{looks, {handle}};
}

// Right and bottom are the origin plus the size: a 60 by 22 look lies at (10, 20) to (70, 42).
Bounds PreparedLook::bounds() const {
    return Bounds{lookLeft, lookTop, lookLeft + recipe.width, lookTop + recipe.height};
}

namespace {

// The bounds of a canvas with canvasMargin pixels on every side of b (ReferenceCanvas adds the
// right and bottom ones itself).
std::unique_ptr<bkhost::ReferenceCanvas> marginCanvas(Bounds b) {
    return std::unique_ptr<bkhost::ReferenceCanvas>(
        new bkhost::ReferenceCanvas(b.left - bkhost::canvasMargin, b.top - bkhost::canvasMargin, b.right, b.bottom));
}

std::unique_ptr<bkhost::ReferenceCanvas> plainCanvas(Bounds b) {
    return std::unique_ptr<bkhost::ReferenceCanvas>(new bkhost::ReferenceCanvas(b.left, b.top, b.right, b.bottom));
}

// One pass of `routine` on a fresh canvas of each kind, compared with the plug-in's.
PixelCheck compare(const Floor& routine, Bounds b, const bkhost::CanvasPixels& plugin, const bkhost::CanvasPixels& pluginWithMargin) {
    PixelCheck check;
    std::unique_ptr<bkhost::ReferenceCanvas> plain = plainCanvas(b), margin = marginCanvas(b);
    // The same object paints on both canvases, so a floor's paint must not depend on the context
    // it was measured with.
    routine.paint(plain->dc());
    routine.paint(margin->dc());
    check.hostCanvas = plugin.differingFrom(plain->pixels());
    check.marginCanvas = pluginWithMargin.differingFrom(margin->pixels());
    return check;
}

}  // namespace

// Never returns null. If the control cannot be placed or there is no floor, the result is only
// partly filled and its checks stay at -1, so floorsMatch is false; callers must test that before
// running a floor pass.
std::unique_ptr<PreparedLook> prepare(Host& host, const LookRecipe& recipe) {
    std::unique_ptr<PreparedLook> p(new PreparedLook());
    p->recipe = recipe;
    const Bounds b = p->bounds();
    p->control = host.place(recipe.className, b.left, b.top, b.right, b.bottom);
    if (!p->control) return p;
    // Set-up comes before the redraw slot and the comparison, so both deal with the control in its
    // final state.
    recipe.setUp(host, *p->control);
    p->direct.reset(new bkhost::DirectRedraw(*p->control));
    if (!recipe.floor) return p;  // no floor to compare with: reported as a mismatch
    p->floorCanvas = plainCanvas(b);
    // The canvas has to exist first because the maker measures with its context. Floors are also
    // declared after the canvases in PreparedLook, so they are destroyed before them.
    p->floor = recipe.floor(b, p->floorCanvas->dc(), false);
    p->prescribedCanvas = plainCanvas(b);
    p->prescribed = recipe.floor(b, p->prescribedCanvas->dc(), true);
    if (recipe.peer) {
        p->peerCanvas = plainCanvas(b);
        p->peer = recipe.peer(b);
    }
    if (recipe.secondPeer) {
        p->secondPeerCanvas = plainCanvas(b);
        p->secondPeer = recipe.secondPeer(b);
    }

    // The plug-in's pass on the host's canvas and on one with a margin on every side.
    p->control->clear();
    // The clear just before wipes anything set-up may have painted, so the pixels read next come
    // from this pass alone.
    p->pluginPass();
    const bkhost::CanvasPixels drawn = p->control->pixels();
    // Used only for this check and gone on return; the timed passes keep using p->direct.
    bkhost::DirectRedraw onMargin(*p->control, bkhost::canvasMargin);
    onMargin.pass();
    const bkhost::CanvasPixels drawnWithMargin = onMargin.pixels();
    // Pixels that no longer hold the sentinel. floorsMatch requires more than zero, or a plug-in
    // and a floor that both painted nothing would count as a match.
    p->painted = drawn.countNot(bkhost::sentinel);
    // Both canvases must agree: 0 differing pixels on the host's and 3 on the margin one give
    // worst() 3, and the floor fails.
    p->bare = compare(*p->floor, b, drawn, drawnWithMargin);
    p->prescribedCheck = compare(*p->prescribed, b, drawn, drawnWithMargin);
    if (p->peer) p->peerCheck = compare(*p->peer, b, drawn, drawnWithMargin);
    if (p->secondPeer) p->secondPeerCheck = compare(*p->secondPeer, b, drawn, drawnWithMargin);
    return p;
}

}  // namespace bkbench
