#include "bench/looks.h"

#include "bench/peer.h"

namespace bkbench {
namespace {

using bkhost::Control;
using bkhost::Host;
using bkhost::Word;
using SetUp = std::function<void(Host&, Control&)>;

void nothing(Host&, Control&) {}

SetUp property(const std::string& name, Word value) {
    return [name, value](Host&, Control& c) { c.setProperty(name, value); };
}

SetUp disabled() {
    return [](Host&, Control& c) { c.setEnabled(false); };
}

// A press at (x, y) from the control's corner, left held: the control shows its pressed look.
SetUp pressAt(int x, int y) {
    return [x, y](Host&, Control& c) { c.mouseDown(lookLeft + x, lookTop + y); };
}

SetUp idleCalls(int count) {
    return [count](Host&, Control& c) {
        for (int i = 0; i < count; ++i) c.idle();
    };
}

// A 16 x 16 picture in `colour` with black diagonals, so that a misplaced picture shows.
std::shared_ptr<const FloorPicture> makePicture(Host& host, COLORREF colour) {
    constexpr int side = 16;
    std::vector<COLORREF> pixels;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) pixels.push_back((x + y) % 3 == 0 ? RGB(0, 0, 0) : colour);
    return std::make_shared<const FloorPicture>(FloorPicture{&host, host.makePicture(side, side, pixels), side, side});
}

// A bevel button look: the properties the look sets, then its floor.
LookRecipe bevel(const std::string& name, int width, int height, BevelLook look, std::vector<SetUp> steps) {
    LookRecipe recipe;
    recipe.className = "BevelButton";
    recipe.look = name;
    recipe.width = width;
    recipe.height = height;
    recipe.setUp = [steps](Host& h, Control& c) {
        for (const SetUp& step : steps) step(h, c);
    };
    recipe.floor = [look](Bounds b, HDC measure, bool prescribed) {
        BevelLook l = look;
        l.prescribed = prescribed;
        return bevelButtonFloor(b, l, measure);
    };
#if defined(_WIN32)
    recipe.peer = [look](Bounds b) { return buttonPeer(b, look); };
    recipe.peerName = "DrawFrameControl(DFC_BUTTON) and DrawTextA";
    recipe.peerSamePixels = false;
#endif
    return recipe;
}

SetUp caption(const std::string& text) {
    return [text](Host& h, Control& c) {
        Word s = h.makeString(text);
        c.setProperty("Caption", s);
        h.release(s);  // the setter took its own reference
    };
}

}  // namespace

std::unique_ptr<Host> makeLeanHost() {
    std::unique_ptr<Host> host(new Host(bkhost::HostOptions::lean()));
    host->setDefaultFont(std::string(defaultFont));
    host->setDefaultCaption(std::string(defaultCaption));
    host->setSpecialBackground(specialBackground);
    return host;
}

LookTable lookTable(Host& host) {
    // The table keeps one reference on each picture; a control takes one more while it shows it.
    const std::shared_ptr<const FloorPicture> iconPicture = makePicture(host, RGB(0x20, 0x80, 0x40));
    const std::shared_ptr<const FloorPicture> imagePicture = makePicture(host, RGB(0x30, 0x60, 0xC0));
    const Word icon = iconPicture->handle, image = imagePicture->handle;

    std::vector<LookRecipe> looks;
    using FloorMaker = std::function<std::unique_ptr<Floor>(Bounds, bool prescribed)>;
    using PeerMaker = std::function<std::unique_ptr<Floor>(Bounds)>;
    struct PeerName {
        const char* name;
        bool samePixels;
    };
    auto add = [&looks](const char* cls, const char* look, int w, int h, SetUp setUp, FloorMaker floor, PeerMaker peer,
                        PeerName peerName) {
        LookRecipe r{cls, look, w, h, std::move(setUp),
                     [floor](Bounds b, HDC, bool prescribed) { return floor(b, prescribed); }, nullptr, "", nullptr, ""};
#if defined(_WIN32)
        r.peer = std::move(peer);
        r.peerName = peerName.name;
        r.peerSamePixels = peerName.samePixels;
#else
        (void)peer;
        (void)peerName;
#endif
        looks.push_back(std::move(r));
    };
#if defined(_WIN32)
#define BK_PEER(...) [=](Bounds b) { return __VA_ARGS__; }
#else
#define BK_PEER(...) nullptr
#endif
    const PeerName etched = {"DrawEdge(EDGE_ETCHED)", true};
    const PeerName edgeAndFill = {"DrawEdge and FillRect", false};
    const PeerName polygon = {"Polygon with a cached brush", true};
    const PeerName polygonAndLines = {"Polygon and lines with a cached brush and pens", true};
    const PeerName scrollFrames = {"two DrawFrameControl(DFC_SCROLL)", false};
    const PeerName blit = {"BitBlt of a pre-drawn frame", true};
    const PeerName sunkenWell = {"DrawEdge(EDGE_SUNKEN), FillRect and the picture", false};

    // ---- small controls: class, look, size, set-up, floor, peer ------------------------------------------
    add("Separator", "horizontal", 64, 4, nothing, [](Bounds b, bool p) { return separatorFloor(b, p); },
        BK_PEER(separatorPeer(b)), etched);
    add("Separator", "vertical", 4, 64, nothing, [](Bounds b, bool p) { return separatorFloor(b, p); },
        BK_PEER(separatorPeer(b)), etched);
    add("Placard", "normal", 64, 64, nothing, [](Bounds b, bool p) { return placardFloor(b, false, true, p); },
        BK_PEER(placardPeer(b, false, true)), edgeAndFill);
    add("Placard", "value", 64, 64, property("Value", 1), [](Bounds b, bool p) { return placardFloor(b, true, true, p); },
        BK_PEER(placardPeer(b, true, true)), edgeAndFill);
    add("Placard", "disabled", 64, 64, disabled(), [](Bounds b, bool p) { return placardFloor(b, false, false, p); },
        BK_PEER(placardPeer(b, false, false)), edgeAndFill);
    static const char* const facings[8] = {"right",       "left",       "up",       "down",
                                           "right small", "left small", "up small", "down small"};
    for (int facing = 0; facing < 8; ++facing)
        add("PopupArrow", facings[facing], 10, 10, property("Facing", static_cast<Word>(facing)),
            [facing](Bounds b, bool p) { return popupArrowFloor(b, facing, p); },
            BK_PEER(trianglePeer(popupArrowTriangle(b, facing), RGB(0, 0, 0))), polygon);
    struct Triangle {
        const char* look;
        SetUp setUp;
        int facing, value;
        bool enabled, pressed;
    };
    const Triangle triangles[] = {
        {"right", nothing, 0, 0, true, false},          {"left", property("Facing", 1), 1, 0, true, false},
        {"expanded", property("Value", 1), 0, 1, true, false}, {"pressed", pressAt(3, 3), 0, 0, true, true},
        {"disabled", disabled(), 0, 0, false, false},
    };
    for (const Triangle& t : triangles)
        add("DisclosureTriangle", t.look, 12, 12, t.setUp,
            [t](Bounds b, bool p) { return disclosureTriangleFloor(b, t.facing, t.value, t.enabled, t.pressed, p); },
            BK_PEER(disclosurePeer(disclosureFigure(b, t.facing, t.value),
                                   GetSysColor(t.enabled && !t.pressed ? COLOR_BTNFACE : COLOR_BTNSHADOW),
                                   t.enabled && !t.pressed)),
            polygonAndLines);
    add("LittleArrows", "normal", 13, 23, nothing, [](Bounds b, bool p) { return littleArrowsFloor(b, 0, true, p); },
        BK_PEER(littleArrowsPeer(b, 0, true)), scrollFrames);
    add("LittleArrows", "up pressed", 13, 23, pressAt(5, 5),
        [](Bounds b, bool p) { return littleArrowsFloor(b, 1, true, p); }, BK_PEER(littleArrowsPeer(b, 1, true)),
        scrollFrames);
    add("LittleArrows", "down pressed", 13, 23, pressAt(5, 17),
        [](Bounds b, bool p) { return littleArrowsFloor(b, 2, true, p); }, BK_PEER(littleArrowsPeer(b, 2, true)),
        scrollFrames);
    add("LittleArrows", "disabled", 13, 23, disabled(), [](Bounds b, bool p) { return littleArrowsFloor(b, 0, false, p); },
        BK_PEER(littleArrowsPeer(b, 0, false)), scrollFrames);
    const COLORREF background = specialBackground;
    for (int frame = 0; frame < 8; ++frame) {
        add("ChasingArrows", ("frame " + std::to_string(frame)).c_str(), 16, 16, idleCalls(frame),
            [frame, background](Bounds b, bool p) { return chasingArrowsFloor(b, frame, background, p); },
            BK_PEER(blitPeer(b, chasingArrowsFloor(b, frame, background))), blit);
#if defined(_WIN32)
        looks.back().secondPeer = [frame, background](Bounds b) {
            return iconPeer(b, chasingArrowsFloor(b, frame, background));
        };
        looks.back().secondPeerName = "DrawIconEx of a cached icon";
        looks.back().secondPeerSamePixels = true;
#endif
    }
    add("ImageWell", "empty", 32, 32, nothing, [](Bounds b, bool p) { return imageWellFloor(b, nullptr, p); },
        BK_PEER(imageWellPeer(b, nullptr)), sunkenWell);
    add("ImageWell", "picture", 32, 32, property("Image", image),
        [imagePicture](Bounds b, bool p) { return imageWellFloor(b, imagePicture, p); },
        BK_PEER(imageWellPeer(b, imagePicture)), sunkenWell);
#undef BK_PEER

    // ---- the bevel button: its default 60 x 22 with the host's caption "Button" ------------------------
    BevelLook normal;
    looks.push_back(bevel("normal", 60, 22, normal, {}));
    BevelLook value = normal;
    value.value = true;
    looks.push_back(bevel("value", 60, 22, value, {property("Value", 1)}));
    BevelLook pressed = normal;
    pressed.pressed = true;
    looks.push_back(bevel("pressed", 60, 22, pressed, {pressAt(30, 11)}));
    BevelLook off = normal;
    off.enabled = false;
    looks.push_back(bevel("disabled", 60, 22, off, {disabled()}));
    BevelLook deep = normal;
    deep.bevel = 2;
    looks.push_back(bevel("bevel 2", 60, 22, deep, {property("Bevel", 2)}));
    BevelLook menu = normal;
    menu.hasMenu = 1;
    looks.push_back(bevel("menu below", 60, 22, menu, {property("HasMenu", 1)}));
    BevelLook withIcon = normal;
    withIcon.icon = iconPicture;
    withIcon.iconAlign = 0;
    withIcon.iconDX = 4;
    withIcon.captionPlacement = 2;
    withIcon.captionDelta = 4;
    looks.push_back(bevel("icon, caption beside", 100, 28, withIcon,
                          {property("Icon", icon), property("IconAlign", 0), property("IconDX", 4),
                           property("CaptionPlacement", 2), property("CaptionDelta", 4)}));
    BevelLook mnemonic = normal;
    mnemonic.caption = "&Save";
    looks.push_back(bevel("mnemonic", 60, 22, mnemonic, {caption("&Save")}));
    // The caption's stripped copy lives on the stack up to 255 bytes; one byte more costs a block.
    BevelLook long255 = normal;
    long255.caption = std::string(255, 'W');
    looks.push_back(bevel("caption 255 bytes", 60, 22, long255, {caption(long255.caption)}));
    BevelLook long256 = normal;
    long256.caption = std::string(256, 'W');
    looks.push_back(bevel("caption 256 bytes", 60, 22, long256, {caption(long256.caption)}));

    return LookTable{looks, {icon, image}};
}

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
    routine.paint(plain->dc());
    routine.paint(margin->dc());
    check.hostCanvas = plugin.differingFrom(plain->pixels());
    check.marginCanvas = pluginWithMargin.differingFrom(margin->pixels());
    return check;
}

}  // namespace

std::unique_ptr<PreparedLook> prepare(Host& host, const LookRecipe& recipe) {
    std::unique_ptr<PreparedLook> p(new PreparedLook());
    p->recipe = recipe;
    const Bounds b = p->bounds();
    p->control = host.place(recipe.className, b.left, b.top, b.right, b.bottom);
    if (!p->control) return p;
    recipe.setUp(host, *p->control);
    p->direct.reset(new bkhost::DirectRedraw(*p->control));
    p->floorCanvas = plainCanvas(b);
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
    p->pluginPass();
    const bkhost::CanvasPixels drawn = p->control->pixels();
    bkhost::DirectRedraw onMargin(*p->control, bkhost::canvasMargin);
    onMargin.pass();
    const bkhost::CanvasPixels drawnWithMargin = onMargin.pixels();
    p->painted = drawn.countNot(bkhost::sentinel);
    p->bare = compare(*p->floor, b, drawn, drawnWithMargin);
    p->prescribedCheck = compare(*p->prescribed, b, drawn, drawnWithMargin);
    if (p->peer) p->peerCheck = compare(*p->peer, b, drawn, drawnWithMargin);
    if (p->secondPeer) p->secondPeerCheck = compare(*p->secondPeer, b, drawn, drawnWithMargin);
    return p;
}

}  // namespace bkbench
