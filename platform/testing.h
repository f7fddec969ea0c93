// Hooks of the stand-in that Windows does not have: a clock and a heap that tests control,
// test windows, scripted popup menus, the strictness checks on GDI objects and the call log.
// Native target only.
#pragma once

#include "platform/win32.h"

extern "C" {

// ---- clock: GetTickCount returns this value; it starts at 0 -------------------------------------
BKP_API void bkp_setTickCount(DWORD milliseconds);
BKP_API void bkp_advanceTickCount(DWORD milliseconds);  // wraps like the real counter

// ---- heap ---------------------------------------------------------------------------------------
// Every HeapAlloc call counts, failed ones included.
BKP_API int bkp_heapAllocationCount(void);
// From now on the first n HeapAlloc calls succeed and every later one returns NULL, until the
// next call of this hook; n = -1 lets every allocation succeed again.
BKP_API void bkp_failHeapAllocationsAfter(int n);
// Blocks from HeapAlloc that HeapFree has not released yet.
BKP_API int bkp_liveHeapBlocks(void);
// While set, HeapAlloc takes its blocks from `allocate` (zeroed: HEAP_ZERO_MEMORY was asked for)
// and HeapFree gives each of them back through `release`; counting, planned failures and the
// check that a freed block is live stay the stand-in's. Blocks taken before go back to the
// ordinary heap. NULL, NULL: the ordinary heap again for new blocks.
typedef void* (*bkp_BlockAllocator)(SIZE_T bytes, BOOL zeroed, void* context);
typedef void (*bkp_BlockReleaser)(void* block, void* context);
BKP_API void bkp_setHeapHooks(bkp_BlockAllocator allocate, bkp_BlockReleaser release, void* context);

// ---- GDI creation failures ---------------------------------------------------------------------
// CreatePen, CreateSolidBrush, CreateFontA and CreateRectRgn count their calls per kind (OBJ_PEN,
// OBJ_BRUSH, OBJ_FONT, OBJ_REGION), failed ones included. After bkp_failGdiCreations(kind, k, ...)
// the count of that kind starts again from 0 and its k-th call returns NULL, and with fromThereOn
// every later one as well; k = 0 lets every call of that kind succeed again.
BKP_API void bkp_failGdiCreations(DWORD objectType, int k, BOOL fromThereOn);
BKP_API int bkp_gdiCreationCount(DWORD objectType);
// Only calls for which `counts(context)` answers TRUE are counted and may fail; NULL counts all.
// A host uses it to leave its own drawing out.
typedef BOOL (*bkp_CreationFilter)(void* context);
BKP_API void bkp_setGdiCreationFilter(bkp_CreationFilter counts, void* context);
// After bkp_failClipReads(n), the next n GetClipRgn calls (every one for n = -1, none for 0)
// answer -1 (an error) and write nothing, of the calls the creation filter counts;
// bkp_failedClipReads counts the calls that failed since.
BKP_API void bkp_failClipReads(int n);
BKP_API int bkp_failedClipReads(void);

// ---- system colours: a test may give indexes that share a classic colour values apart ----------
BKP_API void bkp_setSysColor(int index, COLORREF colour);
BKP_API void bkp_resetSysColors(void);  // back to the classic palette

// ---- windows ------------------------------------------------------------------------------------
// A window whose client area has its top-left corner at (screenX, screenY) on the screen.
BKP_API HWND bkp_createTestWindow(int screenX, int screenY, int width, int height);
BKP_API void bkp_destroyTestWindow(HWND window);

// ---- popup menus --------------------------------------------------------------------------------
typedef void (*bkp_MenuLoopCallback)(void* context);

// Scripts the next TrackPopupMenu: it runs `duringLoop` (when not NULL) while the menu is "open",
// then closes as if the user chose the item `chosenId` (0: dismissed). With TPM_RETURNCMD the call
// returns that identifier. Without a script, TrackPopupMenu is dismissed at once.
BKP_API void bkp_scriptNextPopupMenu(UINT_PTR chosenId, bkp_MenuLoopCallback duringLoop, void* context);

typedef struct bkp_MenuItemRecord {
    UINT flags;      // as GetMenuState reports them (a separator: MF_SEPARATOR | MF_GRAYED | MF_DISABLED)
    UINT_PTR id;
    char text[64];   // "" for a separator
} bkp_MenuItemRecord;

typedef struct bkp_TrackedMenuRecord {
    int trackCount;  // TrackPopupMenu calls so far; 0: none, and the other fields are empty
    HMENU menu;
    UINT flags;
    int x, y;        // the screen position passed
    HWND owner;
    int itemCount;
    const bkp_MenuItemRecord* items;  // the menu's items when tracking began
} bkp_TrackedMenuRecord;

// Valid until the next TrackPopupMenu.
BKP_API const bkp_TrackedMenuRecord* bkp_lastTrackedMenu(void);

// ---- strictness ---------------------------------------------------------------------------------
typedef struct bkp_StrictnessReport {
    int leakedObjects;          // live GDI objects, DCs and menus made since the mark, not stock
    int deletedWhileSelected;   // DeleteObject on an object still selected into a DC
    int stockDeletions;         // DeleteObject on a stock object
    int staleHandleUses;        // a deleted object's handle passed to any routine
    int unknownHandleUses;      // a non-null handle never issued, or of the wrong kind for the call
    int unsupportedCalls;       // calls the stand-in cannot carry out (a region that is no rectangle...)
    int nullSelections;         // SelectObject of NULL into a live DC (a failed creation passed on)
    int nullBrushes;            // FillRect or FrameRect on a live DC with a NULL brush (Wine paints
                                // with the DC's own brush then)
    const char* description;    // one line per finding; "clean" when there is none
} bkp_StrictnessReport;

// Objects alive now are the baseline (not leaks); the findings recorded so far are cleared.
BKP_API void bkp_strictnessMark(void);
// An object owned apart from the code the strictness checks watch (the host's own canvas, made
// whenever the host needs it, inside a callback too): never reported as a leak.
BKP_API void bkp_ownApart(HGDIOBJ object);
// The findings since the last mark. The description stays valid until the next call.
BKP_API bkp_StrictnessReport bkp_strictnessReport(void);
BKP_API BOOL bkp_strictnessClean(void);
// Live objects of one kind (OBJ_PEN, OBJ_BRUSH, ...; 0 for all), stock objects excluded.
BKP_API int bkp_liveObjectCount(DWORD objectType);

// ---- call log -----------------------------------------------------------------------------------
// Every routine of win32.h reports itself after it ran: its name and its arguments separated by
// ", ", then " -> " and the result where it has one. Handles read "pen#12", "dc#3", "rgn#7",
// stock objects by their name ("BLACK_BRUSH"), NULL as "NULL"; colours as 0x00BBGGRR in hex
// ("0x00808080"); points and rectangles as "(x,y)" and "(left,top,right,bottom)".
// TrackPopupMenu alone reports itself as the menu opens, before the calls made inside its loop,
// and without a result.
typedef void (*bkp_CallLogger)(const char* name, const char* args, void* context);
BKP_API void bkp_setCallLogger(bkp_CallLogger logger, void* context);  // NULL stops logging

// The memory of a DIB section as CreateDIBSection laid it out (0x00RRGGBB, stride width * 4),
// its size and its row order; NULL for any other handle.
BKP_API DWORD* bkp_bitmapPixels(HBITMAP bitmap, int* width, int* height, BOOL* topDown);

}  // extern "C"
