// The playground's window: where each class sits, painting through the redraw slots, the mouse
// forwarded to the mouse slots with capture, idle time for the animation, and the popup menu.
#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <vector>

#include "platform/memory_bitmap.h"
#include "tools/playground.h"
#include "tools/playground_readable.h"
#include "tools/png_file.h"

namespace bktools {

using bkhost::CallKind;
using bkhost::CallRecord;
using bkhost::Word;

namespace {

const Playground::Slot* slots();
// Must equal the number of rows in slotTable: a higher count would leave rows with a null
// className, which placeControls compares and turns into a string.
constexpr int slotCount = 8;

constexpr UINT_PTR idleTimer = 1;     // idle time for the chasing arrows
constexpr UINT_PTR holdTimer = 2;     // drag reports while the button is held still
constexpr UINT_PTR refreshTimer = 3;  // shows drawing done while a popup menu runs inside mouseDown
// Milliseconds. A hold interval of 20 gives at most about 50 drag reports a second, a refresh
// interval of 40 about 25 copies.
constexpr UINT idleInterval = 120, holdInterval = 20, refreshInterval = 40;

constexpr int clientWidth = 1000, clientHeight = 700;
constexpr int labelGap = 6;  // between a control and its class name under it
const RECT logArea = {510, 28, 990, 326};  // wide enough for the longest usual line

// The mouse slots take the point in the bounds' coordinates, which here are client coordinates.
int pointX(LPARAM lParam) { return static_cast<short>(LOWORD(lParam)); }
// The cast to short keeps the sign. With the mouse captured the point can lie left of or above the
// client area: a high word of 0xFFFB is -5, not 65531.
int pointY(LPARAM lParam) { return static_cast<short>(HIWORD(lParam)); }

// Four 32-bit numbers take at most 11 characters each, so with three blanks and the terminator at
// most 48 of the 64 bytes are used.
std::string rectText(const RECT& r) {
    char text[64];
    snprintf(text, sizeof text, "%ld %ld %ld %ld", static_cast<long>(r.left), static_cast<long>(r.top),
             static_cast<long>(r.right), static_cast<long>(r.bottom));
    return text;
}

// "Placard#1, X=3, Y=4" becomes "Placard#1 X=3 Y=4".
std::string spaced(const std::string& args) {
    std::string out;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == ',' && i + 1 < args.size() && args[i + 1] == ' ') continue;
        out += args[i];
    }
    return out;
}

// The plug-in runs its popup menu without notifying the window (no WM_ENTERMENULOOP), so a
// menu shows itself to the playground only as a menu window created on this thread.
bool* menuWindowSeen = nullptr;

LRESULT CALLBACK watchMenuWindows(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_CREATEWND && menuWindowSeen) {
        char name[16] = "";
        GetClassNameA(reinterpret_cast<HWND>(wParam), name, sizeof name);
        if (!strcmp(name, "#32768")) *menuWindowSeen = true;
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// The Playground pointer travels through CreateWindowExA's last argument and is stored on
// WM_NCCREATE. Messages that come earlier, such as WM_GETMINMAXINFO, find no pointer and get the
// default handling. The stored pointer is used until the window is gone, so the Playground must
// live that long.
LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<Playground*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    return self ? self->handle(window, message, wParam, lParam) : DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

Playground::Playground(bkhost::Host& host, PlaygroundLog& log, PlaygroundOptions options)
    : host_(host), log_(log), options_(std::move(options)), bench_(host) {}

bool Playground::open(HINSTANCE instance, int show, std::string& error) {
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = windowProcedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = playgroundWindowClass;
    if (!RegisterClassA(&windowClass)) {
        error = "cannot register the window class (error " + std::to_string(GetLastError()) + ")";
        return false;
    }

    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    RECT frame = {0, 0, clientWidth, clientHeight};
    AdjustWindowRect(&frame, style, FALSE);
    // Near the screen's corner, so the whole window fits on a 1024 x 768 screen.
    window_ = CreateWindowExA(0, playgroundWindowClass, "bevelkit playground", style, 8, 8, frame.right - frame.left,
                              frame.bottom - frame.top, nullptr, nullptr, instance, this);
    if (!window_) {
        error = "cannot open the window (error " + std::to_string(GetLastError()) + ")";
        return false;
    }
    labelFont_ = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));

    HWND heading = CreateWindowExA(0, "STATIC", "Log: events, PerformAction calls, presses, switches",
                                   WS_CHILD | WS_VISIBLE, logArea.left, logArea.top - 18, logArea.right - logArea.left,
                                   16, window_, nullptr, instance, nullptr);
    HWND list = CreateWindowExA(
        WS_EX_CLIENTEDGE, "LISTBOX", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | LBS_NOINTEGRALHEIGHT, logArea.left,
        logArea.top, logArea.right - logArea.left, logArea.bottom - logArea.top, window_, nullptr, instance, nullptr);
    SendMessageA(heading, WM_SETFONT, reinterpret_cast<WPARAM>(labelFont_), FALSE);
    SendMessageA(list, WM_SETFONT, reinterpret_cast<WPARAM>(labelFont_), FALSE);
    log_.attach(list);

    placeControls();
    createSwitches();
    createWorkbench();
    // A screenshot shows the chasing arrows as first drawn: with idle time their frame would
    // depend on how long the start took.
    if (options_.screenshotPath.empty()) SetTimer(window_, idleTimer, idleInterval, nullptr);
    SetTimer(window_, refreshTimer, refreshInterval, nullptr);
    ShowWindow(window_, show);
    UpdateWindow(window_);
    SetForegroundWindow(window_);
    log_.entry("ready", "Ready: press the controls; pick one (click it) to change it below; drag it with the right button.");
    return true;
}

void Playground::placeControls() {
    const std::vector<std::string> registered = host_.registeredClassNames();
    host_.setSpecialBackground(GetSysColor(COLOR_BTNFACE));  // the chasing arrows' box blends in
    for (int i = 0; i < slotCount; ++i) {
        const Slot& slot = slots()[i];
        Placed p{&slot, nullptr, slot.bounds};
        bool built = false;
        for (const std::string& name : registered) built = built || name == slot.className;
        if (built) {
            const RECT& b = slot.bounds;
            p.control = host_.place(slot.className, b.left, b.top, b.right, b.bottom);
        }
        if (p.control) {
            bkhost::Control& c = *p.control;
            c.useWindow(window_);
            // Every event has a handler; a Boolean one answers True, so a MouseDown keeps the
            // drags and the release coming.
            for (const bkhost::EventInfo& event : c.classInfo().events) {
                c.setHandler(event.name(), bkhost::EventHandler::answering(true));
                answers_[c.label()][event.name()] = 1;
            }
            log_.entry("place " + c.label() + " " + rectText(slot.bounds), c.label() + " at " + clientRect(slot.bounds));
        } else {
            log_.entry("absent " + std::string(slot.className) + " " + rectText(slot.bounds),
                       std::string(slot.className) + ": this DLL has no such class");
        }
        placed_.push_back(p);
    }
    // A class without a place of its own goes into the free space right of the image well, at
    // its default size, one after the other.
    int left = 300;
    for (const std::string& name : registered) {
        bool known = false;
        for (int i = 0; i < slotCount; ++i) known = known || name == slots()[i].className;
        if (known) continue;
        const bkhost::ClassInfo info = host_.classInfo(name);
        const RECT b = {left, 90, left + std::max(1, std::min(info.defaultWidth, 180)),
                        90 + std::max(1, std::min(info.defaultHeight, 40))};
        extraNames_.push_back(name);
        extraSlots_.push_back(Slot{extraNames_.back().c_str(), b});
        left = b.right + 20;
        Placed p{&extraSlots_.back(), host_.place(name, b.left, b.top, b.right, b.bottom), b};
        if (!p.control) continue;
        p.control->useWindow(window_);
        for (const bkhost::EventInfo& event : p.control->classInfo().events) {
            p.control->setHandler(event.name(), bkhost::EventHandler::answering(true));
            answers_[p.control->label()][event.name()] = 1;
        }
        log_.entry("place " + p.control->label() + " " + rectText(b), p.control->label() + " at " + clientRect(b));
        placed_.push_back(p);
    }

    // Set up through the workbench, so the BASIC pane starts with what the window did.
    std::string ignored;
    if (Placed* button = placed("BevelButton"))
        for (const char* statement : {"Caption = \"Press me\"", "AddRow \"First\"", "AddRow \"&Second\"", "AddSeparator",
                                      "AddRow \"Third\"", "addActionNotificationReceiver receiver"})
            bench_.run(*button->control, statement, ignored);
    if (Placed* well = placed("ImageWell")) bench_.run(*well->control, "Image = gem", ignored);
    drainHostLog();
    for (Placed& p : placed_)
        if (p.control) p.invalidations = p.control->invalidations();
}

// Skips slots without a control, so a non-null result has one and callers use p->control
// unchecked. The pointer leads into placed_.
Playground::Placed* Playground::placed(const std::string& className) {
    for (Placed& p : placed_)
        if (p.control && className == p.slot->className) return &p;
    return nullptr;
}

Playground::Placed* Playground::hit(int x, int y) {
    for (Placed& p : placed_) {
        if (!p.control) continue;
        const RECT& b = p.bounds;
        if (x >= b.left && x < b.right && y >= b.top && y < b.bottom) return &p;
    }
    return nullptr;
}

RECT Playground::boundsOf(const Placed& p) const { return p.bounds; }

RECT Playground::areaOf(const Placed& p) const {
    const RECT b = boundsOf(p);
    return {b.left - 60, b.top, b.right + 60, b.bottom + labelGap + 16};
}

// The canvases are refilled with the window's colour before each redraw, so what a control
// leaves unpainted shows the window behind it.
void Playground::paint(HDC dc, const RECT& area) {
    HGDIOBJ previousFont = SelectObject(dc, labelFont_);
    const int previousMode = SetBkMode(dc, TRANSPARENT);
    const COLORREF previousColour = SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    for (Placed& p : placed_) {
        const RECT b = boundsOf(p);
        RECT label = {b.left - 60, b.bottom + labelGap, b.right + 60, b.bottom + labelGap + 16};
        std::string text = p.control ? p.slot->className : std::string(p.slot->className) + ": not built";
        if (&p == selected_) text = "[" + text + "]";
        DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &label, DT_CENTER | DT_SINGLELINE | DT_NOCLIP);
        RECT overlap;
        if (!p.control || !IntersectRect(&overlap, &b, &area)) continue;
        HDC canvas = p.control->canvasDC();
        const RECT whole = {b.left, b.top, b.right + bkhost::canvasMargin, b.bottom + bkhost::canvasMargin};
        FillRect(canvas, &whole, GetSysColorBrush(COLOR_BTNFACE));
        ++callbacks_;
        p.control->redraw();
        --callbacks_;
        BitBlt(dc, b.left, b.top, b.right - b.left, b.bottom - b.top, canvas, b.left, b.top, SRCCOPY);
        p.invalidations = p.control->invalidations();
    }
    SetTextColor(dc, previousColour);
    SetBkMode(dc, previousMode);
    SelectObject(dc, previousFont);
    drainHostLog();
}

// Copies the canvas as it stands and calls none of the control's slots, so the refresh timer can
// use it while mouseDown is still running.
void Playground::copyToWindow(Placed& p) {
    if (!p.control) return;
    const RECT b = boundsOf(p);
    HDC dc = GetDC(window_);
    BitBlt(dc, b.left, b.top, b.right - b.left, b.bottom - b.top, p.control->canvasDC(), b.left, b.top, SRCCOPY);
    ReleaseDC(window_, dc);
}

// After every call into the plug-in: show what it drew, log what it raised, repaint what it
// invalidated, and let the switches show the values it changed.
void Playground::afterCallback(Placed* p) {
    if (p) copyToWindow(*p);
    drainHostLog();
    for (Placed& other : placed_) {
        if (!other.control || other.control->invalidations() == other.invalidations) continue;
        other.invalidations = other.control->invalidations();
        const RECT b = boundsOf(other);
        InvalidateRect(window_, &b, TRUE);
    }
    showSwitchStates();
    if (callbacks_ == 0) showProperties();
}

void Playground::drainHostLog() {
    for (const CallRecord& call : host_.log()) {
        if (call.kind == CallKind::event) {
            const std::string args = spaced(call.args);
            const size_t space = args.find(' ');
            const std::string answer = eventAnswer(args.substr(0, space), call.name);
            log_.entry("event " + args.substr(0, space) + " " + call.name +
                           (space == std::string::npos ? "" : args.substr(space)) +
                           (answer.empty() ? "" : " answer " + answer),
                       readableEvent(args, call.name) + (answer.empty() ? "" : ", the handler answered " + answer));
        } else if (call.kind == CallKind::hostRoutine && call.name == "GetEventInstance") {
            // An event without a handler shows only as the plug-in's question.
            const size_t comma = call.args.find(", ");
            if (comma == std::string::npos) continue;
            const std::string label = call.args.substr(0, comma), event = call.args.substr(comma + 2);
            if (eventAnswer(label, event) == "none")
                log_.entry("event " + label + " " + event + " no-handler", label + " raised " + event + ": no handler");
        } else if (call.kind == CallKind::receiver) {
            log_.entry("PerformAction " + call.args, "PerformAction on the action receiver \"" + call.args + "\"");
        }
    }
    host_.clearLog();
    for (const std::string& problem : host_.problems()) log_.line("problem: " + problem);
    host_.clearProblems();
}

// The host's clock stands still unless its user moves it; a real environment's runs, so the
// playground sets it to the system's before every call that may read it.
// Returns the time set, which the log's press, drag and release lines give as "at T".
DWORD Playground::feedClock() {
    const DWORD now = GetTickCount();
    host_.setTickCount(now);
    return now;
}

void Playground::press(int x, int y) {
    const DWORD now = feedClock();
    Placed* p = hit(x, y);
    if (p && p != selected_) select(p);
    if (!p || !p->control->hasSlot(bkhost::slotMouseDown)) return;
    const bool bevelButton = !strcmp(p->slot->className, "BevelButton");
    log_.entry("press " + p->control->label() + " " + std::to_string(x) + " " + std::to_string(y) + " at " +
                   std::to_string(now),
               "press on " + p->control->label() + " at " + clientPoint(x, y));
    SetCapture(window_);
    pressing_ = p;
    menuLogged_ = false;
    menuRan_ = false;
    HHOOK menuWatch = nullptr;
    if (bevelButton) {
        menuWindowSeen = &menuRan_;
        menuWatch = SetWindowsHookExA(WH_CBT, watchMenuWindows, nullptr, GetCurrentThreadId());
    }
    ++callbacks_;
    const bool track = p->control->mouseDown(x, y);
    --callbacks_;
    if (menuWatch) UnhookWindowsHookEx(menuWatch);
    menuWindowSeen = nullptr;
    pressing_ = nullptr;
    afterCallback(p);
    // A press that opened no menu (a disabled button, a button without one) leaves MenuValue as
    // it was: nothing to report.
    if (menuRan_) {
        const std::string value = std::to_string(static_cast<int32_t>(p->control->getProperty("MenuValue")));
        log_.entry("MenuValue " + value, p->control->label() + ": MenuValue = " + value);
    }
    // For a reader of the file: the press is handled, whatever it raised or opened is logged.
    log_.entry("answered " + p->control->label() + " " + (track ? "1" : "0"), "");
    if (track && GetCapture() == window_) {
        tracking_ = p;
        SetTimer(window_, holdTimer, holdInterval, nullptr);
    } else if (GetCapture() == window_) {
        ReleaseCapture();
    }
}

void Playground::drag(int x, int y) {
    if (!tracking_ || !tracking_->control->hasSlot(bkhost::slotMouseDrag)) return;
    const DWORD now = feedClock();
    log_.entry("drag " + tracking_->control->label() + " " + std::to_string(x) + " " + std::to_string(y) + " at " +
                   std::to_string(now),
               "");
    ++callbacks_;
    tracking_->control->mouseDrag(x, y);
    --callbacks_;
    afterCallback(tracking_);
}

void Playground::release(int x, int y) {
    Placed* p = tracking_;
    if (!p) return;
    tracking_ = nullptr;
    KillTimer(window_, holdTimer);
    const DWORD now = feedClock();
    log_.entry("release " + p->control->label() + " " + std::to_string(x) + " " + std::to_string(y) + " at " +
                   std::to_string(now),
               "release of " + p->control->label() + " at " + clientPoint(x, y));
    if (p->control->hasSlot(bkhost::slotMouseUp)) {
        ++callbacks_;
        p->control->mouseUp(x, y);
        --callbacks_;
    }
    afterCallback(p);
    if (GetCapture() == window_) ReleaseCapture();
}

// While the bevel button's menu runs inside mouseDown, the refresh timer logs where its rows
// are on the screen, once per menu, so a test driving the real mouse knows where to click.
void Playground::logOpenMenuOnce() {
    if (menuLogged_) return;
    HWND menuWindow = FindWindowA("#32768", nullptr);
    // menuLogged_ is still false here, so a menu not yet visible is looked for again at the next
    // refresh tick.
    if (!menuWindow || !IsWindowVisible(menuWindow)) return;
    constexpr UINT getMenuMessage = 0x01E1;  // MN_GETHMENU
    HMENU menu = reinterpret_cast<HMENU>(SendMessageA(menuWindow, getMenuMessage, 0, 0));
    if (!menu) return;
    menuLogged_ = true;
    const int count = GetMenuItemCount(menu);
    log_.entry("menu open, " + std::to_string(count) + " rows",
               "the menu is open with " + std::to_string(count) + " rows, in screen coordinates:");
    for (int i = 0; i < count; ++i) {
        char text[128] = "";
        GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
        RECT r = {0, 0, 0, 0};
        GetMenuItemRect(menuWindow, menu, static_cast<UINT>(i), &r);
        const UINT state = GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
        const std::string marks =
            std::string((state & MF_SEPARATOR) ? " separator" : "") + ((state & MF_CHECKED) ? " checked" : "");
        const std::string shown = (state & MF_SEPARATOR) ? std::string("a separator") : withoutMnemonicMarkers(text);
        log_.entry("menu row " + std::to_string(i) + " \"" + text + "\" " + rectText(r) + marks,
                   "  row " + std::to_string(i) + ": " + shown + " at " + screenRect(r) +
                       ((state & MF_CHECKED) ? ", checked" : ""));
    }
}

void Playground::close() {
    if (window_) DestroyWindow(window_);
}

bool Playground::screenshot(const std::string& path) {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    const bool written = dumpClientArea(path);
    if (written) log_.line("screenshot " + path);
    DestroyWindow(window_);
    return written;
}

bool Playground::dumpClientArea(const std::string& path) {
    if (path.empty()) return false;
    UpdateWindow(window_);  // a repaint the plug-in asked for comes first
    RECT client;
    GetClientRect(window_, &client);
    const int width = client.right, height = client.bottom;
    HDC windowDC = GetDC(window_);
    bkplatform::MemoryBitmap copy = bkplatform::makeMemoryBitmap(width, height);
    bool written = false;
    if (copy.valid()) {
        BitBlt(copy.dc, 0, 0, width, height, windowDC, 0, 0, SRCCOPY);
        GdiFlush();
        std::vector<uint8_t> rgb;
        rgb.reserve(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
        for (int i = 0; i < width * height; ++i) {
            rgb.push_back(static_cast<uint8_t>(copy.bits[i] >> 16));
            rgb.push_back(static_cast<uint8_t>(copy.bits[i] >> 8));
            rgb.push_back(static_cast<uint8_t>(copy.bits[i]));
        }
        written = writePng(path, width, height, rgb);
    }
    bkplatform::freeMemoryBitmap(copy);
    ReleaseDC(window_, windowDC);
    return written;
}

LRESULT Playground::handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(window, &ps);
        paint(dc, ps.rcPaint);
        EndPaint(window, &ps);
        return 0;
    }
    case WM_LBUTTONDOWN:
        press(pointX(lParam), pointY(lParam));
        return 0;
    case WM_MOUSEMOVE:
        if (tracking_) drag(pointX(lParam), pointY(lParam));
        if (moving_) keepMoving(pointX(lParam), pointY(lParam));
        return 0;
    case WM_RBUTTONDOWN:
        startMoving(pointX(lParam), pointY(lParam));
        return 0;
    case WM_RBUTTONUP:
        stopMoving(pointX(lParam), pointY(lParam));
        return 0;
    case WM_LBUTTONUP:
        release(pointX(lParam), pointY(lParam));
        return 0;
    case WM_CAPTURECHANGED:
        if (tracking_ && reinterpret_cast<HWND>(lParam) != window_) {
            POINT at;
            GetCursorPos(&at);
            ScreenToClient(window_, &at);
            release(at.x, at.y);
        }
        return 0;
    case WM_TIMER:
        if (wParam == idleTimer && callbacks_ == 0) {
            feedClock();
            for (Placed& p : placed_) {
                if (!p.control || !p.control->hasSlot(bkhost::slotIdle)) continue;
                ++callbacks_;
                p.control->idle();
                --callbacks_;
                afterCallback(&p);
            }
        } else if (wParam == holdTimer && tracking_ && callbacks_ == 0) {
            // A host keeps reporting the mouse while the button is held, moved or not.
            POINT at;
            GetCursorPos(&at);
            ScreenToClient(window_, &at);
            drag(at.x, at.y);
        } else if (wParam == refreshTimer && pressing_) {
            copyToWindow(*pressing_);
            logOpenMenuOnce();
        }
        return 0;
    case WM_COMMAND:
        if (LOWORD(wParam) >= firstWorkbenchId)
            workbenchCommand(LOWORD(wParam), HIWORD(wParam));
        else if (HIWORD(wParam) == BN_CLICKED)
            flipSwitch(LOWORD(wParam));
        return 0;
    case playgroundDumpMessage:
        return dumpClientArea(options_.dumpPath) ? 1 : 0;
    case WM_DESTROY:
        KillTimer(window, idleTimer);
        KillTimer(window, refreshTimer);
        KillTimer(window, holdTimer);
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

namespace {

// Two rows: the first is centred near y = 53 (40 to 66, 45 to 61), the second at y = 140 (120 to
// 160, 138 to 142). The lowest labels end at 160 + 6 + 16 = 182, above the switches at 220, and
// the controls stay left of the log at 510. Placed keeps pointers into this table, so it must have
// static storage.
const Playground::Slot slotTable[slotCount] = {
    {"BevelButton", {20, 40, 120, 66}},         {"ChasingArrows", {167, 45, 183, 61}},
    {"LittleArrows", {256, 42, 269, 65}},       {"Placard", {30, 120, 110, 160}},
    {"Separator", {250, 138, 480, 142}},        {"PopupArrow", {457, 48, 467, 58}},
    {"DisclosureTriangle", {354, 47, 366, 59}}, {"ImageWell", {165, 120, 205, 160}},
};

const Playground::Slot* slots() { return slotTable; }

}  // namespace

}  // namespace bktools
