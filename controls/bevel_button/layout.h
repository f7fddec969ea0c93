// Where each part of a bevel button pass lands, worked out from the record, the bounds and the
// caption's measurements alone: no GDI call, nothing drawn. The frame's part is known before
// anything is painted; the content's part needs the caption font's metrics, which the pass
// measures once the face is painted and clipped.
#pragma once

#include "controls/bevel_button/bevel_button_data.h"
#include "platform/win32.h"

namespace bk {

// ---- frame, rings and face ----------------------------------------------------------------------
// The frame, the rings and the face are all the bounds moved in: ring k (from 0) lies on the
// outermost pixels of the bounds moved in by 1 + k, and the face lies inside every ring Bevel
// asks for, drawn or not. One row per case; n is Bevel, width and height the bounds':
//
//   case            rings asked for   rings drawn                            face inset
//   disabled        none              0                                      1
//   Bevel < 0       none              0                                      1
//   Bevel n >= 0    n + 1             those asked, at most max(w, h) - 1     n + 2
//
// Ring k has its lines on columns left + 1 + k and right - 2 - k and on rows top + 1 + k and
// bottom - 2 - k, so from k = max(width, height) - 1 on, every ring lies wholly outside the
// bounds: those are not drawn, but the face still moves in past them, so face, caption and menu
// arrow sit where Bevel puts them. Bevel may ask for up to 2^31 rings: the face's inset takes
// 64 bits.
struct FrameLayout {
    RECT outer;          // the bounds; the frame is its one-pixel edge
    int32_t drawnRings;  // the rings that reach into the bounds
    int64_t faceInset;   // the face is the bounds moved in by this on every side
};

inline FrameLayout layOutFrame(const Rect16& bounds, int32_t bevel, bool enabled) {
    FrameLayout frame;
    frame.outer = {bounds.left, bounds.top, bounds.right, bounds.bottom};
    const int64_t asked = enabled && bevel >= 0 ? int64_t{bevel} + 1 : 0;
    const int32_t width = frame.outer.right - frame.outer.left, height = frame.outer.bottom - frame.outer.top;
    const int32_t reaching = (width > height ? width : height) - 1;
    frame.drawnRings = reaching <= 0 ? 0 : asked < reaching ? static_cast<int32_t>(asked) : reaching;
    frame.faceInset = 1 + asked;
    return frame;
}

// The bounds moved in by `by` on every side.
inline RECT movedIn(const RECT& outer, int32_t by) {
    return {outer.left + by, outer.top + by, outer.right - by, outer.bottom - by};
}

// Ring k, for k below drawnRings: its lines run on the outermost pixels of this rectangle.
inline RECT ringAt(const FrameLayout& frame, int32_t k) { return movedIn(frame.outer, 1 + k); }

// A rectangle in 64 bits: the face's edges may lie beyond any 32-bit coordinate.
struct WideRect {
    int64_t left, top, right, bottom;
};

// The face where Bevel puts it, the bounds moved in by the face inset: icon, caption and menu
// arrow go by it.
inline WideRect layoutFace(const FrameLayout& frame) {
    const int64_t inset = frame.faceInset;
    return {frame.outer.left + inset, frame.outer.top + inset, frame.outer.right - inset, frame.outer.bottom - inset};
}

// GDI gets the face moved in past the drawn rings by at most this more, which keeps its
// coordinates far from overflow. That far in, the face is inverted beyond every 16-bit
// coordinate, and GDI fills and clips an inverted rectangle over the span between its edges,
// so a deeper inset would cover the same pixels in and around the bounds.
constexpr int64_t maxGdiRingInset = 65536;

// The face as GDI fills it and clips to it: the same face, its inset cut to at most this much
// past the drawn rings, in the 32 bits GDI takes.
inline RECT gdiFace(const FrameLayout& frame) {
    const int64_t deepest = 1 + frame.drawnRings + maxGdiRingInset;
    return movedIn(frame.outer, static_cast<int32_t>(frame.faceInset < deepest ? frame.faceInset : deepest));
}

// ---- icon, caption and menu arrow ---------------------------------------------------------------

// The caption in the pass's font: the line's metrics and the width of its visible text.
struct CaptionMetrics {
    int32_t ascent, descent, externalLeading;
    int64_t width;
};

struct ContentLayout {
    Rect16 icon;             // the icon's destination, a pressed icon's shift included
    RECT caption;            // the caption; DrawTextA reads only its left and top
    bool menuArrow;          // HasMenu 1 or 2
    Rect16 menuArrowCorner;  // the arrow's glyph hangs from this corner
    int32_t menuArrowFacing;
};

ContentLayout layOutContent(const FrameLayout& frame, const BevelButtonData& data, const CaptionMetrics& caption,
                            bool pressed);

// The caption's copies, each wrapping at the 32-bit edge as GDI's own rectangle arithmetic
// does: the disabled look's highlight copy moves only the box's left and top, one pixel right
// and down; a pressed caption moves all four edges.
inline int32_t movedByOne(int32_t coordinate) {
    return static_cast<int32_t>(static_cast<uint32_t>(coordinate) + 1u);
}
inline RECT disabledHighlightOf(const RECT& caption) {
    return {movedByOne(caption.left), movedByOne(caption.top), caption.right, caption.bottom};
}
inline RECT pressedCaptionOf(const RECT& caption) {
    return {movedByOne(caption.left), movedByOne(caption.top), movedByOne(caption.right), movedByOne(caption.bottom)};
}

}  // namespace bk
