// Popup menus. TrackPopupMenu does not show anything: it follows the script that a test gave
// with bkp_scriptNextPopupMenu, runs its callback as if inside the modal loop, and keeps a
// record of what was tracked.
#include <string.h>

#include <algorithm>

#include <string>
#include <vector>

#include "platform/internal.h"

namespace bkp {

struct MenuItem {
    UINT flags;  // as GetMenuState reports them
    UINT_PTR id;
    std::string text;
};

struct MenuData {
    std::vector<MenuItem> items;
};

namespace {

struct MenuScript {
    bool set = false;
    UINT_PTR chosenId = 0;
    bkp_MenuLoopCallback duringLoop = nullptr;
    void* context = nullptr;
};

struct MenuState {
    MenuScript script;
    bkp_TrackedMenuRecord record = {};
    std::vector<bkp_MenuItemRecord> recordItems;
};

MenuState& menus() {
    static MenuState s;
    return s;
}

MenuData* menuOf(HMENU menu, const char* call) {
    Object* o = resolve(menu, Kind::Menu, call);
    return o ? o->menu : nullptr;
}

// The item at a position or with an identifier; null when there is none.
const MenuItem* findItem(const MenuData* m, UINT item, UINT flags) {
    if (flags & MF_BYPOSITION) return item < m->items.size() ? &m->items[item] : nullptr;
    for (const MenuItem& i : m->items)
        if (i.id == item) return &i;
    return nullptr;
}

}  // namespace

}  // namespace bkp

using namespace bkp;

extern "C" {

HMENU WINAPI CreatePopupMenu(void) {
    Object* o = newObject(Kind::Menu);
    if (o) o->menu = new MenuData;
    HMENU result = static_cast<HMENU>(handleOf(o));
    if (logging()) logCall("CreatePopupMenu", " -> %s", nameOf(result));
    return result;
}

BOOL WINAPI DestroyMenu(HMENU menu) {
    const char* name = logging() ? nameOf(menu) : "";
    Object* o = resolve(menu, Kind::Menu, "DestroyMenu");
    if (o) {
        delete o->menu;
        destroyObject(o);
    }
    if (logging()) logCall("DestroyMenu", "%s -> %d", name, o != nullptr);
    return o != nullptr;
}

BOOL WINAPI AppendMenuA(HMENU menu, UINT flags, UINT_PTR id, LPCSTR text) {
    MenuData* m = menuOf(menu, "AppendMenuA");
    if (m) {
        if (flags & MF_POPUP) recordFinding(Finding::Unsupported, "AppendMenuA: submenus");
        MenuItem item;
        item.id = id;
        // A separator, or a string item without a string, reads back as a greyed separator (Wine).
        if ((flags & MF_SEPARATOR) || !text) {
            item.flags = MF_SEPARATOR | MF_GRAYED | MF_DISABLED;
        } else {
            item.flags = flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED);
            // A text that begins with a backspace makes a help item: Wine drops that one backspace.
            if (*text == '\b') {
                item.flags |= MF_HELP;
                ++text;
            }
            item.text = text;
        }
        m->items.push_back(item);
    }
    if (logging())
        logCall("AppendMenuA", "%s, 0x%x, %u, %s -> %d", nameOf(menu), flags, id, quoted(text, -1), m != nullptr);
    return m != nullptr;
}

int WINAPI GetMenuItemCount(HMENU menu) {
    MenuData* m = menuOf(menu, "GetMenuItemCount");
    const int count = m ? static_cast<int>(m->items.size()) : -1;
    if (logging()) logCall("GetMenuItemCount", "%s -> %d", nameOf(menu), count);
    return count;
}

UINT WINAPI GetMenuItemID(HMENU menu, int position) {
    MenuData* m = menuOf(menu, "GetMenuItemID");
    const MenuItem* item = m && position >= 0 ? findItem(m, static_cast<UINT>(position), MF_BYPOSITION) : nullptr;
    const UINT id = item ? static_cast<UINT>(item->id) : 0xFFFFFFFF;
    if (logging()) logCall("GetMenuItemID", "%s, %d -> %d", nameOf(menu), position, static_cast<int>(id));
    return id;
}

int WINAPI GetMenuStringA(HMENU menu, UINT itemRef, LPSTR buffer, int bufferSize, UINT flags) {
    MenuData* m = menuOf(menu, "GetMenuStringA");
    const MenuItem* item = m ? findItem(m, itemRef, flags) : nullptr;
    int length = 0;
    if (item) {
        length = static_cast<int>(item->text.size());
        if (buffer && bufferSize > 0) {
            // Copies what fits with its terminating zero and tells how much it copied.
            length = std::min(length, bufferSize - 1);
            memcpy(buffer, item->text.data(), static_cast<size_t>(length));
            buffer[length] = 0;
        }
    }
    if (logging()) logCall("GetMenuStringA", "%s, %u, %d, 0x%x -> %d", nameOf(menu), itemRef, bufferSize, flags, length);
    return length;
}

UINT WINAPI GetMenuState(HMENU menu, UINT itemRef, UINT flags) {
    MenuData* m = menuOf(menu, "GetMenuState");
    const MenuItem* item = m ? findItem(m, itemRef, flags) : nullptr;
    const UINT state = item ? item->flags : 0xFFFFFFFF;
    if (logging()) logCall("GetMenuState", "%s, %u, 0x%x -> 0x%x", nameOf(menu), itemRef, flags, state);
    return state;
}

BOOL WINAPI TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT* excluded) {
    MenuState& s = menus();
    MenuData* m = menuOf(menu, "TrackPopupMenu");
    Object* window = resolve(owner, Kind::Window, "TrackPopupMenu");
    const MenuScript script = s.script;
    s.script = MenuScript{};
    // Logged as the menu opens, ahead of the calls made inside its loop; the result is the script's.
    if (logging())
        logCall("TrackPopupMenu", "%s, 0x%x, %d, %d, %d, %s, %s", nameOf(menu), flags, x, y, reserved, nameOf(owner),
                rectText(excluded));
    BOOL result = FALSE;
    if (m && window) {
        s.recordItems.clear();
        for (const MenuItem& item : m->items) {
            bkp_MenuItemRecord r = {};
            r.flags = item.flags;
            r.id = item.id;
            strncpy(r.text, item.text.c_str(), sizeof r.text - 1);
            s.recordItems.push_back(r);
        }
        const int trackCount = s.record.trackCount + 1;
        s.record = bkp_TrackedMenuRecord{trackCount, menu, flags, x, y, owner,
                                         static_cast<int>(s.recordItems.size()), s.recordItems.data()};
        if (script.set && script.duringLoop) script.duringLoop(script.context);
        const UINT_PTR chosen = script.set ? script.chosenId : 0;
        // With TPM_RETURNCMD the choice is the result; otherwise the call just succeeds.
        result = (flags & TPM_RETURNCMD) ? static_cast<BOOL>(chosen) : TRUE;
    }
    return result;
}

void bkp_scriptNextPopupMenu(UINT_PTR chosenId, bkp_MenuLoopCallback duringLoop, void* context) {
    MenuScript& script = menus().script;
    script.set = true;
    script.chosenId = chosenId;
    script.duringLoop = duringLoop;
    script.context = context;
}

const bkp_TrackedMenuRecord* bkp_lastTrackedMenu(void) { return &menus().record; }

}  // extern "C"
