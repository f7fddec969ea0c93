// The floor of a bevel button: frame, rings, face, icon, caption and menu arrow, with every
// position worked out beforehand.
#include <stdint.h>

#include "bench/floors.h"

namespace bkbench {
namespace {

// Neither DT_LEFT nor DT_TOP is spelled out because both are zero, so the text starts at the
// rectangle's top-left corner. With DT_NOCLIP the right and bottom edges cut nothing; only the
// clip region bounds the caption.
constexpr UINT captionFormat = DT_SINGLELINE | DT_NOCLIP;

// The caption as DrawTextA shows it: "&&" is one ampersand, any other "&" is hidden.
std::string withoutMnemonicMarkers(const std::string& text) {
    // Pairs are consumed from the left: "a&&b" gives "a&b", "&&&x" gives "&x", and a lone "&" at
    // the end is dropped.
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '&') {
            out += text[i];
        } else if (i + 1 < text.size() && text[i + 1] == '&') {
            out += '&';
            ++i;
        }
    }
    return out;
}

// The sign matters when an icon or caption is larger than the face: -3 gives -1, where a right
// shift would give -2 and move it a pixel.
int half(int x) { return x / 2; }  // truncated toward zero, as the button halves its spare room

// The constructor settles geometry and colours once, and paint only replays them. When the look is
// prescribed, paint also repeats the queries and measurements but discards their answers, so both
// variants draw the same pixels.
class BevelButtonFloor : public Floor {
public:
    BevelButtonFloor(Bounds b, const BevelLook& look, HDC measure) : look_(look) {
        // A set value alone sinks the colours; only pressed also moves the icon and caption by a
        // pixel.
        const bool sunken = look.pressed || look.value;
        outer_ = {b.left, b.top, b.right, b.bottom};
        frameBrush_ = static_cast<HBRUSH>(GetStockObject(look.enabled ? BLACK_BRUSH : DKGRAY_BRUSH));
        blackBrush_ = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
        faceColour_ = GetSysColor(sunken ? COLOR_BTNSHADOW : COLOR_BTNFACE);
        lightColour_ = GetSysColor(sunken ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT);
        darkColour_ = GetSysColor(sunken ? COLOR_BTNFACE : COLOR_BTNSHADOW);
        sunken_ = sunken;

        face_ = {b.left + 1, b.top + 1, b.right - 1, b.bottom - 1};
        // Bevel 0 still means one ring, while a disabled look or a negative bevel has none. The
        // cap keeps the loop inside ringFaces_. For bounds 0,0,100,30 and bevel 1 the face starts
        // at 1,1,99,29 and two rings leave 3,3,97,27.
        rings_ = look.enabled && look.bevel >= 0 ? look.bevel + 1 : 0;
        if (rings_ > maxRings) rings_ = maxRings;
        for (int k = 0; k < rings_; ++k) {
            ringFaces_[k] = face_;
            face_ = {face_.left + 1, face_.top + 1, face_.right - 1, face_.bottom - 1};
        }
        // Clip regions are in device units, whereas the face is in logical ones. The window origin
        // is the bounds' corner, so subtracting it converts: a face starting at 23 in bounds
        // starting at 20 clips from 3.
        clip_ = {face_.left - b.left, face_.top - b.top, face_.right - b.left, face_.bottom - b.top};

        // The caption's place needs the font's metrics and the caption's width: measured once here.
        HFONT font = makeFont();
        HGDIOBJ previous = SelectObject(measure, font);
        TEXTMETRICA metrics = {};
        GetTextMetricsA(measure, &metrics);
        // GetTextExtentPoint32A would count each marker as a glyph, so the width is taken from the
        // text as it appears.
        shown_ = withoutMnemonicMarkers(look.caption);
        const std::string& shown = shown_;
        SIZE extent = {0, 0};
        GetTextExtentPoint32A(measure, shown.c_str(), static_cast<int>(shown.size()), &extent);
        SelectObject(measure, previous);
        DeleteObject(font);

        const int w = face_.right - face_.left, h = face_.bottom - face_.top;
        const int lineHeight = metrics.tmAscent + metrics.tmDescent + metrics.tmExternalLeading;
        const int textWidth = extent.cx;
        const int iconW = look.icon ? look.icon->width : 0, iconH = look.icon ? look.icon->height : 0;
        int iconX = face_.left + half(w - iconW), iconY = face_.top + half(h - iconH);
        if (look.icon) {
            // Offsets count inward from the named edge, and an axis that a case leaves alone stays
            // centred. With alignment 3, a face ending at 97, a 16-pixel icon and an offset of 4
            // put the icon at 77.
            switch (look.iconAlign) {
                case 0: case 2: iconX = face_.left + look.iconDX; break;
                case 3: iconX = face_.right - iconW - look.iconDX; break;
                case 4: iconY = face_.top + look.iconDY; break;
                case 5: iconY = face_.bottom - iconH - look.iconDY; break;
                case 6: iconX = face_.left + look.iconDX; iconY = face_.top + look.iconDY; break;
                case 7: iconX = face_.left + look.iconDX; iconY = face_.bottom - iconH - look.iconDY; break;
                case 8: iconX = face_.right - iconW - look.iconDX; iconY = face_.top + look.iconDY; break;
                case 9: iconX = face_.right - iconW - look.iconDX; iconY = face_.bottom - iconH - look.iconDY; break;
                default: break;
            }
            // The shift goes only into the stored position. iconX and iconY stay unshifted because
            // the caption is placed from them and gets its own shift below; otherwise it would
            // move twice.
            const int shift = look.pressed ? 1 : 0;
            iconLeft_ = iconX + shift;
            iconTop_ = iconY + shift;
        }
        int textX = face_.left + half(w - textWidth), textY = face_.top + half(h - lineHeight);
        const int placement = look.icon ? look.captionPlacement : 1;
        // Placements 2 and 3 set only x and keep the caption vertically centred; 4 and 5 set only
        // y. Without an icon the placement is 1, which keeps both centred.
        switch (placement) {
            case 2: textX = iconX + iconW + look.captionDelta; break;
            case 3: textX = iconX - textWidth - look.captionDelta; break;
            case 4: textY = iconY + iconH + metrics.tmAscent; break;
            case 5: textY = iconY - metrics.tmDescent - metrics.tmExternalLeading; break;
            default: break;
        }
        // Beside an icon the caption's x is already decided, so its alignment counts only for the
        // other placements. Values other than 0, 1 and 2 leave it centred.
        if (placement != 2 && placement != 3) {
            if (look.captionAlign == 0 || look.captionAlign == 2) textX = face_.left + look.captionDelta;
            if (look.captionAlign == 1) textX = face_.right - textWidth - look.captionDelta;
        }
        caption_ = {textX, textY, b.right, b.bottom};
        if (look.pressed) caption_ = {textX + 1, textY + 1, b.right + 1, b.bottom + 1};
        disabledCopy_ = {textX + 1, textY + 1, b.right, b.bottom};  // moved, not grown, as the plug-in moves it
        textColour_ = look.pressed ? RGB(255, 255, 255) : GetSysColor(COLOR_BTNTEXT);
        highlightColour_ = GetSysColor(COLOR_BTNHIGHLIGHT);
        shadowColour_ = GetSysColor(COLOR_BTNSHADOW);

        const int r = face_.right, bottom = face_.bottom;
        // Menu kind 1 points down and kind 2 points right. For a face ending at 97,27, kind 1 has
        // corners 87,21 and 95,21 with its tip at 91,25.
        if (look.hasMenu == 1) {
            arrow_[0] = {r - 10, bottom - 6};
            arrow_[1] = {r - 2, bottom - 6};
            arrow_[2] = {r - 6, bottom - 2};
        } else if (look.hasMenu == 2) {
            arrow_[0] = {r - 6, bottom - 10};
            arrow_[1] = {r - 2, bottom - 6};
            arrow_[2] = {r - 6, bottom - 2};
        }
    }

    void paint(HDC dc) const override {
        if (look_.prescribed) querySystem();
        HBRUSH faceBrush = CreateSolidBrush(faceColour_);
        FrameRect(dc, &outer_, frameBrush_);
        for (int k = 0; k < rings_; ++k) ring(dc, ringFaces_[k]);
        FillRect(dc, &face_, faceBrush);

        // The clip the context came with is saved before the face clip is selected, as the
        // plug-in does: GetClipRgn then finds none to copy.
        HRGN saved = nullptr;
        if (look_.prescribed) {
            saved = CreateRectRgn(0, 0, 0, 0);
            GetClipRgn(dc, saved);
        }
        // SelectClipRgn works on a copy, so this region stays ours and is deleted below.
        HRGN clip = CreateRectRgn(clip_.left, clip_.top, clip_.right, clip_.bottom);
        SelectClipRgn(dc, clip);
        HFONT font = makeFont();
        HGDIOBJ previousFont = SelectObject(dc, font);
        if (look_.prescribed) {
            TEXTMETRICA metrics;
            GetTextMetricsA(dc, &metrics);
            SIZE extent;
            GetTextExtentPoint32A(dc, shown_.c_str(), static_cast<int>(shown_.size()), &extent);
        }
        // The icon goes first, so a caption that overlaps it stays readable on top.
        if (look_.icon) look_.icon->paint(dc, iconLeft_, iconTop_);

        const int previousMode = SetBkMode(dc, TRANSPARENT);
        const UINT previousAlign = SetTextAlign(dc, TA_LEFT | TA_TOP | TA_NOUPDATECP);
        // DrawTextA interprets the markers itself, so it gets the raw caption and its full length,
        // not shown_.
        const int length = static_cast<int>(look_.caption.size());
        COLORREF previousColour;
        RECT box = caption_;
        // The highlight copy is drawn first so that the shadow-coloured text lies over it. Only
        // the first SetTextColor returns the context's own colour; the second returns the
        // highlight and is ignored.
        if (!look_.enabled) {
            previousColour = SetTextColor(dc, highlightColour_);
            RECT copy = disabledCopy_;
            DrawTextA(dc, look_.caption.c_str(), length, &copy, captionFormat);
            SetTextColor(dc, shadowColour_);
        } else {
            previousColour = SetTextColor(dc, textColour_);
        }
        DrawTextA(dc, look_.caption.c_str(), length, &box, captionFormat);
        SetTextAlign(dc, previousAlign);
        SetBkMode(dc, previousMode);
        SetTextColor(dc, previousColour);
        SelectClipRgn(dc, nullptr);  // the canvas came without a clip
        if (saved) DeleteObject(saved);
        DeleteObject(clip);

        // The arrow is drawn after the face clip is gone. Its outline uses the context's own pen,
        // which ring has put back.
        if (look_.hasMenu == 1 || look_.hasMenu == 2) {
            HGDIOBJ previousBrush = SelectObject(dc, blackBrush_);
            Polygon(dc, arrow_, 3);
            SelectObject(dc, previousBrush);
        }
        DeleteObject(faceBrush);
        // The font must leave the context before it is deleted. The face brush was never selected,
        // so its order is free.
        SelectObject(dc, previousFont);
        DeleteObject(font);
    }

private:
    // The system colours and stock objects the rules name for this look, one query each: the
    // face brush, two pens per ring, the caption's colours, the frame's and the menu arrow's brush.
    void querySystem() const {
        // These conditions mirror the constructor's and must change with them. An enabled,
        // unpressed look with two rings asks for six colours: one for the face, four for the
        // rings, one for the text. A pressed one needs no text colour, as its caption is plain
        // white.
        const bool sunken = look_.pressed || look_.value;
        COLORREF colours = GetSysColor(sunken ? COLOR_BTNSHADOW : COLOR_BTNFACE);
        for (int k = 0; k < rings_; ++k) {
            colours ^= GetSysColor(sunken ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT);
            colours ^= GetSysColor(sunken ? COLOR_BTNFACE : COLOR_BTNSHADOW);
        }
        if (!look_.enabled) {
            colours ^= GetSysColor(COLOR_BTNHIGHLIGHT);
            colours ^= GetSysColor(COLOR_BTNSHADOW);
        } else if (!look_.pressed) {
            colours ^= GetSysColor(COLOR_BTNTEXT);
        }
        uintptr_t objects = reinterpret_cast<uintptr_t>(GetStockObject(look_.enabled ? BLACK_BRUSH : DKGRAY_BRUSH));
        if (look_.hasMenu == 1 || look_.hasMenu == 2) objects ^= reinterpret_cast<uintptr_t>(GetStockObject(BLACK_BRUSH));
        sink_ = colours ^ static_cast<COLORREF>(objects);
    }

    HFONT makeFont() const {
        // A negative height asks for character height without internal leading. Constructor and
        // paint share this call, so the measured widths fit the drawn text. The caller deletes the
        // font.
        return CreateFontA(-look_.textSize, 0, 0, 0, look_.bold ? 700 : 400, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                           CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, look_.face.c_str());
    }

    // LineTo leaves out its end point, which decides the corners. For f = 1,1,99,29 the light line
    // covers column 1 and row 1 through x = 98; the dark one starts at x = 2 on row 28 and stops
    // at y = 2 in column 98. The bottom-left and top-right pixels thus stay light.
    void ring(HDC dc, const RECT& f) const {
        HPEN light = CreatePen(PS_SOLID, 1, lightColour_);
        HGDIOBJ previous = SelectObject(dc, light);
        MoveToEx(dc, f.left, f.bottom - 1, nullptr);  // up the left side, along the top
        LineTo(dc, f.left, f.top);
        LineTo(dc, f.right, f.top);
        SelectObject(dc, previous);
        DeleteObject(light);
        HPEN dark = CreatePen(PS_SOLID, 1, darkColour_);
        previous = SelectObject(dc, dark);
        MoveToEx(dc, f.left + 1, f.bottom - 1, nullptr);  // along the bottom, up the right side
        LineTo(dc, f.right - 1, f.bottom - 1);
        LineTo(dc, f.right - 1, f.top);
        // Starting at f.bottom puts one pixel below this ring, on the frame for the outermost ring
        // and on the previous ring's bottom line for inner ones. The dark pen is selected again so
        // that the edge pen can be deleted.
        if (sunken_) {
            HPEN edge = CreatePen(PS_SOLID, 1, RGB(85, 85, 85));  // over the light line, one pixel longer
            SelectObject(dc, edge);
            MoveToEx(dc, f.left, f.bottom, nullptr);
            LineTo(dc, f.left, f.top);
            LineTo(dc, f.right, f.top);
            SelectObject(dc, dark);
            DeleteObject(edge);
        }
        SelectObject(dc, previous);
        DeleteObject(dark);
    }

    BevelLook look_;
    std::string shown_;  // the caption without its mnemonic markers
    bool sunken_ = false;
    RECT outer_{}, face_{}, clip_{}, caption_{}, disabledCopy_{};
    static constexpr int maxRings = 8;  // the looks measured use up to three
    // Outermost first, each as it was before its ring was taken off; only the first rings_ entries
    // are set.
    RECT ringFaces_[maxRings]{};
    int rings_ = 0;
    // Stock brushes, so they are held for the floor's lifetime and not deleted.
    HBRUSH frameBrush_, blackBrush_;
    COLORREF faceColour_, lightColour_, darkColour_, textColour_, highlightColour_, shadowColour_;
    int iconLeft_ = 0, iconTop_ = 0;
    POINT arrow_[3]{};
    mutable volatile COLORREF sink_ = 0;  // keeps the answers of the queries used
};

}  // namespace

// The measuring context is used only during construction and gets its former font back; the floor
// keeps no handle to it.
std::unique_ptr<Floor> bevelButtonFloor(Bounds b, const BevelLook& look, HDC measure) {
    return std::unique_ptr<Floor>(new BevelButtonFloor(b, look, measure));
}

}  // namespace bkbench
