// Win32: the host's own watch over the plug-in's GDI objects on real GDI, as the stand-in keeps
// natively. The plug-in's imports of the creating, selecting, deleting and rectangle-filling
// calls go through the host, which keeps what the plug-in made (kind, colour, style) and which
// of its objects are selected where; after each outermost callback what that callback left
// behind is a problem naming the callback, its control and each object:
//   - an object made during the callback and not deleted by its end (a leak);
//   - an object deleted while still selected into a device context;
//   - a stock object deleted, or an object deleted that the plug-in never made (or deleted twice);
//   - NULL selected into a device context, or given to FillRect or FrameRect as the brush.
// Objects alive when a callback begins are not its leaks. On while the host checks around its
// callbacks (not on the lean host).
#pragma once

#include <string>

#include "host/host.h"
#include "platform/win32.h"

namespace bkhost {
namespace detail {

// Forgets every object and finding; the watch then notes what the creating wrappers report.
void startGdiWatch();
// A creation of the plug-in's that succeeded.
void gdiMade(HGDIOBJ object, GdiKind kind, COLORREF colour, const char* detail = nullptr);
// The selecting, deleting and filling wrappers, for the plug-in's imports.
HGDIOBJ WINAPI watchedSelectObject(HDC dc, HGDIOBJ object);
BOOL WINAPI watchedDeleteObject(HGDIOBJ object);
int WINAPI watchedFillRect(HDC dc, const RECT* rect, HBRUSH brush);
int WINAPI watchedFrameRect(HDC dc, const RECT* rect, HBRUSH brush);
// Before an outermost callback: what lives now is no leak of it; findings start afresh.
void markGdiWatch();
// After it: empty when clean, otherwise one line per finding.
std::string gdiWatchFindings();

}  // namespace detail
}  // namespace bkhost
