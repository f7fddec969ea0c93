// The emulated host environment. It loads the plug-in, answers its routine lookups, reads its
// registration records by byte offset, places controls, owns strings, pictures, receivers and
// graphics contexts, and records every call the plug-in makes (a lean Host, for benchmarks,
// records and checks nothing; see HostOptions).
//
// One Host is live at a time: the host routines handed to the plug-in are plain cdecl functions
// that dispatch to the current Host.
//
// Everything the plug-in does wrong that a real host would notice (a released string used, a
// guard byte behind an instance record overwritten, a device context handed back with another
// pen, a graphics context not released, an unknown routine name asked for) is recorded in
// problems(), each with its ProblemKind in problemKinds(); tests check that list.
#pragma once

#include <stdint.h>

#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "host/problem.h"
#include "host/records_view.h"
#include "host/system_colours.h"
#include "platform/win32.h"

#define BKH_CDECL __attribute__((cdecl))

namespace bkhost {

// Bounds as the host reports them: top, left, bottom, right; right and bottom exclusive.
struct Rect16 {
    int16_t top, left, bottom, right;
};
static_assert(sizeof(Rect16) == 8, "the plug-in reads four int16 words");

constexpr COLORREF colorRef(unsigned r, unsigned g, unsigned b) { return r | (g << 8) | (b << 16); }

// Every canvas starts filled with this colour; no system colour of Wine or Windows equals it.
constexpr COLORREF sentinel = colorRef(0x5A, 0x17, 0xC3);
static_assert(detail::paletteIsDistinct(sentinel),
              "every system colour differs from the others, the stock brushes' colours and the sentinel");
// What pixel() answers outside the canvas.
constexpr COLORREF offCanvas = 0xFFFFFFFFu;
// A picture pixel of this value is not painted by drawPicturePrimitive.
constexpr COLORREF transparentPixel = 0xFFFFFFFFu;

// Extra pixels on the right and bottom of each canvas, so drawing just outside the bounds shows.
constexpr int canvasMargin = 8;
// The largest canvas side; bounds beyond it are drawn on a cut-off canvas.
constexpr int maxCanvasSide = 2048;
// At most this many canvases live at once (each is a device context and a bitmap, and Wine's
// table has room for 65,536 GDI handles in all): making one more drops the canvas made longest
// ago, whose control gets a fresh one, filled with sentinel, when it is drawn or read again.
constexpr size_t maxCanvases = 4096;
// Space before the instance record that the host may use; setDataOffset accepts 0 to this.
constexpr int32_t maxDataOffset = 256;

// ---- the call log ----------------------------------------------------------------------------

enum class CallKind {
    hostRoutine,  // a host routine called by the plug-in
    event,        // a BASIC event handler called by the plug-in
    receiver,     // a receiver's PerformAction called by the plug-in
    gdi,          // a GDI or USER call of the plug-in (native target only)
};

struct CallRecord {
    CallKind kind;
    std::string name;
    std::string args;
    std::string text() const;  // "name(args)"
};

// ---- options and configuration -----------------------------------------------------------------

struct HostOptions {
    bool loadPlugin = true;
    // Off for a benchmark, so that a timed pass costs the plug-in's work and a real host's cheap
    // routines, not the emulated host's bookkeeping. Every host routine still does what it does
    // towards the plug-in (reference counts, graphics contexts, canvases, pictures, events).
    //   recordCalls          the call log (host routines, events, receivers and, natively, GDI)
    //                        and pictureDraws(); without it no argument text is ever formatted
    //   checkAfterCallbacks  the checks around every callback: guard bytes, the canvases' DC
    //                        state, graphics contexts not released, the stand-in's strictness
    //                        (under Wine the host's own watch of the plug-in's GDI objects,
    //                        host/gdi_watch_win32.h)
    //   quarantineReleased   an object whose count reaches 0 stays poisoned, so a late use is
    //                        reported; without it a released graphics context is used again
    //                        for the next one, so millions of passes do not pile them up. The
    //                        same for the record of a destroyed control and for a heap block
    //                        the plug-in frees: their pages are taken away and their addresses
    //                        never handed out again while the Host lives (host/record_memory.h),
    //                        or without it released at once
    bool recordCalls = true;
    bool checkAfterCallbacks = true;
    bool quarantineReleased = true;
    // Load a copy of the library under a unique temporary name, so it starts with an empty
    // routine cache and its own library-wide state.
    bool freshCopy = false;
    std::string pluginPath;  // empty: bevelkit.dll (bevelkit.so) beside the running executable
    std::set<std::string> withheld;  // names the resolver answers with null
    int32_t defaultDataOffset = 16;
    std::map<std::string, int32_t> dataOffsets;  // per class name, instead of defaultDataOffset
    // The plug-in sees distinctSysColour (host/system_colours.h) instead of the system's
    // colours: natively the stand-in's palette, under Wine its redirected GetSysColor import.
    bool distinctSysColours = true;

    static HostOptions withoutPlugin();
    // recordCalls, checkAfterCallbacks and quarantineReleased off, and the system's own colours.
    static HostOptions lean();
};

// A BASIC event handler of one control. The handler's 32-bit result is `result`; a Boolean
// event answers in its low byte.
struct EventHandler {
    uint32_t result = 0;
    std::function<void()> during;  // runs inside the handler

    static EventHandler answering(bool answer, uint32_t highBytes = 0, std::function<void()> during = {});
};

struct PictureDraw {
    Word picture;
    Rect16 destination;
    int32_t option;
};

// The pixels of a canvas, margin included, row by row from the bounds' top-left corner.
struct CanvasPixels {
    int width = 0, height = 0;
    std::vector<COLORREF> pixels;

    // Pixels that differ from `other`'s; -1 when the sizes differ.
    int differingFrom(const CanvasPixels& other) const;
    int countNot(COLORREF colour) const;
};

// The kinds of GDI object the plug-in creates for a pass, for Host::failGdiCreations.
enum class GdiKind { pen, brush, font, region };
constexpr GdiKind gdiKinds[] = {GdiKind::pen, GdiKind::brush, GdiKind::font, GdiKind::region};
const char* gdiKindName(GdiKind kind);  // "pen", "brush", "font", "region"

struct VersionDeclaration {
    int32_t version;
    size_t registrationsBefore;  // how many classes had registered when it came
};

class Host;
namespace detail {
class Canvas;
struct ControlState;
struct HostState;
class CallbackScope;
}  // namespace detail

// ---- resolved properties and methods -----------------------------------------------------------

// A property of one class resolved by name once, as compiled BASIC code holds it: the getter and
// setter, the field's offset in the record and its width, copied from the class record. A call
// through it looks nothing up and allocates nothing. When the class or the name was unknown it
// keeps both, for the problem its use reports, and is false.
struct PropertyRef {
    Word definition = 0;  // the class's ControlDefinition; 0 when unresolved
    std::string className, name;
    PropertyEntry entry;
    explicit operator bool() const { return definition != 0; }
};

// A method of one class resolved by name once: its routine, assignment routine and arity.
struct MethodRef {
    Word definition = 0;
    std::string className, name;
    MethodEntry entry;
    explicit operator bool() const { return definition != 0; }
};

// ---- a placed control ------------------------------------------------------------------------

class Control {
public:
    ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    Host& host() const;
    const std::string& className() const;
    const std::string& label() const;  // "Placard#2": the class name and the host's serial number
    Word instance() const;             // the ControlInstance handed to the plug-in
    ClassInfo classInfo() const;       // the class record, read now
    bool destroyed() const;

    // The instance record: instance + dataOffset, dataSize bytes, zero-filled at placing. Once
    // the control is destroyed the record is gone: reading it is a problem.
    unsigned char* dataAt(int32_t offset);
    int32_t dataOffset() const;  // as the host placed the record (see Host::setDataOffset)
    int32_t dataSize() const;
    int32_t readInt32(int32_t offset);
    int16_t readInt16(int32_t offset);
    uint8_t readByte(int32_t offset);
    Word readWord(int32_t offset);
    void writeWord(int32_t offset, Word value);
    void writeByte(int32_t offset, uint8_t value);

    // State the host reports through its routines.
    Rect16 bounds() const;
    void setBounds(int left, int top, int right, int bottom);  // cut to int16 each
    // controlEnabledGetter answers `enabled` in the low byte and highBytes in the bits above it.
    void setEnabled(bool enabled, uint32_t highBytes = 0);
    // The next controlEnabledGetter calls answer these, one each, before the setting above
    // applies again: a control that changes its state in the middle of a callback.
    void answerEnabledNext(std::vector<bool> answers);
    void setVisible(int32_t visible);  // GetControlVisible's whole answer
    HWND window() const;
    // Win32: a real top-level window whose client area holds the bounds (for popup menus).
    HWND createWindow();
    // GetControlHWND answers with a window of the caller's, which the caller also destroys.
    void useWindow(HWND window);
    int invalidations() const;                  // KOVAInvalidateControl calls so far
    std::optional<std::string> accelerator() const;  // text of the last KOVASetAccelerator

    // BASIC event handlers, by event name ("Action", "MouseDown"). Absent: GetEventInstance null.
    void setHandler(const std::string& event, EventHandler handler = {});
    void removeHandler(const std::string& event);
    int handlerCalls(const std::string& event) const;

    // Callbacks into the plug-in. After each: guard bytes, DC state and graphics balance checked.
    bool hasSlot(int slot) const;
    bool mouseDown(int32_t x, int32_t y);  // the low byte of the slot's result
    void mouseDrag(int32_t x, int32_t y);
    void mouseUp(int32_t x, int32_t y);
    void idle();
    void redraw(bool withGraphics = true);  // false passes a null HostGraphics
    void redrawSecondary(bool withGraphics = true);
    void callSlot(int slot);  // a slot called with the instance only: 0, 1, 10, 11, 14, 15

    // Properties as a real host handles them: through the getter or setter routine, or directly
    // at dataOffset + param with the width of the property's type. The value of a String
    // property (getter result or direct read) comes with one reference for the caller, which
    // the caller gives back with Host::release.
    void setProperty(std::string_view property, Word value);
    Word getProperty(std::string_view property);

    // Names are taken as they come: no std::string is made for a call that goes through.
    // Methods by name; a String result carries one reference for the caller.
    // A braced list of arguments is passed as it stands, with no vector made for it.
    Word callMethod(std::string_view method, std::initializer_list<Word> args = {});
    Word callMethod(std::string_view method, const std::vector<Word>& args);
    void assignMethod(std::string_view method, std::initializer_list<Word> args, Word value);
    void assignMethod(std::string_view method, const std::vector<Word>& args, Word value);

    // The same calls through a reference resolved once (Host::property, Host::method), with the
    // same effects and problems. A reference of another class, or an empty one, is a problem.
    void setProperty(const PropertyRef& property, Word value);
    Word getProperty(const PropertyRef& property);
    Word callMethod(const MethodRef& method, std::initializer_list<Word> args = {});
    void assignMethod(const MethodRef& method, std::initializer_list<Word> args, Word value);

    // The canvas: a 32-bit memory DC a little larger than the bounds, pre-filled with sentinel;
    // logical coordinates are bounds coordinates, device (0, 0) is the bounds' top-left.
    COLORREF pixel(int x, int y);  // offCanvas outside
    CanvasPixels pixels();         // the whole canvas at once
    void clear();                  // back to sentinel
    HDC canvasDC();
    // A clip region preset on the canvas (bounds coordinates), which the plug-in must leave as it is.
    void setCanvasClip(int left, int top, int right, int bottom);
    void clearCanvasClip();

private:
    friend struct detail::HostState;
    friend class detail::CallbackScope;
    friend class Host;
    friend class DirectRedraw;
    Control();
    std::unique_ptr<detail::ControlState> s_;
};

// A canvas like a control's, for drawing that is no control's: the same size for the same
// bounds, the same origin and margin, pre-filled with sentinel. A reference drawing made on it
// compares pixel for pixel with a control's canvas.
class ReferenceCanvas {
public:
    ReferenceCanvas(int left, int top, int right, int bottom);  // the bounds it stands for
    ~ReferenceCanvas();
    ReferenceCanvas(const ReferenceCanvas&) = delete;
    ReferenceCanvas& operator=(const ReferenceCanvas&) = delete;

    HDC dc() const;
    COLORREF pixel(int x, int y) const;  // bounds coordinates; offCanvas outside
    CanvasPixels pixels() const;
    void clear();

private:
    std::unique_ptr<detail::Canvas> canvas_;
};

// For benchmarks: a control's redraw slot called as directly as a host can, with one graphics
// context made at construction and kept, so that a pass costs the plug-in's own work: no slot
// lookup, no graphics context made and released, no callback scope beyond the host's note that
// plug-in code runs. With margin >= 0 the context is on a canvas of its own that reaches
// `margin` pixels beyond the bounds on every side, like a ReferenceCanvas for (left - margin,
// top - margin, right, bottom); device (0, 0) then lies that far above and left of the corner,
// so clip regions land as far up and left for everything drawn on such a canvas alike.
class DirectRedraw {
public:
    explicit DirectRedraw(Control& control, int margin = -1);  // -1: on the control's own canvas
    ~DirectRedraw();
    DirectRedraw(const DirectRedraw&) = delete;
    DirectRedraw& operator=(const DirectRedraw&) = delete;

    bool valid() const { return slot_ != nullptr && graphics_ != nullptr; }
    void pass() const;
    CanvasPixels pixels() const;
    void clear();

private:
    detail::ControlState* c_;
    std::shared_ptr<detail::Canvas> canvas_;
    void* graphics_ = nullptr;  // the host's graphics object
    void(BKH_CDECL* slot_)(Word, Word) = nullptr;
    Word graphicsHandle_ = 0;
    bool ownCanvas_ = false;  // stands in for the control's canvas during each pass
};

// ---- the host ----------------------------------------------------------------------------------

class Host {
public:
    explicit Host(HostOptions options = {});
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    static Host* current();

    // Loading. The library is unloaded when the Host goes away.
    bool pluginLoaded() const;
    const std::string& loadError() const;
    const std::string& pluginFile() const;  // the file actually loaded (the copy, with freshCopy)
    void* pluginModule() const;             // HMODULE or dlopen handle

    // The resolver, as the plug-in sees it.
    void* resolve(const char* name);                 // logged and withheld like the plug-in's asks
    void* routineAddress(const char* name) const;   // the host routine itself, no log, no withholding
    static const std::vector<std::string>& routineNames();  // the 26 names the host provides
    const std::vector<std::string>& resolverLog() const;
    void clearResolverLog();
    void withhold(const std::string& name);
    void provide(const std::string& name);

    // Registration.
    const std::vector<VersionDeclaration>& versionDeclarations() const;
    const std::vector<Word>& registeredDefinitions() const;  // ControlDefinition addresses, in order
    std::vector<std::string> registeredClassNames() const;
    ClassInfo classInfo(const std::string& className) const;  // read now; a problem if not registered
    // A property or method resolved once for every later call on controls of the class; an
    // empty reference and a problem when the class or the name is unknown.
    PropertyRef property(const std::string& className, const std::string& propertyName) const;
    MethodRef method(const std::string& className, const std::string& methodName) const;
    // Rewrites the class's dataOffset word and moves the record of every live control of the
    // class to the new offset (the instance address stays), so the plug-in must read it afresh.
    void setDataOffset(const std::string& className, int32_t offset);
    // Gives every event of the class a new id, written into its eventId word: from then on
    // GetEventInstance knows the events only by their new ids.
    void renumberEvents(const std::string& className);

    // Controls. Placing hands over a zero-filled record and calls construct where present;
    // destroy calls destruct where present, then takes the record's pages away for the life of
    // the Host: a later touch by the plug-in is a problem (in an AddressSanitizer build, an ASan
    // report), and no later record or block gets its address.
    // The Control stays, marked destroyed; its record can no longer be read. destroy may be
    // called from inside any callback, handler, PerformAction or popup menu loop.
    Control* place(const std::string& className);  // default size at (0, 0)
    Control* place(const std::string& className, int left, int top, int right, int bottom);
    Control* place(const std::string& className, Rect16 bounds);
    void destroy(Control* control);
    void destroyAll();  // every control still placed, in placing order
    // The end of a host's life as a test sees it: destroyAll, then every string the plug-in
    // still holds a reference to (locked, or handed to it by a host routine, and not unlocked or
    // given back as a result) is a problem, since nothing of its is left to hold it. Only on a
    // host that checks around its callbacks.
    void finish();
    Control* controlFor(Word instance) const;  // null for an unknown instance

    // Host objects. Every handle's reference count is readable; an object whose count reaches 0
    // is kept poisoned in a quarantine, so a later use through a host routine is reported.
    Word makeString(const std::string& text);  // one reference for the caller
    // A string of `text` whose storage goes on past its byte count with `tail` before the NUL, as
    // a host's may: the plug-in must stop at the count.
    Word makeString(const std::string& text, const std::string& tail);
    std::string text(Word string) const;       // the text as the object holds it now
    Word makePicture(int32_t width, int32_t height, COLORREF fill, Word word24 = 0);
    Word makePicture(int32_t width, int32_t height, std::vector<COLORREF> pixels, Word word24 = 0);
    int32_t descriptionLocks(Word picture) const;
    const std::vector<PictureDraw>& pictureDraws() const;
    // Paints the picture with its top-left corner at (left, top) as drawPicturePrimitive does,
    // without any check or record: for a reference drawing that must match the plug-in's.
    void paintPicture(HDC dc, Word picture, int left, int top) const;
    Word makeReceiver(const std::string& name, bool withPerformAction, std::function<void()> during = {});
    int32_t refs(Word object) const;  // -1 for a handle the host never made
    bool released(Word object) const;  // count reached 0
    void retain(Word object);
    void release(Word object);  // one reference of a string or any other object
    int32_t outstandingGraphics() const;  // from KOVAGetControlGraphics, not yet released
    std::vector<Word> liveStrings() const;  // strings with references left

    // What the host answers.
    void setDefaultFont(std::optional<std::string> font);  // nullopt: PluginDefaultControlFont answers null
    void setDefaultCaption(std::optional<std::string> caption);
    void setDefaultFontSize(int32_t size);
    void setCharset(int32_t charset);
    void setSpecialBackground(std::optional<COLORREF> colour);  // nullopt: the variable is left alone
    // PluginInterpretConstantValue answers a new string `to` for a string holding `from`;
    // every other string comes back itself with one more reference.
    void setConstantValue(const std::string& from, const std::string& to);

    // Clock and heap of the plug-in. Win32: the library's imports of GetTickCount, HeapAlloc and
    // HeapFree are redirected to the host; natively the stand-in's hooks are used. The clock
    // reads 0 when a Host starts and moves only when a test moves it. While the Host quarantines
    // (HostOptions::quarantineReleased), each block lies on pages of its own, and a touch of a
    // freed one is a problem naming the callback that freed it (in an AddressSanitizer build,
    // where the stand-in's blocks stay the sanitizer's, an ASan report).
    void setTickCount(uint32_t ms);
    void advanceTickCount(uint32_t ms);  // wraps like the real counter
    uint32_t tickCount() const;
    void failAllocationsAfter(int32_t n);  // n more allocations succeed, then all fail; -1: never fail
    int32_t allocationCount() const;       // HeapAlloc calls since the Host started, failed ones included
    int32_t liveAllocations() const;       // allocated and not yet freed
    int64_t liveAllocatedBytes() const;    // their bytes; -1 natively, where the stand-in cannot tell
    // The plug-in's GDI creations (CreatePen, CreateSolidBrush, CreateFontA, CreateRectRgn),
    // counted per kind, failed ones included, since that kind's last failGdiCreations. After it
    // the k-th creation of the kind returns NULL and, with fromThereOn, every later one as well;
    // k = 0 lets every one succeed. Win32: through the library's redirected imports; natively
    // the stand-in's switch, which leaves the host's own drawing and test code out.
    void failGdiCreations(GdiKind kind, int32_t k, bool fromThereOn = false);
    int32_t gdiCreations(GdiKind kind) const;
    // Win32: points the library's import of dll!function at replacement and returns the
    // previous address, or null when the library does not import it (always null natively).
    void* redirectImport(const char* dll, const char* function, void* replacement);

    // The call log, problems.
    const std::vector<CallRecord>& log() const;
    void clearLog();
    const std::vector<std::string>& problems() const;
    // The kind of each problem, in the same order as problems().
    const std::vector<ProblemKind>& problemKinds() const;
    void clearProblems();
    void addProblem(const std::string& problem, ProblemKind kind = ProblemKind::reportedByTest);

    detail::HostState& state();

private:
    std::unique_ptr<detail::HostState> s_;
};

}  // namespace bkhost
