// A scripted popup menu for tests of the bevel button: the next TrackPopupMenu of the plug-in
// runs a callback of the test while the menu is "open" (the host may destroy the button there)
// and answers with the identifier the test chose. Natively the stand-in scripts the menu; on
// Windows the plug-in's import of TrackPopupMenu is pointed at a stand-in of the test's, which
// reads the real menu the plug-in built.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "host/host.h"

namespace bkhost {
namespace testing {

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

private:
    Host& host_;
    UINT chosen_ = 0;
    std::function<void()> during_;
#if defined(_WIN32)
    static BOOL WINAPI track(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT* excluded);
    static MenuScript* active_;
    void* previous_ = nullptr;
    TrackedMenu last_;
#else
    static void runDuring(void* context);
    int baseline_ = 0;
#endif
};

}  // namespace testing
}  // namespace bkhost
