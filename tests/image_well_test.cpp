// ImageWell: the well and its picture pixel by pixel on a sentinel canvas, where the picture
// lands and how it is clipped, the clip and GDI objects of a pass, the Image references and
// description locks through every assignment and destruct, and the record (the mouse events are in
// mouse_event_slots_test.cpp).
#include <stdint.h>

#include <string>
#include <vector>

#include "host/testing/gdi_tally.h"
#include "host/testing/host_testing.h"
#include "host/testing/sketch.h"

namespace {

using namespace bkhost;
using namespace bkhost::testing;

constexpr int32_t imageOffset = 20;
constexpr int32_t widthOffset = 12;
constexpr int32_t heightOffset = 16;
constexpr COLORREF pictureColour = colorRef(0x10, 0xA0, 0x60);
constexpr Word pictureWord24 = 0x77;  // the host's picture word, which the well must not pass on

// 'g' the grey edge, 'w' the white edge and field, '#' the black frame, 'p' the picture.
const PixelLegend wellLegend = {
    {'g', colorRef(153, 153, 153)}, {'w', colorRef(255, 255, 255)}, {'#', colorRef(0, 0, 0)}, {'p', pictureColour}};

struct PictureSpot {
    int left, top, width, height;
};

// The well by element: the grey edge leaves out (R - 2, T), the white edge (L, B - 1).
Sketch wellSketch(int left, int top, int right, int bottom, const PictureSpot* picture) {
    Sketch s(left, top, right - left, bottom - top);
    s.fill(left, top, left, bottom - 2, 'g');
    s.fill(left, top, right - 3, top, 'g');
    s.fill(right - 1, top, right - 1, bottom - 2, 'w');
    s.fill(left + 1, bottom - 1, right - 1, bottom - 1, 'w');
    s.outline(left + 1, top + 1, right - 2, bottom - 2, '#');
    s.fill(left + 2, top + 2, right - 3, bottom - 3, 'w');
    if (picture)
        s.fill(picture->left, picture->top, picture->left + picture->width - 1, picture->top + picture->height - 1, 'p');
    return s;
}

class ImageWellTest : public HostTest {
protected:
    Word makePicture(int32_t width, int32_t height) {
        return host->makePicture(width, height, pictureColour, pictureWord24);
    }

    Control* placeWell(int left, int top, int right, int bottom, Word picture = 0) {
        Control* well = host->place("ImageWell", left, top, right, bottom);
        if (picture) well->setProperty("Image", picture);
        return well;
    }

    // One redraw on a fresh canvas: its pixels, its GDI objects and the host's findings.
    void expectPass(Control* well, const std::vector<std::string>& picture, bool withPicture, bool secondary = false) {
        const Rect16 b = well->bounds();
        well->clear();
        GdiTally tally(*host);
        if (secondary)
            well->redrawSecondary();
        else
            well->redraw();
        EXPECT_TRUE(matchPixels(*well, b.left, b.top, picture, wellLegend));
        const GdiCounts c = tally.counts();
        EXPECT_EQ(c.pens, 1);
        EXPECT_EQ(c.brushes, 0);
        EXPECT_EQ(c.regions, withPicture ? 2 : 0);
        EXPECT_EQ(c.leftAlive, 0);
        EXPECT_EQ(c.strayDeletions, 0);
        EXPECT_TRUE(noProblems(*host));
    }
};

// ---- drawing -----------------------------------------------------------------------------------

struct PlacementCase {
    const char* name;
    int left, top, right, bottom;
    int width, height;        // the picture
    int expectedLeft, expectedTop;
};

const PlacementCase placementCases[] = {
    {"16 x 16 in the default well", 0, 0, 32, 32, 16, 16, 8, 8},
    {"17 wide leaves 5 left and 6 right", 0, 0, 32, 32, 17, 10, 7, 11},
    {"27 x 1: odd spare pixels go right and down", 0, 0, 32, 32, 27, 1, 2, 15},
    {"exactly the field", 0, 0, 32, 32, 28, 28, 2, 2},
    {"wider and taller than the field, uncut", 0, 0, 32, 32, 36, 30, 2, 2},
    {"wider only", 0, 0, 32, 32, 36, 10, 2, 11},
    {"taller only", 0, 0, 32, 32, 10, 31, 11, 2},
    {"moved well", 10, 5, 50, 35, 16, 16, 22, 12},
    {"well at negative coordinates", -20, -10, 12, 22, 16, 16, -12, -2},
    {"tiny well", 3, 4, 9, 10, 5, 5, 5, 6},
};

TEST_F(ImageWellTest, PictureIsCentredUnscaledAndOnlyClippedToItself) {
    for (const PlacementCase& c : placementCases) {
        SCOPED_TRACE(c.name);
        const Word picture = makePicture(c.width, c.height);
        Control* well = placeWell(c.left, c.top, c.right, c.bottom, picture);
        const PictureSpot spot = {c.expectedLeft, c.expectedTop, c.width, c.height};
        for (bool secondary : {false, true}) {
            SCOPED_TRACE(secondary ? "redrawSecondary" : "redraw");
            const size_t drawsBefore = host->pictureDraws().size();
            expectPass(well, wellSketch(c.left, c.top, c.right, c.bottom, &spot).rows(), true, secondary);
            ASSERT_EQ(host->pictureDraws().size(), drawsBefore + 1);
            const PictureDraw& draw = host->pictureDraws().back();
            EXPECT_EQ(draw.picture, picture);
            EXPECT_EQ(draw.destination.left, c.expectedLeft);
            EXPECT_EQ(draw.destination.top, c.expectedTop);
            EXPECT_EQ(draw.destination.right, c.expectedLeft + c.width);
            EXPECT_EQ(draw.destination.bottom, c.expectedTop + c.height);
            EXPECT_EQ(draw.option, 0);
        }
        host->destroy(well);
        host->release(picture);
    }
}

TEST_F(ImageWellTest, WithoutImageOnlyTheWellIsDrawn) {
    for (bool enabled : {true, false}) {  // there is no disabled look
        Control* well = placeWell(0, 0, 32, 32);
        well->setEnabled(enabled);
        expectPass(well, wellSketch(0, 0, 32, 32, nullptr).rows(), false);
        EXPECT_TRUE(host->pictureDraws().empty());
        host->destroy(well);
    }
}

TEST_F(ImageWellTest, RedrawAsksOnlyForBoundsAndTheDeviceContext) {
    const Word picture = makePicture(16, 16);
    Control* well = placeWell(0, 0, 32, 32, picture);
    well->setEnabled(false);
    host->clearLog();
    well->redraw();
    EXPECT_TRUE(matchSequence(host->log(), {{"GetControlBounds"}, {"KOVAGraphicsDC"}, {"drawPicturePrimitive", ", 0"}},
                              CallFilter::hostSide()));
    const PictureSpot spot = {8, 8, 16, 16};
    EXPECT_TRUE(matchPixels(*well, 0, 0, wellSketch(0, 0, 32, 32, &spot).rows(), wellLegend));
    host->release(picture);
}

// The well puts its own clip around the picture and hands the host's back: the edge, frame
// and field keep to the host's clip, the picture to its own rectangle.
TEST_F(ImageWellTest, HostsClipAndPenComeBackAfterThePicture) {
    const Word picture = makePicture(16, 16);
    Control* well = placeWell(0, 0, 32, 32, picture);
    HPEN hostPen = CreatePen(PS_SOLID, 1, colorRef(1, 2, 3));
    HGDIOBJ previousPen = SelectObject(well->canvasDC(), hostPen);
    well->setCanvasClip(0, 0, 12, 40);
    const PictureSpot spot = {8, 8, 16, 16};
    Sketch clipped = wellSketch(0, 0, 32, 32, &spot);
    for (std::string& row : clipped.rows())
        for (size_t x = 12; x < row.size(); ++x)
            if (row[x] != 'p') row[x] = '.';
    expectPass(well, clipped.rows(), true);  // the host finds any change of the clip or the pen
    EXPECT_EQ(GetCurrentObject(well->canvasDC(), OBJ_PEN), hostPen);

    well->clearCanvasClip();
    expectPass(well, wellSketch(0, 0, 32, 32, &spot).rows(), true);  // and no clip left behind
    SelectObject(well->canvasDC(), previousPen);
    DeleteObject(hostPen);
    host->release(picture);
}

// ---- Image -------------------------------------------------------------------------------------

TEST_F(ImageWellTest, ImageAssignmentsKeepOneLockOfEachKindOnTheCurrentPicture) {
    const Word first = makePicture(16, 12);
    const Word second = makePicture(7, 9);
    Control* well = placeWell(0, 0, 32, 32);

    struct Step {
        const char* name;
        Word value;
        bool releaseOwnReference;  // the test lets go of its own reference to `value` first
        std::vector<ExpectedCall> calls;
    };
    const Step steps[] = {
        {"first picture", first, false,
         {{"KOVALockObject", "picture"}, {"lockPictureDescription"}, {"KOVAInvalidateControl"}}},
        {"another picture", second, false,
         {{"KOVALockObject", "picture"}, {"unlockPictureDescription"}, {"KOVAUnlockObject"},
          {"lockPictureDescription"}, {"KOVAInvalidateControl"}}},
        // The record holds the only reference: locking before releasing keeps the picture alive.
        {"the same picture again", second, true,
         {{"KOVALockObject", "picture"}, {"unlockPictureDescription"}, {"KOVAUnlockObject"},
          {"lockPictureDescription"}, {"KOVAInvalidateControl"}}},
        {"no picture", 0, false,
         {{"KOVALockObject", "null"}, {"unlockPictureDescription"}, {"KOVAUnlockObject"}, {"KOVAInvalidateControl"}}},
        {"no picture again", 0, false, {{"KOVALockObject", "null"}, {"KOVAInvalidateControl"}}},
    };

    int ownRefsOfSecond = 1;
    int invalidations = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        if (step.releaseOwnReference) {
            host->release(step.value);
            --ownRefsOfSecond;
        }
        host->clearLog();
        well->setProperty("Image", step.value);
        EXPECT_TRUE(matchSequence(host->log(), step.calls, CallFilter::hostSide()));
        EXPECT_TRUE(noProblems(*host));
        EXPECT_EQ(well->invalidations(), ++invalidations);

        EXPECT_EQ(well->readWord(imageOffset), step.value);
        EXPECT_EQ(well->getProperty("Image"), step.value);  // the host reads offset 20 itself
        EXPECT_EQ(host->refs(first), step.value == first ? 2 : 1);
        EXPECT_EQ(host->descriptionLocks(first), step.value == first ? 1 : 0);
        EXPECT_EQ(host->refs(second), ownRefsOfSecond + (step.value == second ? 1 : 0));
        EXPECT_EQ(host->descriptionLocks(second), step.value == second ? 1 : 0);
        if (step.value) {
            EXPECT_EQ(well->readInt32(widthOffset), step.value == first ? 16 : 7);
            EXPECT_EQ(well->readInt32(heightOffset), step.value == first ? 12 : 9);
        }
        if (step.value == second) {
            EXPECT_FALSE(host->released(second));
        }
    }
    // The last reference of `second` went with the null assignment.
    EXPECT_TRUE(host->released(second));
    expectPass(well, wellSketch(0, 0, 32, 32, nullptr).rows(), false);
    host->release(first);
}

// The picture's size is whatever the host's description says; extreme sizes must not overflow
// the placement arithmetic (the sanitizer build checks), and the well is still drawn.
TEST_F(ImageWellTest, ExtremeDescribedSizesDoNotOverflowThePlacement) {
    const Word picture = makePicture(16, 16);
    Control* well = placeWell(0, 0, 32, 32, picture);
    constexpr int32_t widthOffset = 12, heightOffset = 16;  // the description's words 2 and 3
    for (Word size : {0x80000000u, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
        SCOPED_TRACE(size);
        well->writeWord(widthOffset, size);
        well->writeWord(heightOffset, size);
        well->clear();
        well->redraw();
        // The destination's corner lands at (16, 16) or beyond: the well's top-left quarter is
        // the bare well.
        std::vector<std::string> quarter = wellSketch(0, 0, 32, 32, nullptr).rows();
        quarter.resize(16);
        for (std::string& row : quarter) row.resize(16);
        EXPECT_TRUE(matchPixels(*well, 0, 0, quarter, wellLegend));
        // The host rightly notes a destination unlike the real picture's size, and nothing else.
        std::string found;
        for (const std::string& problem : host->problems()) found += "\n  " + problem;
        ASSERT_EQ(host->problems().size(), 1u) << found;
        EXPECT_NE(found.find("which is not the picture's size"), std::string::npos) << found;
        host->clearProblems();
    }
    well->writeWord(widthOffset, 16);
    well->writeWord(heightOffset, 16);
}

TEST_F(ImageWellTest, DestructReleasesWhatTheRecordHolds) {
    struct DestructCase {
        const char* name;
        bool assign, clearFirst;
        std::vector<ExpectedCall> calls;
    };
    const DestructCase cases[] = {
        {"holding a picture", true, false, {{"unlockPictureDescription"}, {"KOVAUnlockObject"}}},
        {"after a null assignment", true, true, {}},
        {"never assigned", false, false, {}},
    };
    for (const DestructCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Word picture = makePicture(16, 16);
        Control* well = placeWell(0, 0, 32, 32, c.assign ? picture : 0);
        if (c.clearFirst) well->setProperty("Image", 0);
        host->clearLog();
        host->destroy(well);
        EXPECT_TRUE(matchSequence(host->log(), c.calls, CallFilter::hostSide()));
        EXPECT_EQ(host->refs(picture), 1);
        EXPECT_EQ(host->descriptionLocks(picture), 0);
        EXPECT_TRUE(noProblems(*host));
        host->release(picture);
    }
}

}  // namespace
