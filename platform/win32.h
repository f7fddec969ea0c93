// The one Win32 header of bevelkit. On Windows it is <windows.h>; on 32-bit Linux it declares
// the subset of GDI, USER and kernel that the plug-in and the emulated host use, with the
// Windows names, values and 32-bit layouts, implemented by the stand-in library bkplatform.
//
// The subset stays small: it grows only when a control needs a call it does not have yet, and
// then by that call alone.
#pragma once

#ifdef _WIN32

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#else  // the stand-in

#include <stddef.h>

#if !defined(__i386__)
#error "the stand-in mirrors 32-bit Windows: build with -m32"
#endif

// On i386 cdecl is the default convention, and the stand-in's routines use it throughout; the
// Windows routines are stdcall, which only matters on Windows where <windows.h> is used.
#define WINAPI
#define CALLBACK
#define CONST const
// Keeps the symbol exported from a shared library even when the build hides symbols by default.
#define BKP_API __attribute__((visibility("default")))

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

// ---- basic types, sized as on 32-bit Windows --------------------------------------------------
typedef unsigned char BYTE;
typedef unsigned short WORD;
typedef unsigned long DWORD;
typedef unsigned int UINT;
typedef int INT;
typedef long LONG;
typedef unsigned long ULONG;
typedef short SHORT;
typedef unsigned short USHORT;
typedef char CHAR;
// An int, so a routine may report success with a non-zero value other than 1. Test it for zero
// rather than comparing it with TRUE.
typedef int BOOL;
typedef int INT_PTR;
// As wide as ULONG_PTR but a different type, int against long: values convert freely, pointers to
// them do not.
typedef unsigned int UINT_PTR;
typedef long LONG_PTR;
typedef unsigned long ULONG_PTR;
typedef ULONG_PTR DWORD_PTR;
typedef ULONG_PTR SIZE_T;
typedef UINT_PTR WPARAM;
typedef LONG_PTR LPARAM;
typedef LONG_PTR LRESULT;
typedef void* LPVOID;
typedef const void* LPCVOID;
typedef char* LPSTR;
typedef const char* LPCSTR;
typedef DWORD COLORREF;
typedef DWORD* LPDWORD;

static_assert(sizeof(DWORD) == 4 && sizeof(LONG) == 4 && sizeof(UINT_PTR) == 4 && sizeof(void*) == 4,
              "32-bit Windows layouts");

// ---- handles: pointers, each kind its own type as with STRICT ----------------------------------
typedef void* HANDLE;
// Untyped on purpose: HPEN, HBRUSH, HFONT and the like convert to it implicitly, but the way back
// needs a cast, as at the end of CreateFontA.
typedef void* HGDIOBJ;
// Each use makes a separate struct, HPEN__ for HPEN for instance, so passing a pen where a brush
// is expected does not compile. The struct is never a real object to look into; its address is
// only a ticket. The use supplies the final semicolon.
#define BKP_DECLARE_HANDLE(name) \
    struct name##__ {            \
        int unused;              \
    };                           \
    typedef struct name##__* name
BKP_DECLARE_HANDLE(HDC);
BKP_DECLARE_HANDLE(HPEN);
BKP_DECLARE_HANDLE(HBRUSH);
BKP_DECLARE_HANDLE(HFONT);
BKP_DECLARE_HANDLE(HRGN);
BKP_DECLARE_HANDLE(HBITMAP);
BKP_DECLARE_HANDLE(HMENU);
BKP_DECLARE_HANDLE(HWND);
BKP_DECLARE_HANDLE(HINSTANCE);
#undef BKP_DECLARE_HANDLE
typedef HINSTANCE HMODULE;

// ---- records --------------------------------------------------------------------------------
typedef struct tagPOINT {
    LONG x;
    LONG y;
} POINT, *LPPOINT;

typedef struct tagSIZE {
    LONG cx;
    LONG cy;
} SIZE, *LPSIZE;

// The right and bottom edges lie outside the area: (10,20,30,25) covers 20 columns and 5 rows.
// DrawTextA relies on this when it sets right to left plus the widest line.
typedef struct tagRECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
} RECT, *LPRECT;
typedef const RECT* LPCRECT;

typedef struct tagTEXTMETRICA {
    LONG tmHeight;
    LONG tmAscent;
    LONG tmDescent;
    LONG tmInternalLeading;
    LONG tmExternalLeading;
    LONG tmAveCharWidth;
    LONG tmMaxCharWidth;
    LONG tmWeight;
    // Stays 0 here: GetTextMetricsA clears the record first and does not set this field.
    LONG tmOverhang;
    LONG tmDigitizedAspectX;
    LONG tmDigitizedAspectY;
    BYTE tmFirstChar;
    BYTE tmLastChar;
    BYTE tmDefaultChar;
    BYTE tmBreakChar;
    BYTE tmItalic;
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    BYTE tmPitchAndFamily;
    BYTE tmCharSet;
} TEXTMETRICA, *LPTEXTMETRICA;

typedef struct tagBITMAPINFOHEADER {
    DWORD biSize;
    LONG biWidth;
    LONG biHeight;  // negative: top-down rows
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
} BITMAPINFOHEADER;

// Blue comes first in memory, so on a little-endian machine a pixel reads 0x00RRGGBB as a DWORD. A
// COLORREF is 0x00BBGGRR, so red and blue must be swapped when one is written straight into bitmap
// memory.
typedef struct tagRGBQUAD {
    BYTE rgbBlue;
    BYTE rgbGreen;
    BYTE rgbRed;
    BYTE rgbReserved;
} RGBQUAD;

typedef struct tagBITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[1];
} BITMAPINFO;

static_assert(sizeof(POINT) == 8 && sizeof(SIZE) == 8 && sizeof(RECT) == 16, "Win32 geometry records");
// Code such as text.cpp fills a RECT by position, as RECT{left, top, right, bottom}; swapped
// fields would still compile there and only this check would tell.
static_assert(offsetof(RECT, right) == 8 && offsetof(RECT, bottom) == 12, "RECT field order");
// Eleven LONGs take 44 bytes and nine BYTEs bring that to 53; alignment to 4 rounds it up to 56.
static_assert(sizeof(TEXTMETRICA) == 56, "TEXTMETRICA is 56 bytes");
static_assert(offsetof(TEXTMETRICA, tmFirstChar) == 44 && offsetof(TEXTMETRICA, tmCharSet) == 52,
              "TEXTMETRICA byte fields follow the eleven LONGs");
static_assert(sizeof(BITMAPINFOHEADER) == 40, "BITMAPINFOHEADER is 40 bytes");
static_assert(offsetof(BITMAPINFOHEADER, biPlanes) == 12 && offsetof(BITMAPINFOHEADER, biCompression) == 16,
              "BITMAPINFOHEADER field order");
static_assert(sizeof(RGBQUAD) == 4 && sizeof(BITMAPINFO) == 44, "BITMAPINFO is the header and one RGBQUAD");

// ---- colours --------------------------------------------------------------------------------
#define RGB(r, g, b) \
    ((COLORREF)(((BYTE)(r)) | ((WORD)((BYTE)(g)) << 8) | (((DWORD)(BYTE)(b)) << 16)))
// Worked example for the three macros: RGB(0x12, 0x34, 0x56) is 0x00563412. The BYTE cast keeps
// 0x12, the WORD 0x3412 shifted by 8 gives 0x34, and a shift by 16 leaves 0x56.
#define GetRValue(rgb) ((BYTE)(rgb))
#define GetGValue(rgb) ((BYTE)(((WORD)(rgb)) >> 8))
#define GetBValue(rgb) ((BYTE)((rgb) >> 16))
// The top byte is set, which RGB never produces, so this value cannot be mistaken for a colour
// built with it.
#define CLR_INVALID 0xFFFFFFFF

#define COLOR_SCROLLBAR 0
#define COLOR_BACKGROUND 1
#define COLOR_DESKTOP 1
#define COLOR_ACTIVECAPTION 2
#define COLOR_INACTIVECAPTION 3
#define COLOR_MENU 4
#define COLOR_WINDOW 5
#define COLOR_WINDOWFRAME 6
#define COLOR_MENUTEXT 7
#define COLOR_WINDOWTEXT 8
#define COLOR_CAPTIONTEXT 9
#define COLOR_ACTIVEBORDER 10
#define COLOR_INACTIVEBORDER 11
#define COLOR_APPWORKSPACE 12
#define COLOR_HIGHLIGHT 13
#define COLOR_HIGHLIGHTTEXT 14
#define COLOR_BTNFACE 15
// Several indexes have more than one name, so a switch that lists both COLOR_BTNFACE and
// COLOR_3DFACE fails to compile on the duplicate label.
#define COLOR_3DFACE 15
#define COLOR_BTNSHADOW 16
#define COLOR_3DSHADOW 16
#define COLOR_GRAYTEXT 17
#define COLOR_BTNTEXT 18
#define COLOR_INACTIVECAPTIONTEXT 19
#define COLOR_BTNHIGHLIGHT 20
#define COLOR_3DHIGHLIGHT 20
#define COLOR_3DHILIGHT 20
#define COLOR_BTNHILIGHT 20
#define COLOR_3DDKSHADOW 21
#define COLOR_3DLIGHT 22
#define COLOR_INFOTEXT 23
#define COLOR_INFOBK 24
#define COLOR_HOTLIGHT 26
#define COLOR_GRADIENTACTIVECAPTION 27
#define COLOR_GRADIENTINACTIVECAPTION 28
#define COLOR_MENUHILIGHT 29
#define COLOR_MENUBAR 30

// ---- GDI constants ----------------------------------------------------------------------------
#define WHITE_BRUSH 0
#define LTGRAY_BRUSH 1
#define GRAY_BRUSH 2
#define DKGRAY_BRUSH 3
#define BLACK_BRUSH 4
// A real stock object that paints nothing. It is not the same as a NULL HBRUSH, which the
// strictness report counts as a finding when FillRect or FrameRect gets it.
#define NULL_BRUSH 5
#define HOLLOW_BRUSH NULL_BRUSH
#define WHITE_PEN 6
#define BLACK_PEN 7
#define NULL_PEN 8
#define OEM_FIXED_FONT 10
#define ANSI_FIXED_FONT 11
#define ANSI_VAR_FONT 12
#define SYSTEM_FONT 13
#define DEVICE_DEFAULT_FONT 14
#define SYSTEM_FIXED_FONT 16
#define DEFAULT_GUI_FONT 17

#define PS_SOLID 0
#define PS_DASH 1
#define PS_DOT 2
#define PS_NULL 5

#define OBJ_PEN 1
#define OBJ_BRUSH 2
#define OBJ_DC 3
#define OBJ_FONT 6
#define OBJ_BITMAP 7
#define OBJ_REGION 8
#define OBJ_MEMDC 10

#define ALTERNATE 1
#define WINDING 2

#define TRANSPARENT 1
// In this mode drawRun fills the whole cell box of the run with the background colour before it
// draws the glyphs.
#define OPAQUE 2

#define TA_NOUPDATECP 0
// TextOutA then ignores its x and y and starts at the DC's current position. Afterwards
// left-aligned text moves that position right by its width, right-aligned text moves it left, and
// centred text leaves it.
#define TA_UPDATECP 1
#define TA_LEFT 0
#define TA_RIGHT 2
// TA_CENTER (6) contains this bit, so a plain test for TA_RIGHT is also true for centred text.
// Mask with TA_CENTER and compare the result, as TextOutA does; TA_BOTTOM and TA_BASELINE (8 and
// 24) overlap in the same way.
#define TA_CENTER 6
#define TA_TOP 0
#define TA_BOTTOM 8
#define TA_BASELINE 24

#define ERROR 0
// Success with an empty area, unlike ERROR, which is 0. Callers must keep the two apart.
#define NULLREGION 1
#define SIMPLEREGION 2
#define COMPLEXREGION 3
#define RGN_ERROR ERROR
#define RGN_AND 1
#define RGN_OR 2
#define RGN_XOR 3
#define RGN_DIFF 4
#define RGN_COPY 5

#define BI_RGB 0
#define DIB_RGB_COLORS 0

#define FW_DONTCARE 0
#define FW_THIN 100
#define FW_LIGHT 300
#define FW_NORMAL 400
#define FW_REGULAR 400
#define FW_MEDIUM 500
// Emboldening starts here: 500 draws plain, while 600, 700 and 900 look alike, each character one
// column wider than in the plain font.
#define FW_SEMIBOLD 600
#define FW_BOLD 700
#define FW_HEAVY 900
#define ANSI_CHARSET 0
#define DEFAULT_CHARSET 1
#define OUT_DEFAULT_PRECIS 0
#define CLIP_DEFAULT_PRECIS 0
#define DEFAULT_QUALITY 0
#define DEFAULT_PITCH 0
#define FIXED_PITCH 1
#define VARIABLE_PITCH 2
#define FF_DONTCARE 0
#define LF_FACESIZE 32

// DT_TOP and DT_LEFT are zero and cannot be tested with &; they apply when no other flag of their
// direction is set.
#define DT_TOP 0x00000000
#define DT_LEFT 0x00000000
#define DT_CENTER 0x00000001
#define DT_RIGHT 0x00000002
// DrawTextA honours this and DT_BOTTOM only together with DT_SINGLELINE. With a 13-pixel font in a
// rectangle from 0 to 20 the text starts at (20 - 13) / 2 = 3, and the call returns 3 + 13 = 16.
#define DT_VCENTER 0x00000004
#define DT_BOTTOM 0x00000008
#define DT_WORDBREAK 0x00000010
#define DT_SINGLELINE 0x00000020
#define DT_EXPANDTABS 0x00000040
#define DT_NOCLIP 0x00000100
// Measures without drawing: DrawTextA moves only right and bottom. Two lines of a 13-pixel font
// put bottom at top + 26, and the call returns 26.
#define DT_CALCRECT 0x00000400
#define DT_NOPREFIX 0x00000800

// ---- USER constants ---------------------------------------------------------------------------
#define MF_BYCOMMAND 0x00000000
#define MF_STRING 0x00000000
#define MF_ENABLED 0x00000000
#define MF_UNCHECKED 0x00000000
#define MF_GRAYED 0x00000001
#define MF_DISABLED 0x00000002
#define MF_CHECKED 0x00000008
#define MF_POPUP 0x00000010
#define MF_BYPOSITION 0x00000400
#define MF_SEPARATOR 0x00000800
#define MF_HELP 0x00004000

#define TPM_LEFTBUTTON 0x0000
#define TPM_RIGHTBUTTON 0x0002
#define TPM_LEFTALIGN 0x0000
#define TPM_CENTERALIGN 0x0004
#define TPM_RIGHTALIGN 0x0008
#define TPM_TOPALIGN 0x0000
#define TPM_VCENTERALIGN 0x0010
#define TPM_BOTTOMALIGN 0x0020
#define TPM_NONOTIFY 0x0080
// The result is then the chosen identifier instead of a success flag. Since 0 means dismissed, an
// item with identifier 0 could not be told from no choice.
#define TPM_RETURNCMD 0x0100

#define HEAP_ZERO_MEMORY 0x00000008

// ---- routines ----------------------------------------------------------------------------------
extern "C" {

// GDI objects
BKP_API HGDIOBJ WINAPI GetStockObject(int index);
BKP_API HPEN WINAPI CreatePen(int style, int width, COLORREF colour);
BKP_API HBRUSH WINAPI CreateSolidBrush(COLORREF colour);
// The sign of the height does not change the size here: 16 and -16 both give a 16-pixel cell. 0
// gives 13, and 80000 is past the limit and gives 1.
BKP_API HFONT WINAPI CreateFontA(int height, int width, int escapement, int orientation, int weight,
                                 DWORD italic, DWORD underline, DWORD strikeOut, DWORD charSet,
                                 DWORD outPrecision, DWORD clipPrecision, DWORD quality,
                                 DWORD pitchAndFamily, LPCSTR faceName);
// Returns the object it replaces. Keep that and select it back before deleting the new one, since
// DeleteObject on a selected object is a strictness finding.
BKP_API HGDIOBJ WINAPI SelectObject(HDC dc, HGDIOBJ object);
BKP_API BOOL WINAPI DeleteObject(HGDIOBJ object);
BKP_API HGDIOBJ WINAPI GetCurrentObject(HDC dc, UINT type);
BKP_API DWORD WINAPI GetObjectType(HGDIOBJ object);

// device contexts and bitmaps
BKP_API HDC WINAPI CreateCompatibleDC(HDC dc);
BKP_API BOOL WINAPI DeleteDC(HDC dc);
// The memory returned through bits belongs to the bitmap: do not free it, and do not touch it
// after DeleteObject.
BKP_API HBITMAP WINAPI CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits,
                                        HANDLE section, DWORD offset);
// The origin is subtracted from drawing coordinates: with origin (100,50), text at (110,60) lands
// at device (10,10). Clip regions are in device coordinates and do not move with it.
BKP_API BOOL WINAPI SetWindowOrgEx(HDC dc, int x, int y, LPPOINT previous);
BKP_API BOOL WINAPI GetWindowOrgEx(HDC dc, LPPOINT origin);
BKP_API COLORREF WINAPI GetPixel(HDC dc, int x, int y);
BKP_API COLORREF WINAPI SetPixel(HDC dc, int x, int y, COLORREF colour);
// GDI on Windows may batch drawing calls, so flush before reading or writing the memory of a DIB
// section directly.
BKP_API BOOL WINAPI GdiFlush(void);

// drawing
BKP_API BOOL WINAPI MoveToEx(HDC dc, int x, int y, LPPOINT previous);
BKP_API BOOL WINAPI LineTo(HDC dc, int x, int y);
BKP_API BOOL WINAPI GetCurrentPositionEx(HDC dc, LPPOINT position);
BKP_API BOOL WINAPI Polygon(HDC dc, const POINT* points, int count);
BKP_API int WINAPI SetPolyFillMode(HDC dc, int mode);
BKP_API int WINAPI GetPolyFillMode(HDC dc);
BKP_API int WINAPI FillRect(HDC dc, const RECT* rect, HBRUSH brush);
BKP_API int WINAPI FrameRect(HDC dc, const RECT* rect, HBRUSH brush);

// rectangles
BKP_API BOOL WINAPI SetRect(LPRECT rect, int left, int top, int right, int bottom);
BKP_API BOOL WINAPI SetRectEmpty(LPRECT rect);
BKP_API BOOL WINAPI InflateRect(LPRECT rect, int dx, int dy);
BKP_API BOOL WINAPI OffsetRect(LPRECT rect, int dx, int dy);
BKP_API BOOL WINAPI IntersectRect(LPRECT destination, const RECT* a, const RECT* b);
BKP_API BOOL WINAPI PtInRect(const RECT* rect, POINT point);
BKP_API BOOL WINAPI IsRectEmpty(const RECT* rect);
BKP_API BOOL WINAPI CopyRect(LPRECT destination, const RECT* source);

// regions and clipping; clip regions are in device coordinates
BKP_API HRGN WINAPI CreateRectRgn(int left, int top, int right, int bottom);
BKP_API int WINAPI CombineRgn(HRGN destination, HRGN a, HRGN b, int mode);
BKP_API BOOL WINAPI EqualRgn(HRGN a, HRGN b);
BKP_API int WINAPI GetRgnBox(HRGN region, LPRECT box);
BKP_API int WINAPI OffsetRgn(HRGN region, int dx, int dy);
// The DC takes a copy, so the caller still owns the region and must delete it; NULL removes the
// clipping.
BKP_API int WINAPI SelectClipRgn(HDC dc, HRGN region);
// Does not answer with the region kinds above: 1 means a clip region was copied, 0 that there is
// none and -1 an error. A plain truth test would take the error for success.
BKP_API int WINAPI GetClipRgn(HDC dc, HRGN region);
BKP_API int WINAPI GetClipBox(HDC dc, LPRECT box);

// text
BKP_API BOOL WINAPI GetTextMetricsA(HDC dc, LPTEXTMETRICA metrics);
// Unlike DrawTextA, it refuses a negative length and measures '&' as an ordinary character. Empty
// text succeeds with a height of 0.
BKP_API BOOL WINAPI GetTextExtentPoint32A(HDC dc, LPCSTR text, int length, LPSIZE size);
BKP_API BOOL WINAPI TextOutA(HDC dc, int x, int y, LPCSTR text, int length);
// A negative length means the text ends at its terminator. For empty text it returns 0 and leaves
// the rectangle as it was, even with DT_CALCRECT.
BKP_API int WINAPI DrawTextA(HDC dc, LPCSTR text, int length, LPRECT rect, UINT format);
BKP_API COLORREF WINAPI SetTextColor(HDC dc, COLORREF colour);
BKP_API COLORREF WINAPI GetTextColor(HDC dc);
BKP_API int WINAPI SetBkMode(HDC dc, int mode);
BKP_API int WINAPI GetBkMode(HDC dc);
BKP_API COLORREF WINAPI SetBkColor(HDC dc, COLORREF colour);
BKP_API COLORREF WINAPI GetBkColor(HDC dc);
// Affects TextOutA; DrawTextA places its text by the format flags alone.
BKP_API UINT WINAPI SetTextAlign(HDC dc, UINT align);
BKP_API UINT WINAPI GetTextAlign(HDC dc);

// system colours, clock, heap
BKP_API DWORD WINAPI GetSysColor(int index);
BKP_API HBRUSH WINAPI GetSysColorBrush(int index);
// The counter wraps, so subtract as DWORD instead of comparing times: from 0xFFFFFFF0 to
// 0x00000010 gives 0x20, 32 milliseconds.
BKP_API DWORD WINAPI GetTickCount(void);
BKP_API HANDLE WINAPI GetProcessHeap(void);
BKP_API LPVOID WINAPI HeapAlloc(HANDLE heap, DWORD flags, SIZE_T bytes);
BKP_API BOOL WINAPI HeapFree(HANDLE heap, DWORD flags, LPVOID block);

// menus and windows
BKP_API HMENU WINAPI CreatePopupMenu(void);
BKP_API BOOL WINAPI AppendMenuA(HMENU menu, UINT flags, UINT_PTR id, LPCSTR text);
// Returns only once the menu has closed, and other code may run meanwhile, such as a scripted
// callback. State read before the call may be out of date after it.
BKP_API BOOL WINAPI TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner,
                                   const RECT* excluded);
BKP_API BOOL WINAPI DestroyMenu(HMENU menu);
BKP_API int WINAPI GetMenuItemCount(HMENU menu);
BKP_API UINT WINAPI GetMenuItemID(HMENU menu, int position);
BKP_API int WINAPI GetMenuStringA(HMENU menu, UINT item, LPSTR buffer, int bufferSize, UINT flags);
BKP_API UINT WINAPI GetMenuState(HMENU menu, UINT item, UINT flags);
// Converts the point in place. TrackPopupMenu takes screen positions, so a position inside a
// window has to pass through here first.
BKP_API BOOL WINAPI ClientToScreen(HWND window, LPPOINT point);
BKP_API BOOL WINAPI ScreenToClient(HWND window, LPPOINT point);
BKP_API BOOL WINAPI GetClientRect(HWND window, LPRECT rect);
BKP_API BOOL WINAPI IsWindow(HWND window);

}  // extern "C"

#endif  // _WIN32
