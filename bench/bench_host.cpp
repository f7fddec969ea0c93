/*
 * Loads the bevelkit plug-in, answers its requests for host routines and drives its controls by
 * calling into the tables it registers. The constructor hands the plug-in a resolver; through the
 * addresses it returns, the plug-in registers class definitions, and place, setProperty,
 * callMethod and the event methods later read those definitions as raw 32-bit words. The routines
 * are plain functions without a host argument, so they reach the host through one shared pointer,
 * and a control through the address stored at the start of its instance. Strings, pictures,
 * receivers and controls stay owned by the host until it is destroyed, so their reference counts
 * can still be inspected at the end of a run.
 */
#include "bench/bench_host.h"

#include <stdio.h>
#include <string.h>

#if defined(_WIN32)
#include "host/import_redirect.h"
#else
#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

#include "platform/testing.h"
#endif

namespace bkbench {
namespace {

// The host the static routines work for. The constructor sets it before the plug-in's entry point
// runs and the destructor clears it last, so it also covers calls made from destruct routines.
BenchHost* liveHost = nullptr;

constexpr Word stringMagic = 0x53484B42u;
constexpr Word pictureMagic = 0x50484B42u;
constexpr Word objectMagic = 0x4F484B42u;

// The host's own bytes before every record: the first word holds the BenchControl.
constexpr int32_t benchDataOffset = 16;

// Byte offsets of the registration records, as the host reads them.
constexpr int32_t nameAt = 4, propertiesAt = 32, propertyCountAt = 36, methodsAt = 40, methodCountAt = 44,
                  eventsAt = 48, eventCountAt = 52, behaviourAt = 56, dataOffsetAt = 60, dataSizeAt = 8;
// Property records lie back to back, so record i starts 40 * i bytes after the first, and the
// other offsets count from that start.
constexpr int32_t propertySize = 40, propertyNameAt = 4, propertyTypeAt = 8, propertySetterAt = 20,
                  propertyParamAt = 24;
constexpr int32_t methodSize = 12, methodDeclarationAt = 8;
constexpr int32_t eventSize = 8, eventIdAt = 4;
// A property whose setter word holds this value has no setter routine; setProperty then writes the
// value straight into the record.
constexpr Word noRoutineWord = 0xFFFFFFFFu;

// Words carry addresses in 32 bits, so the trip through wordOf and back only gives the same
// pointer in a process whose addresses fit in 32 bits.
template <typename T>
T* pointerOf(Word word) {
    return reinterpret_cast<T*>(static_cast<uintptr_t>(word));
}
Word wordOf(const void* p) { return static_cast<Word>(reinterpret_cast<uintptr_t>(p)); }

// Relies on place having copied the control's address into the first bytes of the instance. The
// argument must therefore be the instance pointer, not the record that starts dataOffset bytes
// later.
BenchControl* controlOf(unsigned char* instance) { return *reinterpret_cast<BenchControl**>(instance); }

// ---- the plug-in's heap ------------------------------------------------------------------------

#if defined(_WIN32)
struct HeapHook {
    int32_t calls = 0;
    int64_t liveBytes = 0;
    // Remembers each block's requested size, because HeapFree is given only the address and
    // liveBytes has to drop by the same amount that was added.
    std::map<void*, size_t> live;
} heapHook;

// Stands in for the plug-in's HeapAlloc. A failed allocation still counts as a call but adds
// nothing to the live blocks or bytes.
LPVOID WINAPI countingHeapAlloc(HANDLE heap, DWORD flags, SIZE_T bytes) {
    ++heapHook.calls;
    void* block = HeapAlloc(heap, flags, bytes);
    if (block) {
        heapHook.live[block] = bytes;
        heapHook.liveBytes += static_cast<int64_t>(bytes);
    }
    return block;
}

// Blocks missing from the map, such as ones allocated before the redirection was in place, are
// passed on to HeapFree without touching the totals.
BOOL WINAPI countingHeapFree(HANDLE heap, DWORD flags, LPVOID block) {
    auto it = heapHook.live.find(block);
    if (it != heapHook.live.end()) {
        heapHook.liveBytes -= static_cast<int64_t>(it->second);
        heapHook.live.erase(it);
    }
    return HeapFree(heap, flags, block);
}
#else
// Counter readings from before the plug-in was loaded; heap() subtracts them so that it reports
// only what happened since.
int heapCallsAtStart = 0, liveBlocksAtStart = 0;
#endif

}  // namespace

// ---- host routines: cdecl, the same names, no logging --------------------------------------------

struct BenchRoutines {
    // Called by the plug-in once per class. It keeps the address of the definition, not a copy, so
    // the record must stay in place while the module is loaded. It also writes back into the
    // record: the data offset, which place reads later, and an id for each event.
    static void BKB_CDECL PluginRegisterControl(Word definition) {
        BenchHost* h = liveHost;
        if (!h || !definition) return;
        const char* name = pointerOf<const char>(wordAt(definition, nameAt));
        // Registering a name again replaces the definition, while registered_ gets a second entry
        // for it. A null name is filed under the empty string.
        h->definitions_[name ? name : ""] = definition;
        h->registered_.push_back(name ? name : "");
        *pointerOf<int32_t>(definition + dataOffsetAt) = benchDataOffset;
        const Word events = wordAt(definition, eventsAt);
        const int32_t eventCount = static_cast<int32_t>(wordAt(definition, eventCountAt));
        // Static, so ids run on across classes and do not restart: if the first class has three
        // events they get 1001 to 1003, and the next class starts at 1004.
        static int32_t nextEventId = 1001;
        for (int32_t i = 0; i < eventCount; ++i)
            *pointerOf<int32_t>(events + static_cast<Word>(i * eventSize + eventIdAt)) = nextEventId++;
    }
    static void BKB_CDECL RegisterPluginVersion(int32_t) {}
    // Returns the string it was given with one more reference, so the caller owns the result and
    // has to unlock it like a newly built one.
    static Word BKB_CDECL PluginInterpretConstantValue(Word text) {
        if (text) ++pointerOf<BenchString>(text)->refs;
        return text;
    }
    static Word BKB_CDECL PluginDefaultControlFont() {
        BenchHost* h = liveHost;
        if (!h || !h->defaultFont_) return 0;
        // The text starts at the storage's second byte. Each call builds a separate string with
        // its own reference, so one the plug-in fails to release shows up in unbalancedObjects
        // without disturbing the host's default.
        const BenchString* s = pointerOf<BenchString>(h->defaultFont_);
        return h->makeString(std::string(s->storage + 1, static_cast<size_t>(s->length)));
    }
    static Word BKB_CDECL PluginDefaultControlCaption() {
        BenchHost* h = liveHost;
        if (!h || !h->defaultCaption_) return 0;
        const BenchString* s = pointerOf<BenchString>(h->defaultCaption_);
        return h->makeString(std::string(s->storage + 1, static_cast<size_t>(s->length)));
    }
    static int32_t BKB_CDECL PluginDefaultControlFontSize() { return liveHost ? liveHost->defaultFontSize : 0; }
    static Word BKB_CDECL KOVABuildString(const char* bytes, int32_t length) {
        if (!liveHost || length < 0) return 0;
        // With null bytes the length is ignored and the result is an empty string; a negative
        // length has already been answered with 0.
        return liveHost->makeString(std::string(bytes ? bytes : "", bytes ? static_cast<size_t>(length) : 0));
    }
    static void BKB_CDECL KOVALockObject(Word object) {
        if (object) ++pointerOf<BenchObject>(object)->refs;
    }
    static void BKB_CDECL KOVAUnlockObject(Word object) {
        // Reaching zero frees nothing. The object stays readable, so a count that ends above or
        // below its expected value can still be reported.
        if (object) --pointerOf<BenchObject>(object)->refs;
    }
    static void BKB_CDECL KOVALockString(Word string) {
        if (string) ++pointerOf<BenchString>(string)->refs;
    }
    static void BKB_CDECL KOVAUnlockString(Word string) {
        if (string) --pointerOf<BenchString>(string)->refs;
    }
    static void BKB_CDECL PerformAction(Word) {}
    static void* BKB_CDECL GetInterfaceRoutine(Word, const char*, const char*) {
        // Whatever interface or method name is asked for, the answer is the same routine that does
        // nothing, so an action notification costs the plug-in a real call but has no effect.
        return reinterpret_cast<void*>(&PerformAction);
    }
    // Fills in only the third and fourth words of the description, width and height; the caller's
    // other words keep their contents. Each lock must be matched by an unlock, since
    // unbalancedObjects expects the count to be back at zero.
    static void BKB_CDECL lockPictureDescription(Word picture, int32_t* description) {
        if (!picture || !description) return;
        BenchPicture* p = pointerOf<BenchPicture>(picture);
        description[2] = p->width;
        description[3] = p->height;
        ++p->descriptionLocks;
    }
    static void BKB_CDECL unlockPictureDescription(Word picture) {
        if (picture) --pointerOf<BenchPicture>(picture)->descriptionLocks;
    }
    static void BKB_CDECL drawPicturePrimitive(HDC dc, Word picture, const Rect16* destination, int32_t) {
        if (!picture || !destination) return;
        // Only the left and top of the destination matter: the picture is painted at its own size,
        // without scaling or clipping to the rectangle.
        BenchHost::paintPicture(dc, pointerOf<BenchPicture>(picture), destination->left, destination->top);
    }
    // Null tells the plug-in that no handler is attached to the event.
    static void* BKB_CDECL GetEventInstance(unsigned char*, int32_t) { return nullptr; }
    static void BKB_CDECL GetControlBounds(unsigned char* instance, Rect16* bounds) {
        *bounds = controlOf(instance)->bounds;
    }
    static int32_t BKB_CDECL GetControlVisible(unsigned char* instance) { return controlOf(instance)->visible; }
    static uint32_t BKB_CDECL controlEnabledGetter(unsigned char* instance, int32_t) {
        return controlOf(instance)->enabled ? 1u : 0u;
    }
    static Word BKB_CDECL KOVAGetControlGraphics(unsigned char* instance) {
        BenchControl* c = controlOf(instance);
        // Adds a reference that the plug-in has to give back through KOVAUnlockObject. The count
        // starts at 0, so a positive value at the end is the number of contexts still held.
        ++c->ownGraphics.refs;
        return wordOf(&c->ownGraphics);
    }
    static int32_t BKB_CDECL KOVAGetWin32Charset() { return liveHost ? liveHost->charset : 0; }
    static HDC BKB_CDECL KOVAGraphicsDC(Word graphics) { return graphics ? pointerOf<BenchObject>(graphics)->dc : nullptr; }
    static HWND BKB_CDECL GetControlHWND(unsigned char*) { return nullptr; }
    static void BKB_CDECL KOVAInvalidateControl(unsigned char*) {}
    static void BKB_CDECL KOVASetSpecialBackground(unsigned char*, COLORREF* colour) {
        if (liveHost && colour) *colour = liveHost->specialBackground_;
    }
    static void BKB_CDECL KOVASetAccelerator(unsigned char*, Word) {}

    static void* BKB_CDECL resolve(const char* name) {
        if (!liveHost || !name) return nullptr;
        // Counted before the search, so names the host does not offer appear in lookups() as well.
        ++liveHost->lookups_[name];
        struct Named {
            const char* name;
            void* address;
        };
// Builds the name and the address from the same token, so an entry's text cannot drift from the
// function it points to. A new routine can be found by the plug-in only once it is listed here.
#define BKB_ROUTINE(n) {#n, reinterpret_cast<void*>(&n)}
        static const Named table[] = {
            BKB_ROUTINE(PluginRegisterControl),    BKB_ROUTINE(RegisterPluginVersion),
            BKB_ROUTINE(PluginInterpretConstantValue), BKB_ROUTINE(PluginDefaultControlFont),
            BKB_ROUTINE(PluginDefaultControlCaption), BKB_ROUTINE(PluginDefaultControlFontSize),
            BKB_ROUTINE(KOVABuildString),          BKB_ROUTINE(KOVALockObject),
            BKB_ROUTINE(KOVAUnlockObject),         BKB_ROUTINE(KOVALockString),
            BKB_ROUTINE(KOVAUnlockString),         BKB_ROUTINE(GetInterfaceRoutine),
            BKB_ROUTINE(lockPictureDescription),   BKB_ROUTINE(unlockPictureDescription),
            BKB_ROUTINE(drawPicturePrimitive),     BKB_ROUTINE(GetEventInstance),
            BKB_ROUTINE(GetControlBounds),         BKB_ROUTINE(GetControlVisible),
            BKB_ROUTINE(controlEnabledGetter),     BKB_ROUTINE(KOVAGetControlGraphics),
            BKB_ROUTINE(KOVAGetWin32Charset),      BKB_ROUTINE(KOVAGraphicsDC),
            BKB_ROUTINE(GetControlHWND),           BKB_ROUTINE(KOVAInvalidateControl),
            BKB_ROUTINE(KOVASetSpecialBackground), BKB_ROUTINE(KOVASetAccelerator),
        };
#undef BKB_ROUTINE
        // A linear search is enough for lookups, but its cost falls on every call of the resolver;
        // an unknown name yields null.
        for (const Named& r : table)
            if (strcmp(r.name, name) == 0) return r.address;
        return nullptr;
    }
};

// ---- loading -------------------------------------------------------------------------------------

namespace {

// Swaps the executable's file name for the plug-in's: "/opt/b/bench" becomes "/opt/b/bevelkit.so".
// With no separator in the path, find_last_of returns npos, adding 1 wraps to 0, and the bare
// plug-in name is left.
std::string pluginPath() {
#if defined(_WIN32)
    char path[MAX_PATH];
    DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
    std::string p(path, length);
    return p.substr(0, p.find_last_of("\\/") + 1) + "bevelkit.dll";
#else
    char path[PATH_MAX];
    // readlink does not terminate the buffer, so the string is built from the returned length; a
    // failure (-1) gives an empty path.
    ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    std::string p(path, length > 0 ? static_cast<size_t>(length) : 0);
    return p.substr(0, p.find_last_of('/') + 1) + "bevelkit.so";
#endif
}

using PluginMain = void(BKB_CDECL*)(void* (BKB_CDECL*)(const char*));

}  // namespace

BenchHost::BenchHost() {
    if (liveHost) {
        // Leaves module_ null, so loaded() is false, and leaves liveHost pointing at the first
        // host, which goes on working.
        error_ = "a second BenchHost while one is live";
        return;
    }
    // Must come before the entry call: resolve returns null and PluginRegisterControl does nothing
    // while no host is live.
    liveHost = this;
    setDefaultFont("Tahoma");
    setDefaultCaption("Button");
    file_ = pluginPath();
#if defined(_WIN32)
    HMODULE module = LoadLibraryA(file_.c_str());
    module_ = reinterpret_cast<void*>(module);
    if (!module_) {
        error_ = "cannot load " + file_;
        return;
    }
    // Done between loading and the entry call, so allocations made while the plug-in starts up are
    // counted. Only the plug-in's imports are redirected; the host's own allocations, including
    // those of the map above, stay out of the totals.
    bkhost::detail::redirectImport(module_, "kernel32.dll", "HeapAlloc", reinterpret_cast<void*>(&countingHeapAlloc));
    bkhost::detail::redirectImport(module_, "kernel32.dll", "HeapFree", reinterpret_cast<void*>(&countingHeapFree));
    auto entry = reinterpret_cast<PluginMain>(reinterpret_cast<void*>(GetProcAddress(module, "KOVAPluginMain")));
#else
    // Read before dlopen, so allocations made by the library's initialisers count as the
    // plug-in's.
    heapCallsAtStart = bkp_heapAllocationCount();
    liveBlocksAtStart = bkp_liveHeapBlocks();
    module_ = dlopen(file_.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module_) {
        error_ = std::string("dlopen: ") + dlerror();
        return;
    }
    auto entry = reinterpret_cast<PluginMain>(dlsym(module_, "KOVAPluginMain"));
#endif
    if (!entry) {
        error_ = "no KOVAPluginMain in " + file_;
        return;
    }
    // The plug-in calls back into resolve and the routines it finds there, so everything they use
    // has to be set up by now.
    entry(&BenchRoutines::resolve);
}

BenchHost::~BenchHost() {
    // Destruct routines are code inside the module, so each remaining control is destroyed before
    // the module is unloaded.
    for (auto& c : controls_)
        if (!c->destroyed) destroy(c.get());
    if (module_) {
#if defined(_WIN32)
        FreeLibrary(static_cast<HMODULE>(module_));
#else
        dlclose(module_);
#endif
    }
    if (liveHost == this) liveHost = nullptr;
}

BenchHost* BenchHost::current() { return liveHost; }

void BenchHost::setDefaultFont(const std::string& face) { defaultFont_ = makeString(face); }
void BenchHost::setDefaultCaption(const std::string& caption) { defaultCaption_ = makeString(caption); }

// ---- controls ------------------------------------------------------------------------------------

Word BenchControl::slot(int index) const {
    // The behaviour record is an array of words indexed by slot: slot 2 is at byte 8, slot 11 at
    // byte 44. A class without the record answers 0 for each slot, the same as an empty slot.
    const Word behaviour = wordAt(definition, behaviourAt);
    return behaviour ? wordAt(behaviour, index * 4) : 0;
}

BenchControl* BenchHost::place(const std::string& className, int left, int top, int right, int bottom) {
    auto it = definitions_.find(className);
    if (it == definitions_.end()) return nullptr;
    std::unique_ptr<BenchControl> c(new BenchControl());
    c->host = this;
    c->className = className;
    c->definition = it->second;
    c->dataOffset = static_cast<int32_t>(wordAt(c->definition, dataOffsetAt));
    c->dataSize = static_cast<int32_t>(wordAt(c->definition, dataSizeAt));
    // Host bytes and record share one zeroed block: a class that declares 100 data bytes gets 116,
    // with its record at byte 16. The buffer must not be resized afterwards, because the plug-in
    // is given its address.
    c->buffer.assign(static_cast<size_t>(c->dataOffset + c->dataSize), 0);
    BenchControl* raw = c.get();
    // Has to happen before construct runs, since routines such as GetControlBounds find the
    // control through these bytes.
    memcpy(c->buffer.data(), &raw, sizeof raw);
    // Rect16 starts with top and then left, the reverse of this method's parameter order.
    // Coordinates are narrowed to 16 bits.
    c->bounds = Rect16{static_cast<int16_t>(top), static_cast<int16_t>(left), static_cast<int16_t>(bottom),
                       static_cast<int16_t>(right)};
    c->canvas.reset(new Canvas(left, top, right - left, bottom - top));
    // Both contexts draw on the same canvas but are counted apart, so a reference lost on the
    // redraw argument can be told from one lost on KOVAGetControlGraphics.
    c->graphics = BenchObject{objectMagic, 0, c->canvas->dc()};
    c->ownGraphics = BenchObject{objectMagic, 0, c->canvas->dc()};
    controls_.push_back(std::move(c));
    // The control is already in controls_ here; raw stays valid when that vector grows because the
    // vector holds pointers, not the controls themselves.
    if (Word construct = raw->slot(0)) reinterpret_cast<void(BKB_CDECL*)(unsigned char*)>(construct)(raw->instance());
    return raw;
}

int32_t BenchHost::dataSize(const std::string& className) const {
    auto it = definitions_.find(className);
    // -1 marks an unknown class, since 0 is a possible record size.
    return it == definitions_.end() ? -1 : static_cast<int32_t>(wordAt(it->second, dataSizeAt));
}

void BenchHost::destroy(BenchControl* c) {
    if (!c || c->destroyed) return;
    if (Word destruct = c->slot(1)) reinterpret_cast<void(BKB_CDECL*)(unsigned char*)>(destruct)(c->instance());
    // The flag keeps destruct from running twice, here or in the host's destructor. The control
    // itself stays in controls_, so its graphics counts can still be checked.
    c->destroyed = true;
}

bool BenchHost::setProperty(BenchControl* c, const std::string& name, Word value) {
    const Word properties = wordAt(c->definition, propertiesAt);
    const int32_t count = static_cast<int32_t>(wordAt(c->definition, propertyCountAt));
    for (int32_t i = 0; i < count; ++i) {
        const Word p = properties + static_cast<Word>(i * propertySize);
        // The match is exact and case-sensitive, and the first record with the name decides. False
        // is returned only if no record matches.
        if (name != pointerOf<const char>(wordAt(p, propertyNameAt))) continue;
        const int32_t param = static_cast<int32_t>(wordAt(p, propertyParamAt));
        const Word setter = wordAt(p, propertySetterAt);
        if (setter != noRoutineWord) {
            // The setter also receives the record's param word, so one routine can serve several
            // properties and tell them apart by it.
            reinterpret_cast<void(BKB_CDECL*)(unsigned char*, int32_t, Word)>(setter)(c->instance(), param, value);
            return true;
        }
        const std::string type = pointerOf<const char>(wordAt(p, propertyTypeAt));
        // Without a setter, param is a byte offset into the record. A Boolean fills one byte
        // there: at param 12 only byte 12 changes, whereas the four-byte copy would also overwrite
        // 13 to 15.
        if (type == "Boolean" || type == "boolean")
            c->record()[param] = static_cast<unsigned char>(value);
        else
            memcpy(c->record() + param, &value, sizeof value);
        return true;
    }
    return false;
}

Word BenchHost::callMethod(BenchControl* c, const std::string& name, const std::vector<Word>& args) {
    const Word methods = wordAt(c->definition, methodsAt);
    const int32_t count = static_cast<int32_t>(wordAt(c->definition, methodCountAt));
    for (int32_t i = 0; i < count; ++i) {
        const Word m = methods + static_cast<Word>(i * methodSize);
        const std::string declaration = pointerOf<const char>(wordAt(m, methodDeclarationAt));
        // Compares the name with the declaration up to its first "(" or space. For "SetValue(v)"
        // that is the first 8 characters, so "SetValue" matches and "Set" does not.
        if (declaration.compare(0, declaration.find_first_of("( "), name) != 0) continue;
        const Word routine = wordAt(m, 0);
        // The routine is called through a type with as many words as there are arguments, the
        // instance coming first. The default case passes exactly two. An unknown method returns 0,
        // which looks the same as a method whose result is 0.
        switch (args.size()) {
            case 0: return reinterpret_cast<Word(BKB_CDECL*)(unsigned char*)>(routine)(c->instance());
            case 1: return reinterpret_cast<Word(BKB_CDECL*)(unsigned char*, Word)>(routine)(c->instance(), args[0]);
            default:
                return reinterpret_cast<Word(BKB_CDECL*)(unsigned char*, Word, Word)>(routine)(c->instance(), args[0],
                                                                                              args[1]);
        }
    }
    return 0;
}

void BenchHost::redraw(BenchControl* c) {
    // Passes the graphics context without adding a reference, so the plug-in must leave its count
    // as it found it.
    reinterpret_cast<void(BKB_CDECL*)(unsigned char*, Word)>(c->slot(2))(c->instance(), wordOf(&c->graphics));
}

bool BenchHost::mouseDown(BenchControl* c, int32_t x, int32_t y) {
    Word routine = c->slot(3);
    if (!routine) return false;
    // Only the low byte carries the Boolean result, and the upper bits are masked away: 0x100
    // counts as false and 0x101 as true.
    return (reinterpret_cast<uint32_t(BKB_CDECL*)(unsigned char*, int32_t, int32_t)>(routine)(c->instance(), x, y) &
            0xFFu) != 0;
}

void BenchHost::idle(BenchControl* c) {
    if (Word routine = c->slot(11)) reinterpret_cast<void(BKB_CDECL*)(unsigned char*)>(routine)(c->instance());
}

// ---- objects -------------------------------------------------------------------------------------

Word BenchHost::makeString(const std::string& text) {
    std::unique_ptr<StringBlock> s(new StringBlock());
    s->text = text;
    // "Tahoma" takes 8 bytes: a zero byte, six characters and the NUL, with a stored length of 6.
    // The storage gets its final size before the header takes its address, because a later resize
    // could move it.
    s->storage.assign(text.size() + 2, '\0');  // a leading byte, the text, the NUL
    memcpy(s->storage.data() + 1, text.data(), text.size());
    s->header = BenchString{stringMagic, s->storage.data(), 1, static_cast<int32_t>(text.size())};
    Word handle = wordOf(&s->header);
    // The handle is the address of the header inside a separately allocated block, so it stays
    // valid as strings_ grows.
    strings_.push_back(std::move(s));
    return handle;
}

void BenchHost::releaseString(Word string) {
    if (string) --pointerOf<BenchString>(string)->refs;
}

Word BenchHost::makePicture(int32_t width, int32_t height, COLORREF colour) {
    std::unique_ptr<PictureBlock> p(new PictureBlock());
    p->header = BenchPicture{pictureMagic, 1, width, height, 0, 0, 0};
    p->colour = colour;
#if defined(_WIN32)
    // The pattern is painted once here, so that drawing the picture in a timed pass is a single
    // blit. On other targets pixels stays null and paintPicture works out each pixel as it draws.
    p->pixels.reset(new Canvas(0, 0, width, height, 0));
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) SetPixel(p->pixels->dc(), x, y, pictureColourAt(colour, x, y));
#endif
    Word handle = wordOf(&p->header);
    pictures_.push_back(std::move(p));
    return handle;
}

COLORREF BenchHost::pictureColourAt(COLORREF colour, int x, int y) {
    // The first row runs black, colour, colour and the second colour, colour, black, as (2 + 1) %
    // 3 is 0; a shift by one pixel therefore changes the image.
    return (x + y) % 3 == 0 ? RGB(0, 0, 0) : colour;  // a diagonal pattern, so a misplaced picture shows
}

void BenchHost::paintPicture(HDC dc, const BenchPicture* picture, int left, int top) {
    // Valid only for handles from makePicture: the header is the first member of PictureBlock, so
    // its address is also the block's.
    const PictureBlock* p = reinterpret_cast<const PictureBlock*>(picture);
#if defined(_WIN32)
    BitBlt(dc, left, top, picture->width, picture->height, p->pixels->dc(), 0, 0, SRCCOPY);
#else
    for (int32_t y = 0; y < picture->height; ++y)
        for (int32_t x = 0; x < picture->width; ++x) SetPixel(dc, left + x, top + y, pictureColourAt(p->colour, x, y));
#endif
}

Word BenchHost::makeReceiver() {
    // Starts with the caller's reference. After releaseObject, and once the plug-in has dropped
    // its own references, the count should be 0.
    std::unique_ptr<BenchObject> r(new BenchObject{objectMagic, 1, nullptr});
    Word handle = wordOf(r.get());
    receivers_.push_back(std::move(r));
    return handle;
}

void BenchHost::releaseObject(Word object) {
    if (object) --pointerOf<BenchObject>(object)->refs;
}

HeapCounts BenchHost::heap() const {
    HeapCounts counts;
#if defined(_WIN32)
    // These totals cover the whole process and are not reset for a new host, so the cost of one
    // step is the difference between two snapshots.
    counts.calls = heapHook.calls;
    counts.liveBytes = heapHook.liveBytes;
    counts.liveBlocks = static_cast<int32_t>(heapHook.live.size());
#else
    counts.calls = bkp_heapAllocationCount() - heapCallsAtStart;
    // liveBytes keeps its initial -1 here, because only calls and blocks are counted on this
    // target.
    counts.liveBlocks = bkp_liveHeapBlocks() - liveBlocksAtStart;
#endif
    return counts;
}

std::vector<std::string> BenchHost::unbalancedObjects() const {
    std::vector<std::string> out;
    for (const auto& s : strings_) {
        // The current default font and caption keep the host's one reference; other strings should
        // be at 0. The check is therefore meaningful only after the caller has released its own
        // strings and receivers and destroyed the controls.
        const bool heldByHost = &s->header == pointerOf<BenchString>(defaultFont_) ||
                                &s->header == pointerOf<BenchString>(defaultCaption_);
        if (s->header.refs != (heldByHost ? 1 : 0))
            out.push_back("string \"" + s->text.substr(0, 24) + "\" has " + std::to_string(s->header.refs) + " references");
    }
    for (const auto& p : pictures_)  // the host keeps its own reference on each
        if (p->header.refs != 1 || p->header.descriptionLocks != 0)
            out.push_back("a picture has " + std::to_string(p->header.refs) + " references and " +
                          std::to_string(p->header.descriptionLocks) + " description locks");
    for (const auto& r : receivers_)
        if (r->refs != 0) out.push_back("a receiver has " + std::to_string(r->refs) + " references");
    for (const auto& c : controls_) {
        if (c->graphics.refs != 0) out.push_back(c->className + ": the host's graphics were locked or unlocked");
        if (c->ownGraphics.refs != 0)
            out.push_back(c->className + ": " + std::to_string(c->ownGraphics.refs) + " graphics not released");
    }
    return out;
}

}  // namespace bkbench
