// GDI objects over every look of every control: the catalogue's (looks/catalogue.h) and the
// combinations of properties and states below. On win32 the plug-in draws with real GDI
// (Wine's), and its imports of the creating, selecting and deleting calls are counted: after
// every draw every object it made is deleted, none while still selected, no stock object is
// deleted, and a deleted handle is dead (GetObjectType answers 0; GetGuiResources is a stub under
// Wine). Natively the same looks run over the stand-in, whose strictness report (checked by the
// host after every callback) and live-object count say the same. Every creation of every look
// is then made to fail in turn, alone and with every later one of its kind.
#include <algorithm>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "host/testing/clip_read_failure.h"
#include "host/testing/gdi_ledger.h"
#include "host/testing/host_testing.h"
#include "host/testing/target.h"
#include "looks/catalogue.h"
#include "looks/sample_picture.h"

namespace {

using bkhost::Control;
using bkhost::Host;
using bkhost::Word;
using bkhost::testing::gdiLeftBehind;
using bkhost::testing::gdiTotals;
using bkhost::testing::liveGdiObjects;
using bkhost::testing::noProblems;
using bkhost::testing::watchGdiObjects;

std::string longCaption() {
    std::string text;
    for (int i = 0; i < 300; ++i)
        text += i % 7 ? static_cast<char>('a' + i % 26) : '&';  // needs a heap copy to measure
    return text;
}

// One look: how a host places a control and brings it into a state, through properties set in
// the records, presses through mouseDown and animation through idle. Host objects it makes are
// released when the look's control is destroyed.
struct Look {
    std::string name;
    std::string cls;
    int left, top, right, bottom;
    std::function<void(Host&, Control&, std::vector<Word>&)> setUp;
};

std::vector<Look> bevelButtonLooks() {
    std::vector<Look> looks;
    int n = 0;
    for (int hasMenu : {0, 1, 2})
        for (bool enabled : {true, false})
            for (uint32_t value : {0u, 1u})
                for (bool pressed : {false, true}) {
                    const std::string name = "menu " + std::to_string(hasMenu) + (enabled ? "" : " disabled") +
                                             (value ? " value" : "") + (pressed ? " pressed" : "");
                    looks.push_back({name, "BevelButton", 3, 4, 63, 26 + n % 3 * 10,
                                     [=](Host& host, Control& c, std::vector<Word>& objects) {
                                         const std::string captions[] = {"&Save", longCaption(), "", "Save && Quit"};
                                         const Word caption = host.makeString(captions[n % 4]);
                                         c.setProperty("Caption", caption);
                                         host.release(caption);
                                         c.setProperty("Value", value);
                                         c.setProperty("Bevel",
                                                       static_cast<Word>(n % 3 - 1));  // none, one and two rings
                                         c.setProperty("Bold", n % 2);
                                         c.setProperty("Underline", n % 5 == 0);
                                         if (n % 2) {
                                             objects.push_back(host.makePicture(16, 16, bkhost::colorRef(0, 128, 255)));
                                             c.setProperty("Icon", objects.back());
                                         }
                                         if (pressed) c.mouseDown(10, 10);  // shown pressed until the release
                                         c.setProperty("HasMenu", static_cast<Word>(hasMenu));
                                         c.setEnabled(enabled);
                                     }});
                    ++n;
                }
    return looks;
}

std::vector<Look> smallControlLooks() {
    std::vector<Look> looks;
    for (uint32_t value : {0u, 1u})
        for (int32_t facing : {0, 1})
            for (bool enabled : {true, false})
                for (bool pressed : {false, true})
                    looks.push_back({std::string(value    ? "expanded"
                                                 : facing ? "left"
                                                          : "right") +
                                         (enabled ? "" : " disabled") + (pressed ? " pressed" : ""),
                                     "DisclosureTriangle", 5, 5, 17, 17, [=](Host&, Control& c, std::vector<Word>&) {
                                         c.setProperty("Value", value);
                                         c.setProperty("Facing", static_cast<Word>(facing));
                                         if (pressed) c.mouseDown(8, 8);
                                         c.setEnabled(enabled);
                                     }});
    for (int part : {0, 1, 2})
        for (bool enabled : {true, false})
            looks.push_back({std::string(part == 0   ? "normal"
                                         : part == 1 ? "up pressed"
                                                     : "down pressed") +
                                 (enabled ? "" : " disabled"),
                             "LittleArrows", 2, 3, 15,
                             26, [=](Host&, Control& c, std::vector<Word>&) {
                                 if (part) c.mouseDown(6, part == 1 ? 6 : 18);
                                 c.setEnabled(enabled);
                             }});
    for (int frame = 0; frame < 8; ++frame)
        looks.push_back({"frame " + std::to_string(frame), "ChasingArrows", 4, 4, 20, 20,
                         [=](Host&, Control& c, std::vector<Word>&) {
                             for (int i = 0; i < frame; ++i) c.idle();
                         }});
    for (uint8_t value : {0, 1})
        for (bool enabled : {true, false})
            looks.push_back({std::string(value ? "value" : "normal") + (enabled ? "" : " disabled"), "Placard", 0, 0, 40,
                             30, [=](Host&, Control& c, std::vector<Word>&) {
                                 c.setProperty("Value", value);
                                 c.setEnabled(enabled);
                             }});
    for (int32_t facing : {0, 1, 2, 3, 4, 5, 6, 7, 9})
        looks.push_back(
            {"facing " + std::to_string(facing), "PopupArrow", 1, 1, 11, 11,
             [=](Host&, Control& c, std::vector<Word>&) { c.setProperty("Facing", static_cast<Word>(facing)); }});
    looks.push_back({"empty", "ImageWell", 0, 0, 32, 32, [](Host&, Control&, std::vector<Word>&) {}});
    for (int width : {16, 40})
        looks.push_back({"picture " + std::to_string(width) + " wide", "ImageWell", 2, 2, 34, 34,
                         [=](Host& host, Control& c, std::vector<Word>& objects) {
                             objects.push_back(host.makePicture(width, 12, bkhost::colorRef(200, 10, 10)));
                             c.setProperty("Image", objects.back());
                         }});
    looks.push_back({"horizontal", "Separator", 0, 0, 64, 4, [](Host&, Control&, std::vector<Word>&) {}});
    looks.push_back({"vertical", "Separator", 0, 0, 4, 64, [](Host&, Control&, std::vector<Word>&) {}});
    return looks;
}

// A press, a drag out of the bounds and back in, and the release, at (x, y): the tracking
// classes draw each change of look at once on graphics of their own.
std::function<void(Host&, Control&, std::vector<Word>&)> tracked(int x, int y) {
    return [=](Host&, Control& c, std::vector<Word>&) {
        c.mouseDown(x, y);
        c.mouseDrag(x + 200, y + 200);
        c.mouseDrag(x, y);
        c.mouseUp(x, y);
    };
}

std::vector<Look> trackedLooks() {
    return {
        {"tracked", "BevelButton", 3, 4, 63, 26, tracked(10, 10)},
        {"tracked", "DisclosureTriangle", 5, 5, 17, 17, tracked(8, 8)},
        {"tracked upper", "LittleArrows", 2, 3, 15, 26, tracked(6, 6)},
        {"tracked lower", "LittleArrows", 2, 3, 15, 26, tracked(6, 18)},
    };
}

// Every look of the catalogue, placed at a negative origin (the combinations sit at positive
// ones, some under the same names, so the catalogue's say whose they are), then the
// combinations. A catalogue class the DLL does not register fails the tests that place it.
std::vector<Look> everyLook() {
    constexpr int left = -7, top = -5;
    std::vector<Look> all;
    for (const bklooks::Look& look : bklooks::catalogue())
        all.push_back({"catalogue's " + look.name, look.className, left, top, left + look.width, top + look.height,
                       [look](Host& host, Control& c, std::vector<Word>& objects) {
                           Word picture = 0;
                           if (look.pictureProperty) {
                               picture = bklooks::makeSamplePicture(host);
                               objects.push_back(picture);
                           }
                           bklooks::reach(host, c, look, picture);
                       }});
    for (const std::vector<Look>& more : {bevelButtonLooks(), smallControlLooks(), trackedLooks()})
        all.insert(all.end(), more.begin(), more.end());
    return all;
}

// A look's control, placed and set up while it lives.
class Placed {
public:
    Placed(Host& host, const Look& look) : host_(host) {
        control_ = host.place(look.cls, look.left, look.top, look.right, look.bottom);
        if (control_) look.setUp(host, *control_, objects_);
    }
    ~Placed() {
        if (control_) host_.destroy(control_);
        for (Word object : objects_) host_.release(object);
    }
    Control* control() const { return control_; }

private:
    Host& host_;
    Control* control_ = nullptr;
    std::vector<Word> objects_;
};

// Every way a look is drawn: the two redraw slots with the host's graphics, the first without
// any (the plug-in then obtains its own or draws nothing), and once more over a preset clip.
void drawEveryWay(Control& c, int pass) {
    switch (pass % 4) {
        case 0: c.redraw(); break;
        case 1: c.redrawSecondary(); break;
        case 2: c.redraw(false); break;
        case 3:
            c.setCanvasClip(c.bounds().left + 2, c.bounds().top + 1, c.bounds().right - 3, c.bounds().bottom);
            c.redraw();
            c.clearCanvasClip();
            break;
    }
}

class GdiAccounting : public bkhost::testing::HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        ASSERT_TRUE(watchGdiObjects(*host)) << "the plug-in's GDI imports could not be redirected";
    }

    // Empty when the draws since the last call left nothing behind.
    std::string leftBehind() { return gdiLeftBehind(); }
};

TEST_F(GdiAccounting, EveryLookDeletesWhatItMakesAfterEveryDraw) {
    const std::vector<Look> looks = everyLook();
    ASSERT_FALSE(looks.empty());
    for (const Look& look : looks) {
        const std::string name = look.cls + " " + look.name;
        Placed placed(*host, look);
        ASSERT_TRUE(placed.control()) << name;
        EXPECT_EQ(leftBehind(), "") << name << ", while it was set up";
        for (int pass = 0; pass < 4; ++pass) {
            drawEveryWay(*placed.control(), pass);
            EXPECT_EQ(leftBehind(), "") << name << ", draw " << pass;
        }
        EXPECT_TRUE(noProblems(*host)) << name;
    }
    // The wrappers did see the objects: every bevel button pass makes a brush, pens, regions, a font.
    if (const std::optional<bkhost::testing::GdiTotals> totals = gdiTotals()) {
        EXPECT_GT(totals->created, 4 * 24);
        EXPECT_EQ(totals->created, totals->deleted);
    }
}

// A look's whole life under one planned failure: placed, set up, drawn every way, destroyed.
void runLook(Host& host, const Look& look) {
    Placed placed(host, look);
    if (!placed.control()) {
        ADD_FAILURE() << look.cls << " " << look.name << " could not be placed";
        return;
    }
    for (int pass = 0; pass < 4; ++pass) drawEveryWay(*placed.control(), pass);
}

// Each look is run once cleanly to count its creations of each kind, then once for every one
// of them failing alone and once for every one from which on all of that kind fail. After each
// run nothing may be left: no object alive, none deleted while selected, no NULL selected, and
// (the host's checks after every callback) every canvas handed back with its pen, brush, font
// and clip as it came.
TEST_F(GdiAccounting, EveryCreationOfEveryLookMayFail) {
    using bkhost::GdiKind;
    struct Mode {
        const char* name;
        bool fromThereOn;
    };
    const Mode modes[] = {{"only", false}, {"and every later one", true}};
    const std::vector<Look> looks = everyLook();
    ASSERT_FALSE(looks.empty());
    int runs = 0;
    int madeOfKind[4] = {};  // over all looks: a kind no look makes would go untested unnoticed
    std::vector<std::string> findings;
    for (const Look& look : looks) {
        const std::string name = look.cls + " " + look.name;
        for (GdiKind kind : bkhost::gdiKinds) host->failGdiCreations(kind, 0);
        runLook(*host, look);
        ASSERT_EQ(leftBehind(), "") << name << ", without failures";
        ASSERT_TRUE(noProblems(*host)) << name << ", without failures";
        int made[4];
        for (GdiKind kind : bkhost::gdiKinds) {
            made[static_cast<int>(kind)] = host->gdiCreations(kind);
            madeOfKind[static_cast<int>(kind)] += made[static_cast<int>(kind)];
        }
        for (GdiKind kind : bkhost::gdiKinds)
            for (const Mode& mode : modes)
                for (int k = 1; k <= made[static_cast<int>(kind)]; ++k) {
                    host->failGdiCreations(kind, k, mode.fromThereOn);
                    runLook(*host, look);
                    const int reached = host->gdiCreations(kind);
                    host->failGdiCreations(kind, 0);
                    ++runs;
                    std::string found = leftBehind();
                    if (reached < k) found += "the failing creation was never reached; ";
                    if (!host->problems().empty()) found += noProblems(*host).message();
                    if (!found.empty())
                        findings.push_back(name + ", " + bkhost::gdiKindName(kind) + " " + std::to_string(k) + " of " +
                                           std::to_string(made[static_cast<int>(kind)]) + " failing " + mode.name +
                                           ": " + found);
                }
    }
    std::ostringstream shown;
    for (size_t i = 0; i < findings.size() && i < 12; ++i) shown << "\n  " << findings[i];
    EXPECT_TRUE(findings.empty()) << findings.size() << " of " << runs << " runs with a failing creation left "
                                  << "something behind:" << shown.str();
    for (GdiKind kind : bkhost::gdiKinds) EXPECT_GT(madeOfKind[static_cast<int>(kind)], 0) << bkhost::gdiKindName(kind);
}

// GetClipRgn answering an error on every context, for every look: the clip the host set stays
// (the host checks each canvas after every callback), and nothing is left behind.
TEST_F(GdiAccounting, EveryLookWithAnUnreadableClipLeavesTheClipAndNothingBehind) {
    const std::vector<Look> looks = everyLook();
    ASSERT_FALSE(looks.empty());
    int failedReads = 0;
    std::vector<std::string> findings;
    for (const Look& look : looks) {
        bkhost::testing::FailingClipReads failing(*host);
        ASSERT_TRUE(failing.active());
        runLook(*host, look);
        failedReads += failing.failedReads();
        std::string found = leftBehind();
        if (!host->problems().empty()) found += noProblems(*host).message();
        if (!found.empty()) findings.push_back(look.cls + " " + look.name + ": " + found);
        host->clearLog();
    }
    std::ostringstream shown;
    for (size_t i = 0; i < findings.size() && i < 12; ++i) shown << "\n  " << findings[i];
    EXPECT_TRUE(findings.empty()) << findings.size() << " look(s) left something behind:" << shown.str();
    EXPECT_GT(failedReads, 0) << "no look read the clip";
}

// GetGuiResources cannot see the process's GDI objects under Wine; the wrappers' own count of
// objects made and not deleted, and the liveness of every deleted handle, stand in for it. The
// passes go round all looks, each look placed alone and drawn a batch of times in every way; a
// fresh Host takes over every few thousand passes, since a host's checks grow with every
// graphics context it ever handed out.
TEST_F(GdiAccounting, SoakOverAllLooksLeavesTheObjectsWhereTheyWere) {
    // Natively the host checks the stand-in's strictness after every callback anyway.
    constexpr int passes = bkhost::testing::realGdi ? 100000 : 10000;
    constexpr int passesPerHost = 2000;
    const std::vector<Look> looks = everyLook();
    ASSERT_FALSE(looks.empty());
    // Draws of one look before the next: at most 250, and few enough that every look has its turn.
    const int batch = std::clamp(passes / static_cast<int>(looks.size()), 1, 250);
    EXPECT_GE(static_cast<size_t>((passes + batch - 1) / batch), looks.size()) << "looks the soak would never draw";
    std::string first;
    for (int pass = 0; pass < passes && first.empty();) {
        if (pass && pass % passesPerHost == 0) {
            host->destroyAll();
            ASSERT_TRUE(noProblems(*host));
            host.reset();
            host.reset(new Host(hostOptions()));
            ASSERT_TRUE(watchGdiObjects(*host, true));
        }
        const int liveBefore = liveGdiObjects();
        const Look& look = looks[static_cast<size_t>(pass / batch) % looks.size()];
        {
            Placed placed(*host, look);
            ASSERT_TRUE(placed.control()) << look.cls << " " << look.name;
            for (int i = 0; i < batch && pass < passes; ++i, ++pass) drawEveryWay(*placed.control(), i);
        }
        std::string report = leftBehind();
        if (liveGdiObjects() != liveBefore)
            report += std::to_string(liveGdiObjects() - liveBefore) + " object(s) more than before the look";
        if (!report.empty())
            first = look.cls + " " + look.name + " before pass " + std::to_string(pass) + ": " + report;
        if (!host->problems().empty()) break;
        host->clearLog();
    }
    EXPECT_EQ(first, "");
    EXPECT_TRUE(noProblems(*host));
    if (const std::optional<bkhost::testing::GdiTotals> totals = gdiTotals()) {
        EXPECT_EQ(totals->created, totals->deleted);
        EXPECT_GT(totals->created, passes) << "the soak made fewer objects than passes: the wrappers saw too little";
    }
}

}  // namespace
