// Every control and look the benchmarks measure: each look of the catalogue (looks/catalogue.h),
// how to put a placed control into it, its two floors that paint the same pixels, and its peer,
// the same figure painted the system's own way. The floors and peers follow from what the
// catalogue says a look is (looks.cpp).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/floors.h"
#include "host/host.h"

namespace bkbench {

struct LookRecipe {
    std::string className, look;
    int width, height;
    // Sets properties and state through the host's calls, as a program would.
    std::function<void(bkhost::Host&, bkhost::Control&)> setUp;
    // The bare floor, or with `prescribed` the one that also makes the rules' queries; none for
    // a class the benchmarks have no floor for, whose looks are then reported as mismatches.
    std::function<std::unique_ptr<Floor>(Bounds, HDC measure, bool prescribed)> floor;
    // Win32: the peer (peer.h); none natively, where the stand-in lacks the system's routines.
    std::function<std::unique_ptr<Floor>(Bounds)> peer;
    std::string peerName;
    // A second way the system paints the same figure, where there is one.
    std::function<std::unique_ptr<Floor>(Bounds)> secondPeer;
    std::string secondPeerName;
    // Whether each peer paints exactly the plug-in's pixels, which the run checks either way.
    bool peerSamePixels = false, secondPeerSamePixels = false;
};

struct LookTable {
    std::vector<LookRecipe> looks;
    // The pictures the looks show, made on the host; the table holds one reference on each,
    // which its owner gives back with Host::release once the controls are gone.
    std::vector<bkhost::Word> pictures;
};

LookTable lookTable(bkhost::Host& host);

// The host every benchmark drives the plug-in through: host/'s Host in lean mode (no call log,
// no checks after callbacks, graphics contexts reused), answering the default font and caption
// that the bevel button's looks and floors assume, and the colour the chasing arrows' floor
// paints behind the arrows. With `keepCallLog` the host records every call as well (the host
// routines, the events and, through the stand-in, every GDI and USER call); that changes nothing
// the plug-in sees.
std::unique_ptr<bkhost::Host> makeLeanHost(bool keepCallLog = false);
constexpr const char* defaultFont = "Tahoma";
constexpr const char* defaultCaption = "Button";
constexpr COLORREF specialBackground = bkhost::colorRef(0x12, 0x34, 0x56);

// How many pixels of one routine's canvas differ from the plug-in's, on both kinds of canvas: the
// host's own (device origin at the corner, a margin right and below) and one with a margin on
// every side, so painting above or left of the bounds shows too. -1: not compared.
struct PixelCheck {
    int hostCanvas = -1, marginCanvas = -1;
    int worst() const { return hostCanvas > marginCanvas ? hostCanvas : marginCanvas; }
    bool same() const { return hostCanvas == 0 && marginCanvas == 0; }
};

// A look made ready to measure: the control placed and set up, its redraw slot with a graphics
// context made once, each floor and peer with a canvas of its own.
struct PreparedLook {
    LookRecipe recipe;
    bkhost::Control* control = nullptr;
    std::unique_ptr<bkhost::DirectRedraw> direct;
    std::unique_ptr<bkhost::ReferenceCanvas> floorCanvas, prescribedCanvas, peerCanvas, secondPeerCanvas;
    std::unique_ptr<Floor> floor, prescribed, peer, secondPeer;
    PixelCheck bare, prescribedCheck, peerCheck, secondPeerCheck;
    int painted = 0;  // pixels the plug-in's pass painted on the host's canvas

    std::string name() const { return recipe.className + "/" + recipe.look; }
    Bounds bounds() const;
    bool floorsMatch() const { return control && bare.same() && prescribedCheck.same() && painted > 0; }
    // A peer paints what its label says: the plug-in's pixels exactly, or other pixels.
    bool peerAsLabelled() const { return !peer || peerCheck.same() == recipe.peerSamePixels; }
    bool secondPeerAsLabelled() const { return !secondPeer || secondPeerCheck.same() == recipe.secondPeerSamePixels; }
    bool matches() const { return floorsMatch() && peerAsLabelled() && secondPeerAsLabelled(); }
    // The plug-in's own pass: the redraw slot called directly with the context made once.
    void pluginPass() { direct->pass(); }
    // One redraw as the host calls it, its wrapper included: slot lookup, graphics context, scope.
    void hostRedraw() { control->redraw(); }
    void floorPass() { floor->paint(floorCanvas->dc()); }
    void prescribedPass() { prescribed->paint(prescribedCanvas->dc()); }
    void peerPass() { peer->paint(peerCanvas->dc()); }
    void secondPeerPass() { secondPeer->paint(secondPeerCanvas->dc()); }
};

// Places the control, sets it up, and compares one pass of each on fresh canvases.
std::unique_ptr<PreparedLook> prepare(bkhost::Host& host, const LookRecipe& recipe);

// Where every control is placed: away from (0, 0), so the bounds' offset is exercised.
constexpr int lookLeft = 10, lookTop = 20;

}  // namespace bkbench
