// The lean host that the benchmarks use: it must do towards the plug-in exactly what the
// default host does, while it records nothing and checks nothing; and the picture painting and
// reference canvases that the benchmarks' floors share with it.
#include <ctype.h>
#include <stdint.h>
#include <string.h>

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/host.h"
#include "host/testing/host_testing.h"
#include "host/testing/target.h"
#include "tests/host/probe_class.h"

namespace {

using bkhost::CanvasPixels;
using bkhost::Control;
using bkhost::Host;
using bkhost::HostOptions;
using bkhost::Word;
using bkhost::testing::noProblems;
using probe::hostRoutine;

HDC dcOf(Word graphics) { return hostRoutine<HDC(BKH_CDECL*)(Word)>("KOVAGraphicsDC")(graphics); }

HostOptions leanWithoutPlugin() {
    HostOptions o = HostOptions::lean();
    o.loadPlugin = false;
    return o;
}

// ---- the real plug-in on both hosts ---------------------------------------------------------------

// What one host made of a scenario: the pixels, the counts the plug-in changed, the log.
struct Outcome {
    CanvasPixels pixels;
    int invalidations = 0;
    int32_t objectRefs = -1;  // of the string or picture the scenario handed over
    int32_t outstandingGraphics = -1;
    size_t logEntries = 0, pictureDraws = 0;
    std::vector<std::string> problems;
};

struct Scenario {
    const char* name;
    const char* className;
    int right, bottom;  // placed from (10, 20)
    // Sets the control up and returns the object whose references are compared (or 0).
    std::function<Word(Host&, Control&)> setUp;
};

void PrintTo(const Scenario& s, std::ostream* os) { *os << s.name; }

Outcome run(const Scenario& s, const HostOptions& options) {
    Outcome out;
    Host host(options);
    if (!host.pluginLoaded()) {
        out.problems.push_back(host.loadError());
        return out;
    }
    Control* c = host.place(s.className, 10, 20, s.right, s.bottom);
    if (!c) return out;
    const Word object = s.setUp(host, *c);
    c->redraw();
    out.pixels = c->pixels();
    out.invalidations = c->invalidations();
    out.objectRefs = object ? host.refs(object) : -1;
    out.outstandingGraphics = host.outstandingGraphics();
    out.logEntries = host.log().size();
    out.pictureDraws = host.pictureDraws().size();
    if (object) host.release(object);
    host.destroyAll();
    out.problems = host.problems();
    return out;
}

Word picture16(Host& host) {
    std::vector<COLORREF> pixels;
    for (int i = 0; i < 16 * 16; ++i) pixels.push_back(i % 3 ? bkhost::colorRef(30, 96, 192) : bkhost::colorRef(0, 0, 0));
    return host.makePicture(16, 16, pixels);
}

const Scenario scenarios[] = {
    {"placard with Value", "Placard", 74, 84, [](Host&, Control& c) { c.setProperty("Value", 1); return Word(0); }},
    {"pressed triangle", "DisclosureTriangle", 22, 32,
     [](Host&, Control& c) { c.mouseDown(13, 23); return Word(0); }},
    {"chasing arrows, three frames on", "ChasingArrows", 26, 36,
     [](Host&, Control& c) {
         for (int i = 0; i < 3; ++i) c.idle();
         return Word(0);
     }},
    {"image well with a picture", "ImageWell", 42, 52,
     [](Host& h, Control& c) {
         const Word p = picture16(h);
         c.setProperty("Image", p);
         return p;
     }},
    {"bevel button with caption and icon", "BevelButton", 110, 48,
     [](Host& h, Control& c) {
         const Word icon = picture16(h);
         c.setProperty("Icon", icon);
         h.release(icon);
         const Word caption = h.makeString("&Save");
         c.setProperty("Caption", caption);
         c.setProperty("CaptionPlacement", 2);
         return caption;
     }},
};

class LeanPlugin : public ::testing::TestWithParam<Scenario> {};

TEST_P(LeanPlugin, DrawsAndCountsAsTheDefaultHostButRecordsNothing) {
    // Both in the system's own colours: the lean host is the benchmarks', which draw in those.
    HostOptions fullOptions;
    fullOptions.distinctSysColours = false;
    const Outcome full = run(GetParam(), fullOptions);
    const Outcome lean = run(GetParam(), HostOptions::lean());
    ASSERT_TRUE(full.problems.empty()) << full.problems.front();
    ASSERT_GT(full.pixels.countNot(bkhost::sentinel), 0) << "the scenario draws nothing";
    EXPECT_GT(full.logEntries, 0u);

    EXPECT_TRUE(bkhost::testing::sameCanvas("the lean host's canvas", lean.pixels, full.pixels));
    EXPECT_EQ(lean.invalidations, full.invalidations);
    EXPECT_EQ(lean.objectRefs, full.objectRefs);
    EXPECT_EQ(lean.outstandingGraphics, 0);
    EXPECT_EQ(lean.logEntries, 0u);
    EXPECT_EQ(lean.pictureDraws, 0u);
    EXPECT_TRUE(lean.problems.empty()) << lean.problems.front();
}

INSTANTIATE_TEST_SUITE_P(Scenarios, LeanPlugin, ::testing::ValuesIn(scenarios),
                         [](const ::testing::TestParamInfo<Scenario>& info) {
                             std::string name = info.param.name;
                             for (char& ch : name)
                                 if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

// ---- checks and graphics contexts, on the Probe class ----------------------------------------------

class LeanProbe : public ::testing::Test {
protected:
    ~LeanProbe() override { probe::hooks = probe::Hooks(); }
};

TEST_F(LeanProbe, FaultsThatTheDefaultHostReportsPassUnnoticed) {
    const struct {
        const char* name;
        HostOptions options;
        bool reported;
    } hosts[] = {{"default", HostOptions::withoutPlugin(), true}, {"lean", leanWithoutPlugin(), false}};
    for (const auto& h : hosts) {
        SCOPED_TRACE(h.name);
        Host host(h.options);
        probe::registerWith(host);
        Control* c = host.place("Probe", 0, 0, 20, 10);
        HPEN pen = CreatePen(PS_SOLID, 1, bkhost::colorRef(1, 2, 3));
        HGDIOBJ previous = nullptr;
        probe::hooks.redraw = [&](Word instance, Word graphics) {
            previous = SelectObject(dcOf(graphics), pen);  // handed back with another pen
            auto lock = hostRoutine<Word(BKH_CDECL*)(Word)>("KOVAGetControlGraphics");
            lock(instance);  // never released
            c->dataAt(0)[c->dataSize()] = 0;  // the first guard byte behind the record
        };
        c->redraw();
        EXPECT_EQ(!host.problems().empty(), h.reported);
        if (h.reported) {
            std::string all;
            for (const std::string& p : host.problems()) all += p + "\n";
            EXPECT_NE(all.find("overwritten at instance+32"), std::string::npos) << all;
            EXPECT_NE(all.find("handed back changed: pen"), std::string::npos) << all;
            EXPECT_NE(all.find("1 graphics context(s) from KOVAGetControlGraphics not released"), std::string::npos) << all;
        }
        SelectObject(c->canvasDC(), previous);
        DeleteObject(pen);
    }
}

TEST_F(LeanProbe, AReleasedGraphicsContextComesBackOnlyWithoutQuarantine) {
    const struct {
        const char* name;
        HostOptions options;
        bool reused;
    } hosts[] = {{"default", HostOptions::withoutPlugin(), false}, {"lean", leanWithoutPlugin(), true}};
    for (const auto& h : hosts) {
        SCOPED_TRACE(h.name);
        Host host(h.options);
        probe::registerWith(host);
        Control* c = host.place("Probe", 0, 0, 20, 10);
        std::vector<Word> passed;
        std::vector<HDC> dcs;
        probe::hooks.redraw = [&](Word, Word graphics) {
            passed.push_back(graphics);
            dcs.push_back(dcOf(graphics));
        };
        c->redraw();
        EXPECT_TRUE(host.released(passed[0])) << "the host drops its reference after the redraw";
        c->redraw();
        ASSERT_EQ(passed.size(), 2u);
        EXPECT_EQ(passed[1] == passed[0], h.reused);
        EXPECT_EQ(dcs[1], c->canvasDC());

        // One that the plug-in takes and gives back is the next one's, too.
        auto get = hostRoutine<Word(BKH_CDECL*)(Word)>("KOVAGetControlGraphics");
        auto unlock = hostRoutine<void(BKH_CDECL*)(Word)>("KOVAUnlockObject");
        const Word first = get(c->instance());
        unlock(first);
        const Word second = get(c->instance());
        EXPECT_EQ(second == first, h.reused);
        EXPECT_EQ(host.refs(second), 1);
        EXPECT_EQ(dcOf(second), c->canvasDC());
        unlock(second);
        EXPECT_EQ(host.outstandingGraphics(), 0);
        EXPECT_TRUE(noProblems(host));
    }
}

// ---- pictures and reference canvases ----------------------------------------------------------------

TEST_F(LeanProbe, PicturesPaintAlikeThroughTheRoutineAndForAReference) {
    const COLORREF a = bkhost::colorRef(200, 10, 10), b = bkhost::colorRef(10, 10, 200), t = bkhost::transparentPixel;
    const struct {
        const char* name;
        std::vector<COLORREF> pixels;  // 3 x 2
        std::vector<std::string> clipped;  // from (10, 20), with the canvas clipped to x < 13
    } pictures[] = {
        // Opaque: Windows copies it in one call, which must keep to the clip like pixel painting.
        {"opaque", {a, b, a, b, a, b}, {".....", ".ab..", ".ba..", "....."}},
        {"with a transparent pixel", {a, t, a, b, a, b}, {".....", ".a...", ".ba..", "....."}},
    };
    for (const auto& p : pictures) {
        SCOPED_TRACE(p.name);
        Host host(HostOptions::withoutPlugin());
        probe::registerWith(host);
        auto draw = hostRoutine<void(BKH_CDECL*)(HDC, Word, const bkhost::Rect16*, int32_t)>("drawPicturePrimitive");
        const Word picture = host.makePicture(3, 2, p.pixels);
        Control* c = host.place("Probe", 10, 20, 30, 30);
        c->setCanvasClip(10, 20, 13, 30);  // cuts off the picture's last column
        probe::hooks.redraw = [&](Word, Word graphics) {
            const bkhost::Rect16 destination{21, 11, 23, 14};  // top, left, bottom, right
            draw(dcOf(graphics), picture, &destination, 0);
        };
        c->redraw();
        EXPECT_TRUE(bkhost::testing::matchPixels(*c, 10, 20, p.clipped, {{'a', a}, {'b', b}}));

        // Unclipped, the host's own painting on a reference canvas gives the control's pixels.
        c->clearCanvasClip();
        c->clear();
        c->redraw();
        bkhost::ReferenceCanvas reference(10, 20, 30, 30);
        EXPECT_EQ(reference.pixels().countNot(bkhost::sentinel), 0);
        host.paintPicture(reference.dc(), picture, 11, 21);
        const CanvasPixels drawn = c->pixels();
        EXPECT_EQ(drawn.width, 20 + bkhost::canvasMargin);
        EXPECT_EQ(drawn.countNot(bkhost::sentinel), p.name[0] == 'o' ? 6 : 5);
        EXPECT_TRUE(bkhost::testing::sameCanvas(*c, reference));
        EXPECT_TRUE(bkhost::testing::pixelIs(*c, 13, 21, reference.pixel(13, 21)));
        EXPECT_TRUE(noProblems(host));
    }
}

}  // namespace

// A picture costs what it paints: the part inside the device context's clip, of the rows it has
// pixels for, whatever size its description claims. Each pixel lands where the picture puts it.
TEST(PicturePainting, LargeOrLyingSizesPaintOnlyWhatTheClipShowsOfTheirPixels) {
    auto patterned = [](int32_t width, int32_t rows) {
        std::vector<COLORREF> pixels;
        for (int32_t y = 0; y < rows; ++y)
            for (int32_t x = 0; x < width; ++x) pixels.push_back(bkhost::colorRef(x % 251, y % 241, 7));
        return pixels;
    };
    const struct {
        const char* name;
        int32_t width, height, rowsWithPixels;
        int left, top;  // where the picture's top-left corner goes, in bounds coordinates
    } cases[] = {
        {"far larger than the canvas", 1200, 900, 900, -500, -400},
        {"claims more rows than it has", 7, 1000, 2, 12, 22},
        {"claims the largest size with one row", INT32_MAX, INT32_MAX, 1, 15, 21},
        {"negative corner, short rows", 40, 30, 3, -20, 23},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Host host(HostOptions::withoutPlugin());
        const int32_t dataWidth = c.width == INT32_MAX ? 5 : c.width;  // the largest claims 5 pixels in all
        const Word picture = host.makePicture(c.width, c.height, patterned(dataWidth, c.rowsWithPixels));
        bkhost::ReferenceCanvas canvas(10, 20, 30, 30);
        {
            const bkhost::testing::StandInCalls setPixels("SetPixel");
            host.paintPicture(canvas.dc(), picture, c.left, c.top);
            const CanvasPixels drawn = canvas.pixels();
            if (const std::optional<int> calls = setPixels.count()) {
                EXPECT_LE(*calls, drawn.width * drawn.height);
            }
        }
        int wrong = 0, painted = 0;
        for (int y = 10; y < 50; ++y)
            for (int x = 0; x < 50; ++x) {
                const COLORREF actual = canvas.pixel(x, y);
                if (actual == bkhost::offCanvas) continue;
                const int64_t px = x - c.left, py = y - c.top;
                const bool has = px >= 0 && py >= 0 && px < dataWidth && py < c.rowsWithPixels;
                const COLORREF expected = has ? bkhost::colorRef(static_cast<int>(px % 251), static_cast<int>(py % 241), 7)
                                              : bkhost::sentinel;
                wrong += actual != expected;
                painted += has;
            }
        EXPECT_EQ(wrong, 0);
        EXPECT_GT(painted, 0);
    }
}
