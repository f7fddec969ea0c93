// A pass whose pen, brush, font or region cannot be made draws on with what the device context
// holds: compared with a clean pass on a sentinel canvas, the pixels that differ all lie in the
// element that needed the object and show what the context's own object draws instead (its pen,
// its brush, its font, its clip), or what lies under a fill that was left out, and at least one
// does. Where the object only kept icon and caption inside the face and they fit in it, the pass
// looks exactly like a clean one. Further down: the host's clip when the pass cannot save it or
// make its own, the face clip when there is no clip of the host's to save, and a pass without a
// device context.
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "host/testing/clip_read_failure.h"
#include "host/testing/host_testing.h"

namespace {

using bkhost::Control;
using bkhost::GdiKind;
using bkhost::Host;
using bkhost::Word;
using bkhost::testing::comparePixels;
using bkhost::testing::sysColour;

struct DrawOnCase {
    const char* name;
    const char* cls;
    int left, top, right, bottom;
    std::function<void(Host&, Control&)> setUp;
    GdiKind kind;
    int k;  // the k-th creation of the kind in the pass fails
    // Where the pixels that differ may lie (bounds coordinates, right and bottom exclusive).
    int inLeft, inTop, inRight, inBottom;
    // What they may show instead; none: no pixel differs.
    std::function<std::vector<COLORREF>()> shows;
    // Drawn anew rather than only left out: some pixel that changed shows other than the face.
    bool drawnAnew = false;
};

constexpr COLORREF iconColour = bkhost::colorRef(200, 10, 10);

// A memory device context starts with the stock black pen and white brush; the host's canvas
// keeps them.
std::vector<COLORREF> contextPen() { return {bkhost::colorRef(0, 0, 0)}; }
std::vector<COLORREF> contextBrush() { return {bkhost::colorRef(255, 255, 255)}; }
std::vector<COLORREF> sentinel() { return {bkhost::sentinel}; }
std::vector<COLORREF> shadowPen() { return {sysColour(COLOR_BTNSHADOW)}; }
std::vector<COLORREF> icon() { return {iconColour}; }
// A caption in another font, smoothed over the face by Wine: any colour.
std::vector<COLORREF> anyColour() { return {bkhost::testing::anyColour}; }
std::vector<COLORREF> unchanged() { return {}; }

void setCaption(Host& host, Control& c, const char* caption) {
    const Word text = host.makeString(caption);
    c.setProperty("Caption", text);
    host.release(text);
}
void caption(Host& host, Control& c) { setCaption(host, c, "Hi"); }
// Wine smooths text over what lies beneath, so a caption over another face differs at its edges.
void noCaption(Host& host, Control& c) { setCaption(host, c, ""); }

void picture(Host& host, Control& c) {
    const Word image = host.makePicture(16, 12, iconColour);
    c.setProperty("Image", image);
    host.release(image);
}

// 40 x 30 on a face of 56 x 18, at the face's left edge (the default IconAlign) and centred
// in height: without the face clip it covers rings, frame and the canvas beyond the bounds.
void largeIcon(Host& host, Control& c) {
    noCaption(host, c);
    const Word image = host.makePicture(40, 30, iconColour);
    c.setProperty("Icon", image);
    host.release(image);
}

void nothing(Host&, Control&) {}

const DrawOnCase drawOnCases[] = {
    // The separator's shadow row in the context's pen; its highlight row in the shadow pen,
    // which is still selected.
    {"separator shadow", "Separator", 0, 0, 64, 4, nothing, GdiKind::pen, 1, 0, 2, 64, 3, contextPen},
    {"separator highlight", "Separator", 10, -3, 74, 1, nothing, GdiKind::pen, 2, 10, 0, 74, 1, shadowPen},
    // A fill is left out: the placard's inside shows through, frame and bevel stay.
    {"placard fill", "Placard", -5, 7, 35, 37, nothing, GdiKind::brush, 1, -4, 8, 34, 36, sentinel},
    // The stepper's first light pen: the upper half's left and top edge in the context's pen.
    {"little arrows upper light edge", "LittleArrows", 2, 3, 15, 26, nothing, GdiKind::pen, 1, 3, 4, 14, 14,
     contextPen},
    // The triangle's fill: filled with the context's brush, not left hollow.
    {"disclosure triangle fill", "DisclosureTriangle", 5, 5, 17, 17, nothing, GdiKind::brush, 1, 8, 5, 17, 17,
     contextBrush},
    {"chasing arrows background", "ChasingArrows", 4, 4, 20, 20, nothing, GdiKind::brush, 1, 4, 4, 20, 20, sentinel},
    // The well's saved clip, then its picture clip: the picture is drawn all the same.
    {"image well saved clip", "ImageWell", 2, 2, 34, 34, picture, GdiKind::region, 1, 0, 0, 0, 0, unchanged},
    {"image well picture clip", "ImageWell", 2, 2, 34, 34, picture, GdiKind::region, 2, 0, 0, 0, 0, unchanged},
    // The button's saved clip, without a clip of the host's: the pass still clips to the face.
    // Its face clip: the clip stays the host's, caption and icon are drawn within it.
    {"bevel button saved clip", "BevelButton", 3, 4, 63, 26, caption, GdiKind::region, 1, 0, 0, 0, 0, unchanged},
    {"bevel button saved clip large icon", "BevelButton", 3, 4, 63, 26, largeIcon, GdiKind::region, 1, 0, 0, 0, 0,
     unchanged},
    {"bevel button face clip large icon", "BevelButton", -3, 4, 57, 26, largeIcon, GdiKind::region, 2, -1, 0, 39, 30,
     icon},
    // The font: the caption in the context's font, inside the face.
    {"bevel button font", "BevelButton", 3, 4, 63, 26, caption, GdiKind::font, 1, 5, 6, 61, 24, anyColour, true},
    // The first ring's light pen: its top and left edge in the context's pen.
    {"bevel button ring light pen", "BevelButton", 3, 4, 63, 26, caption, GdiKind::pen, 1, 4, 5, 62, 25,
     contextPen},
    // The button's face brush: the face shows the sentinel.
    {"bevel button face brush", "BevelButton", 3, 4, 63, 26, noCaption, GdiKind::brush, 1, 5, 6, 61, 24, sentinel},
};

void PrintTo(const DrawOnCase& c, std::ostream* out) { *out << c.name; }

// A case's name with its spaces as underscores, as a test name.
template <typename C>
std::string caseName(const ::testing::TestParamInfo<C>& info) {
    std::string name;
    for (const char* p = info.param.name; *p; ++p) name += *p == ' ' ? '_' : *p;
    return name;
}

class GdiFailurePixels : public bkhost::testing::HostTest, public ::testing::WithParamInterface<DrawOnCase> {};

TEST_P(GdiFailurePixels, DrawsOnWithWhatTheContextHolds) {
    const DrawOnCase& c = GetParam();
    Control* control = host->place(c.cls, c.left, c.top, c.right, c.bottom);
    ASSERT_TRUE(control);
    c.setUp(*host, *control);
    control->clear();
    control->redraw();
    const bkhost::CanvasPixels clean = control->pixels();

    control->clear();
    host->failGdiCreations(c.kind, c.k);
    control->redraw();
    const int made = host->gdiCreations(c.kind);
    host->failGdiCreations(c.kind, 0);
    ASSERT_GE(made, c.k) << "the pass made fewer objects of that kind";
    const bkhost::CanvasPixels failed = control->pixels();
    ASSERT_GE(failed.differingFrom(clean), 0);

    // Outside the element nothing changes; inside, a pixel that changed shows one of the colours
    // the case names (the first of them stands for the expected colour in the report).
    const std::vector<COLORREF> shows = c.shows();
    const auto at = [&](const bkhost::CanvasPixels& p, int x, int y) {
        return p.pixels[static_cast<size_t>(y - c.top) * static_cast<size_t>(p.width) + static_cast<size_t>(x - c.left)];
    };
    const auto allowed = [&](int x, int y) {
        const bool inside = x >= c.inLeft && x < c.inRight && y >= c.inTop && y < c.inBottom;
        const COLORREF now = at(failed, x, y), before = at(clean, x, y);
        if (!inside || now == before || shows.empty()) return before;
        for (COLORREF colour : shows)
            if (now == colour || colour == bkhost::testing::anyColour) return now;
        return shows.front();
    };
    EXPECT_TRUE(comparePixels(control->label() + " drawn on without the object, against a clean pass", c.left, c.top,
                              clean.width, clean.height, allowed, [&](int x, int y) { return at(failed, x, y); }));
    if (!shows.empty()) {
        EXPECT_GT(failed.differingFrom(clean), 0) << "the failure changed nothing";
    }
    if (c.drawnAnew) {
        int anew = 0;
        for (size_t i = 0; i < failed.pixels.size(); ++i)
            anew += failed.pixels[i] != clean.pixels[i] && failed.pixels[i] != sysColour(COLOR_BTNFACE);
        EXPECT_GT(anew, 0) << "the element was only left out";
    }
}

INSTANTIATE_TEST_SUITE_P(GdiFailure, GdiFailurePixels, ::testing::ValuesIn(drawOnCases), caseName<DrawOnCase>);

// ---- the host's clip, when the pass cannot save it or make its own --------------------------
// The pass clips icon or picture to a rectangle of its own only when it can hand the host's clip
// back afterwards. When GetClipRgn reports an error on a valid context, or a region cannot be
// made, the host's clip stays in force: the picture is drawn within it, nothing outside it, and
// the clip after the pass is the host's (which the host also checks after every callback).

namespace clip {

enum class Failure { clipRead, region };

struct Case {
    const char* name;
    const char* cls;
    int left, top, right, bottom;
    Failure failure;
    int k;                                             // the failing region creation
    int clipLeft, clipTop, clipRight, clipBottom;      // the host's clip, bounds coordinates
    int pictureLeft, pictureTop, pictureRight, pictureBottom;
};

// A 16 x 16 picture centred in the well; the button's 40 x 30 icon at the face's left edge,
// reaching past the bounds above and below.
const Case cases[] = {
    {"image well clip unreadable", "ImageWell", -20, -10, 12, 22, Failure::clipRead, 0, -15, -8, 0, 20, -12, -2, 4, 14},
    {"image well picture region", "ImageWell", -20, -10, 12, 22, Failure::region, 2, -15, -8, 0, 20, -12, -2, 4, 14},
    {"bevel button clip unreadable", "BevelButton", 3, 4, 63, 26, Failure::clipRead, 0, 10, 2, 30, 28, 5, 0, 45, 30},
    {"bevel button saved region", "BevelButton", 3, 4, 63, 26, Failure::region, 1, 10, 2, 30, 28, 5, 0, 45, 30},
    {"bevel button face region", "BevelButton", -3, 4, 57, 26, Failure::region, 2, 0, 2, 20, 28, -1, 0, 39, 30},
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class ClipKeptByTheHost : public bkhost::testing::HostTest, public ::testing::WithParamInterface<Case> {};

TEST_P(ClipKeptByTheHost, PictureIsDrawnWithinItAndTheClipComesBack) {
    const Case& c = GetParam();
    Control* control = host->place(c.cls, c.left, c.top, c.right, c.bottom);
    ASSERT_TRUE(control);
    const bool well = std::string(c.cls) == "ImageWell";
    if (!well) noCaption(*host, *control);
    const Word image = well ? host->makePicture(16, 16, iconColour) : host->makePicture(40, 30, iconColour);
    control->setProperty(well ? "Image" : "Icon", image);
    host->release(image);
    control->setCanvasClip(c.clipLeft, c.clipTop, c.clipRight, c.clipBottom);
    control->clear();
    host->clearLog();

    int failures = 0;
    if (c.failure == Failure::clipRead) {
        bkhost::testing::FailingClipReads failing(*host);
        ASSERT_TRUE(failing.active());
        control->redraw();
        failures = failing.failedReads();
    } else {
        host->failGdiCreations(GdiKind::region, c.k);
        control->redraw();
        failures = host->gdiCreations(GdiKind::region) >= c.k ? 1 : 0;
        host->failGdiCreations(GdiKind::region, 0);
    }
    // An unreadable clip is asked again into the picture's or face's region, and fails again.
    EXPECT_EQ(failures, c.failure == Failure::clipRead ? 2 : 1) << "the failures planned were not met";
    EXPECT_TRUE(bkhost::testing::noProblems(*host)) << "the clip or another setting did not come back";

    int handedOver = 0;
    for (const bkhost::CallRecord& call : host->log()) handedOver += call.name == "drawPicturePrimitive";
    EXPECT_EQ(handedOver, 1);

    const auto inside = [](int x, int y, int l, int t, int r, int b) { return x >= l && x < r && y >= t && y < b; };
    const bkhost::CanvasPixels drawn = control->pixels();
    const auto actual = [&](int x, int y) {
        return drawn.pixels[static_cast<size_t>(y - c.top) * static_cast<size_t>(drawn.width) +
                            static_cast<size_t>(x - c.left)];
    };
    const auto expected = [&](int x, int y) {
        if (!inside(x, y, c.clipLeft, c.clipTop, c.clipRight, c.clipBottom)) return bkhost::sentinel;
        if (inside(x, y, c.pictureLeft, c.pictureTop, c.pictureRight, c.pictureBottom)) return iconColour;
        return bkhost::testing::anyColour;
    };
    EXPECT_TRUE(comparePixels(control->label() + " within the host's clip", c.left, c.top, drawn.width, drawn.height,
                              expected, actual));
}

INSTANTIATE_TEST_SUITE_P(GdiFailure, ClipKeptByTheHost, ::testing::ValuesIn(cases), caseName<Case>);

}  // namespace clip

// ---- no clip of the host's, when the pass cannot save it ---------------------------------------
// Without a clip of the host's there is nothing to save: when the saved region cannot be made,
// or GetClipRgn errs on it once, the pass still finds out there is none, clips icon and caption
// to the face and removes the clip afterwards, exactly as a clean pass does.

namespace noHostClip {

enum class Failure { savedRegion, firstClipRead };

TEST(GdiFailureWithoutAHostClip, IconAndCaptionStayInTheFace) {
    struct Content {
        const char* name;
        std::function<void(Host&, Control&)> setUp;
    };
    const Content contents[] = {
        {"large icon", largeIcon},
        {"wide caption", [](Host& host, Control& c) { setCaption(host, c, "A caption far wider than the face"); }},
    };
    const struct {
        const char* name;
        Failure failure;
    } failures[] = {{"saved region", Failure::savedRegion}, {"first clip read", Failure::firstClipRead}};
    const POINT origins[] = {{3, 4}, {-7, -2}};
    for (const Content& content : contents) {
        for (const auto& f : failures) {
            for (const POINT o : origins) {
                SCOPED_TRACE(std::string(content.name) + ", " + f.name + " fails, at (" + std::to_string(o.x) + ", " +
                             std::to_string(o.y) + ")");
                Host host;
                Control* button = host.place("BevelButton", o.x, o.y, o.x + 60, o.y + 22);
                ASSERT_TRUE(button);
                content.setUp(host, *button);
                button->clear();
                button->redraw();
                const bkhost::CanvasPixels clean = button->pixels();

                button->clear();
                int failed = 0;
                if (f.failure == Failure::savedRegion) {
                    host.failGdiCreations(GdiKind::region, 1);
                    button->redraw();
                    failed = host.gdiCreations(GdiKind::region) >= 1 ? 1 : 0;
                    host.failGdiCreations(GdiKind::region, 0);
                } else {
                    bkhost::testing::FailingClipReads failing(host, 1);
                    ASSERT_TRUE(failing.active());
                    button->redraw();
                    failed = failing.failedReads();
                }
                EXPECT_EQ(failed, 1) << "the failure planned was not met once";
                EXPECT_TRUE(bkhost::testing::sameCanvas("the pass against a clean one", button->pixels(), clean));
                host.destroyAll();
                EXPECT_TRUE(bkhost::testing::noProblems(host)) << "the clip or another setting did not come back";
            }
        }
    }
}

}  // namespace noHostClip

// ---- without a device context -------------------------------------------------------------------
// A host that gives no device context still gets its picture routine called, once per pass,
// with a null device context and the destination the picture would have.

TEST(GdiFailureWithoutDeviceContext, PictureIsStillHandedToTheHost) {
    struct Case {
        const char* cls;
        const char* property;
        int left, top, right, bottom;
        bkhost::Rect16 destination;  // top, left, bottom, right
    };
    const Case cases[] = {
        {"ImageWell", "Image", -20, -10, 12, 22, {-2, -12, 14, 4}},
        {"BevelButton", "Icon", 3, 4, 63, 26, {7, 5, 23, 21}},  // the face's left edge, centred in height
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cls);
        bkhost::HostOptions options;
        options.withheld = {"KOVAGraphicsDC"};
        Host host(options);
        Control* control = host.place(c.cls, c.left, c.top, c.right, c.bottom);
        ASSERT_TRUE(control);
        const Word image = host.makePicture(16, 16, iconColour);
        control->setProperty(c.property, image);
        host.release(image);
        host.clearLog();
        control->redraw();
        ASSERT_EQ(host.pictureDraws().size(), 1u);
        const bkhost::Rect16& d = host.pictureDraws()[0].destination;
        EXPECT_EQ(d.top, c.destination.top);
        EXPECT_EQ(d.left, c.destination.left);
        EXPECT_EQ(d.bottom, c.destination.bottom);
        EXPECT_EQ(d.right, c.destination.right);
        EXPECT_TRUE(bkhost::testing::canvasMatches(*control, [](int, int) { return bkhost::sentinel; }));
        host.destroyAll();
        EXPECT_TRUE(bkhost::testing::noProblems(host));
    }
}

}  // namespace
