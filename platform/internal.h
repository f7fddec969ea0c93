// What the stand-in's units share: the handle table, the state of a device context, the
// rasteriser and the call log. Not for the plug-in or the host.
#pragma once

#include <stdint.h>

#include "platform/testing.h"
#include "platform/win32.h"

namespace bkp {

// GDI kinds carry their GetObjectType value; menus and windows are USER objects, for which
// GetObjectType answers 0.
enum class Kind : uint16_t {
    Pen = OBJ_PEN,
    Brush = OBJ_BRUSH,
    Font = OBJ_FONT,
    Bitmap = OBJ_BITMAP,
    Region = OBJ_REGION,
    Dc = OBJ_MEMDC,
    Menu = 0x100,
    Window = 0x101,
};
const char* kindName(Kind kind);  // "pen", "dc", ...
bool clipReadFails();  // bkp_failClipReads for this call

struct Object;
struct MenuData;

struct FontRequest {
    int height;  // the height as CreateFontA received it
    int weight;
    bool italic;
    bool underline;
    bool strikeOut;
    BYTE charSet;
    char face[LF_FACESIZE];
};

struct DcState {
    Object* pen;
    Object* brush;
    Object* font;
    Object* bitmap;
    bool hasClip;
    RECT clip;        // device coordinates, as selected (not cut to the bitmap); may be empty
    POINT origin;     // window origin: device = logical - origin
    POINT position;   // current position, logical
    COLORREF textColour;
    COLORREF bkColour;
    int bkMode;
    UINT textAlign;
    int polyFillMode;
};

struct Object {
    Kind kind;
    bool stock;
    bool baseline;        // alive at the last strictness mark
    bool apart;           // owned apart from the watched code: never a leak
    bool deletePending;   // DeleteObject came while selected: it goes when the last DC lets go
    int selectedCount;    // DCs holding it
    uint32_t serial;      // for names in the log; never reused
    void* handle;
    const char* stockName;
    // pen and brush
    bool nullStyle;
    COLORREF colour;
    int sysColourIndex;   // a GetSysColorBrush brush follows its system colour; -1 otherwise
    // font
    FontRequest font;
    // bitmap
    int width;
    int height;
    bool topDown;
    uint32_t* bits;
    // region
    RECT rect;            // normalised; an empty region is (0,0,0,0)
    // device context
    DcState dc;
    // menu
    MenuData* menu;
    // window: client origin on the screen and client size
    POINT screenOrigin;
    SIZE clientSize;
};

// ---- handle table (objects.cpp) ----------------------------------------------------------------
Object* newObject(Kind kind);
void destroyObject(Object* object);
inline void* handleOf(const Object* object) { return object ? object->handle : nullptr; }
// NULL for a null handle (silently) and for a stale, unknown or wrongly typed one (recorded
// against `call`).
Object* resolve(const void* handle, Kind kind, const char* call);
Object* resolveGdi(const void* handle, const char* call);  // any GDI kind
Object* stockObject(int index);
Object* defaultBitmap();  // what a new memory DC holds
Object* peek(const void* handle);  // the live object behind a handle, nothing recorded
bool brushColour(const Object* brush, COLORREF* colour);  // false for a null brush
// A DC takes and gives up its selected objects through these; an object whose deletion waited
// goes when the last DC lets go of it.
void retain(Object* object);
void release(Object* object);

// Leaks are not recorded as they happen: the report finds them among the live objects.
enum class Finding { DeletedWhileSelected, StockDeletion, StaleHandle, UnknownHandle, Unsupported, NullSelection, NullBrush, Count };
void recordFinding(Finding finding, const char* format, ...) __attribute__((format(printf, 2, 3)));

// A creating routine asks first: true when this call of its kind (pen, brush, font, region) is to
// fail (objects.cpp).
bool creationFails(Kind kind);

// ---- call log (call_log.cpp) ------------------------------------------------------------------
extern bkp_CallLogger g_logger;
inline bool logging() { return g_logger != nullptr; }
void logCall(const char* name, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Names for the log, in one of a few rotating buffers: valid until a few more calls.
const char* nameOf(const void* handle);
const char* rectText(const RECT* rect);
const char* pointText(const POINT* point);
const char* quoted(const char* text, int length);

// ---- device contexts (dc.cpp) -------------------------------------------------------------------
DcState* dcState(HDC dc, const char* call);

// ---- clipping (region.cpp) ----------------------------------------------------------------------
int selectClipRegion(DcState* dc, const Object* region);  // null removes the clip; the region type

// ---- rasteriser (raster.cpp): device coordinates, cut to the bitmap and the clip ------------------
struct Surface {
    uint32_t* bits;
    int width;
    int height;
    bool topDown;
    RECT bounds;  // bitmap rectangle cut by the clip region; drawing stays inside it
    POINT origin;
};
bool surfaceOf(const DcState* dc, Surface* surface);  // false when nothing can be drawn
inline uint32_t pixelOf(COLORREF colour) {
    return ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
}
inline COLORREF colourOf(uint32_t pixel) {
    return ((pixel & 0xFF) << 16) | (pixel & 0xFF00) | ((pixel >> 16) & 0xFF);
}
uint32_t* pixelAddress(uint32_t* bits, int width, int height, bool topDown, int x, int y);
void plot(const Surface& surface, int x, int y, uint32_t pixel);
void fillSpan(const Surface& surface, int y, int left, int right, uint32_t pixel);  // [left, right)
void fillBox(const Surface& surface, const RECT& box, uint32_t pixel);
void drawLine(const Surface& surface, int x0, int y0, int x1, int y1, uint32_t pixel);  // end excluded
void fillPolygon(const Surface& surface, const POINT* points, int count, int fillMode, uint32_t pixel);

// ---- system (system.cpp) -------------------------------------------------------------------------
COLORREF sysColour(int index, bool* valid);

}  // namespace bkp
