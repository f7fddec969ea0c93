// Host services: one plain call per host routine, each looked up by name on first use.
// A routine the host does not provide gives a neutral result and the operation goes on.
#pragma once

#include "core/abi.h"
#include "core/records.h"
#include "platform/win32.h"

namespace bk {

using HostResolver = void*(BK_CDECL*)(const char* name);

// Kept for the life of the library; set once by KOVAPluginMain.
void setHostResolver(HostResolver resolver);

// ---- host routines, named as the host resolves them ---------------------------------------------
void PluginRegisterControl(ControlDefinition* definition);  // skipped when missing
HostString PluginInterpretConstantValue(HostString text);   // missing: text with one more lock
HostString PluginDefaultControlFont();
HostString PluginDefaultControlCaption();
int32_t PluginDefaultControlFontSize();
HostString KOVABuildString(const char* bytes, int32_t length);
void KOVALockObject(void* object);
void KOVAUnlockObject(void* object);
void KOVALockString(HostString string);
void KOVAUnlockString(HostString string);
void* GetInterfaceRoutine(void* object, const char* interfaceName, const char* routineName);
void lockPictureDescription(HostPicture picture, PictureDescription* description);
void unlockPictureDescription(HostPicture picture);
void drawPicturePrimitive(HDC dc, HostPicture picture, Rect16* destination, int32_t option);
void* GetEventInstance(ControlInstance instance, const EventDefinition* event);  // missing: unhandled
void GetControlBounds(ControlInstance instance, Rect16* bounds);
int32_t GetControlVisible(ControlInstance instance);
bool controlEnabledGetter(ControlInstance instance);  // missing: enabled
HostGraphics KOVAGetControlGraphics(ControlInstance instance);
int32_t KOVAGetWin32Charset();
HDC KOVAGraphicsDC(HostGraphics graphics);
HWND GetControlHWND(ControlInstance instance);
void KOVAInvalidateControl(ControlInstance instance);
void KOVASetSpecialBackground(ControlInstance instance, COLORREF* colour);
void KOVASetAccelerator(ControlInstance instance, HostString caption);

// Asked for directly at start-up, not kept.
void declarePluginVersion(int32_t version);

// ---- BASIC events ----------------------------------------------------------------------------
// A handler the BASIC program lacks is skipped; a Boolean answer then counts as False. The
// handler may have the host destroy the control (see DispatchGuard).
// False when the control was destroyed while the handler ran: the caller returns at once.
bool raiseEvent(ControlInstance instance, const EventDefinition* event);
// For a caller that touches nothing of the control after the event: no guard is kept, so a
// handler that never returns leaves the library nothing to hold.
void raiseLastEvent(ControlInstance instance, const EventDefinition* event);
// The handler's answer, unchanged, even when the handler had the control destroyed: the caller
// returns it at once and touches nothing of the control.
bool raiseMouseEvent(ControlInstance instance, const EventDefinition* event, int32_t x, int32_t y);

// ---- shared routines -------------------------------------------------------------------------
// The graphics a drawing pass draws on: the host's, or, when the host hands none (a pass of the
// mouse callbacks), the control's own, obtained for the pass and given back at its end.
struct PassGraphics {
    HostGraphics graphics;
    bool owned;
};
PassGraphics passGraphics(ControlInstance instance, HostGraphics hostGraphics);
void releasePassGraphics(const PassGraphics& pass);

// The control's bounds through GetControlBounds; an empty rectangle when the host cannot report them.
Rect16 controlBounds(ControlInstance instance);
const char* hostStringText(HostString string);  // "" for null
int32_t hostStringLength(HostString string);    // 0 for null
// Left <= h < right and top <= v < bottom in 16 bits: left and top edges inside, right and
// bottom edges outside.
bool pointInRect16(const Point16* point, const Rect16* rect);
uint32_t coarseTickCount();  // GetTickCount in units of 16 ms
void* allocateBlock(int32_t byteCount);  // null when the heap has none
void releaseBlock(void* block);

}  // namespace bk
