// Memory device contexts over 32-bit DIB sections: creation, the window origin, single pixels
// and the text and fill settings that a DC carries.
#include <string.h>

#include "platform/internal.h"

namespace bkp {

// Keeps the state of memory device contexts and reaches the pixels of the bitmaps selected into
// them. An HDC is resolved through the handle table to a DcState; when that yields null, the
// getters and setters return their failure value and change nothing. Setters only store values,
// which the drawing and text routines read later. The objects a DC holds are counted, so what
// CreateCompatibleDC retains DeleteDC has to release. The Win32 routines log at their end, when
// the result is known.
DcState* dcState(HDC dc, const char* call) {
    Object* o = resolve(dc, Kind::Dc, call);
    return o ? &o->dc : nullptr;
}

namespace {

// Where a logical point lands in the DC's bitmap, or null outside it.
uint32_t* pixelAt(const DcState* dc, int x, int y) {
    // Only the window origin is applied, not the clip: with origin (10,20) the logical point
    // (12,25) is device pixel (2,5).
    const Object* b = dc->bitmap;
    return pixelAddress(b->bits, b->width, b->height, b->topDown, x - dc->origin.x, y - dc->origin.y);
}

}  // namespace

}  // namespace bkp

using namespace bkp;

extern "C" {

HDC WINAPI CreateCompatibleDC(HDC reference) {
    // A bad reference goes to resolve under this call's name, but the answer is dropped, so a DC
    // is created all the same.
    if (reference) dcState(reference, "CreateCompatibleDC");  // only checked: every DC is a memory DC here
    Object* o = newObject(Kind::Dc);
    if (o) {
        DcState& dc = o->dc;
        dc.pen = stockObject(BLACK_PEN);
        dc.brush = stockObject(WHITE_BRUSH);
        dc.font = stockObject(SYSTEM_FONT);
        dc.bitmap = defaultBitmap();
        // Stock objects are counted like others, so DeleteDC can release all four without asking
        // where they came from.
        retain(dc.pen);
        retain(dc.brush);
        retain(dc.font);
        retain(dc.bitmap);
        dc.textColour = RGB(0, 0, 0);
        dc.bkColour = RGB(255, 255, 255);
        dc.bkMode = OPAQUE;
        dc.textAlign = TA_LEFT | TA_TOP | TA_NOUPDATECP;
        dc.polyFillMode = ALTERNATE;
    }
    // handleOf turns a failed creation into a NULL handle, which the log shows as "NULL".
    HDC result = static_cast<HDC>(handleOf(o));
    if (logging()) logCall("CreateCompatibleDC", "%s -> %s", nameOf(reference), nameOf(result));
    return result;
}

BOOL WINAPI DeleteDC(HDC handle) {
    // The name has to be made while the DC is alive; after destroyObject the handle no longer
    // leads to an object with a kind and serial.
    const char* name = logging() ? nameOf(handle) : "";
    Object* o = resolve(handle, Kind::Dc, "DeleteDC");
    if (o) {
        // The selected objects stay alive, except those whose deletion waited for this DC.
        release(o->dc.pen);
        release(o->dc.brush);
        release(o->dc.font);
        release(o->dc.bitmap);
        // Must come after the releases, which read their pointers out of this object.
        destroyObject(o);
    }
    if (logging()) logCall("DeleteDC", "%s -> %d", name, o != nullptr);
    return o != nullptr;
}

HBITMAP WINAPI CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section,
                                DWORD offset) {
    if (dc) dcState(dc, "CreateDIBSection");
    Object* o = nullptr;
    // Cleared before any check, so a caller sees null bits after each kind of failure.
    if (bits) *bits = nullptr;
    const BITMAPINFOHEADER* h = info ? &info->bmiHeader : nullptr;
    // The null test comes first because the others read the header. Width must be positive, while
    // height may have either sign.
    if (!h || h->biBitCount != 32 || h->biCompression != BI_RGB || h->biPlanes != 1 || h->biWidth <= 0 ||
        h->biHeight == 0 || section || usage != DIB_RGB_COLORS) {
        recordFinding(Finding::Unsupported, "CreateDIBSection: only 32-bit BI_RGB sections in memory");
    } else {
        const long width = h->biWidth;
        // The sign of the height gives only the row order: -64 means 64 rows stored top-down, 64
        // the same number stored bottom-up.
        const long height = h->biHeight < 0 ? -h->biHeight : h->biHeight;
        // The size is tested before newObject, so an oversized request leaves no object without
        // pixels behind. The limits also keep the pixel count at 67,108,864 or less, which fits a
        // 32-bit long.
        if (width <= 8192 && height <= 8192 && (o = newObject(Kind::Bitmap)) != nullptr) {
            o->width = static_cast<int>(width);
            o->height = static_cast<int>(height);
            o->topDown = h->biHeight < 0;
            o->bits = new uint32_t[static_cast<size_t>(width * height)];
            // All bytes zero makes a new section black.
            memset(o->bits, 0, static_cast<size_t>(width * height) * 4);
            // The caller gets the section's own memory, so what it writes there is what GetPixel
            // reads.
            if (bits) *bits = o->bits;
        }
    }
    (void)offset;
    HBITMAP result = static_cast<HBITMAP>(handleOf(o));
    if (logging())
        logCall("CreateDIBSection", "%s, %ldx%ld -> %s", nameOf(dc), h ? h->biWidth : 0L, h ? h->biHeight : 0L,
                nameOf(result));
    return result;
}

BOOL WINAPI SetWindowOrgEx(HDC dc, int x, int y, LPPOINT previous) {
    DcState* state = dcState(dc, "SetWindowOrgEx");
    if (state) {
        // Handed out before the overwrite. Moving the origin changes how later coordinates map,
        // not the pixels already in the bitmap.
        if (previous) *previous = state->origin;
        state->origin.x = x;
        state->origin.y = y;
    }
    if (logging()) logCall("SetWindowOrgEx", "%s, %d, %d -> %d", nameOf(dc), x, y, state != nullptr);
    return state != nullptr;
}

BOOL WINAPI GetWindowOrgEx(HDC dc, LPPOINT origin) {
    DcState* state = dcState(dc, "GetWindowOrgEx");
    if (state && origin) *origin = state->origin;
    // The point is formatted only for a valid DC; otherwise nothing was stored in it and the
    // caller's variable may be uninitialised.
    if (logging())
        logCall("GetWindowOrgEx", "%s -> %d %s", nameOf(dc), state != nullptr, state ? pointText(origin) : "");
    return state != nullptr;
}

COLORREF WINAPI GetPixel(HDC dc, int x, int y) {
    // As Wine: the clip region does not matter for reading.
    DcState* state = dcState(dc, "GetPixel");
    const uint32_t* p = state ? pixelAt(state, x, y) : nullptr;
    // A bad DC and a point outside the bitmap both give CLR_INVALID. colourOf swaps red and blue:
    // pixel 0x005A17C3 becomes 0x00C3175A, which is RGB(90,23,195).
    const COLORREF result = p ? colourOf(*p) : CLR_INVALID;
    if (logging()) logCall("GetPixel", "%s, %d, %d -> 0x%08lx", nameOf(dc), x, y, result);
    return result;
}

COLORREF WINAPI SetPixel(HDC dc, int x, int y, COLORREF colour) {
    DcState* state = dcState(dc, "SetPixel");
    COLORREF result = CLR_INVALID;
    Surface surface;
    if (state) {
        result = colour & 0x00FFFFFF;  // as Wine: the colour, also where clipping drops the pixel
        if (surfaceOf(state, &surface))
            plot(surface, x - surface.origin.x, y - surface.origin.y, pixelOf(colour));
    }
    if (logging()) logCall("SetPixel", "%s, %d, %d, 0x%08lx -> 0x%08lx", nameOf(dc), x, y, colour, result);
    return result;
}

BOOL WINAPI GdiFlush(void) {
    // Takes no handle and touches no state, so it has no way to fail.
    if (logging()) logCall("GdiFlush", " -> 1");
    return TRUE;
}

COLORREF WINAPI SetTextColor(HDC dc, COLORREF colour) {
    DcState* state = dcState(dc, "SetTextColor");
    COLORREF previous = CLR_INVALID;
    if (state) {
        previous = state->textColour;
        // Dropping the high byte keeps a stored colour from equalling CLR_INVALID, so that
        // GetTextColor's failure value stays distinct. The log line still shows the argument as
        // passed.
        state->textColour = colour & 0x00FFFFFF;
    }
    if (logging()) logCall("SetTextColor", "%s, 0x%08lx -> 0x%08lx", nameOf(dc), colour, previous);
    return previous;
}

COLORREF WINAPI GetTextColor(HDC dc) {
    DcState* state = dcState(dc, "GetTextColor");
    const COLORREF colour = state ? state->textColour : CLR_INVALID;
    if (logging()) logCall("GetTextColor", "%s -> 0x%08lx", nameOf(dc), colour);
    return colour;
}

COLORREF WINAPI SetBkColor(HDC dc, COLORREF colour) {
    DcState* state = dcState(dc, "SetBkColor");
    COLORREF previous = CLR_INVALID;
    if (state) {
        previous = state->bkColour;
        state->bkColour = colour & 0x00FFFFFF;
    }
    if (logging()) logCall("SetBkColor", "%s, 0x%08lx -> 0x%08lx", nameOf(dc), colour, previous);
    return previous;
}

COLORREF WINAPI GetBkColor(HDC dc) {
    DcState* state = dcState(dc, "GetBkColor");
    const COLORREF colour = state ? state->bkColour : CLR_INVALID;
    if (logging()) logCall("GetBkColor", "%s -> 0x%08lx", nameOf(dc), colour);
    return colour;
}

int WINAPI SetBkMode(HDC dc, int mode) {
    DcState* state = dcState(dc, "SetBkMode");
    // Zero can signal failure because TRANSPARENT is 1 and OPAQUE is 2.
    int previous = 0;
    if (state && (mode == TRANSPARENT || mode == OPAQUE)) {  // any other mode fails, as in Wine
        previous = state->bkMode;
        state->bkMode = mode;
    }
    if (logging()) logCall("SetBkMode", "%s, %d -> %d", nameOf(dc), mode, previous);
    return previous;
}

int WINAPI GetBkMode(HDC dc) {
    DcState* state = dcState(dc, "GetBkMode");
    const int mode = state ? state->bkMode : 0;
    if (logging()) logCall("GetBkMode", "%s -> %d", nameOf(dc), mode);
    return mode;
}

UINT WINAPI SetTextAlign(HDC dc, UINT align) {
    DcState* state = dcState(dc, "SetTextAlign");
    // Zero would not do as the failure value here: it is the valid alignment TA_LEFT | TA_TOP |
    // TA_NOUPDATECP.
    UINT previous = 0xFFFFFFFF;  // GDI_ERROR
    if (state) {
        previous = state->textAlign;
        // Stored without a check, unlike the background and fill modes, so readers may meet any
        // combination of bits.
        state->textAlign = align;
    }
    if (logging()) logCall("SetTextAlign", "%s, %u -> %u", nameOf(dc), align, previous);
    return previous;
}

UINT WINAPI GetTextAlign(HDC dc) {
    DcState* state = dcState(dc, "GetTextAlign");
    const UINT align = state ? state->textAlign : 0xFFFFFFFF;
    if (logging()) logCall("GetTextAlign", "%s -> %u", nameOf(dc), align);
    return align;
}

int WINAPI SetPolyFillMode(HDC dc, int mode) {
    DcState* state = dcState(dc, "SetPolyFillMode");
    int previous = 0;
    if (state && (mode == ALTERNATE || mode == WINDING)) {
        previous = state->polyFillMode;
        // Polygon hands this value to fillPolygon; a rejected mode leaves the old one in force.
        state->polyFillMode = mode;
    }
    if (logging()) logCall("SetPolyFillMode", "%s, %d -> %d", nameOf(dc), mode, previous);
    return previous;
}

int WINAPI GetPolyFillMode(HDC dc) {
    DcState* state = dcState(dc, "GetPolyFillMode");
    const int mode = state ? state->polyFillMode : 0;
    if (logging()) logCall("GetPolyFillMode", "%s -> %d", nameOf(dc), mode);
    return mode;
}

DWORD* bkp_bitmapPixels(HBITMAP bitmap, int* width, int* height, BOOL* topDown) {
    // peek records no finding for a bad handle, but it accepts any kind, so the kind is tested
    // here. On failure the output arguments stay untouched.
    Object* o = peek(bitmap);
    if (!o || o->kind != Kind::Bitmap || o->stock) return nullptr;
    if (width) *width = o->width;
    if (height) *height = o->height;
    if (topDown) *topDown = o->topDown;
    // This is the bitmap's own storage, not a copy, so the pointer must not be used after the
    // bitmap is gone.
    return reinterpret_cast<DWORD*>(o->bits);
}

}  // extern "C"
