/*
 * Paints control figures with the system's own drawing routines, so that their cost can be set
 * beside the plug-in's. Each factory at the end builds one peer and hands it out as a Floor, whose
 * paint(HDC) draws it in the control's bounds coordinates. Constructors work out rectangles and
 * states and make brushes, pens, fonts, bitmaps and icons once; paint only uses them, and
 * destructors delete the GDI objects a peer made. A paint that selects an object into the caller's
 * context puts the previous one back, which also leaves the peer's own object free to be deleted.
 */
#if defined(_WIN32)

#include "bench/peer.h"

#include <string>
#include <vector>

namespace bkbench {
namespace {

RECT rectOf(Bounds b) { return RECT{b.left, b.top, b.right, b.bottom}; }

class EdgePeer : public Floor {
public:
    // fill: a system colour index for FillRect inside the edge, or -1 for a white stock brush;
    // fillInside false paints the edge alone.
    EdgePeer(RECT r, UINT edge, UINT flags, bool fillInside, int fill)
        : rect_(r), edge_(edge), flags_(flags), fillInside_(fillInside), fill_(fill) {}
    // DrawEdge and FillRect share the local copy r: with BF_ADJUST, DrawEdge shrinks it to the
    // area inside the edge, and rect_ keeps the full size for the next pass. A two-pixel edge
    // round 10..74 leaves 12..72 to fill.
    void paint(HDC dc) const override {
        RECT r = rect_;
        DrawEdge(dc, &r, edge_, flags_ | (fillInside_ ? BF_ADJUST : 0));
        // Without the fill BF_ADJUST was not asked for either, so r is still the whole rectangle
        // here and fill_ is not looked at.
        if (!fillInside_) return;
        // A system colour brush, (index + 1), is the system's own and is never created or deleted.
        HBRUSH brush = fill_ < 0 ? static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH))
                                 : reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(fill_ + 1));
        FillRect(dc, &r, brush);
    }

protected:
    RECT rect_;
    UINT edge_, flags_;
    bool fillInside_;
    // Only a negative value means the white brush; 0 is a valid system colour index.
    int fill_;
};

class TrianglePeer : public Floor {
public:
    // The brush belongs to this object from here to the destructor, and paint must never leave it
    // selected in a context.
    TrianglePeer(Triangle t, COLORREF fill) : t_(t), brush_(CreateSolidBrush(fill)) {}
    ~TrianglePeer() override { DeleteObject(brush_); }
    void paint(HDC dc) const override {
        HGDIOBJ previousBrush = SelectObject(dc, brush_);
        // Polygon closes the figure from the last point to the first, fills it with the selected
        // brush and outlines it with whatever pen the context holds.
        Polygon(dc, t_.points, 3);
        SelectObject(dc, previousBrush);
    }

private:
    Triangle t_;
    HBRUSH brush_;
};

class DisclosurePeer : public TrianglePeer {
public:
    // The flag decides both pens together, so a null highlight_ stands for a figure without lines.
    // The brush stays with the base class, whose destructor runs after this one.
    DisclosurePeer(const DisclosureFigure& f, COLORREF fill, bool lines)
        : TrianglePeer(f.triangle, fill), f_(f),
          highlight_(lines ? CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT)) : nullptr),
          shadow_(lines ? CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW)) : nullptr) {}
    ~DisclosurePeer() override {
        if (highlight_) DeleteObject(highlight_);
        if (shadow_) DeleteObject(shadow_);
    }
    void paint(HDC dc) const override {
        // The triangle goes first because its fill and outline would otherwise cover the two
        // lines.
        TrianglePeer::paint(dc);
        if (!highlight_) return;
        HGDIOBJ previousPen = SelectObject(dc, highlight_);
        MoveToEx(dc, f_.highlight[0].x, f_.highlight[0].y, nullptr);
        // LineTo stops short of its end point, so that pixel is not painted by the line.
        LineTo(dc, f_.highlight[1].x, f_.highlight[1].y);
        // The return value here is the highlight pen, not the caller's; previousPen already holds
        // the one to restore.
        SelectObject(dc, shadow_);
        MoveToEx(dc, f_.shadow[0].x, f_.shadow[0].y, nullptr);
        LineTo(dc, f_.shadow[1].x, f_.shadow[1].y);
        SelectObject(dc, previousPen);
    }

private:
    DisclosureFigure f_;
    HPEN highlight_, shadow_;
};

class LittleArrowsPeer : public Floor {
public:
    // The two 13-pixel-wide buttons share one row: with top at 20, up covers rows 20 to 31 and
    // down rows 31 to 42. Paint draws down last, so the shared row shows the down button's edge.
    LittleArrowsPeer(Bounds b, int pressedPart, bool enabled)
        : up_{b.left, b.top, b.left + 13, b.top + 12}, down_{b.left, b.top + 11, b.left + 13, b.top + 23} {
        const UINT inactive = enabled ? 0 : DFCS_INACTIVE;
        // Part 1 pushes the up button and part 2 the down button; another value leaves both
        // raised.
        upState_ = DFCS_SCROLLUP | inactive | (pressedPart == 1 ? DFCS_PUSHED : 0);
        downState_ = DFCS_SCROLLDOWN | inactive | (pressedPart == 2 ? DFCS_PUSHED : 0);
    }
    void paint(HDC dc) const override {
        RECT up = up_, down = down_;
        DrawFrameControl(dc, &up, DFC_SCROLL, upState_);
        DrawFrameControl(dc, &down, DFC_SCROLL, downState_);
    }

private:
    RECT up_, down_;
    UINT upState_, downState_;
};

class BlitPeer : public Floor {
public:
    // The figure is needed only during construction: it paints once into the canvas, and later
    // passes copy those pixels.
    BlitPeer(Bounds b, const Floor& figure) : b_(b), canvas_(b.left, b.top, b.right, b.bottom) {
        canvas_.clear();
        figure.paint(canvas_.dc());
    }
    void paint(HDC dc) const override {
        // Both contexts have their origin at the control's corner: bounds coordinates on both.
        BitBlt(dc, b_.left, b_.top, b_.right - b_.left, b_.bottom - b_.top, canvas_.dc(), b_.left, b_.top, SRCCOPY);
    }

private:
    Bounds b_;
    // Mutable because paint is const but still has to ask the canvas for its context.
    mutable bkhost::ReferenceCanvas canvas_;
};

class IconPeer : public Floor {
public:
    // Builds the icon from two bitmaps painted through one memory context: the figure as colour,
    // and an all-zero mask.
    IconPeer(Bounds b, const Floor& figure) : b_(b) {
        const int w = b.right - b.left, h = b.bottom - b.top;
        HDC screen = GetDC(nullptr);
        HDC memory = CreateCompatibleDC(screen);
        // Made compatible with the screen, not with the memory context: a new memory context holds
        // a one-pixel monochrome bitmap, and a bitmap made to match it would have no colours.
        HBITMAP colour = CreateCompatibleBitmap(screen, w, h);
        HBITMAP mask = CreateBitmap(w, h, 1, 1, nullptr);
        HGDIOBJ previous = SelectObject(memory, colour);
        // The figure paints in bounds coordinates: move the memory context's origin to the corner.
        POINT origin;
        // With the corner at (10, 20), logical (10, 20) now falls on bitmap pixel (0, 0).
        SetWindowOrgEx(memory, b.left, b.top, &origin);
        figure.paint(memory);
        // The origin goes back before the mask is painted, since PatBlt below counts from (0, 0)
        // and would otherwise miss part of the mask.
        SetWindowOrgEx(memory, origin.x, origin.y, nullptr);
        SelectObject(memory, mask);
        PatBlt(memory, 0, 0, w, h, BLACKNESS);  // every pixel opaque
        // Takes the mask out of the context, as a bitmap should not be selected anywhere while an
        // icon is made from it or when it is deleted.
        SelectObject(memory, previous);
        ICONINFO info = {};
        info.fIcon = TRUE;
        info.hbmMask = mask;
        info.hbmColor = colour;
        // CreateIconIndirect copies both bitmaps, so they are deleted right after and only the
        // icon is kept.
        icon_ = CreateIconIndirect(&info);
        DeleteObject(colour);
        DeleteObject(mask);
        DeleteDC(memory);
        ReleaseDC(nullptr, screen);
    }
    ~IconPeer() override {
        if (icon_) DestroyIcon(icon_);
    }
    void paint(HDC dc) const override {
        DrawIconEx(dc, b_.left, b_.top, icon_, b_.right - b_.left, b_.bottom - b_.top, 0, nullptr, DI_NORMAL);
    }

private:
    Bounds b_;
    HICON icon_ = nullptr;
};

class ImageWellPeer : public EdgePeer {
public:
    // A null picture is allowed and gives the empty well: edge and white field alone.
    ImageWellPeer(Bounds b, std::shared_ptr<const FloorPicture> picture)
        : EdgePeer(rectOf(b), EDGE_SUNKEN, BF_RECT, true, -1), picture_(std::move(picture)) {
        if (!picture_) return;
        // The sunken edge takes two pixels on each side, hence 4 off each dimension. A 16-pixel
        // picture in a well 64 wide at left 10 has a field of 60 and starts at 10 + 2 + 22 = 34. A
        // picture as large as the field or larger starts at the field's corner, decided for each
        // axis separately.
        const int fieldW = b.right - b.left - 4, fieldH = b.bottom - b.top - 4;
        left_ = b.left + 2 + (picture_->width < fieldW ? (fieldW - picture_->width) / 2 : 0);
        top_ = b.top + 2 + (picture_->height < fieldH ? (fieldH - picture_->height) / 2 : 0);
    }
    void paint(HDC dc) const override {
        EdgePeer::paint(dc);
        if (picture_) picture_->paint(dc, left_, top_);
    }

private:
    std::shared_ptr<const FloorPicture> picture_;
    int left_ = 0, top_ = 0;
};

// A system push button painting the bevel button's look: the frame control, one more inner edge
// per ring beyond its own, the icon, the caption (a disabled one drawn twice, embossed, as the
// system draws disabled text) and the menu arrow.
class ButtonPeer : public Floor {
public:
    // Settles the whole layout from the look, so paint makes no decisions about position. A set
    // value looks pushed just as a press does, but only a press shifts the content. Disabled looks
    // get no extra rings. The negative height asks CreateFontA for the character height rather
    // than the cell height.
    ButtonPeer(Bounds b, const BevelLook& look)
        : frame_(rectOf(b)), text_(frame_), caption_(look.caption), icon_(look.icon),
          state_(DFCS_BUTTONPUSH | (look.pressed || look.value ? DFCS_PUSHED : 0) | (look.enabled ? 0 : DFCS_INACTIVE)),
          extraRings_(look.enabled && look.bevel > 0 ? look.bevel : 0), sunken_(look.pressed || look.value),
          enabled_(look.enabled), menu_(look.hasMenu == 1 || look.hasMenu == 2), textColour_(GetSysColor(COLOR_BTNTEXT)),
          highlightColour_(GetSysColor(COLOR_BTNHIGHLIGHT)), shadowColour_(GetSysColor(COLOR_BTNSHADOW)),
          font_(CreateFontA(-look.textSize, 0, 0, 0, look.bold ? FW_BOLD : FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET,
                            OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                            look.face.c_str())) {
        const int shift = look.pressed ? 1 : 0;  // a pushed system button moves its content down and right
        // Two pixels for the frame control's own edge and one for each extra ring.
        const int inset = 2 + extraRings_;
        if (icon_) {
            // A system button with an image puts it at the left and the caption after it.
            iconLeft_ = b.left + inset + 1 + look.iconDX + shift;
            iconTop_ = (b.top + b.bottom - icon_->height) / 2 + shift;
            text_.left = iconLeft_ + icon_->width + look.captionDelta;
            format_ = DT_LEFT | DT_VCENTER | DT_SINGLELINE;
        }
        OffsetRect(&text_, shift, shift);
        // The highlight copy of a disabled caption lies one pixel right of and below the caption
        // itself.
        embossed_ = text_;
        OffsetRect(&embossed_, 1, 1);
        RECT ring = frame_;
        // The first ring starts just inside the two-pixel frame and each next one a pixel further
        // in: for a frame 10..110 and two rings, 12..108 and then 13..107.
        InflateRect(&ring, -2, -2);
        for (int k = 0; k < extraRings_; ++k) {
            rings_.push_back(ring);
            InflateRect(&ring, -1, -1);
        }
        const int right = b.right - inset, bottom = b.bottom - inset;
        // A triangle pointing down in the lower right corner. With bounds ending at (110, 50) and
        // no extra rings, the points are (99, 43), (107, 43) and (103, 47).
        arrow_[0] = {right - 9, bottom - 5};
        arrow_[1] = {right - 1, bottom - 5};
        arrow_[2] = {right - 5, bottom - 1};
    }
    ~ButtonPeer() override { DeleteObject(font_); }
    void paint(HDC dc) const override {
        RECT frame = frame_, text = text_;
        DrawFrameControl(dc, &frame, DFC_BUTTON, state_);
        for (RECT ring : rings_) DrawEdge(dc, &ring, sunken_ ? BDR_SUNKENINNER : BDR_RAISEDINNER, BF_RECT);
        if (icon_) icon_->paint(dc, iconLeft_, iconTop_);
        HGDIOBJ previousFont = SelectObject(dc, font_);
        // Keeps DrawTextA from filling the text background, which would erase the button face and,
        // for a disabled look, the highlight copy underneath.
        const int previousMode = SetBkMode(dc, TRANSPARENT);
        const int length = static_cast<int>(caption_.size());
        COLORREF previousColour;
        if (enabled_) {
            previousColour = SetTextColor(dc, textColour_);
        } else {
            // The highlight copy must come first, so that the shadow-coloured caption drawn below
            // lies on top of it.
            previousColour = SetTextColor(dc, highlightColour_);
            RECT embossed = embossed_;
            DrawTextA(dc, caption_.c_str(), length, &embossed, format_);
            SetTextColor(dc, shadowColour_);
        }
        DrawTextA(dc, caption_.c_str(), length, &text, format_);
        SetTextColor(dc, previousColour);
        SetBkMode(dc, previousMode);
        SelectObject(dc, previousFont);
        if (menu_) {
            HGDIOBJ previousBrush = SelectObject(dc, GetStockObject(BLACK_BRUSH));
            Polygon(dc, arrow_, 3);
            SelectObject(dc, previousBrush);
        }
    }

private:
    // frame_ has to stay declared before text_, which is initialised from it.
    RECT frame_, text_, embossed_;
    std::vector<RECT> rings_;  // the inner edges beyond the frame control's own, worked out once
    std::string caption_;
    std::shared_ptr<const FloorPicture> icon_;
    UINT state_;
    int extraRings_;
    bool sunken_, enabled_, menu_;
    COLORREF textColour_, highlightColour_, shadowColour_;
    HFONT font_;
    // Used as it stands for a look without an icon; the constructor changes it to left-aligned
    // when there is one.
    UINT format_ = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    int iconLeft_ = 0, iconTop_ = 0;
    POINT arrow_[3];
};

}  // namespace

std::unique_ptr<Floor> separatorPeer(Bounds b) {
    // Square bounds count as vertical, since the comparison is strict.
    const bool horizontal = b.right - b.left > b.bottom - b.top;
    if (horizontal) {
        const int y = (b.top + b.bottom) / 2;
        return std::unique_ptr<Floor>(new EdgePeer(RECT{b.left, y, b.right, y + 2}, EDGE_ETCHED, BF_TOP, false, 0));
    }
    const int x = (b.left + b.right) / 2;
    return std::unique_ptr<Floor>(new EdgePeer(RECT{x, b.top, x + 2, b.bottom}, EDGE_ETCHED, BF_LEFT, false, 0));
}

std::unique_ptr<Floor> placardPeer(Bounds b, bool value, bool enabled) {
    const UINT edge = value ? EDGE_SUNKEN : EDGE_RAISED;
    const UINT flags = BF_RECT | (enabled ? 0 : BF_FLAT);
    return std::unique_ptr<Floor>(new EdgePeer(rectOf(b), edge, flags, true, value ? COLOR_BTNSHADOW : COLOR_BTNFACE));
}

std::unique_ptr<Floor> trianglePeer(Triangle t, COLORREF fill) { return std::unique_ptr<Floor>(new TrianglePeer(t, fill)); }

std::unique_ptr<Floor> disclosurePeer(const DisclosureFigure& f, COLORREF fill, bool lines) {
    return std::unique_ptr<Floor>(new DisclosurePeer(f, fill, lines));
}

std::unique_ptr<Floor> littleArrowsPeer(Bounds b, int pressedPart, bool enabled) {
    return std::unique_ptr<Floor>(new LittleArrowsPeer(b, pressedPart, enabled));
}

// The figure must not be null, and it is destroyed when this returns; the peer keeps only its
// pixels.
std::unique_ptr<Floor> blitPeer(Bounds b, std::unique_ptr<Floor> figure) {
    return std::unique_ptr<Floor>(new BlitPeer(b, *figure));
}

// Like blitPeer, needs a figure only until the icon is made.
std::unique_ptr<Floor> iconPeer(Bounds b, std::unique_ptr<Floor> figure) {
    return std::unique_ptr<Floor>(new IconPeer(b, *figure));
}

std::unique_ptr<Floor> imageWellPeer(Bounds b, std::shared_ptr<const FloorPicture> picture) {
    return std::unique_ptr<Floor>(new ImageWellPeer(b, std::move(picture)));
}

std::unique_ptr<Floor> buttonPeer(Bounds b, const BevelLook& look) { return std::unique_ptr<Floor>(new ButtonPeer(b, look)); }

}  // namespace bkbench

#endif
