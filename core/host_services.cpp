/*
 * Forwards plain calls to host routines that are found by name. The resolver has to be stored
 * first; after that a wrapper asks routine() for its address, which is looked up on first use and
 * kept, and calls through it or returns a neutral value when there is none. The helpers further
 * down build on those wrappers: events find their BASIC handler through GetEventInstance, and a
 * drawing pass brackets its work with passGraphics and releasePassGraphics. The resolver and the
 * address table are the only state kept here.
 */
#include "core/host_services.h"

#include "core/dispatch_guard.h"

namespace bk {
namespace {

// While this is null, routine() has nobody to ask, so the wrappers take their missing-routine path
// instead of failing.
HostResolver resolver = nullptr;

// The values index both routineNames and hostRoutineEntries, so an enumerator and its name must
// stand at the same position: rKOVALockObject is 6, and routineNames[6] is "KOVALockObject".
// Insert a new routine at the same place in both lists, and keep routineCount last, because it
// sizes both arrays.
enum Routine {
    rPluginRegisterControl,
    rPluginInterpretConstantValue,
    rPluginDefaultControlFont,
    rPluginDefaultControlCaption,
    rPluginDefaultControlFontSize,
    rKOVABuildString,
    rKOVALockObject,
    rKOVAUnlockObject,
    rKOVALockString,
    rKOVAUnlockString,
    rGetInterfaceRoutine,
    rlockPictureDescription,
    runlockPictureDescription,
    rdrawPicturePrimitive,
    rGetEventInstance,
    rGetControlBounds,
    rGetControlVisible,
    rcontrolEnabledGetter,
    rKOVAGetControlGraphics,
    rKOVAGetWin32Charset,
    rKOVAGraphicsDC,
    rGetControlHWND,
    rKOVAInvalidateControl,
    rKOVASetSpecialBackground,
    rKOVASetAccelerator,
    routineCount
};

// A name too many does not compile, but one too few does: the last element is then null, and a
// name left out in the middle shifts the later ones onto the wrong enumerators.
const char* const routineNames[routineCount] = {
    "PluginRegisterControl",   "PluginInterpretConstantValue", "PluginDefaultControlFont",
    "PluginDefaultControlCaption", "PluginDefaultControlFontSize", "KOVABuildString",
    "KOVALockObject",          "KOVAUnlockObject",             "KOVALockString",
    "KOVAUnlockString",        "GetInterfaceRoutine",          "lockPictureDescription",
    "unlockPictureDescription", "drawPicturePrimitive",        "GetEventInstance",
    "GetControlBounds",        "GetControlVisible",            "controlEnabledGetter",
    "KOVAGetControlGraphics",  "KOVAGetWin32Charset",          "KOVAGraphicsDC",
    "GetControlHWND",          "KOVAInvalidateControl",        "KOVASetSpecialBackground",
    "KOVASetAccelerator",
};

// One HostRoutineEntry per routine: null until the resolver has answered with an address.
// A null answer is not remembered, so a missing routine is asked for again at its next use.
void* hostRoutineEntries[routineCount];

// The cast to Fn is unchecked. The signature written at each call must match the host's routine in
// parameters, result and calling convention, or the call corrupts its arguments or the stack.
template <typename Fn>
Fn routine(Routine which) {
    if (!hostRoutineEntries[which] && resolver) hostRoutineEntries[which] = resolver(routineNames[which]);
    return reinterpret_cast<Fn>(hostRoutineEntries[which]);
}

using EventHandlerRoutine = void(BK_CDECL*)(ControlInstance);

}  // namespace

// Addresses already kept are not dropped, so a later resolver would be asked only for routines
// that are still null in the table.
void setHostResolver(HostResolver r) { resolver = r; }

void declarePluginVersion(int32_t version) {
    // Looked up directly and not kept; a host without it is simply not told.
    using Fn = void(BK_CDECL*)(int32_t);
    Fn declare = resolver ? reinterpret_cast<Fn>(resolver("RegisterPluginVersion")) : nullptr;
    if (declare) declare(version);
}

void PluginRegisterControl(ControlDefinition* definition) {
    // Without the routine the host cannot know the class; there is nothing better to do than skip it.
    if (auto fn = routine<void(BK_CDECL*)(ControlDefinition*)>(rPluginRegisterControl)) fn(definition);
}

HostString PluginInterpretConstantValue(HostString text) {
    if (auto fn = routine<HostString(BK_CDECL*)(HostString)>(rPluginInterpretConstantValue)) return fn(text);
    // The caller owns one lock on the result, so hand back the text itself with one more.
    KOVALockString(text);
    return text;
}

// Null stands for a missing routine. hostStringText and hostStringLength accept that null and
// treat it as an empty text.
HostString PluginDefaultControlFont() {
    auto fn = routine<HostString(BK_CDECL*)()>(rPluginDefaultControlFont);
    return fn ? fn() : nullptr;
}

HostString PluginDefaultControlCaption() {
    auto fn = routine<HostString(BK_CDECL*)()>(rPluginDefaultControlCaption);
    return fn ? fn() : nullptr;
}

// A missing routine gives 0, which the caller cannot tell from a host that answers 0.
int32_t PluginDefaultControlFontSize() {
    auto fn = routine<int32_t(BK_CDECL*)()>(rPluginDefaultControlFontSize);
    return fn ? fn() : 0;
}

HostString KOVABuildString(const char* bytes, int32_t length) {
    auto fn = routine<HostString(BK_CDECL*)(const char*, int32_t)>(rKOVABuildString);
    return fn ? fn(bytes, length) : nullptr;
}

void KOVALockObject(void* object) {
    if (auto fn = routine<void(BK_CDECL*)(void*)>(rKOVALockObject)) fn(object);
}

void KOVAUnlockObject(void* object) {
    if (auto fn = routine<void(BK_CDECL*)(void*)>(rKOVAUnlockObject)) fn(object);
}

void KOVALockString(HostString string) {
    if (auto fn = routine<void(BK_CDECL*)(HostString)>(rKOVALockString)) fn(string);
}

void KOVAUnlockString(HostString string) {
    if (auto fn = routine<void(BK_CDECL*)(HostString)>(rKOVAUnlockString)) fn(string);
}

// Only the address of GetInterfaceRoutine itself is kept. The routine it finds depends on the
// object, so it is asked for at each call, and the caller casts the result to the right signature.
void* GetInterfaceRoutine(void* object, const char* interfaceName, const char* routineName) {
    auto fn = routine<void*(BK_CDECL*)(void*, const char*, const char*)>(rGetInterfaceRoutine);
    return fn ? fn(object, interfaceName, routineName) : nullptr;
}

// Without the routine the description is left unwritten, so a caller must initialise it before the
// call if it reads it afterwards.
void lockPictureDescription(HostPicture picture, PictureDescription* description) {
    if (auto fn = routine<void(BK_CDECL*)(HostPicture, PictureDescription*)>(rlockPictureDescription))
        fn(picture, description);
}

void unlockPictureDescription(HostPicture picture) {
    if (auto fn = routine<void(BK_CDECL*)(HostPicture)>(runlockPictureDescription)) fn(picture);
}

void drawPicturePrimitive(HDC dc, HostPicture picture, Rect16* destination, int32_t option) {
    if (auto fn = routine<void(BK_CDECL*)(HDC, HostPicture, Rect16*, int32_t)>(rdrawPicturePrimitive))
        fn(dc, picture, destination, option);
}

void* GetEventInstance(ControlInstance instance, const EventDefinition* event) {
    // Without the routine no BASIC handler can be found: every event counts as unhandled.
    auto fn = routine<void*(BK_CDECL*)(ControlInstance, int32_t)>(rGetEventInstance);
    if (!fn) return nullptr;
    // The volatile read loads the word from memory at each raise. The host writes eventId where
    // the compiler cannot see it, so without this the initial 0 could be taken for its value.
    return fn(instance, *static_cast<const volatile int32_t*>(&event->eventId));
}

void GetControlBounds(ControlInstance instance, Rect16* bounds) {
    if (auto fn = routine<void(BK_CDECL*)(ControlInstance, Rect16*)>(rGetControlBounds)) fn(instance, bounds);
}

int32_t GetControlVisible(ControlInstance instance) {
    auto fn = routine<int32_t(BK_CDECL*)(ControlInstance)>(rGetControlVisible);
    return fn ? fn(instance) : 0;
}

bool controlEnabledGetter(ControlInstance instance) {
    // A host that cannot say is taken to have the control enabled, so it stays usable.
    auto fn = routine<uint32_t(BK_CDECL*)(ControlInstance, int32_t)>(rcontrolEnabledGetter);
    if (!fn) return true;
    // Only the low byte carries the Boolean; the upper 24 bits are not relied on. An answer of
    // 0x12345600 is false and 0x12345601 is true.
    return (fn(instance, 0) & 0xFFu) != 0;
}

// Graphics obtained here are given back with KOVAUnlockObject, as releasePassGraphics does.
HostGraphics KOVAGetControlGraphics(ControlInstance instance) {
    auto fn = routine<HostGraphics(BK_CDECL*)(ControlInstance)>(rKOVAGetControlGraphics);
    return fn ? fn(instance) : nullptr;
}

int32_t KOVAGetWin32Charset() {
    auto fn = routine<int32_t(BK_CDECL*)()>(rKOVAGetWin32Charset);
    return fn ? fn() : 0;
}

HDC KOVAGraphicsDC(HostGraphics graphics) {
    auto fn = routine<HDC(BK_CDECL*)(HostGraphics)>(rKOVAGraphicsDC);
    return fn ? fn(graphics) : nullptr;
}

HWND GetControlHWND(ControlInstance instance) {
    auto fn = routine<HWND(BK_CDECL*)(ControlInstance)>(rGetControlHWND);
    return fn ? fn(instance) : nullptr;
}

void KOVAInvalidateControl(ControlInstance instance) {
    if (auto fn = routine<void(BK_CDECL*)(ControlInstance)>(rKOVAInvalidateControl)) fn(instance);
}

void KOVASetSpecialBackground(ControlInstance instance, COLORREF* colour) {
    if (auto fn = routine<void(BK_CDECL*)(ControlInstance, COLORREF*)>(rKOVASetSpecialBackground))
        fn(instance, colour);
}

void KOVASetAccelerator(ControlInstance instance, HostString caption) {
    if (auto fn = routine<void(BK_CDECL*)(ControlInstance, HostString)>(rKOVASetAccelerator)) fn(instance, caption);
}

bool raiseEvent(ControlInstance instance, const EventDefinition* event) {
    auto handler = reinterpret_cast<EventHandlerRoutine>(GetEventInstance(instance, event));
    // With no handler, no BASIC code ran that could have destroyed the control, so the caller may
    // go on.
    if (!handler) return true;
    // The guard has to be in place before the handler runs, to notice a destruction during the
    // call. Afterwards only the guard is asked, since the instance may be gone.
    DispatchGuard guard(instance);
    handler(instance);
    return !guard.controlDestroyed();
}

void raiseLastEvent(ControlInstance instance, const EventDefinition* event) {
    if (auto handler = reinterpret_cast<EventHandlerRoutine>(GetEventInstance(instance, event))) handler(instance);
}

bool raiseMouseEvent(ControlInstance instance, const EventDefinition* event, int32_t x, int32_t y) {
    using Handler = uint32_t(BK_CDECL*)(ControlInstance, int32_t, int32_t);
    auto handler = reinterpret_cast<Handler>(GetEventInstance(instance, event));
    if (!handler) return false;
    // Just the low byte is the answer, as in controlEnabledGetter.
    return (handler(instance, x, y) & 0xFFu) != 0;
}

Rect16 controlBounds(ControlInstance instance) {
    Rect16 bounds = {0, 0, 0, 0};  // GetControlBounds writes nothing when the host lacks it
    GetControlBounds(instance, &bounds);
    return bounds;
}

const char* hostStringText(HostString string) {
    if (!string) return "";
    // The string object keeps its storage pointer at byte 4; the text starts at the storage's second byte.
    const char* storage = *reinterpret_cast<const char* const*>(reinterpret_cast<const unsigned char*>(string) + 4);
    // This points into the string's own storage and copies nothing, so it must not be used after
    // the string is released.
    return storage + 1;
}

int32_t hostStringLength(HostString string) {
    if (!string) return 0;
    // The length is read from the word at byte 12 and not counted, so a zero byte inside the text
    // does not shorten it.
    return *reinterpret_cast<const int32_t*>(reinterpret_cast<const unsigned char*>(string) + 12);
}

// An empty rectangle holds no point: for the all-zero one that controlBounds gives without a host
// answer, 0 <= h and h < 0 cannot both be true.
bool pointInRect16(const Point16* point, const Rect16* rect) {
    return rect->left <= point->h && point->h < rect->right && rect->top <= point->v && point->v < rect->bottom;
}

// Call releasePassGraphics once for each result. The graphics can still be null when the host
// lacks KOVAGetControlGraphics.
PassGraphics passGraphics(ControlInstance instance, HostGraphics hostGraphics) {
    if (hostGraphics) return {hostGraphics, false};
    return {KOVAGetControlGraphics(instance), true};
}

// Graphics handed in by the host are left alone: unlocking them would drop a lock the pass never
// took.
void releasePassGraphics(const PassGraphics& pass) {
    if (pass.owned) KOVAUnlockObject(pass.graphics);
}

// Shifting right by 4 divides by 16, so 1000 ms gives 62. The largest result is 0x0FFFFFFF, after
// which it returns to 0 together with GetTickCount; a difference taken across that point is right
// only modulo 2^28.
uint32_t coarseTickCount() { return static_cast<uint32_t>(GetTickCount()) >> 4; }

void* allocateBlock(int32_t byteCount) {
    if (byteCount < 0) return nullptr;  // no block has a negative size
    // The flags are 0, so the memory is not zeroed and the caller must fill it before reading.
    // Give it back through releaseBlock, which frees to the same process heap.
    return HeapAlloc(GetProcessHeap(), 0, static_cast<uint32_t>(byteCount));
}

void releaseBlock(void* block) {
    if (block) HeapFree(GetProcessHeap(), 0, block);
}

void BK_CDECL ignoreInstance(ControlInstance) {}

}  // namespace bk
