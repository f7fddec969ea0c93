#include "host/testing/menu_script.h"

#include <gtest/gtest.h>

#if !defined(_WIN32)
#include "platform/testing.h"
#endif

namespace bkhost {
namespace testing {

#if defined(_WIN32)
MenuScript* MenuScript::active_ = nullptr;

MenuScript::MenuScript(Host& host)
    : track_(host, "user32.dll", "TrackPopupMenu", reinterpret_cast<void*>(&MenuScript::track)) {
    active_ = this;
    if (!track_.previous()) ADD_FAILURE() << "the plug-in does not import user32.dll!TrackPopupMenu";
}

MenuScript::~MenuScript() { active_ = nullptr; }

void MenuScript::next(UINT chosen, std::function<void()> during) {
    chosen_ = chosen;
    during_ = std::move(during);
}

BOOL WINAPI MenuScript::track(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*) {
    MenuScript* self = active_;
    if (!self) return FALSE;
    TrackedMenu& t = self->last_;
    ++t.count;
    t.flags = flags;
    t.x = x;
    t.y = y;
    t.owner = owner;
    t.items.clear();
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        // The whole text, read into room enough for it (Wine leaves a cut text unterminated),
        // then cut as the stand-in's record cuts it.
        const int length = GetMenuStringA(menu, static_cast<UINT>(i), nullptr, 0, MF_BYPOSITION);
        std::vector<char> text(static_cast<size_t>(length > 0 ? length : 0) + 1, '\0');
        GetMenuStringA(menu, static_cast<UINT>(i), text.data(), static_cast<int>(text.size()), MF_BYPOSITION);
        t.items.push_back({GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION), GetMenuItemID(menu, i),
                           std::string(text.data()).substr(0, trackedTextLength)});
    }
    const std::function<void()> during = std::move(self->during_);
    const UINT chosen = self->chosen_;
    self->during_ = nullptr;
    self->chosen_ = 0;  // unscripted menus are dismissed
    if (during) during();
    return static_cast<BOOL>(chosen);
}

TrackedMenu MenuScript::last() const { return last_; }
bool MenuScript::opensFor(HWND) { return true; }
#else
static_assert(sizeof(bkp_MenuItemRecord::text) == trackedTextLength + 1, "the stand-in keeps what a tracked menu keeps");

MenuScript::MenuScript(Host&) { baseline_ = bkp_lastTrackedMenu()->trackCount; }
MenuScript::~MenuScript() = default;

void MenuScript::runDuring(void* context) {
    MenuScript* self = static_cast<MenuScript*>(context);
    const std::function<void()> during = std::move(self->during_);
    // A moved-from std::function is in an unspecified state, so it is emptied explicitly.
    self->during_ = nullptr;
    if (during) during();
}

void MenuScript::next(UINT chosen, std::function<void()> during) {
    chosen_ = chosen;
    during_ = std::move(during);
    // The context is this object, so it must still exist when the scripted menu opens.
    bkp_scriptNextPopupMenu(chosen, &MenuScript::runDuring, this);
}

TrackedMenu MenuScript::last() const {
    const bkp_TrackedMenuRecord* r = bkp_lastTrackedMenu();
    TrackedMenu t;
    t.count = r->trackCount - baseline_;
    t.flags = r->flags;
    t.x = r->x;
    t.y = r->y;
    t.owner = r->owner;
    for (int i = 0; i < r->itemCount; ++i) t.items.push_back({r->items[i].flags, r->items[i].id, r->items[i].text});
    return t;
}

bool MenuScript::opensFor(HWND owner) { return owner && IsWindow(owner); }
#endif

#if defined(_WIN32)
AppendedItems* AppendedItems::active_ = nullptr;

AppendedItems::AppendedItems(Host& host, const MenuScript& menus)
    : menus_(menus),
      append_(host, "user32.dll", "AppendMenuA", reinterpret_cast<void*>(&AppendedItems::append)) {
    active_ = this;
    if (!append_.previous()) ADD_FAILURE() << "the plug-in does not import user32.dll!AppendMenuA";
}

AppendedItems::~AppendedItems() { active_ = nullptr; }

BOOL WINAPI AppendedItems::append(HMENU, UINT flags, UINT_PTR id, LPCSTR) {
    if (!active_) return FALSE;
    ++active_->count_;
    if (flags & MF_CHECKED) active_->checked_.push_back(static_cast<UINT>(id));
    // TRUE lets the plug-in go on as if the item had been added. The menu itself stays without it,
    // so MenuScript does not list it while this recorder is installed.
    return TRUE;
}

void AppendedItems::clear() {
    count_ = 0;
    checked_.clear();
}
int AppendedItems::count() const { return count_; }
std::vector<UINT> AppendedItems::checked() const { return checked_; }
#else
AppendedItems::AppendedItems(Host&, const MenuScript& menus) : menus_(menus) {}
AppendedItems::~AppendedItems() = default;
void AppendedItems::clear() {}  // the stand-in keeps the last menu tracked
int AppendedItems::count() const { return static_cast<int>(menus_.last().items.size()); }
std::vector<UINT> AppendedItems::checked() const {
    std::vector<UINT> out;
    for (const MenuItem& item : menus_.last().items)
        if (item.state & MF_CHECKED) out.push_back(item.id);
    return out;
}
#endif

}  // namespace testing
}  // namespace bkhost
