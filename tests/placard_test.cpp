// Placard: its three looks pixel by pixel on a sentinel canvas, where the bevel lands on tiny
// bounds, Value as the host stores it, the GDI objects of a pass and the registration record
// (the mouse events are in mouse_event_slots_test.cpp).
#include <stdint.h>

#include <string>
#include <vector>

#include "host/testing/gdi_tally.h"
#include "host/testing/host_testing.h"
#include "host/testing/sketch.h"

namespace {

using namespace bkhost;
using namespace bkhost::testing;

constexpr int32_t valueOffset = 4;

enum class Look { normal, darker, flat };

// '#' the black border, 'f' the face, 'h' the light bevel, 'd' the dark bevel; 'g' and 'l' the
// disabled frame and fill.
PixelLegend legendFor(Look look) {
    return {
        {'#', colorRef(0, 0, 0)},
        {'f', sysColour(look == Look::darker ? COLOR_BTNSHADOW : COLOR_BTNFACE)},
        {'h', sysColour(COLOR_BTNHIGHLIGHT)},
        {'d', sysColour(look == Look::darker ? COLOR_3DDKSHADOW : COLOR_BTNSHADOW)},
        {'g', colorRef(153, 153, 153)},
        {'l', colorRef(238, 238, 238)},
    };
}

// The placard's pixels by element, for bounds of at least four pixels each way.
std::vector<std::string> placardSketch(int left, int top, int right, int bottom, Look look) {
    Sketch s(left, top, right - left, bottom - top);
    if (look == Look::flat) {
        s.outline(left, top, right - 1, bottom - 1, 'g');
        s.fill(left + 1, top + 1, right - 2, bottom - 2, 'l');
        return s.rows();
    }
    s.outline(left, top, right - 1, bottom - 1, '#');
    s.fill(left + 1, top + 1, right - 2, bottom - 2, 'f');
    s.fill(left + 1, top + 2, left + 1, bottom - 3, 'h');       // light, left
    s.fill(left + 1, top + 1, right - 3, top + 1, 'h');         // light, top
    s.fill(right - 2, top + 2, right - 2, bottom - 3, 'd');     // dark, right
    s.fill(left + 2, bottom - 2, right - 2, bottom - 2, 'd');   // dark, bottom
    return s.rows();
}

// The host's distinct system colours keep the dark shadow apart from the black border, so a
// mix-up shows on both targets.
class PlacardTest : public HostTest {
protected:

    // Draws through redraw and then redrawSecondary, each on a fresh canvas, and compares both.
    void expectBothPasses(Control* placard, const std::vector<std::string>& picture, Look look) {
        const Rect16 b = placard->bounds();
        for (bool secondary : {false, true}) {
            SCOPED_TRACE(secondary ? "redrawSecondary" : "redraw");
            placard->clear();
            GdiTally tally(*host);
            if (secondary)
                placard->redrawSecondary();
            else
                placard->redraw();
            EXPECT_TRUE(matchPixels(*placard, b.left, b.top, picture, legendFor(look)));
            const GdiCounts c = tally.counts();
            EXPECT_EQ(c.pens, look == Look::flat ? 0 : 2);
            EXPECT_EQ(c.brushes, look == Look::flat ? 2 : 1);
            EXPECT_EQ(c.regions, 0);
            EXPECT_EQ(c.leftAlive, 0);
            EXPECT_EQ(c.strayDeletions, 0);
            EXPECT_TRUE(noProblems(*host));
        }
    }
};

// ---- looks -------------------------------------------------------------------------------------

struct LookCase {
    const char* name;
    int left, top, right, bottom;
    uint8_t valueByte;
    bool enabled;
    uint32_t enabledHighBytes;  // controlEnabledGetter's bits above its low byte
    Look look;
};

const LookCase lookCases[] = {
    {"64 x 64, Value False", 0, 0, 64, 64, 0, true, 0, Look::normal},
    {"64 x 64, Value True", 0, 0, 64, 64, 1, true, 0, Look::darker},
    {"64 x 64, disabled, Value False", 0, 0, 64, 64, 0, false, 0, Look::flat},
    {"64 x 64, disabled, Value True", 0, 0, 64, 64, 1, false, 0, Look::flat},
    {"Value byte 2 is True", 0, 0, 64, 64, 2, true, 0, Look::darker},
    {"Value byte 0x80 is True", 0, 0, 64, 64, 0x80, true, 0, Look::darker},
    {"Value byte 0xFF is True", 0, 0, 64, 64, 0xFF, true, 0, Look::darker},
    {"disabled is the low byte only", 0, 0, 64, 64, 0, false, 0xFFFFFF00u, Look::flat},
    {"moved and oblong, Value False", 7, 3, 27, 15, 0, true, 0, Look::normal},
    {"moved and oblong, Value True", -6, 9, 5, 40, 1, true, 0, Look::darker},
    {"moved and oblong, disabled", 7, 3, 27, 15, 1, false, 0, Look::flat},
    {"four by four", 0, 0, 4, 4, 0, true, 0, Look::normal},
};

TEST_F(PlacardTest, EachLookPixelByPixel) {
    for (const LookCase& c : lookCases) {
        SCOPED_TRACE(c.name);
        Control* placard = host->place("Placard", c.left, c.top, c.right, c.bottom);
        placard->writeByte(valueOffset, c.valueByte);
        placard->setEnabled(c.enabled, c.enabledHighBytes);
        expectBothPasses(placard, placardSketch(c.left, c.top, c.right, c.bottom, c.look), c.look);
        host->destroy(placard);
    }
}

// Under four pixels the bevel lines go where their end points put them, over the border and
// outside the bounds; drawn by hand from the line rule (start pixel in, end pixel out).
struct TinyCase {
    const char* name;
    int right, bottom;
    std::vector<std::string> picture;
};

const TinyCase tinyCases[] = {
    {"3 x 3", 3, 3, {"#h#", "#f#", "#d#"}},
    {"5 x 3", 5, 3, {"#h###", "#hdd#", "###d#"}},
    {"2 x 2", 2, 2, {"dh", "dh", "d."}},
    {"6 x 1", 6, 1, {"#h##d#", ".hhhd.", "....d."}},
};

TEST_F(PlacardTest, BevelOnBoundsUnderFourPixelsLandsWhereItsCoordinatesSay) {
    for (const TinyCase& c : tinyCases) {
        SCOPED_TRACE(c.name);
        Control* placard = host->place("Placard", 0, 0, c.right, c.bottom);
        Sketch blank(0, 0, c.right, c.bottom);
        std::vector<std::string> picture = blank.rows();
        for (size_t y = 0; y < c.picture.size(); ++y) picture[y].replace(0, c.picture[y].size(), c.picture[y]);
        expectBothPasses(placard, picture, Look::normal);
        host->destroy(placard);
    }
}

// Value has neither getter nor setter: the host writes the byte at offset 4 itself, no routine
// of the plug-in runs, and only that byte decides the look.
TEST_F(PlacardTest, ValueIsTheHostsByteAtOffsetFour) {
    Control* placard = host->place("Placard");
    host->clearLog();
    placard->setProperty("Value", 1);
    EXPECT_TRUE(host->log().empty());
    EXPECT_EQ(placard->invalidations(), 0);
    EXPECT_EQ(placard->readByte(valueOffset), 1);
    EXPECT_EQ(placard->getProperty("Value"), 1u);
    expectBothPasses(placard, placardSketch(0, 0, 64, 64, Look::darker), Look::darker);

    placard->setProperty("Value", 0);
    for (int32_t offset : {0, 1, 2, 3, 5, 6, 7}) placard->writeByte(offset, 0xFF);
    expectBothPasses(placard, placardSketch(0, 0, 64, 64, Look::normal), Look::normal);
    EXPECT_EQ(placard->readByte(valueOffset), 0);
}

// The host's pen, brush and clip come back as they were (the host compares the device context
// after every callback); a preset clip keeps the drawing inside it.
TEST_F(PlacardTest, HostsPenBrushAndClipStayInPlace) {
    Control* placard = host->place("Placard", 0, 0, 20, 20);
    HPEN hostPen = CreatePen(PS_SOLID, 1, colorRef(1, 2, 3));
    HGDIOBJ previousPen = SelectObject(placard->canvasDC(), hostPen);
    HGDIOBJ previousBrush = SelectObject(placard->canvasDC(), GetStockObject(WHITE_BRUSH));
    placard->setCanvasClip(0, 0, 10, 20);
    for (bool enabled : {true, false}) {
        placard->clear();
        placard->setEnabled(enabled);
        placard->redraw();
        EXPECT_TRUE(noProblems(*host)) << (enabled ? "enabled" : "disabled");
        EXPECT_EQ(GetCurrentObject(placard->canvasDC(), OBJ_PEN), hostPen);
        EXPECT_EQ(GetCurrentObject(placard->canvasDC(), OBJ_BRUSH), GetStockObject(WHITE_BRUSH));
        std::vector<std::string> picture = placardSketch(0, 0, 20, 20, enabled ? Look::normal : Look::flat);
        for (std::string& row : picture) row.replace(10, std::string::npos, row.size() - 10, '.');
        EXPECT_TRUE(matchPixels(*placard, 0, 0, picture, legendFor(enabled ? Look::normal : Look::flat)));
    }
    SelectObject(placard->canvasDC(), previousBrush);
    SelectObject(placard->canvasDC(), previousPen);
    DeleteObject(hostPen);
}

TEST_F(PlacardTest, RedrawAsksBoundsThenEnabledThenDraws) {
    Control* placard = host->place("Placard");
    for (bool withGraphics : {true, false}) {
        host->clearLog();
        placard->redraw(withGraphics);
        EXPECT_TRUE(matchSequence(host->log(),
                                  {{"GetControlBounds"}, {"controlEnabledGetter", ", 0"}, {"KOVAGraphicsDC"}},
                                  CallFilter::hostSide()));
    }
}

}  // namespace
