// A pass whose pen, brush, font or region cannot be made draws everything else as it always
// does and leaves out only what needed that object: compared with a clean pass on a sentinel
// canvas, the pixels that differ all lie in the element left out and show what lies under it
// (the sentinel, or what the pass painted before it), and at least one does.
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "host/testing/host_testing.h"

namespace {

using bkhost::Control;
using bkhost::GdiKind;
using bkhost::Host;
using bkhost::Word;
using bkhost::testing::comparePixels;

struct LeftOutCase {
    const char* name;
    const char* cls;
    int left, top, right, bottom;
    std::function<void(Host&, Control&)> setUp;
    GdiKind kind;
    int k;  // the k-th creation of the kind in the pass fails
    // Where the pixels that differ may lie (bounds coordinates, right and bottom exclusive).
    int inLeft, inTop, inRight, inBottom;
    std::function<COLORREF()> shows;  // what they show instead
};

COLORREF sentinel() { return bkhost::sentinel; }
COLORREF face() { return GetSysColor(COLOR_BTNFACE); }
COLORREF white() { return bkhost::colorRef(255, 255, 255); }

void setCaption(Host& host, Control& c, const char* caption) {
    const Word text = host.makeString(caption);
    c.setProperty("Caption", text);
    host.release(text);
}
void caption(Host& host, Control& c) { setCaption(host, c, "Hi"); }
// Wine smooths text over what lies beneath, so a caption over another face differs at its edges.
void noCaption(Host& host, Control& c) { setCaption(host, c, ""); }

void picture(Host& host, Control& c) {
    const Word image = host.makePicture(16, 12, bkhost::colorRef(200, 10, 10));
    c.setProperty("Image", image);
    host.release(image);
}

void nothing(Host&, Control&) {}

const LeftOutCase leftOutCases[] = {
    // The separator's shadow pen, then its highlight pen: one row each.
    {"separator shadow", "Separator", 0, 0, 64, 4, nothing, GdiKind::pen, 1, 0, 2, 64, 3, sentinel},
    {"separator highlight", "Separator", 10, -3, 74, 1, nothing, GdiKind::pen, 2, 10, 0, 74, 1, sentinel},
    // The placard's fill: the inside shows through, frame and bevel stay.
    {"placard fill", "Placard", -5, 7, 35, 37, nothing, GdiKind::brush, 1, -4, 8, 34, 36, sentinel},
    // The stepper's first light pen: the upper half's left and top edge keep the face colour.
    {"little arrows upper light edge", "LittleArrows", 2, 3, 15, 26, nothing, GdiKind::pen, 1, 3, 4, 14, 14, face},
    // The triangle's fill: it is still outlined, its left edge on column 7 included.
    {"disclosure triangle fill", "DisclosureTriangle", 5, 5, 17, 17, nothing, GdiKind::brush, 1, 8, 5, 17, 17,
     sentinel},
    {"chasing arrows background", "ChasingArrows", 4, 4, 20, 20, nothing, GdiKind::brush, 1, 4, 4, 20, 20, sentinel},
    // The well's saved clip, then its picture clip: the picture is left out, the field stays white.
    {"image well saved clip", "ImageWell", 2, 2, 34, 34, picture, GdiKind::region, 1, 4, 4, 32, 32, white},
    {"image well picture clip", "ImageWell", 2, 2, 34, 34, picture, GdiKind::region, 2, 4, 4, 32, 32, white},
    // The button's saved clip, its face clip, then its font: the caption is left out, the face stays.
    {"bevel button saved clip", "BevelButton", 3, 4, 63, 26, caption, GdiKind::region, 1, 5, 6, 61, 24, face},
    {"bevel button face clip", "BevelButton", -3, 4, 57, 26, caption, GdiKind::region, 2, -1, 6, 55, 24, face},
    {"bevel button font", "BevelButton", 3, 4, 63, 26, caption, GdiKind::font, 1, 5, 6, 61, 24, face},
    // The first ring's light pen: its top and left edge are left out.
    {"bevel button ring light pen", "BevelButton", 3, 4, 63, 26, caption, GdiKind::pen, 1, 4, 5, 62, 25, sentinel},
    // The button's face brush: the face shows the sentinel.
    {"bevel button face brush", "BevelButton", 3, 4, 63, 26, noCaption, GdiKind::brush, 1, 5, 6, 61, 24, sentinel},
};

void PrintTo(const LeftOutCase& c, std::ostream* out) { *out << c.name; }

class GdiFailurePixels : public bkhost::testing::HostTest, public ::testing::WithParamInterface<LeftOutCase> {};

TEST_P(GdiFailurePixels, LeavesOutOnlyWhatNeededTheObject) {
    const LeftOutCase& c = GetParam();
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
    ASSERT_EQ(failed.differingFrom(clean) >= 0, true);

    // Outside the element nothing changes; inside, a pixel that changed shows what lies under it.
    const COLORREF expected = c.shows();
    const auto at = [&](const bkhost::CanvasPixels& p, int x, int y) {
        return p.pixels[static_cast<size_t>(y - c.top) * static_cast<size_t>(p.width) + static_cast<size_t>(x - c.left)];
    };
    const auto allowed = [&](int x, int y) {
        const bool inside = x >= c.inLeft && x < c.inRight && y >= c.inTop && y < c.inBottom;
        return inside && at(failed, x, y) != at(clean, x, y) ? expected : at(clean, x, y);
    };
    EXPECT_TRUE(comparePixels(control->label() + " with the object left out, against a clean pass", c.left, c.top,
                              clean.width, clean.height, allowed, [&](int x, int y) { return at(failed, x, y); }));
    EXPECT_GT(failed.differingFrom(clean), 0) << "nothing was left out";
}

INSTANTIATE_TEST_SUITE_P(GdiFailure, GdiFailurePixels, ::testing::ValuesIn(leftOutCases),
                         [](const ::testing::TestParamInfo<LeftOutCase>& info) {
                             std::string name;
                             for (const char* p = info.param.name; *p; ++p) name += *p == ' ' ? '_' : *p;
                             return name;
                         });

}  // namespace
