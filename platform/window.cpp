// Test windows: nothing but a client area placed on an imagined screen, for ClientToScreen.
#include "platform/internal.h"

using namespace bkp;

extern "C" {

// The origin is where the client area's top-left corner lies on the screen; there is no frame or
// title to allow for. Returns null if no object can be had; otherwise the caller ends the window
// with bkp_destroyTestWindow.
HWND bkp_createTestWindow(int screenX, int screenY, int width, int height) {
    Object* o = newObject(Kind::Window);
    if (!o) return nullptr;
    o->screenOrigin = POINT{screenX, screenY};
    o->clientSize = SIZE{width, height};
    return static_cast<HWND>(handleOf(o));
}

void bkp_destroyTestWindow(HWND window) {
    Object* o = resolve(window, Kind::Window, "bkp_destroyTestWindow");
    // A handle that does not resolve to a window destroys nothing.
    if (o) destroyObject(o);
}

BOOL WINAPI ClientToScreen(HWND window, LPPOINT point) {
    // Copied first because the point is converted in place and the log shows both values; a null
    // point is logged as (0, 0).
    const POINT before = point ? *point : POINT{0, 0};
    Object* o = resolve(window, Kind::Window, "ClientToScreen");
    if (o && point) {
        // With the origin at (100, 50), client point (3, 4) becomes (103, 54); ScreenToClient
        // subtracts the same origin.
        point->x += o->screenOrigin.x;
        point->y += o->screenOrigin.y;
    }
    if (logging()) logCall("ClientToScreen", "%s, %s -> %d %s", nameOf(window), pointText(&before), o != nullptr, pointText(point));
    return o && point;
}

BOOL WINAPI ScreenToClient(HWND window, LPPOINT point) {
    const POINT before = point ? *point : POINT{0, 0};
    Object* o = resolve(window, Kind::Window, "ScreenToClient");
    if (o && point) {
        point->x -= o->screenOrigin.x;
        point->y -= o->screenOrigin.y;
    }
    if (logging()) logCall("ScreenToClient", "%s, %s -> %d %s", nameOf(window), pointText(&before), o != nullptr, pointText(point));
    return o && point;
}

BOOL WINAPI GetClientRect(HWND window, LPRECT rect) {
    Object* o = resolve(window, Kind::Window, "GetClientRect");
    // Client coordinates start at (0, 0), so right and bottom equal the width and height.
    if (o && rect) *rect = RECT{0, 0, o->clientSize.cx, o->clientSize.cy};
    if (logging()) logCall("GetClientRect", "%s -> %d %s", nameOf(window), o != nullptr, o ? rectText(rect) : "");
    return o && rect;
}

BOOL WINAPI IsWindow(HWND window) {
    // Asking whether a window lives is no misuse of a dead handle: nothing is recorded.
    Object* o = peek(window);
    // The kind is checked too, so a live handle to another sort of object is no window.
    const BOOL alive = o && o->kind == Kind::Window;
    if (logging()) logCall("IsWindow", "%s -> %d", nameOf(window), alive);
    return alive;
}

}  // extern "C"
