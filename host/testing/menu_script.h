// A scripted popup menu for tests of the bevel button: the next TrackPopupMenu of the plug-in
// runs a callback of the test while the menu is "open" (the host may destroy the button there)
// and answers with the identifier the test chose. Natively the stand-in scripts the menu; on
// Windows the plug-in's import of TrackPopupMenu is pointed at a stand-in of the test's, which
// reads the real menu the plug-in built. Beside it, what the plug-in appended to its menus.
#pragma once

#include <stddef.h>

#include <functional>
#include <string>
#include <vector>

#include "host/host.h"
#include "host/testing/redirected_import.h"

namespace bkhost {
namespace testing {

// The bytes of an item's text a tracked menu keeps, on both targets: the stand-in's record of a
// tracked menu holds this many and a terminator.
constexpr size_t trackedTextLength = 63;

struct MenuItem {
    UINT state;  // GetMenuState by position
    UINT id;
    std::string text;
};

struct TrackedMenu {
    int count = 0;  // TrackPopupMenu calls since the script was made
    UINT flags = 0;
    int x = 0, y = 0;
    HWND owner = nullptr;
    std::vector<MenuItem> items;
};

class MenuScript {
public:
    explicit MenuScript(Host& host);
    ~MenuScript();
    // The next TrackPopupMenu runs `during` while the menu is open, then answers `chosen`.
    void next(UINT chosen, std::function<void()> during = {});
    TrackedMenu last() const;
    // Whether a menu with this owner opens, so that the script runs: the stand-in's
    // TrackPopupMenu fails without a window to own the menu; on win32 the script stands in for
    // the whole call and answers whatever the owner.
    static bool opensFor(HWND owner);

private:
    UINT chosen_ = 0;
    std::function<void()> during_;
#if defined(_WIN32)
    static BOOL WINAPI track(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT* excluded);
    static MenuScript* active_;
    RedirectedImport track_;
    TrackedMenu last_;
#else
    static void runDuring(void* context);
    int baseline_ = 0;
#endif
};

// What the plug-in appended to the menus it built since clear(): how many items, and the
// identifiers of those with a check mark. Natively the stand-in's menu is read back. On Windows
// the plug-in's AppendMenuA is pointed at a recorder that appends nothing: with tens of
// thousands of items a real menu under Wine takes many seconds to build, since every append
// copies the items before it.
class AppendedItems {
public:
    AppendedItems(Host& host, const MenuScript& menus);
    ~AppendedItems();
    void clear();
    int count() const;
    std::vector<UINT> checked() const;

private:
    const MenuScript& menus_;
#if defined(_WIN32)
    static BOOL WINAPI append(HMENU menu, UINT flags, UINT_PTR id, LPCSTR text);
    static AppendedItems* active_;
    RedirectedImport append_;
    int count_ = 0;
    std::vector<UINT> checked_;
#endif
};

}  // namespace testing
}  // namespace bkhost
