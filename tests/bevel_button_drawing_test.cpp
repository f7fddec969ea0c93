// drawBevelButton through the host: the looks pixel by pixel, the icon and caption tables, the
// menu arrow, the host calls of a pass, and the pass's hygiene (device context, references,
// heap). Caption expectations are worked out at run time from the font the host's GDI gives
// (Wine's or the stand-in's) and rendered with the same GDI into a reference of the face.
#include <stdint.h>

#include <sstream>
#include <string>
#include <vector>

#include "host/testing/gdi_arguments.h"
#include "host/testing/host_testing.h"
#include "platform/memory_bitmap.h"

namespace {

using namespace bkhost;
using namespace bkhost::testing;

// The pressed flag has no property: tests set it in the record, as tracking does.
constexpr int32_t pressedOffset = 108;

constexpr int32_t testCharset = 0;  // ANSI_CHARSET; what KOVAGetWin32Charset answers here

struct Colours {
    COLORREF face = sysColour(COLOR_BTNFACE);
    COLORREF shadow = sysColour(COLOR_BTNSHADOW);
    COLORREF highlight = sysColour(COLOR_BTNHIGHLIGHT);
    COLORREF text = sysColour(COLOR_BTNTEXT);
    COLORREF black = colorRef(0, 0, 0);
    COLORREF white = colorRef(255, 255, 255);
    COLORREF sunkenEdge = colorRef(85, 85, 85);
    COLORREF darkGreyStock = colorRef(64, 64, 64);  // DKGRAY_BRUSH is this fixed colour
    COLORREF icon = colorRef(12, 200, 90);

    PixelLegend legend() const {
        return {{'#', black}, {'h', highlight}, {'s', shadow}, {'f', face}, {'d', sunkenEdge},
                {'g', darkGreyStock}, {'i', icon}};
    }
};

std::vector<std::string> withFace(std::vector<std::string> rows, char faceChar) {
    for (std::string& row : rows)
        for (char& c : row)
            if (c == 'f') c = faceChar;
    return rows;
}

// Enabled, Bevel 0, not pressed, Value false, 60 x 22 at (0, 0).
const std::vector<std::string> raised60x22 = {
    "############################################################",
    "#hhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhh#",
    "#hffffffffffffffffffffffffffffffffffffffffffffffffffffffffs#",
    "#hffffffffffffffffffffffffffffffffffffffffffffffffffffffffs#",
    "#hffffffffffffffffffffffffffffffffffffffffffffffffffffffffs#",
    "#hffffffffffffffffffffffffffffffffffffffffffffffffffffffffs#",
    "#hffffffffffffffffffffffffffffffffffffffffffffffffffffffffs#",
    "#hffffffffffffffffffffffffffffffffffffffffffffffffffffffffs#",
    "#hffffffffffffffffffffffffffffffffffffffffffffffffffffffffs#",
    "#hffffffffffffffffffffffffffffffffffffffffffffffffffffffffs#",
    "#hffffffffffffffffffffffffffffffffffffffffffffffffffffffffs#",
    "#hffffffffffffffffffffffffffffffffffffffffffffffffffffffffs#",
    "#hffffffffffffffffffffffffffffffffffffffffffffffffffffffffs#",
    "#hffffffffffffffffffffffffffffffffffffffffffffffffffffffffs#",
    "#hffffffffffffffffffffffffffffffffffffffffffffffffffffffffs#",
    "#hffffffffffffffffffffffffffffffffffffffffffffffffffffffffs#",
    "#hffffffffffffffffffffffffffffffffffffffffffffffffffffffffs#",
    "#hffffffffffffffffffffffffffffffffffffffffffffffffffffffffs#",
    "#hffffffffffffffffffffffffffffffffffffffffffffffffffffffffs#",
    "#hffffffffffffffffffffffffffffffffffffffffffffffffffffffffs#",
    "#hsssssssssssssssssssssssssssssssssssssssssssssssssssssssss#",
    "############################################################",
};

// ---- fonts and the reference face ------------------------------------------------------------

struct CaptionFont {
    std::string face = "Arial";
    int32_t size = 12;
    bool bold = false, italic = false, underline = false;

    HFONT create() const {
        return CreateFontA(-size, 0, 0, 0, bold ? 700 : 400, italic, underline, 0, testCharset, 0, 0, 0, 0,
                           face.c_str());
    }
};

struct FontMeasure {
    TEXTMETRICA metrics{};
    int32_t lineHeight = 0;
    int32_t width = 0;  // of the text measured
};

// In `f`, a font made for the measure, or, with a null one, the font a fresh device context holds.
FontMeasure measureIn(HFONT f, const std::string& text) {
    FontMeasure m;
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = f ? SelectObject(dc, f) : nullptr;
    GetTextMetricsA(dc, &m.metrics);
    m.lineHeight = m.metrics.tmAscent + m.metrics.tmDescent + m.metrics.tmExternalLeading;
    SIZE extent = {0, 0};
    GetTextExtentPoint32A(dc, text.data(), static_cast<int>(text.size()), &extent);
    m.width = extent.cx;
    if (previous) SelectObject(dc, previous);
    DeleteDC(dc);
    return m;
}

FontMeasure measure(const CaptionFont& font, const std::string& text) {
    HFONT f = font.create();
    const FontMeasure m = measureIn(f, text);
    DeleteObject(f);
    return m;
}

// What the face should show, drawn with the same GDI: a bitmap exactly as large as the face,
// so its edges clip as the face clip does. Coordinates are the button's bounds coordinates.
class FaceReference {
public:
    FaceReference(RECT face, COLORREF fill) : face_(face) {
        memory_ = bkplatform::makeMemoryBitmap(face.right - face.left, face.bottom - face.top);
        SetWindowOrgEx(memory_.dc, face.left, face.top, nullptr);
        paint(face, fill);
    }
    ~FaceReference() { bkplatform::freeMemoryBitmap(memory_); }
    FaceReference(const FaceReference&) = delete;
    FaceReference& operator=(const FaceReference&) = delete;

    void paint(RECT r, COLORREF colour) {
        HBRUSH brush = CreateSolidBrush(colour);
        FillRect(memory_.dc, &r, brush);
        DeleteObject(brush);
    }

    void text(const CaptionFont& font, const std::string& caption, int32_t x, int32_t y, COLORREF colour) {
        HFONT f = font.create();
        textIn(f, caption, x, y, colour);
        DeleteObject(f);
    }

    // In `f`, or with a null one in the font the reference's fresh device context holds.
    void textIn(HFONT f, const std::string& caption, int32_t x, int32_t y, COLORREF colour) {
        HGDIOBJ previousFont = f ? SelectObject(memory_.dc, f) : nullptr;
        const int previousMode = SetBkMode(memory_.dc, TRANSPARENT);
        const COLORREF previousColour = SetTextColor(memory_.dc, colour);
        RECT box = {x, y, face_.right, face_.bottom};
        DrawTextA(memory_.dc, caption.data(), static_cast<int>(caption.size()), &box, DT_SINGLELINE | DT_NOCLIP);
        SetTextColor(memory_.dc, previousColour);
        SetBkMode(memory_.dc, previousMode);
        if (previousFont) SelectObject(memory_.dc, previousFont);
    }

    // Every pixel of the face compared with the reference.
    ::testing::AssertionResult matches(Control& control) const {
        return comparePixels(
            control.label() + "'s face against the reference", face_.left, face_.top, face_.right - face_.left,
            face_.bottom - face_.top, [&](int x, int y) { return GetPixel(memory_.dc, x, y); },
            [&](int x, int y) { return control.pixel(x, y); }, Colours().legend());
    }

    bool sameAs(const FaceReference& other) const {
        for (int y = face_.top; y < face_.bottom; ++y)
            for (int x = face_.left; x < face_.right; ++x)
                if (GetPixel(memory_.dc, x, y) != GetPixel(other.memory_.dc, x, y)) return false;
        return true;
    }

private:
    RECT face_;
    bkplatform::MemoryBitmap memory_;
};

RECT insetBounds(int width, int height, int inset) { return {inset, inset, width - inset, height - inset}; }

int32_t half(int32_t x) { return x / 2; }

// ---- the fixture ------------------------------------------------------------------------------

class BevelButtonDrawingTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        host->setCharset(testCharset);
    }

    // A button at the origin with an empty caption, so the face shows bare.
    Control* placeButton(int width, int height) {
        Control* button = host->place("BevelButton", ox, oy, ox + width, oy + height);
        setCaption(button, "");
        setFont(button, font);
        return button;
    }

    // With a tail, the string's storage goes on past its byte count.
    void setCaption(Control* button, const std::string& text, const std::string& tail = std::string()) {
        const Word caption = tail.empty() ? host->makeString(text) : host->makeString(text, tail);
        button->setProperty("Caption", caption);
        host->release(caption);
    }

    void setFont(Control* button, const CaptionFont& f) {
        const Word face = host->makeString(f.face);
        button->setProperty("TextFont", face);
        host->release(face);
        button->setProperty("TextSize", static_cast<Word>(f.size));
        button->setProperty("Bold", f.bold);
        button->setProperty("Italic", f.italic);
        button->setProperty("Underline", f.underline);
    }

    // Centred: a new button's IconAlign is 0, the left edge.
    Word addIcon(Control* button, int32_t width, int32_t height, Word word24 = 0) {
        const Word icon = host->makePicture(width, height, colours.icon, word24);
        button->setProperty("IconAlign", 1);
        button->setProperty("Icon", icon);
        host->release(icon);
        return icon;
    }

    // A width x height button's rectangle moved in by `inset`, at the origin.
    RECT faceOf(int width, int height, int inset) const {
        const RECT r = insetBounds(width, height, inset);
        return {ox + r.left, oy + r.top, ox + r.right, oy + r.bottom};
    }

    Colours colours;
    CaptionFont font;
    int ox = 0, oy = 0;  // the bounds' left and top
};

// The pixel tables at three origins: the corner of the window, a second one with left and top
// apart, and a negative one. The face clip is built in device coordinates from the bounds'
// left and top, so a drawing that drops or swaps them shows only away from (0, 0).
struct Origin {
    int left, top;
};
void PrintTo(const Origin& o, std::ostream* out) { *out << "(" << o.left << ", " << o.top << ")"; }

class BevelButtonDrawingAt : public BevelButtonDrawingTest, public ::testing::WithParamInterface<Origin> {
protected:
    void SetUp() override {
        BevelButtonDrawingTest::SetUp();
        ox = GetParam().left;
        oy = GetParam().top;
    }
};

INSTANTIATE_TEST_SUITE_P(Origins, BevelButtonDrawingAt, ::testing::Values(Origin{0, 0}, Origin{20, 10}, Origin{-30, -12}),
                         [](const ::testing::TestParamInfo<Origin>& info) {
                             auto name = [](int v) { return (v < 0 ? "minus" : "") + std::to_string(v < 0 ? -v : v); };
                             return "at_" + name(info.param.left) + "_" + name(info.param.top);
                         });

// ---- looks --------------------------------------------------------------------------------------

TEST_P(BevelButtonDrawingAt, RaisedLookOfTheDefaultButtonPixelByPixel) {
    Control* button = placeButton(60, 22);
    button->redraw();
    EXPECT_TRUE(matchPixels(*button, ox, oy, wholeCanvas(raised60x22, 60, 22), colours.legend()));
}

// The pens of one ring in the order they are made; the sunken look's light pen is covered
// completely by the dark grey one, so only its colour argument shows it.
using RingPens = std::vector<COLORREF Colours::*>;
const RingPens raisedPens = {&Colours::highlight, &Colours::shadow};
const RingPens sunkenPens = {&Colours::shadow, &Colours::face, &Colours::sunkenEdge};

struct LookCase {
    const char* name;
    int32_t bevel;
    bool value, pressed, enabled;
    std::vector<std::string> picture;  // 16 x 12
    RingPens ringPens;                  // made bevel + 1 times, when enabled
};

const LookCase lookCases[] = {
    {"three rings, face moved in by 4", 2, false, false, true,
     {"################",
      "#hhhhhhhhhhhhhh#",
      "#hhhhhhhhhhhhhs#",
      "#hhhhhhhhhhhhss#",
      "#hhhffffffffsss#",
      "#hhhffffffffsss#",
      "#hhhffffffffsss#",
      "#hhhffffffffsss#",
      "#hhhsssssssssss#",
      "#hhssssssssssss#",
      "#hsssssssssssss#",
      "################"},
     raisedPens},
    {"negative bevel: frame only, face moved in by 1", -1, false, false, true,
     {"################",
      "#ffffffffffffff#",
      "#ffffffffffffff#",
      "#ffffffffffffff#",
      "#ffffffffffffff#",
      "#ffffffffffffff#",
      "#ffffffffffffff#",
      "#ffffffffffffff#",
      "#ffffffffffffff#",
      "#ffffffffffffff#",
      "#ffffffffffffff#",
      "################"},
     raisedPens},
    // Sunken: each ring's dark grey left line reaches one row below the line it covers.
    {"sunken by Value", 1, true, false, true,
     {"################",
      "#dddddddddddddd#",
      "#dddddddddddddf#",
      "#ddssssssssssff#",
      "#ddssssssssssff#",
      "#ddssssssssssff#",
      "#ddssssssssssff#",
      "#ddssssssssssff#",
      "#ddssssssssssff#",
      "#ddffffffffffff#",
      "#ddffffffffffff#",
      "#d##############"},
     sunkenPens},
    {"pressed: the sunken rings", 1, false, true, true,
     {"################",
      "#dddddddddddddd#",
      "#dddddddddddddf#",
      "#ddssssssssssff#",
      "#ddssssssssssff#",
      "#ddssssssssssff#",
      "#ddssssssssssff#",
      "#ddssssssssssff#",
      "#ddssssssssssff#",
      "#ddffffffffffff#",
      "#ddffffffffffff#",
      "#d##############"},
     sunkenPens},
    {"disabled: dark grey frame, no rings", 1, false, false, false,
     {"gggggggggggggggg",
      "gffffffffffffffg",
      "gffffffffffffffg",
      "gffffffffffffffg",
      "gffffffffffffffg",
      "gffffffffffffffg",
      "gffffffffffffffg",
      "gffffffffffffffg",
      "gffffffffffffffg",
      "gffffffffffffffg",
      "gffffffffffffffg",
      "gggggggggggggggg"},
     {}},
    {"disabled with Value: shadow face", 1, true, false, false,
     {"gggggggggggggggg",
      "gssssssssssssssg",
      "gssssssssssssssg",
      "gssssssssssssssg",
      "gssssssssssssssg",
      "gssssssssssssssg",
      "gssssssssssssssg",
      "gssssssssssssssg",
      "gssssssssssssssg",
      "gssssssssssssssg",
      "gssssssssssssssg",
      "gggggggggggggggg"},
     {}},
    {"disabled and pressed: shadow face, no rings", 1, false, true, false,
     {"gggggggggggggggg",
      "gssssssssssssssg",
      "gssssssssssssssg",
      "gssssssssssssssg",
      "gssssssssssssssg",
      "gssssssssssssssg",
      "gssssssssssssssg",
      "gssssssssssssssg",
      "gssssssssssssssg",
      "gssssssssssssssg",
      "gssssssssssssssg",
      "gggggggggggggggg"},
     {}},
};

TEST_P(BevelButtonDrawingAt, LooksByBevelAndState) {
    for (const LookCase& c : lookCases) {
        SCOPED_TRACE(c.name);
        Control* button = placeButton(16, 12);
        button->setProperty("Bevel", static_cast<Word>(c.bevel));
        button->setProperty("Value", c.value);
        button->writeByte(pressedOffset, c.pressed);
        button->setEnabled(c.enabled);
        std::vector<COLORREF> pens;
        {
            GdiArguments recorder(*host);
            button->redraw();
            pens = recorder.penColours();
        }
        EXPECT_TRUE(matchPixels(*button, ox, oy, wholeCanvas(c.picture, 16, 12), colours.legend()));
        button->clear();
        button->redrawSecondary();
        EXPECT_TRUE(matchPixels(*button, ox, oy, wholeCanvas(c.picture, 16, 12), colours.legend())) << "redrawSecondary";
        std::vector<COLORREF> expectedPens;
        for (int32_t ring = 0; ring <= c.bevel; ++ring)
            for (COLORREF Colours::*pen : c.ringPens) expectedPens.push_back(colours.*pen);
        EXPECT_EQ(pens, expectedPens);
        host->destroy(button);
    }
}

// Rings go on once the face is used up: each is still drawn at F, which then moves in, so they
// cross, and the face ends up an inverted rectangle, which GDI fills between its edges: F =
// (7, 7, 9, 5) fills columns 7 and 8 of rows 6 and 7. Ring k has its lines on columns 1 + k and
// width - 2 - k and on rows 1 + k and height - 2 - k; from k = max(width, height) - 1 on it lies
// outside the bounds, and only moves F in.
struct CrossedRingsCase {
    const char* name;
    int width, height;
    int32_t bevel, hasMenu;
    bool onlyInside;  // pixels outside the bounds are not compared
    std::vector<std::string> picture;
};

const CrossedRingsCase crossedRingsCases[] = {
    {"Bevel 5: the sixth ring has crossed", 16, 12, 5, 0, false,
     {"################",
      "#hhhhhhhhhhhhhh#",
      "#hhhhhhhhhhhhhs#",
      "#hhhhhhhhhhhhss#",
      "#hhhhhhhhhhhsss#",
      "#hhhhhhssshssss#",
      "#hhhhhhffhsssss#",
      "#hhhhssffssssss#",
      "#hhhsssssssssss#",
      "#hhssssssssssss#",
      "#hsssssssssssss#",
      "################"}},
    {"Bevel 7: two more crossed rings, then F = (9, 9, 7, 3)", 16, 12, 7, 0, false,
     {"################",
      "#hhhhhhhhhhhhhh#",
      "#hhhhhhhhhhhhhs#",
      "#hhhhhhssshhhss#",
      "#hhhhhhsffhhsss#",
      "#hhhhhhsffhssss#",
      "#hhhhhhsffsssss#",
      "#hhhhsssffsssss#",
      "#hhhssssffsssss#",
      "#hhsssssffsssss#",
      "#hsssssssssssss#",
      "################"}},
    // Ring 14, the last to reach the bounds, paints column 0 with its right line; F = (16, 16,
    // 0, -4) then fills the rest. Lengthwise its bottom line paints row 0.
    {"Bevel 14 across", 16, 12, 14, 0, true, std::vector<std::string>(12, "sfffffffffffffff")},
    {"Bevel 14 lengthwise", 12, 16, 14, 0, true,
     {"ssssssssssss", "ffffffffffff", "ffffffffffff", "ffffffffffff", "ffffffffffff", "ffffffffffff",
      "ffffffffffff", "ffffffffffff", "ffffffffffff", "ffffffffffff", "ffffffffffff", "ffffffffffff",
      "ffffffffffff", "ffffffffffff", "ffffffffffff", "ffffffffffff"}},
    // The rings beyond the bounds still move F, and the menu arrow with it: 70001 pixels in,
    // which in 16 bits is out of sight.
    {"Bevel 70000 with a menu arrow", 16, 12, 70000, 1, true, std::vector<std::string>(12, std::string(16, 'f'))},
};

TEST_P(BevelButtonDrawingAt, RingsCrossOnceTheFaceIsUsedUp) {
    for (const CrossedRingsCase& c : crossedRingsCases) {
        SCOPED_TRACE(c.name);
        Control* button = placeButton(c.width, c.height);
        button->setProperty("Bevel", static_cast<Word>(c.bevel));
        button->setProperty("HasMenu", static_cast<Word>(c.hasMenu));
        button->redraw();
        const std::vector<std::string> expected = c.onlyInside ? c.picture : wholeCanvas(c.picture, c.width, c.height);
        EXPECT_TRUE(matchPixels(*button, ox, oy, expected, colours.legend()));
        host->destroy(button);
    }
}

// Bevel takes any Integer: the largest one draws in time, in every look, and each pass hands
// the device context back as it came and leaves no object behind.
TEST_F(BevelButtonDrawingTest, LargestBevelCompletesCleanly) {
    Control* button = placeButton(60, 22);
    setCaption(button, "&Big");
    addIcon(button, 6, 4);
    button->setProperty("HasMenu", 1);
    button->setProperty("Bevel", static_cast<Word>(INT32_MAX));
    for (int look = 0; look < 3; ++look) {
        button->setProperty("Value", look == 1);
        button->writeByte(pressedOffset, look == 2);
        button->redraw();
        button->redraw(false);
        EXPECT_TRUE(noProblems(*host)) << "look " << look;
    }
}

// ---- caption colours and copies -----------------------------------------------------------------

// A copy of the caption: where it lands, its colour, and how far the right and bottom edges of
// the rectangle handed to DrawTextA lie beyond the bounds' (only the pressed shift moves them).
struct CaptionCopy {
    int dx, dy;
    COLORREF Colours::*colour;
    int edgeShift;
};

struct CaptionStateCase {
    const char* name;
    bool enabled, value, pressed;
    COLORREF Colours::*face;
    int faceInset;
    std::vector<CaptionCopy> copies;  // in drawing order
    // The answer of the second controlEnabledGetter of the pass, asked before the caption, when
    // the control changes its state between the two: 1 enabled, 0 disabled, -1 as the first.
    int captionAnswer = -1;
};

const CaptionStateCase captionStateCases[] = {
    {"enabled", true, false, false, &Colours::face, 2, {{0, 0, &Colours::text, 0}}},
    {"Value set: sunken, caption not shifted", true, true, false, &Colours::shadow, 2, {{0, 0, &Colours::text, 0}}},
    {"pressed: white, one pixel right and down", true, false, true, &Colours::shadow, 2,
     {{1, 1, &Colours::white, 1}}},
    // The highlight copy moves only its rectangle's left and top.
    {"disabled: a highlight copy under a shadow copy", false, false, false, &Colours::face, 1,
     {{1, 1, &Colours::highlight, 0}, {0, 0, &Colours::shadow, 0}}},
    // The highlight copy is drawn before the pressed shift, which moves the shadow copy onto it.
    {"disabled and pressed: the shadow copy one pixel right and down", false, false, true, &Colours::shadow, 1,
     {{1, 1, &Colours::highlight, 0}, {1, 1, &Colours::shadow, 1}}},
    // The frame follows the first answer, the caption the second.
    {"enabled at the frame, disabled at the caption", true, false, false, &Colours::face, 2,
     {{1, 1, &Colours::highlight, 0}, {0, 0, &Colours::shadow, 0}}, 0},
    {"disabled at the frame, enabled at the caption", false, false, false, &Colours::face, 1,
     {{0, 0, &Colours::text, 0}}, 1},
};

TEST_P(BevelButtonDrawingAt, CaptionColoursAndCopiesOfEachState) {
    const std::string caption = "Hg";
    const FontMeasure m = measure(font, caption);
    for (const CaptionStateCase& c : captionStateCases) {
        SCOPED_TRACE(c.name);
        Control* button = placeButton(80, 30);
        setCaption(button, caption);
        button->setProperty("Value", c.value);
        button->writeByte(pressedOffset, c.pressed);
        button->setEnabled(c.enabled);
        if (c.captionAnswer >= 0) button->answerEnabledNext({c.enabled, c.captionAnswer == 1});
        std::vector<std::string> rectangles;
        {
            GdiArguments recorder(*host);
            button->redraw();
            rectangles = recorder.drawTextRectangles();
        }

        const RECT face = faceOf(80, 30, c.faceInset);
        const int32_t x = face.left + half(face.right - face.left - m.width);
        const int32_t y = face.top + half(face.bottom - face.top - m.lineHeight);
        FaceReference expected(face, colours.*c.face);
        std::vector<std::string> expectedRectangles;
        for (const CaptionCopy& copy : c.copies) {
            expected.text(font, caption, x + copy.dx, y + copy.dy, colours.*copy.colour);
            expectedRectangles.push_back(
                rectangleText({x + copy.dx, y + copy.dy, ox + 80 + copy.edgeShift, oy + 30 + copy.edgeShift}));
        }
        EXPECT_TRUE(expected.matches(*button));
        EXPECT_EQ(rectangles, expectedRectangles);
        host->destroy(button);
    }
}

// A caption font that cannot be made: the caption is laid out and drawn in the font the device
// context holds (a fresh memory device context's, as the host's canvas keeps it), once when
// enabled and in its two copies when disabled.
TEST_P(BevelButtonDrawingAt, CaptionWithoutItsFontIsDrawnInTheContextsFont) {
    const std::string caption = "Hg";
    const FontMeasure m = measureIn(nullptr, caption);
    struct Copy {
        int32_t d;
        COLORREF Colours::*colour;
    };
    for (bool enabled : {true, false}) {
        SCOPED_TRACE(enabled ? "enabled" : "disabled");
        Control* button = placeButton(80, 30);
        setCaption(button, caption);
        button->setEnabled(enabled);
        std::vector<std::string> rectangles;
        host->failGdiCreations(GdiKind::font, 1);
        {
            GdiArguments recorder(*host);
            button->redraw();
            rectangles = recorder.drawTextRectangles();
        }
        ASSERT_EQ(host->gdiCreations(GdiKind::font), 1);
        host->failGdiCreations(GdiKind::font, 0);

        const RECT face = faceOf(80, 30, enabled ? 2 : 1);
        const int32_t x = face.left + half(face.right - face.left - m.width);
        const int32_t y = face.top + half(face.bottom - face.top - m.lineHeight);
        const std::vector<Copy> copies = enabled ? std::vector<Copy>{{0, &Colours::text}}
                                                 : std::vector<Copy>{{1, &Colours::highlight}, {0, &Colours::shadow}};
        FaceReference expected(face, colours.face);
        std::vector<std::string> expectedRectangles;
        for (const Copy& copy : copies) {
            expected.textIn(nullptr, caption, x + copy.d, y + copy.d, colours.*copy.colour);
            expectedRectangles.push_back(rectangleText({x + copy.d, y + copy.d, ox + 80, oy + 30}));
        }
        EXPECT_EQ(rectangles, expectedRectangles);
        EXPECT_TRUE(expected.matches(*button));
        host->destroy(button);
    }
}

// Each attribute alone, then all three: the caption is drawn in exactly the font asked for,
// and each styled font draws differently from the plain one.
TEST_P(BevelButtonDrawingAt, FontAttributesReachTheCaption) {
    struct Style {
        const char* name;
        bool bold, italic, underline;
    };
    const Style styles[] = {
        {"bold", true, false, false},
        {"italic", false, true, false},
        {"underline", false, false, true},
        {"bold, italic and underline", true, true, true},
    };
    const std::string caption = "Bold";
    const RECT face = faceOf(90, 34, 2);
    CaptionFont plainFont;
    plainFont.size = 17;
    FaceReference plain(face, colours.face);
    const FontMeasure pm = measure(plainFont, caption);
    plain.text(plainFont, caption, face.left + half(face.right - face.left - pm.width),
               face.top + half(face.bottom - face.top - pm.lineHeight), colours.text);
    for (const Style& st : styles) {
        SCOPED_TRACE(st.name);
        CaptionFont styled = plainFont;
        styled.bold = st.bold;
        styled.italic = st.italic;
        styled.underline = st.underline;
        Control* button = placeButton(90, 34);
        setFont(button, styled);
        setCaption(button, caption);
        button->redraw();

        const FontMeasure m = measure(styled, caption);
        const int32_t x = face.left + half(face.right - face.left - m.width);
        const int32_t y = face.top + half(face.bottom - face.top - m.lineHeight);
        FaceReference expected(face, colours.face);
        expected.text(styled, caption, x, y, colours.text);
        EXPECT_TRUE(expected.matches(*button));
        EXPECT_FALSE(plain.sameAs(expected)) << "the comparison cannot tell the style from the plain font";
        host->destroy(button);
    }
}

// ---- mnemonic markers and long captions ---------------------------------------------------------

struct MarkerCase {
    std::string caption;
    std::string measured;  // what the layout must measure
    std::string tail = {};  // bytes past the caption's length in the host's storage
};

TEST_P(BevelButtonDrawingAt, MnemonicMarkersAreLeftOutOfTheLayout) {
    const MarkerCase cases[] = {
        {"&Save", "Save"},        // four letters, S underlined
        {"Me&&You", "Me&You"},    // a doubled marker is one ampersand
        {"Save&", "Save"},        // a trailing marker is dropped
        {"&&&Go&&", "&Go&"},
        // The marker at the length stays single whatever lies beyond it.
        {"Save&", "Save", "&More"},
        {"Go&&&", "Go&", "&"},
    };
    for (const MarkerCase& c : cases) {
        SCOPED_TRACE(c.caption + (c.tail.empty() ? "" : ", then " + c.tail + " past its length"));
        Control* button = placeButton(100, 30);
        setCaption(button, c.caption, c.tail);
        button->redraw();
        const RECT face = faceOf(100, 30, 2);
        const FontMeasure m = measure(font, c.measured);
        ASSERT_NE(m.width, measure(font, c.caption).width) << "the font cannot tell the layouts apart";
        FaceReference expected(face, colours.face);
        expected.text(font, c.caption, face.left + half(face.right - face.left - m.width),
                      face.top + half(face.bottom - face.top - m.lineHeight), colours.text);
        EXPECT_TRUE(expected.matches(*button));
        host->destroy(button);
    }
}

// A right-aligned caption ends where its measured width says, which shows what was measured.
// A caption without any marker is measured as it stands, with no copy and no heap block at any
// length, whatever lies past its length. One with a marker anywhere, its last byte included,
// is measured stripped: a copy of up to 256 bytes, its NUL included, lives on the stack, a
// longer one costs a heap block for the pass, and when that block cannot be had the caption is
// measured as it stands.
TEST_P(BevelButtonDrawingAt, CaptionsOfAnyLengthAndTheirStrippedCopy) {
    enum Marker { none, first, last };
    struct LengthCase {
        int32_t bytes;
        Marker marker;
        bool failAllocations;
        std::string tail = {};  // bytes past the caption's length in the host's storage
    };
    const LengthCase cases[] = {
        {255, first, false}, {256, none, false},  {256, none, false, "&&"}, {1000, none, false},
        {255, last, false},  {256, last, false},  {257, last, false},       {1000, last, false},
        {19, last, false},   {1000, first, false}, {1000, first, true},
    };
    for (const LengthCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.bytes << " bytes"
                                          << (c.marker == first ? ", the first a marker" : c.marker == last ? ", the last a marker" : "")
                                          << (c.failAllocations ? ", no memory" : "") << (c.tail.empty() ? "" : ", markers past it"));
        std::string caption(c.bytes, 'x');
        if (c.marker == first) caption.front() = '&';
        if (c.marker == last) caption.back() = '&';
        Control* button = placeButton(100, 30);
        setCaption(button, caption, c.tail);
        button->setProperty("CaptionAlign", 1);
        const int32_t blocksBefore = host->liveAllocations(), allocationsBefore = host->allocationCount();
        if (c.failAllocations) host->failAllocationsAfter(0);
        button->redraw();
        host->failAllocationsAfter(-1);
        const int32_t allocationsAsked = host->allocationCount() - allocationsBefore;
        EXPECT_EQ(host->liveAllocations(), blocksBefore);
        EXPECT_EQ(allocationsAsked, c.marker != none && c.bytes + 1 > 256 ? 1 : 0);

        const bool copyRefused = c.failAllocations && allocationsAsked > 0;
        const std::string stripped =
            copyRefused || c.marker == none ? caption : c.marker == first ? caption.substr(1) : caption.substr(0, c.bytes - 1);
        const RECT face = faceOf(100, 30, 2);
        const FontMeasure m = measure(font, stripped);
        FaceReference expected(face, colours.face);
        expected.text(font, caption, face.right - m.width, face.top + half(face.bottom - face.top - m.lineHeight),
                      colours.text);
        EXPECT_TRUE(expected.matches(*button));
        // The caption runs far out to the left; the face clip keeps it off the frame and ring.
        std::vector<std::string> leftEdge(30, "#h");
        leftEdge.front() = leftEdge.back() = "##";
        EXPECT_TRUE(matchPixels(*button, ox, oy, leftEdge, colours.legend()));
        host->destroy(button);
    }
}

// The host's strings keep their byte count in their fourth word, where the plug-in reads it.
void overwriteStringLength(Word string, int32_t length) {
    reinterpret_cast<int32_t*>(static_cast<uintptr_t>(string))[3] = length;
}

// A negative length is no text, for the layout and the drawing alike (DrawTextA would take -1
// for a NUL-ended text and draw it).
TEST_F(BevelButtonDrawingTest, NegativeCaptionLengthDrawsNoCaption) {
    Control* button = placeButton(80, 30);
    setCaption(button, "Hg");
    const Word caption = button->readWord(4);
    for (int32_t length : {-1, INT32_MIN}) {
        SCOPED_TRACE(length);
        button->clear();
        overwriteStringLength(caption, length);
        button->redraw();
        overwriteStringLength(caption, 2);
        EXPECT_TRUE(FaceReference(insetBounds(80, 30, 2), colours.face).matches(*button));
    }
}

// ---- icon ---------------------------------------------------------------------------------------

struct IconCase {
    int32_t iconAlign;
    bool pressed;
    int left, top;  // where the 6 x 4 icon lands on a 60 x 40 button with IconDX 3, IconDY 2
};

// Face (2, 2)-(58, 38): centred at (27, 18); left 5, right 49, top 4, bottom 32.
const IconCase iconCases[] = {
    {0, false, 5, 18},   {1, false, 27, 18}, {2, false, 5, 18},  {3, false, 49, 18},
    {4, false, 27, 4},   {5, false, 27, 32}, {6, false, 5, 4},   {7, false, 5, 32},
    {8, false, 49, 4},   {9, false, 49, 32}, {10, false, 27, 18}, {-1, false, 27, 18},
    {6, true, 6, 5},     {1, true, 28, 19},
};

TEST_P(BevelButtonDrawingAt, IconAlignPlacesTheIcon) {
    constexpr Word pictureWord = 0x5EED0024u;
    for (const IconCase& c : iconCases) {
        SCOPED_TRACE(::testing::Message() << "IconAlign " << c.iconAlign << (c.pressed ? ", pressed" : ""));
        Control* button = placeButton(60, 40);
        const Word icon = addIcon(button, 6, 4, pictureWord);
        button->setProperty("IconAlign", static_cast<Word>(c.iconAlign));
        button->setProperty("IconDX", 3);
        button->setProperty("IconDY", 2);
        button->writeByte(pressedOffset, c.pressed);
        const size_t drawsBefore = host->pictureDraws().size();
        button->redraw();

        ASSERT_EQ(host->pictureDraws().size(), drawsBefore + 1);
        const PictureDraw& draw = host->pictureDraws().back();
        EXPECT_EQ(draw.picture, icon);
        EXPECT_EQ(draw.option, static_cast<int32_t>(pictureWord));
        EXPECT_EQ(draw.destination.left, ox + c.left);
        EXPECT_EQ(draw.destination.top, oy + c.top);
        EXPECT_EQ(draw.destination.right, ox + c.left + 6);
        EXPECT_EQ(draw.destination.bottom, oy + c.top + 4);

        FaceReference expected(faceOf(60, 40, 2), c.pressed ? colours.shadow : colours.face);
        expected.paint({ox + c.left, oy + c.top, ox + c.left + 6, oy + c.top + 4}, colours.icon);
        EXPECT_TRUE(expected.matches(*button));
        host->destroy(button);
    }
}

TEST_P(BevelButtonDrawingAt, OversizedIconIsCentredAndClippedToTheFace) {
    Control* button = placeButton(60, 22);
    addIcon(button, 81, 41);
    button->redraw();

    // Face (2, 2)-(58, 20): half(56 - 81) = -12 and half(18 - 41) = -11, truncated toward zero.
    ASSERT_FALSE(host->pictureDraws().empty());
    const Rect16 d = host->pictureDraws().back().destination;
    EXPECT_EQ(d.left, ox - 10);
    EXPECT_EQ(d.top, oy - 9);
    EXPECT_EQ(d.right, ox + 71);
    EXPECT_EQ(d.bottom, oy + 32);
    EXPECT_TRUE(matchPixels(*button, ox, oy, wholeCanvas(withFace(raised60x22, 'i'), 60, 22), colours.legend()));
}

// IconDX, IconDY and CaptionDelta take any Integer: the sums must not overflow (the sanitizer
// build checks), and the icon's corner is cut to the 16 bits of a Rect16.
TEST_F(BevelButtonDrawingTest, ExtremeDistancesStillDraw) {
    Control* button = placeButton(60, 40);
    setCaption(button, "x");
    addIcon(button, 6, 4);
    button->setProperty("IconAlign", 9);
    button->setProperty("IconDX", static_cast<Word>(INT32_MAX));
    button->setProperty("IconDY", static_cast<Word>(INT32_MIN));
    button->setProperty("CaptionDelta", static_cast<Word>(INT32_MIN));
    button->setProperty("CaptionPlacement", 3);
    button->redraw();
    ASSERT_FALSE(host->pictureDraws().empty());
    const Rect16 d = host->pictureDraws().back().destination;
    EXPECT_EQ(d.left, 53);  // 58 - 6 - (2^31 - 1), in 16 bits
    EXPECT_EQ(d.top, 34);   // 38 - 4 + 2^31, in 16 bits
    EXPECT_EQ(d.right, 59);
    EXPECT_EQ(d.bottom, 38);
    EXPECT_TRUE(matchPixels(*button, 0, 0, {std::string(60, '#'), "#" + std::string(58, 'h') + "#"}, colours.legend()));
}

TEST_P(BevelButtonDrawingAt, DisabledButtonDrawsItsIconNormally) {
    for (bool pressed : {false, true}) {
        SCOPED_TRACE(pressed ? "pressed" : "not pressed");
        Control* button = placeButton(30, 20);
        addIcon(button, 6, 4);
        button->setEnabled(false);
        button->writeByte(pressedOffset, pressed);
        button->redraw();
        // Face (1, 1)-(29, 19): the icon centred at (1 + 11, 1 + 7), pressed one pixel further.
        const int shift = pressed ? 1 : 0;
        FaceReference expected(faceOf(30, 20, 1), pressed ? colours.shadow : colours.face);
        expected.paint({ox + 12 + shift, oy + 8 + shift, ox + 18 + shift, oy + 12 + shift}, colours.icon);
        EXPECT_TRUE(expected.matches(*button));
        host->destroy(button);
    }
}

// ---- caption placement and alignment --------------------------------------------------------------

enum class Across { centred, left, right, rightOfIcon, leftOfIcon };
enum class Down { centred, belowIcon, atIconTop };

struct PlacementCase {
    bool icon;
    int32_t placement, align;
    Across x;
    Down y;
    int32_t iconAlign = 1;  // centred
    bool pressed = false;
};

// 120 x 60, face (2, 2)-(118, 58); a 16 x 12 icon centred at (52, 24), or aligned with IconDX 4
// and IconDY 3; CaptionDelta 3. Pressed, the icon and the caption move one pixel right and down
// from where the unpressed icon puts the caption.
const PlacementCase placementCases[] = {
    {false, 1, 0, Across::left, Down::centred},
    {false, 1, 1, Across::right, Down::centred},
    {false, 1, 2, Across::left, Down::centred},
    {false, 1, 3, Across::centred, Down::centred},
    {false, 1, 4, Across::centred, Down::centred},
    {false, 1, -1, Across::centred, Down::centred},
    {false, 2, 0, Across::left, Down::centred},  // no icon: the placement plays no part
    {false, 4, 3, Across::centred, Down::centred},
    {true, 0, 3, Across::centred, Down::centred},
    {true, 1, 1, Across::right, Down::centred},
    {true, 2, 0, Across::rightOfIcon, Down::centred},  // beside the icon the alignment is ignored
    {true, 3, 1, Across::leftOfIcon, Down::centred},
    {true, 4, 3, Across::centred, Down::belowIcon},
    {true, 4, 0, Across::left, Down::belowIcon},
    {true, 5, 3, Across::centred, Down::atIconTop},  // the rest of the line lies over the icon
    {true, 5, 1, Across::right, Down::atIconTop},
    {true, 6, 0, Across::left, Down::centred},
    {true, -1, 3, Across::centred, Down::centred},
    {true, 2, 3, Across::rightOfIcon, Down::centred, 6},   // beside a top-left icon
    {true, 3, 0, Across::leftOfIcon, Down::centred, 9},    // beside a bottom-right icon
    {true, 4, 1, Across::right, Down::belowIcon, 8},       // below a top-right icon
    {true, 5, 0, Across::left, Down::atIconTop, 7},        // over a bottom-left icon
    {true, 2, 3, Across::rightOfIcon, Down::centred, 6, true},
    {true, 4, 3, Across::centred, Down::belowIcon, 1, true},
    {true, 5, 1, Across::right, Down::atIconTop, 5, true},
    {false, 1, 0, Across::left, Down::centred, 1, true},
};

TEST_P(BevelButtonDrawingAt, CaptionPlacementAndAlignment) {
    const std::string caption = "Hg";
    const FontMeasure m = measure(font, caption);
    const RECT face = faceOf(120, 60, 2);
    constexpr int32_t delta = 3, iconDX = 4, iconDY = 3;
    for (const PlacementCase& c : placementCases) {
        SCOPED_TRACE(::testing::Message() << (c.icon ? "icon" : "no icon") << ", IconAlign " << c.iconAlign
                                          << ", CaptionPlacement " << c.placement << ", CaptionAlign " << c.align
                                          << (c.pressed ? ", pressed" : ""));
        Control* button = placeButton(120, 60);
        setCaption(button, caption);
        if (c.icon) addIcon(button, 16, 12);
        button->setProperty("IconAlign", static_cast<Word>(c.iconAlign));
        button->setProperty("IconDX", iconDX);
        button->setProperty("IconDY", iconDY);
        button->setProperty("CaptionPlacement", static_cast<Word>(c.placement));
        button->setProperty("CaptionAlign", static_cast<Word>(c.align));
        button->setProperty("CaptionDelta", delta);
        button->writeByte(pressedOffset, c.pressed);
        button->redraw();

        // Where the icon lies before the pressed shift.
        RECT icon = {ox + 52, oy + 24, ox + 68, oy + 36};
        const bool alignedLeft = c.iconAlign == 6 || c.iconAlign == 7;
        const bool alignedRight = c.iconAlign == 8 || c.iconAlign == 9;
        const bool alignedTop = c.iconAlign == 6 || c.iconAlign == 8;
        const bool alignedBottom = c.iconAlign == 5 || c.iconAlign == 7 || c.iconAlign == 9;
        if (alignedLeft) OffsetRect(&icon, face.left + iconDX - icon.left, 0);
        if (alignedRight) OffsetRect(&icon, face.right - 16 - iconDX - icon.left, 0);
        if (alignedTop) OffsetRect(&icon, 0, face.top + iconDY - icon.top);
        if (alignedBottom) OffsetRect(&icon, 0, face.bottom - 12 - iconDY - icon.top);

        int32_t x = face.left + half(face.right - face.left - m.width);
        if (c.x == Across::left) x = face.left + delta;
        if (c.x == Across::right) x = face.right - m.width - delta;
        if (c.x == Across::rightOfIcon) x = icon.right + delta;
        if (c.x == Across::leftOfIcon) x = icon.left - m.width - delta;
        int32_t y = face.top + half(face.bottom - face.top - m.lineHeight);
        if (c.y == Down::belowIcon) y = icon.bottom + m.metrics.tmAscent;
        if (c.y == Down::atIconTop) y = icon.top - m.metrics.tmDescent - m.metrics.tmExternalLeading;

        const int shift = c.pressed ? 1 : 0;
        FaceReference expected(face, c.pressed ? colours.shadow : colours.face);
        OffsetRect(&icon, shift, shift);
        if (c.icon) expected.paint(icon, colours.icon);
        expected.text(font, caption, x + shift, y + shift, c.pressed ? colours.white : colours.text);
        EXPECT_TRUE(expected.matches(*button));
        host->destroy(button);
    }
}

// ---- menu arrow ---------------------------------------------------------------------------------

struct MenuArrowCase {
    int32_t hasMenu;
    bool pressed, enabled;
    int left, top;  // the glyph's top-left corner; -1: no arrow
    std::vector<std::string> glyph;
};

const std::vector<std::string> downGlyph = {"#########", ".#######", "..#####", "...###", "....#"};
const std::vector<std::string> rightGlyph = {"#", "##", "###", "####", "#####", "####", "###", "##", "#"};

// 30 x 20: enabled face (2, 2)-(28, 18), disabled face (1, 1)-(29, 19).
const MenuArrowCase menuArrowCases[] = {
    {1, false, true, 18, 12, downGlyph},
    {2, false, true, 22, 8, rightGlyph},
    {1, true, true, 18, 12, downGlyph},  // not shifted when pressed
    {2, false, false, 23, 9, rightGlyph},
    {0, false, true, -1, -1, {}},
    {3, false, true, -1, -1, {}},
    {-1, false, true, -1, -1, {}},
};

TEST_P(BevelButtonDrawingAt, MenuArrowInTheFacesCorner) {
    for (const MenuArrowCase& c : menuArrowCases) {
        SCOPED_TRACE(::testing::Message() << "HasMenu " << c.hasMenu << (c.pressed ? ", pressed" : "")
                                          << (c.enabled ? "" : ", disabled"));
        Control* button = placeButton(30, 20);
        button->setProperty("HasMenu", static_cast<Word>(c.hasMenu));
        button->writeByte(pressedOffset, c.pressed);
        button->setEnabled(c.enabled);
        button->redraw();

        const int inset = c.enabled ? 2 : 1;
        const char faceChar = c.pressed ? 's' : 'f';
        std::vector<std::string> expected(20 - 2 * inset, std::string(30 - 2 * inset, faceChar));
        for (size_t row = 0; row < c.glyph.size(); ++row)
            for (size_t col = 0; col < c.glyph[row].size(); ++col)
                if (c.glyph[row][col] == '#') expected[c.top - inset + row][c.left - inset + col] = '#';
        EXPECT_TRUE(matchPixels(*button, ox + inset, oy + inset, expected, colours.legend()));
        host->destroy(button);
    }
}

// ---- host calls and hygiene ---------------------------------------------------------------------

TEST_F(BevelButtonDrawingTest, HostCallsOfAPassWithTheHostsGraphics) {
    Control* button = placeButton(40, 20);
    addIcon(button, 4, 4);
    button->setProperty("HasMenu", 1);
    host->clearLog();
    button->redraw();
    const ExpectedCall pass[] = {
        {"GetControlBounds"},
        {"PluginInterpretConstantValue"},
        {"KOVAGraphicsDC"},
        {"controlEnabledGetter", ", 0"},
        {"KOVAGetWin32Charset"},
        {"drawPicturePrimitive"},
        {"controlEnabledGetter", ", 0"},
        {"KOVAGraphicsDC"},  // the menu arrow's glyph
        {"KOVAUnlockString"},
    };
    EXPECT_TRUE(matchSequence(host->log(), pass, CallFilter::hostSide()));
    host->clearLog();
    button->redrawSecondary();
    EXPECT_TRUE(matchSequence(host->log(), pass, CallFilter::hostSide())) << "redrawSecondary";
}

TEST_P(BevelButtonDrawingAt, PassWithoutGraphicsObtainsAndReleasesThemOnce) {
    Control* button = placeButton(40, 20);
    button->setProperty("HasMenu", 2);
    host->clearLog();
    button->redraw(false);
    const ExpectedCall pass[] = {
        {"GetControlBounds"},
        {"PluginInterpretConstantValue"},
        {"KOVAGetControlGraphics"},
        {"KOVAGraphicsDC"},
        {"controlEnabledGetter"},
        {"KOVAGetWin32Charset"},
        {"controlEnabledGetter"},
        {"KOVAGraphicsDC"},
        {"KOVAUnlockObject"},
        {"KOVAUnlockString"},
    };
    EXPECT_TRUE(matchSequence(host->log(), pass, CallFilter::hostSide()));
    EXPECT_EQ(host->outstandingGraphics(), 0);
    EXPECT_TRUE(matchPixels(*button, ox, oy, {"########################################"}, colours.legend()));
    // Everything, the menu arrow included, lands on the graphics the pass obtained: the canvas
    // shows what a pass on the host's graphics draws.
    const CanvasPixels onItsOwn = button->pixels();
    button->clear();
    button->redraw();
    EXPECT_EQ(onItsOwn.differingFrom(button->pixels()), 0);
    EXPECT_TRUE(matchPixels(*button, ox + 32, oy + 8, rightGlyph, colours.legend()));
}

#if !defined(_WIN32)
// The stand-in logs every GDI call: the whole pass in order, objects released as they were made.
TEST_F(BevelButtonDrawingTest, GdiCallsOfASunkenPassInOrder) {
    Control* button = placeButton(30, 20);
    setCaption(button, "&Hi");
    addIcon(button, 4, 4);
    button->setProperty("HasMenu", 1);
    button->setProperty("Value", 1);
    host->clearLog();
    button->redraw();
    const ExpectedCall pass[] = {
        {"GetControlBounds"},
        {"PluginInterpretConstantValue"},
        {"KOVAGraphicsDC"},
        {"CreateSolidBrush"},  // the face brush
        {"controlEnabledGetter"},
        {"FrameRect", "(0,0,30,20), BLACK_BRUSH"},
        // the ring: top and left, bottom and right, then the dark grey top and left
        {"CreatePen"}, {"SelectObject", "pen#"}, {"MoveToEx", "1, 18"}, {"LineTo", "1, 1"}, {"LineTo", "29, 1"},
        {"SelectObject"}, {"DeleteObject", "pen#"},
        {"CreatePen"}, {"SelectObject", "pen#"}, {"MoveToEx", "2, 18"}, {"LineTo", "28, 18"}, {"LineTo", "28, 1"},
        {"CreatePen", "0x00555555"}, {"SelectObject", "pen#"}, {"MoveToEx", "1, 19"}, {"LineTo", "1, 1"},
        {"LineTo", "29, 1"}, {"SelectObject", "pen#"}, {"DeleteObject", "pen#"},
        {"SelectObject"}, {"DeleteObject", "pen#"},
        {"FillRect", "(2,2,28,18), brush#"},
        {"CreateRectRgn", "0, 0, 0, 0"}, {"GetClipRgn"}, {"CreateRectRgn", "2, 2, 28, 18"}, {"SelectClipRgn", "rgn#"},
        {"KOVAGetWin32Charset"},
        {"CreateFontA", "\"Arial\""}, {"SelectObject", "font#"},
        {"GetTextMetricsA"},
        {"GetTextExtentPoint32A", "\"Hi\", 2"},
        {"drawPicturePrimitive"},
        {"SetBkMode", ", 1 "}, {"SetTextAlign", ", 0 "},
        {"controlEnabledGetter"},
        {"SetTextColor"},
        {"DrawTextA", "\"&Hi\", 3, (9,3,30,20), 0x120"},
        {"SetTextAlign"}, {"SetBkMode"}, {"SetTextColor"},
        {"SelectClipRgn", "NULL"}, {"DeleteObject", "rgn#"}, {"DeleteObject", "rgn#"},
        {"KOVAGraphicsDC"},
        {"SelectObject", "BLACK_BRUSH"}, {"Polygon", "[(18,12) (26,12) (22,16)], 3"}, {"SelectObject"},
        {"DeleteObject", "brush#"}, {"SelectObject"}, {"DeleteObject", "font#"},
        {"KOVAUnlockString"},
    };
    const CallFilter withoutHelpers =
        CallFilter::all().except({"SetRect", "InflateRect", "OffsetRect", "GetSysColor", "GetStockObject"});
    EXPECT_TRUE(matchSequence(host->log(), pass, withoutHelpers));
}
#endif

TEST_F(BevelButtonDrawingTest, CaptionFontRequest) {
    struct FontCase {
        const char* face;  // null: no TextFont string
        int32_t size;
        bool styled;
        int32_t charset;
        const char* request;
    };
    const FontCase cases[] = {
        {"Arial", 12, false, 0, "-12, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, \"Arial\""},
        {nullptr, 20, true, 128, "-20, 0, 0, 0, 700, 1, 1, 0, 128, 0, 0, 0, 0, \"\""},
    };
    for (const FontCase& c : cases) {
        SCOPED_TRACE(c.request);
        host->setCharset(c.charset);
        Control* button = placeButton(30, 20);
        const Word face = c.face ? host->makeString(c.face) : 0;
        button->setProperty("TextFont", face);
        if (face) host->release(face);
        button->setProperty("TextSize", static_cast<Word>(c.size));
        button->setProperty("Bold", c.styled);
        button->setProperty("Italic", c.styled);
        button->setProperty("Underline", c.styled);
        const GdiArguments arguments(*host);
        button->redraw();
        EXPECT_EQ(arguments.fontRequests(), std::vector<std::string>{c.request});
        host->destroy(button);
    }
}

// The host compares the device context before and after every callback; these passes run over
// a clip region the host preset, in every look.
TEST_F(BevelButtonDrawingTest, DeviceContextComesBackAsItWas) {
    Control* button = placeButton(60, 22);
    setCaption(button, "&Clip");
    addIcon(button, 8, 8);
    button->setProperty("HasMenu", 1);
    button->setCanvasClip(3, 2, 40, 18);
    for (int look = 0; look < 4; ++look) {
        button->setProperty("Value", look == 1);
        button->writeByte(pressedOffset, look == 2);
        button->setEnabled(look != 3);
        button->redraw();
        button->redraw(false);
        EXPECT_TRUE(noProblems(*host)) << "look " << look;
    }
    // Outside the preset clip nothing was painted, frame included.
    EXPECT_TRUE(matchPixels(*button, 0, 0, {"...", "...", "...f"}, colours.legend()));
    button->clearCanvasClip();
    button->redraw();
    EXPECT_TRUE(noProblems(*host));
}

TEST_F(BevelButtonDrawingTest, InterpretedCaptionIsShownAndReleased) {
    host->setConstantValue("#greeting", "Hello");
    Control* button = placeButton(80, 30);
    setCaption(button, "#greeting");
    const size_t stringsBefore = host->liveStrings().size();
    button->redraw();
    EXPECT_EQ(host->liveStrings().size(), stringsBefore);

    const RECT face = insetBounds(80, 30, 2);
    const FontMeasure m = measure(font, "Hello");
    FaceReference expected(face, colours.face);
    expected.text(font, "Hello", face.left + half(face.right - face.left - m.width),
                  face.top + half(face.bottom - face.top - m.lineHeight), colours.text);
    EXPECT_TRUE(expected.matches(*button));
}

class BevelButtonWithoutConstantsTest : public BevelButtonDrawingTest {
protected:
    HostOptions hostOptions() const override {
        HostOptions options;
        options.freshCopy = true;  // a library that never resolved the routine
        options.withheld = {"PluginInterpretConstantValue"};
        return options;
    }
};

TEST_F(BevelButtonWithoutConstantsTest, CaptionReferencesStayBalanced) {
    Control* button = placeButton(80, 30);
    setCaption(button, "Plain");
    const Word caption = button->readWord(4);
    const int32_t refsBefore = host->refs(caption);
    button->redraw();
    button->redraw(false);
    EXPECT_EQ(host->refs(caption), refsBefore);

    const RECT face = insetBounds(80, 30, 2);
    const FontMeasure m = measure(font, "Plain");
    FaceReference expected(face, colours.face);
    expected.text(font, "Plain", face.left + half(face.right - face.left - m.width),
                  face.top + half(face.bottom - face.top - m.lineHeight), colours.text);
    EXPECT_TRUE(expected.matches(*button));
}

}  // namespace
