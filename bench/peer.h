// The peers: each control's figure painted the way the system's own controls paint theirs, at
// the same size, with the system's routines (DrawEdge, DrawFrameControl, DrawTextA, BitBlt) or
// plain GDI calls with objects made once. A peer shows what the same look costs when drawn the
// system's way. Some paint exactly the plug-in's pixels (the triangles, the copies of a frame),
// others a figure of their own (DrawEdge, DrawFrameControl): each look's table row says which,
// and the run compares every peer's pixels with the plug-in's and fails when a peer paints
// other pixels than it says. Win32 only: the stand-in has none of these routines.
#pragma once

#if defined(_WIN32)

#include <memory>

#include "bench/floors.h"

namespace bkbench {

// DrawEdge(EDGE_ETCHED) along the top of a two-pixel band (BF_TOP), or its left (BF_LEFT) when
// the bounds are not wider than tall.
std::unique_ptr<Floor> separatorPeer(Bounds b);
// DrawEdge raised, sunken (value) or flat (disabled) round the bounds, then FillRect inside.
std::unique_ptr<Floor> placardPeer(Bounds b, bool value, bool enabled);
// One Polygon with a brush made once, outlined with the pen the context holds (BLACK_PEN).
std::unique_ptr<Floor> trianglePeer(Triangle t, COLORREF fill);
// The disclosure triangle: one Polygon with a brush made once and, with `lines`, its highlight
// and shadow lines with two pens made once.
std::unique_ptr<Floor> disclosurePeer(const DisclosureFigure& f, COLORREF fill, bool lines);
// Two DrawFrameControl(DFC_SCROLL): the up and the down button, pushed or inactive as the look.
std::unique_ptr<Floor> littleArrowsPeer(Bounds b, int pressedPart, bool enabled);
// BitBlt of the figure, painted once by `figure` on a memory bitmap of the bounds' size.
std::unique_ptr<Floor> blitPeer(Bounds b, std::unique_ptr<Floor> figure);
// DrawIconEx of an icon made once from the figure, painted on a bitmap of the bounds' size.
std::unique_ptr<Floor> iconPeer(Bounds b, std::unique_ptr<Floor> figure);
// DrawEdge(EDGE_SUNKEN) round the bounds, FillRect white inside, the picture centred as the
// plug-in places it.
std::unique_ptr<Floor> imageWellPeer(Bounds b, std::shared_ptr<const FloorPicture> picture);
// DrawFrameControl(DFC_BUTTON, DFCS_BUTTONPUSH) pushed for a pressed or set look, inactive for a
// disabled one; a DrawEdge inner edge for each ring the look has beyond the frame control's own;
// the icon at the left with the caption after it; DrawTextA of the caption in the look's font,
// made once as a system button gets its font from its window, twice and embossed when disabled;
// and the menu arrow as a Polygon. So it does the work of every part the plug-in paints.
std::unique_ptr<Floor> buttonPeer(Bounds b, const BevelLook& look);

}  // namespace bkbench

#endif
