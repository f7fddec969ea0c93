// The handle table behind every GDI object, DC, menu and window, the stock objects, the
// strictness findings, and the GDI object routines (create, select, delete, query).
//
// A handle is 0x40000000 | generation << 16 | slot. A freed slot goes to the back of a queue and
// is reused only when many others wait, and its generation changes, so a stale handle is told
// from a live one for a long time after its deletion.
#include <stdarg.h>
#include <stdio.h>

#include <deque>
#include <string>
#include <vector>

#include "platform/internal.h"

namespace bkp {

namespace {

// Issues handles for GDI objects, DCs, menus and windows, turns them back into objects, and keeps
// the record of misuse. One Table, built with its stock objects on first use, holds it all:
// newObject fills a slot, resolve and resolveGdi check a handle and record a bad one,
// destroyObject frees the slot. SelectObject counts the DCs that hold an object through retain and
// release, and DeleteObject relies on that count to delete at once or leave the deletion to the
// last release. The strictness hooks combine the recorded findings with a walk over the live
// slots, while planned failures make creating routines answer NULL on demand.
constexpr uint32_t handleTag = 0x40000000u;
// The top two bits must read 01. The generation fills bits 16 to 29 and the slot bits 0 to 15, so
// slot 5 in generation 3 gives 0x40030005. Thanks to the tag, even slot 0 in generation 0 is not a
// null handle.
constexpr uint32_t tagMask = 0xC0000000u;
// As many slots as the 16 index bits of a handle can name; a larger table would spill into the
// generation.
constexpr uint32_t maxSlots = 0x10000u;
constexpr size_t reuseAfter = 1024;  // freed slots waiting before the oldest is reused
constexpr size_t maxFindingLines = 200;

// The generation sits outside Object because allocate resets the whole Object for each new
// occupant, while the generation has to survive from one occupant to the next.
struct Slot {
    Object object;
    uint16_t generation;  // 14 bits used
    bool live;
};

struct Table {
    std::deque<Slot> slots;  // a deque keeps Object addresses stable as it grows
    std::deque<uint32_t> freeSlots;
    uint32_t nextSerial = 1;
    // Indexed by the Windows stock numbers, which run to DEFAULT_GUI_FONT (17). Numbers without a
    // row in stockEntries stay null, and stockObject answers null for them.
    Object* stock[18] = {};
    Object* defaultBitmap = nullptr;
    uint32_t defaultBitmapPixel = 0xFFFFFF;
    // Exact totals per finding, which go on counting after `findings` has reached maxFindingLines.
    int counts[static_cast<int>(Finding::Count)] = {};
    std::vector<std::string> findings;
    size_t droppedFindings = 0;
    // Backs the text pointer that bkp_strictnessReport hands out, so it has to outlive that call.
    std::string description;
};

Table& table();

struct StockEntry {
    int index;
    Kind kind;
    const char* name;
    bool nullStyle;
    COLORREF colour;
    int fontHeight;
    int fontWeight;
};

// Pens and brushes use the colour column, fonts the height and weight; the columns a kind doesn't
// use are zero. makeTable copies every row into an object of its own.
const StockEntry stockEntries[] = {
    {WHITE_BRUSH, Kind::Brush, "WHITE_BRUSH", false, RGB(255, 255, 255), 0, 0},
    {LTGRAY_BRUSH, Kind::Brush, "LTGRAY_BRUSH", false, RGB(192, 192, 192), 0, 0},
    {GRAY_BRUSH, Kind::Brush, "GRAY_BRUSH", false, RGB(128, 128, 128), 0, 0},
    {DKGRAY_BRUSH, Kind::Brush, "DKGRAY_BRUSH", false, RGB(64, 64, 64), 0, 0},
    {BLACK_BRUSH, Kind::Brush, "BLACK_BRUSH", false, RGB(0, 0, 0), 0, 0},
    {NULL_BRUSH, Kind::Brush, "NULL_BRUSH", true, 0, 0, 0},
    {WHITE_PEN, Kind::Pen, "WHITE_PEN", false, RGB(255, 255, 255), 0, 0},
    {BLACK_PEN, Kind::Pen, "BLACK_PEN", false, RGB(0, 0, 0), 0, 0},
    {NULL_PEN, Kind::Pen, "NULL_PEN", true, 0, 0, 0},
    {OEM_FIXED_FONT, Kind::Font, "OEM_FIXED_FONT", false, 0, 12, FW_NORMAL},
    {ANSI_FIXED_FONT, Kind::Font, "ANSI_FIXED_FONT", false, 0, 12, FW_NORMAL},
    {ANSI_VAR_FONT, Kind::Font, "ANSI_VAR_FONT", false, 0, 12, FW_NORMAL},
    {SYSTEM_FONT, Kind::Font, "SYSTEM_FONT", false, 0, 16, FW_BOLD},
    {DEVICE_DEFAULT_FONT, Kind::Font, "DEVICE_DEFAULT_FONT", false, 0, 16, FW_BOLD},
    {SYSTEM_FIXED_FONT, Kind::Font, "SYSTEM_FIXED_FONT", false, 0, 16, FW_BOLD},
    {DEFAULT_GUI_FONT, Kind::Font, "DEFAULT_GUI_FONT", false, 0, 13, FW_NORMAL},
};

// Grows the table until more than 1024 freed slots wait, then takes the one freed longest ago; a
// full table reuses whatever is free. Takes the table as a parameter because makeTable calls it
// while table() is still initialising, when calling table() again would re-enter that
// initialisation.
Object* allocate(Table& t, Kind kind) {
    uint32_t slotIndex;
    if (t.freeSlots.size() > reuseAfter || (t.slots.size() >= maxSlots && !t.freeSlots.empty())) {
        slotIndex = t.freeSlots.front();
        t.freeSlots.pop_front();
    } else if (t.slots.size() < maxSlots) {
        slotIndex = static_cast<uint32_t>(t.slots.size());
        t.slots.push_back(Slot{});
    } else {
        return nullptr;  // 65536 objects alive at once
    }
    Slot& slot = t.slots[slotIndex];
    slot.live = true;
    // Clears whatever the previous occupant left: flags such as baseline, apart and deletePending,
    // the selection count and the pointers.
    slot.object = Object{};
    slot.object.kind = kind;
    slot.object.serial = t.nextSerial++;
    slot.object.handle = reinterpret_cast<void*>(static_cast<uintptr_t>(
        handleTag | static_cast<uint32_t>(slot.generation) << 16 | slotIndex));
    // Zero is a valid system colour index, so the cleared value would make every brush follow
    // system colour 0.
    slot.object.sysColourIndex = -1;
    return &slot.object;
}

// Runs once, from the static initialiser in table(). The stock objects take the first slots and
// serials, ahead of anything a caller creates.
Table& makeTable() {
    static Table t;
    for (const StockEntry& entry : stockEntries) {
        Object* o = allocate(t, entry.kind);
        o->stock = true;
        o->stockName = entry.name;
        o->nullStyle = entry.nullStyle;
        o->colour = entry.colour;
        o->font.height = entry.fontHeight;
        o->font.weight = entry.fontWeight;
        t.stock[entry.index] = o;
    }
    Object* b = allocate(t, Kind::Bitmap);  // what a new memory DC holds: one white pixel
    b->stock = true;
    b->stockName = "DEFAULT_BITMAP";
    b->width = b->height = 1;
    b->topDown = true;
    // This pixel belongs to the table, not to the heap. destroyObject would pass it to delete[],
    // so the bitmap must stay marked as stock, which makes DeleteObject leave it alone.
    b->bits = &t.defaultBitmapPixel;
    t.defaultBitmap = b;
    return t;
}

Table& table() {
    static Table& t = makeTable();
    return t;
}

// Tells two failures apart. A wrong tag or a slot beyond the table means the handle was never
// issued; a dead slot or another generation sets `stale`. With slot 5 now in generation 4,
// 0x40030005 is stale, while 0x1234 is unknown. Generations wrap after 16384 uses of a slot.
Slot* slotOf(Table& t, const void* handle, bool* stale) {
    const uint32_t value = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(handle));
    *stale = false;
    if ((value & tagMask) != handleTag) return nullptr;
    const uint32_t index = value & 0xFFFF;
    if (index >= t.slots.size()) return nullptr;
    Slot& slot = t.slots[index];
    if (!slot.live || slot.generation != ((value >> 16) & 0x3FFF)) {
        *stale = true;
        return nullptr;
    }
    return &slot;
}

// A DC counts as a GDI object here, so resolveGdi lets it through, and SelectObject and
// DeleteObject must each turn it away themselves.
bool isGdi(Kind kind) { return kind != Kind::Menu && kind != Kind::Window; }

const char* findingLabel(Finding f) {
    switch (f) {
        case Finding::DeletedWhileSelected: return "deleted while selected";
        case Finding::StockDeletion: return "stock object deleted";
        case Finding::StaleHandle: return "stale handle";
        case Finding::UnknownHandle: return "unknown handle";
        case Finding::Unsupported: return "unsupported";
        case Finding::NullSelection: return "null selected";
        case Finding::NullBrush: return "null brush";
        case Finding::Count: break;
    }
    return "?";
}

// Writes at most `size` bytes, cutting longer text. Kinds without details of their own, such as
// DCs and menus, get just their name and serial.
void describeObject(const Object& o, char* out, size_t size) {
    switch (o.kind) {
        case Kind::Pen:
            snprintf(out, size, "pen#%u (%s, 0x%08lx)", o.serial, o.nullStyle ? "PS_NULL" : "PS_SOLID", o.colour);
            break;
        case Kind::Brush: snprintf(out, size, "brush#%u (0x%08lx)", o.serial, o.colour); break;
        case Kind::Font:
            snprintf(out, size, "font#%u (height %d, weight %d, \"%s\")", o.serial, o.font.height, o.font.weight,
                     o.font.face);
            break;
        case Kind::Bitmap: snprintf(out, size, "bitmap#%u (%dx%d)", o.serial, o.width, o.height); break;
        case Kind::Region:
            snprintf(out, size, "rgn#%u (%ld,%ld,%ld,%ld)", o.serial, o.rect.left, o.rect.top, o.rect.right,
                     o.rect.bottom);
            break;
        default: snprintf(out, size, "%s#%u", kindName(o.kind), o.serial); break;
    }
}

// One creating kind's calls and the failures planned for them.
struct CreationPlan {
    Kind kind;
    // Counted since the last bkp_failGdiCreations for this kind, and also while no failure is
    // planned.
    int calls;
    int failAt;  // 0: none fails
    bool fromThereOn;
};

CreationPlan g_creationPlans[] = {
    {Kind::Pen, 0, 0, false},
    {Kind::Brush, 0, 0, false},
    {Kind::Font, 0, 0, false},
    {Kind::Region, 0, 0, false},
};
// Decides which calls the failure plans see. Without a filter each one counts; when it answers
// false, the call is neither counted nor failed. Clip reads go through it too.
bkp_CreationFilter g_creationFilter = nullptr;
void* g_creationFilterContext = nullptr;

// Works because Kind's GDI values equal the OBJ_ constants. Kinds outside the four plans, bitmaps
// and DCs among them, give null and so can't be made to fail.
CreationPlan* creationPlan(DWORD objectType) {
    for (CreationPlan& plan : g_creationPlans)
        if (static_cast<DWORD>(plan.kind) == objectType) return &plan;
    return nullptr;
}

}  // namespace

// Counts the call before comparing, so failAt is 1-based: with failAt 3 the third call fails, and
// with fromThereOn the fourth and later ones fail too. Ask once per creation, since each question
// advances the count.
bool creationFails(Kind kind) {
    CreationPlan* plan = creationPlan(static_cast<DWORD>(kind));
    if (!plan || (g_creationFilter && !g_creationFilter(g_creationFilterContext))) return false;
    ++plan->calls;
    return plan->failAt > 0 && (plan->calls == plan->failAt || (plan->fromThereOn && plan->calls > plan->failAt));
}

namespace {
int g_clipReadsToFail = 0;  // -1: every one
int g_failedClipReads = 0;
}  // namespace

bool clipReadFails() {
    if (g_clipReadsToFail == 0 || (g_creationFilter && !g_creationFilter(g_creationFilterContext))) return false;
    // A positive number counts down to 0, which ends the failures; -1 is left as it is and so
    // never runs out.
    if (g_clipReadsToFail > 0) --g_clipReadsToFail;
    ++g_failedClipReads;
    return true;
}

const char* kindName(Kind kind) {
    switch (kind) {
        case Kind::Pen: return "pen";
        case Kind::Brush: return "brush";
        case Kind::Font: return "font";
        case Kind::Bitmap: return "bitmap";
        case Kind::Region: return "rgn";
        case Kind::Dc: return "dc";
        case Kind::Menu: return "menu";
        case Kind::Window: return "hwnd";
    }
    return "?";
}

Object* newObject(Kind kind) { return allocate(table(), kind); }

// Call once per object: a second call would queue the slot twice and let two objects share it. The
// bits must come from new[], and a menu's MenuData has to be deleted beforehand, as DestroyMenu
// does.
void destroyObject(Object* object) {
    Table& t = table();
    if (object->kind == Kind::Bitmap) delete[] object->bits;
    object->bits = nullptr;
    const uint32_t index = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(object->handle)) & 0xFFFF;
    Slot& slot = t.slots[index];
    slot.live = false;
    // Changed on release rather than on reuse, so old handles already mismatch before the slot has
    // a new occupant. The mask keeps the generation out of the tag bits.
    slot.generation = static_cast<uint16_t>((slot.generation + 1) & 0x3FFF);
    t.freeSlots.push_back(index);
}

Object* peek(const void* handle) {
    bool stale;
    Slot* slot = slotOf(table(), handle, &stale);
    return slot ? &slot->object : nullptr;
}

// A live handle of another kind is recorded as unknown, not as stale. Callers get null in each
// failing case and can't tell from it whether the handle was null or bad.
Object* resolve(const void* handle, Kind kind, const char* call) {
    if (!handle) return nullptr;
    bool stale;
    Slot* slot = slotOf(table(), handle, &stale);
    if (!slot) {
        recordFinding(stale ? Finding::StaleHandle : Finding::UnknownHandle, "%s: %s handle %p", call,
                      stale ? "deleted" : "never issued", handle);
        return nullptr;
    }
    if (slot->object.kind != kind) {
        recordFinding(Finding::UnknownHandle, "%s: %s#%u passed where a %s belongs", call,
                      kindName(slot->object.kind), slot->object.serial, kindName(kind));
        return nullptr;
    }
    return &slot->object;
}

Object* resolveGdi(const void* handle, const char* call) {
    if (!handle) return nullptr;
    bool stale;
    Slot* slot = slotOf(table(), handle, &stale);
    if (!slot) {
        recordFinding(stale ? Finding::StaleHandle : Finding::UnknownHandle, "%s: %s handle %p", call,
                      stale ? "deleted" : "never issued", handle);
        return nullptr;
    }
    if (!isGdi(slot->object.kind)) {
        recordFinding(Finding::UnknownHandle, "%s: %s#%u is no GDI object", call, kindName(slot->object.kind),
                      slot->object.serial);
        return nullptr;
    }
    return &slot->object;
}

Object* stockObject(int index) {
    Table& t = table();
    if (index < 0 || index >= static_cast<int>(sizeof t.stock / sizeof t.stock[0])) return nullptr;
    return t.stock[index];
}

Object* defaultBitmap() { return table().defaultBitmap; }

void retain(Object* object) {
    if (object) ++object->selectedCount;
}

// May destroy the object, so the caller must not use the pointer afterwards. Each call has to
// match an earlier retain, or the count would miss zero and a pending deletion would never happen.
void release(Object* object) {
    if (!object) return;
    if (--object->selectedCount == 0 && object->deletePending) destroyObject(object);
}

// A system colour brush is looked up at each call instead of storing its colour, so it follows a
// change of the system colours. Leaves `colour` untouched when it answers false.
bool brushColour(const Object* brush, COLORREF* colour) {
    if (!brush || brush->nullStyle) return false;
    if (brush->sysColourIndex >= 0) {
        bool valid;
        *colour = sysColour(brush->sysColourIndex, &valid);
    } else {
        *colour = brush->colour;
    }
    return true;
}

void recordFinding(Finding finding, const char* format, ...) {
    Table& t = table();
    // Counted before the limit is checked, so the report's numbers stay right when the text of a
    // finding is dropped.
    ++t.counts[static_cast<int>(finding)];
    if (t.findings.size() >= maxFindingLines) {
        ++t.droppedFindings;
        return;
    }
    char text[256];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof text, format, args);
    va_end(args);
    t.findings.push_back(std::string(findingLabel(finding)) + ": " + text);
}

}  // namespace bkp

using namespace bkp;

// ---- GDI object routines ---------------------------------------------------------------------------

extern "C" {

HGDIOBJ WINAPI GetStockObject(int index) {
    Object* o = stockObject(index);
    if (logging()) logCall("GetStockObject", "%d -> %s", index, nameOf(handleOf(o)));
    return handleOf(o);
}

// Asks for a planned failure before looking at the style, so null pens count as creations as well,
// although they take no new slot.
HPEN WINAPI CreatePen(int style, int width, COLORREF colour) {
    Object* pen = nullptr;
    if (creationFails(Kind::Pen)) {
        // fails as planned
    } else if (style == PS_NULL) {
        pen = stockObject(NULL_PEN);  // as Wine: a null pen is the stock one
    } else {
        if (style != PS_SOLID || width > 1)
            recordFinding(Finding::Unsupported, "CreatePen: style %d width %d drawn as a solid one-pixel pen", style,
                          width);
        pen = newObject(Kind::Pen);
        // Drops the top byte, leaving the 24 colour bits.
        if (pen) pen->colour = colour & 0x00FFFFFF;
    }
    HPEN result = static_cast<HPEN>(handleOf(pen));
    if (logging()) logCall("CreatePen", "%d, %d, 0x%08lx -> %s", style, width, colour, nameOf(result));
    return result;
}

HBRUSH WINAPI CreateSolidBrush(COLORREF colour) {
    Object* brush = creationFails(Kind::Brush) ? nullptr : newObject(Kind::Brush);
    if (brush) brush->colour = colour & 0x00FFFFFF;
    HBRUSH result = static_cast<HBRUSH>(handleOf(brush));
    if (logging()) logCall("CreateSolidBrush", "0x%08lx -> %s", colour, nameOf(result));
    return result;
}

// Each index gets one brush, made at first request and kept for good, so repeated calls answer the
// same handle. It is marked as stock: DeleteObject leaves it alive and the leak report passes over
// it. Planned creation failures don't touch it.
HBRUSH WINAPI GetSysColorBrush(int index) {
    static Object* brushes[COLOR_MENUBAR + 1];
    Object* brush = nullptr;
    if (index >= 0 && index <= COLOR_MENUBAR) {
        if (!brushes[index]) {
            // stockName points into this array and nameOf returns that pointer, so the names need
            // static storage.
            static char names[COLOR_MENUBAR + 1][24];
            snprintf(names[index], sizeof names[index], "SYSCOLOR_BRUSH(%d)", index);
            brushes[index] = newObject(Kind::Brush);
            brushes[index]->stock = true;
            brushes[index]->stockName = names[index];
            brushes[index]->sysColourIndex = index;
        }
        brush = brushes[index];
    }
    HBRUSH result = static_cast<HBRUSH>(handleOf(brush));
    if (logging()) logCall("GetSysColorBrush", "%d -> %s", index, nameOf(result));
    return result;
}

// Swaps the object into the DC's field for its kind and answers the one it replaces. A region is
// the exception: it goes to selectClipRegion, and the result is the region type, not a handle to
// restore. NULL comes back when either handle fails to resolve or a bitmap is held by another DC.
HGDIOBJ WINAPI SelectObject(HDC dc, HGDIOBJ handle) {
    DcState* state = dcState(dc, "SelectObject");
    Object* object = resolveGdi(handle, "SelectObject");
    // Windows does nothing and answers NULL, and whoever restores that NULL later loses a selection.
    if (state && !handle) recordFinding(Finding::NullSelection, "SelectObject: NULL into %s", nameOf(dc));
    HGDIOBJ previous = nullptr;
    if (state && object) {
        Object** slot = nullptr;
        switch (object->kind) {
            case Kind::Pen: slot = &state->pen; break;
            case Kind::Brush: slot = &state->brush; break;
            case Kind::Font: slot = &state->font; break;
            case Kind::Bitmap:
                // A bitmap lives in one DC at a time; the default one is shared by all.
                if (object->stock || object->selectedCount == 0 || state->bitmap == object) slot = &state->bitmap;
                break;
            case Kind::Region: {
                const int type = selectClipRegion(state, object);
                previous = reinterpret_cast<HGDIOBJ>(static_cast<uintptr_t>(type));
                break;
            }
            // Only a DC can arrive here, as resolveGdi has already refused menus and windows.
            default: recordFinding(Finding::UnknownHandle, "SelectObject: a DC cannot be selected"); break;
        }
        if (slot) {
            Object* old = *slot;
            previous = handleOf(old);
            // Retain comes before release for the case where an object replaces itself. With a
            // deletion pending and a count of 1, the count goes 1, 2, 1; the other way round it
            // would reach 0 and destroy the object still in the slot.
            retain(object);
            *slot = object;
            release(old);
        }
    }
    if (logging()) logCall("SelectObject", "%s, %s -> %s", nameOf(dc), nameOf(handle), nameOf(previous));
    return previous;
}

BOOL WINAPI DeleteObject(HGDIOBJ handle) {
    // Taken before the deletion, since afterwards nameOf would find a dead handle and lose the
    // kind and serial.
    const char* name = logging() ? nameOf(handle) : "";
    Object* object = resolveGdi(handle, "DeleteObject");
    BOOL ok = FALSE;
    if (object) {
        // Described only for a finding: a plain deletion formats nothing.
        char what[96];
        if (object->kind == Kind::Dc) {
            describeObject(*object, what, sizeof what);
            recordFinding(Finding::UnknownHandle, "DeleteObject: %s is a DC (DeleteDC releases it)", what);
        } else if (object->stock) {
            recordFinding(Finding::StockDeletion, "DeleteObject: %s", object->stockName);
            ok = TRUE;  // Windows ignores it and reports success
        } else if (object->selectedCount > 0) {
            // Wine answers TRUE and deletes the object once no DC holds it any more.
            describeObject(*object, what, sizeof what);
            recordFinding(Finding::DeletedWhileSelected, "DeleteObject: %s is selected into %d DC(s)", what,
                          object->selectedCount);
            // The handle stays live until then, so the DC can go on drawing with the object;
            // release destroys it when the count reaches 0.
            object->deletePending = true;
            ok = TRUE;
        } else {
            destroyObject(object);
            ok = TRUE;
        }
    }
    if (logging()) logCall("DeleteObject", "%s -> %d", name, ok);
    return ok;
}

// Only these four types are answered. Any other type gives NULL without a finding of its own.
HGDIOBJ WINAPI GetCurrentObject(HDC dc, UINT type) {
    DcState* state = dcState(dc, "GetCurrentObject");
    Object* object = nullptr;
    if (state) {
        switch (type) {
            case OBJ_PEN: object = state->pen; break;
            case OBJ_BRUSH: object = state->brush; break;
            case OBJ_FONT: object = state->font; break;
            case OBJ_BITMAP: object = state->bitmap; break;
            default: break;
        }
    }
    if (logging()) logCall("GetCurrentObject", "%s, %u -> %s", nameOf(dc), type, nameOf(handleOf(object)));
    return handleOf(object);
}

DWORD WINAPI GetObjectType(HGDIOBJ handle) {
    // Asking for the type is how a caller tells a live handle from a dead one: nothing is recorded.
    Object* object = peek(handle);
    // Menus and windows answer 0 just like dead handles, so 0 alone doesn't prove that a handle is
    // dead.
    const DWORD type = object && isGdi(object->kind) ? static_cast<DWORD>(object->kind) : 0;
    if (logging()) logCall("GetObjectType", "%s -> %lu", nameOf(handle), type);
    return type;
}

// ---- strictness hooks --------------------------------------------------------------------------------

void bkp_strictnessMark(void) {
    Table& t = table();
    // Objects alive now are never reported as leaks later, even if they are never deleted.
    // Creation plans and their counts are left as they are.
    for (Slot& slot : t.slots)
        if (slot.live) slot.object.baseline = true;
    t.findings.clear();
    t.droppedFindings = 0;
    for (int& count : t.counts) count = 0;
}

// Looks for leaks afresh at each call, so an object deleted since the last report is gone from the
// next one. The other numbers add up from the last bkp_strictnessMark.
bkp_StrictnessReport bkp_strictnessReport(void) {
    Table& t = table();
    bkp_StrictnessReport report = {};
    t.description.clear();
    for (const Slot& slot : t.slots) {
        const Object& o = slot.object;
        // An object waiting for its deletion is not a leak: DeleteObject was called for it and has
        // already recorded it as deleted while selected.
        if (!slot.live || o.stock || o.baseline || o.apart || o.deletePending || o.kind == Kind::Window) continue;
        ++report.leakedObjects;
        char what[96];
        describeObject(o, what, sizeof what);
        t.description += "leak: ";
        t.description += what;
        t.description += o.kind == Kind::Menu ? " never destroyed\n" : " never deleted\n";
    }
    report.deletedWhileSelected = t.counts[static_cast<int>(Finding::DeletedWhileSelected)];
    report.stockDeletions = t.counts[static_cast<int>(Finding::StockDeletion)];
    report.staleHandleUses = t.counts[static_cast<int>(Finding::StaleHandle)];
    report.unknownHandleUses = t.counts[static_cast<int>(Finding::UnknownHandle)];
    report.unsupportedCalls = t.counts[static_cast<int>(Finding::Unsupported)];
    report.nullSelections = t.counts[static_cast<int>(Finding::NullSelection)];
    report.nullBrushes = t.counts[static_cast<int>(Finding::NullBrush)];
    for (const std::string& line : t.findings) {
        t.description += line;
        t.description += '\n';
    }
    if (t.droppedFindings) t.description += "... and " + std::to_string(t.droppedFindings) + " more\n";
    if (t.description.empty()) t.description = "clean";
    // Valid until the next report, which clears and rebuilds the same string.
    report.description = t.description.c_str();
    return report;
}

// Does nothing, and records nothing, for a null or dead handle. The mark ends with the object, so
// a later occupant of the slot starts without it.
void bkp_ownApart(HGDIOBJ object) {
    if (Object* o = peek(object)) o->apart = true;
}

// Builds a whole report, so a description pointer from an earlier bkp_strictnessReport must not be
// used after this call.
BOOL bkp_strictnessClean(void) {
    const bkp_StrictnessReport r = bkp_strictnessReport();
    return r.leakedObjects == 0 && r.deletedWhileSelected == 0 && r.stockDeletions == 0 && r.staleHandleUses == 0 &&
           r.unknownHandleUses == 0 && r.unsupportedCalls == 0 && r.nullSelections == 0 &&
           r.nullBrushes == 0;
}

// Restarts the count for this kind. A k of 0 or less plans no failure but still counts, so a run
// with k = 0 followed by bkp_gdiCreationCount tells how many creations there are to fail. Types
// without a plan are ignored.
void bkp_failGdiCreations(DWORD objectType, int k, BOOL fromThereOn) {
    CreationPlan* plan = creationPlan(objectType);
    if (!plan) return;
    plan->calls = 0;
    plan->failAt = k > 0 ? k : 0;
    plan->fromThereOn = fromThereOn != FALSE;
}

int bkp_gdiCreationCount(DWORD objectType) {
    const CreationPlan* plan = creationPlan(objectType);
    return plan ? plan->calls : 0;
}

// Any negative n makes every clip read fail, and 0 ends the failures. The tally that
// bkp_failedClipReads answers restarts as well.
void bkp_failClipReads(int n) {
    g_clipReadsToFail = n < 0 ? -1 : n;
    g_failedClipReads = 0;
}

int bkp_failedClipReads(void) { return g_failedClipReads; }

void bkp_setGdiCreationFilter(bkp_CreationFilter counts, void* context) {
    g_creationFilter = counts;
    g_creationFilterContext = context;
}

// Type 0 counts all kinds but windows. Unlike the leak report, this includes objects from before
// the last mark and those owned apart.
int bkp_liveObjectCount(DWORD objectType) {
    int count = 0;
    for (const Slot& slot : table().slots) {
        const Object& o = slot.object;
        if (!slot.live || o.stock || o.deletePending || o.kind == Kind::Window) continue;
        if (objectType == 0 || static_cast<DWORD>(o.kind) == objectType) ++count;
    }
    return count;
}

}  // extern "C"
