// The playground: one real window hosting the built plug-in through bkhost's Host. One control of
// each registered class sits in the window at bounds given in its client coordinates; WM_PAINT
// draws them through their redraw slots, mouse presses, drags (with capture) and releases go to
// their mouse slots, a timer gives idle time, and the bevel button's popup menu opens from the
// window. A list shows every event and PerformAction; switches change a few properties, and the
// workbench below lists every property, method and event of the selected control from its
// class's records, with the BASIC that sets it up the same way.
//
// The controls draw into the host's canvases, which the window shows: after every call into the
// plug-in the canvas of the control is copied to the window, so drawing done during tracking and
// animation appears at once, as on a window DC.
#pragma once

#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "host/host.h"
#include "platform/win32.h"
#include "tools/playground_log.h"
#include "tools/playground_protocol.h"
#include "tools/workbench.h"

namespace bktools {

struct PlaygroundOptions {
    std::string logPath;   // --log FILE, or the environment variable BK_PLAYGROUND_LOG
    std::string dumpPath;  // --dump FILE, or BK_PLAYGROUND_DUMP
    std::string screenshotPath;  // --screenshot FILE: the client area written there once shown, then close
    // --select CLASS --set NAME=VALUE ...: the first control of the class selected and each
    // property set as its editor would, in the order given.
    struct Selection {
        std::string className;
        std::vector<std::pair<std::string, std::string>> settings;
    };
    std::vector<Selection> selections;
};

class Playground {
public:
    Playground(bkhost::Host& host, PlaygroundLog& log, PlaygroundOptions options);
    Playground(const Playground&) = delete;
    Playground& operator=(const Playground&) = delete;

    bool open(HINSTANCE instance, int show, std::string& error);
    LRESULT handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // Once open: the client area, every control drawn, as a PNG in the file; then the window closes.
    bool screenshot(const std::string& path);
    // The command line's --select and --set; false with a message naming what cannot be done.
    bool applySelections(std::string& error);
    void close();

    // Where a class sits in the window: one control of each class, in registration order, at
    // bounds in the window's client coordinates.
    struct Slot {
        const char* className;
        RECT bounds;
    };

private:
    struct Placed {
        const Slot* slot;
        bkhost::Control* control;  // null: the DLL has no such class
        RECT bounds;               // client coordinates; the slot's until moved
        int invalidations = 0;     // KOVAInvalidateControl calls already turned into repaints
    };

    // playground_window.cpp: the controls, painting, the mouse and the timers.
    void placeControls();
    Placed* placed(const std::string& className);
    Placed* hit(int x, int y);
    RECT boundsOf(const Placed& p) const;
    void paint(HDC dc, const RECT& area);
    void copyToWindow(Placed& p);
    void afterCallback(Placed* p);
    void drainHostLog();
    DWORD feedClock();
    void press(int x, int y);
    void drag(int x, int y);
    void release(int x, int y);
    void logOpenMenuOnce();
    bool dumpClientArea(const std::string& path);

    // playground_switches.cpp: the switches under the controls.
    void createSwitches();
    void flipSwitch(int id);
    void showSwitchStates();
    void setControlProperty(const char* className, const char* property, int32_t value);

    // playground_workbench.cpp: the property list, the methods and events, size and place, and
    // the BASIC pane of the selected control.
    void createWorkbench();
    void workbenchCommand(int id, int code);
    void select(Placed* p);
    void showProperties();
    void showEditor();
    void applyEditor();
    void setFromEditor(const bktools::PropertyEditor& editor, const bktools::EditorValue& value);
    void runStatement();
    void showEvents();
    void applyAnswer();
    void showPlacement();
    void placeFromEdits();
    void moveTo(Placed& p, int left, int top, int width, int height);
    void showBasic();
    RECT areaOf(const Placed& p) const;  // the bounds and the class name under them
    void startMoving(int x, int y);
    void keepMoving(int x, int y);
    void stopMoving(int x, int y);
    std::string eventAnswer(const std::string& label, const std::string& event) const;
    bkhost::Host& host_;
    PlaygroundLog& log_;
    PlaygroundOptions options_;
    HWND window_ = nullptr;
    HFONT labelFont_ = nullptr;
    std::vector<Placed> placed_;
    Placed* tracking_ = nullptr;  // the control a press went to, while the button is held
    Placed* pressing_ = nullptr;  // the control whose mouseDown is running (a popup menu may be open)
    bool menuLogged_ = false;
    bool menuRan_ = false;  // a popup menu window was created during the running mouseDown
    int callbacks_ = 0;  // calls into the plug-in in progress
    bool enabled_ = true;

    std::deque<std::string> extraNames_;  // classes without a slot of their own, and theirs
    std::deque<Slot> extraSlots_;
    bktools::Workbench bench_;
    Placed* selected_ = nullptr;
    std::vector<bktools::PropertyGroup> groups_;              // of the selected control's class
    std::vector<const bktools::PropertyEditor*> propertyRows_;  // per list row; null for a group
    const bktools::PropertyEditor* editing_ = nullptr;
    std::vector<bkhost::EventInfo> eventRows_;
    // Per control label and event name: -1 no handler, 0 a handler answering False, 1 True.
    std::map<std::string, std::map<std::string, int>> answers_;
    std::vector<std::string> basicShown_;
    Placed* moving_ = nullptr;  // the control the right button drags
    bool resizing_ = false;     // the drag began at its bottom-right corner
    POINT moveFrom_ = {0, 0};
    RECT movedFrom_ = {0, 0, 0, 0};
};

}  // namespace bktools
