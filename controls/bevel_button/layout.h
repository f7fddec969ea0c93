// Where each part of a bevel button pass lands, worked out from the record, the bounds and the
// caption's measurements alone: no GDI call, nothing drawn. The frame's part is known before
// anything is painted; the content's part needs the caption font's metrics, which the pass
// measures once the face is painted and clipped.
#pragma once

#include "controls/bevel_button/bevel_button_data.h"
#include "platform/win32.h"

namespace bk {

// The face where Bevel puts it, in 64 bits: Bevel may move it in by up to 2^31 pixels.
struct FaceEdges {
    int64_t left, top, right, bottom;
};

struct FrameLayout {
    RECT outer;            // the bounds; the frame is its one-pixel edge
    RECT firstRing;        // the outermost ring; each further one lies one pixel inside the last
    int64_t drawnRings;    // rings wholly outside the bounds are left out; none when disabled
    RECT face;             // what is filled and clipped to, inside every ring drawn
    RECT faceInDevice;     // the face in device coordinates, where the clip region lives
    FaceEdges faceEdges;   // the face past every ring, drawn or not: icon, caption and arrow go by it
};

FrameLayout layOutFrame(const Rect16& bounds, int32_t bevel, bool enabled);

// The caption in the pass's font: the line's metrics and the width of its visible text.
struct CaptionMetrics {
    int32_t ascent, descent, externalLeading;
    int64_t width;
};

struct ContentLayout {
    Rect16 icon;              // the icon's destination, a pressed icon's shift included
    RECT caption;             // the caption; DrawTextA reads only its left and top
    RECT disabledHighlight;   // the disabled look's highlight copy under the caption
    RECT pressedCaption;      // the caption one pixel right and down, as a pressed button shows it
    bool menuArrow;           // HasMenu 1 or 2
    Rect16 menuArrowCorner;   // the arrow's glyph hangs from this corner
    int32_t menuArrowFacing;
};

ContentLayout layOutContent(const FrameLayout& frame, const BevelButtonData& data, const CaptionMetrics& caption,
                            bool pressed);

}  // namespace bk
