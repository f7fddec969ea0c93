/*
 * Collects the rectangles handed to DrawTextA and the colours handed to CreatePen. On win32 the
 * constructor swaps both of the library's imports for wrappers that append to lists shared across
 * the file and then call on, and the destructor puts the imports back. Elsewhere nothing is
 * intercepted: the getters rebuild the same lists from the host's call log whenever they are
 * asked.
 */
#include "host/testing/gdi_arguments.h"

#include <stdlib.h>

#include "host/testing/sequence.h"

namespace bkhost {
namespace testing {

// Has the form of the native call log, without spaces, so both targets give equal strings: left 1,
// top 2, right 30, bottom 40 gives (1,2,30,40).
std::string rectangleText(const RECT& r) {
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom) + ")";
}

namespace {

std::vector<std::string>& rectangles() {
    static std::vector<std::string> taken;
    return taken;
}

std::vector<COLORREF>& colours() {
    static std::vector<COLORREF> taken;
    return taken;
}

#if defined(_WIN32)
using DrawTextRoutine = int(WINAPI*)(HDC, LPCSTR, int, LPRECT, UINT);
using CreatePenRoutine = HPEN(WINAPI*)(int, int, COLORREF);

DrawTextRoutine originalDrawText = nullptr;
CreatePenRoutine originalCreatePen = nullptr;

int WINAPI recordingDrawTextA(HDC dc, LPCSTR text, int length, LPRECT rect, UINT format) {
    // Taken before the call, since DrawTextA with DT_CALCRECT writes the measured size back into
    // the rectangle.
    rectangles().push_back(rectangleText(*rect));
    return originalDrawText(dc, text, length, rect, format);
}

HPEN WINAPI recordingCreatePen(int style, int width, COLORREF colour) {
    colours().push_back(colour);
    return originalCreatePen(style, width, colour);
}
#endif

}  // namespace

#if defined(_WIN32)
GdiArguments::GdiArguments(Host& host) : host_(host) {
    rectangles().clear();
    colours().clear();
    originalDrawText = reinterpret_cast<DrawTextRoutine>(
        host.redirectImport("user32.dll", "DrawTextA", reinterpret_cast<void*>(&recordingDrawTextA)));
    originalCreatePen = reinterpret_cast<CreatePenRoutine>(
        host.redirectImport("gdi32.dll", "CreatePen", reinterpret_cast<void*>(&recordingCreatePen)));
    host.clearLog();
}

GdiArguments::~GdiArguments() {
    // Null means the redirect returned no earlier routine to put back.
    if (originalDrawText) host_.redirectImport("user32.dll", "DrawTextA", reinterpret_cast<void*>(originalDrawText));
    if (originalCreatePen) host_.redirectImport("gdi32.dll", "CreatePen", reinterpret_cast<void*>(originalCreatePen));
    originalDrawText = nullptr;
    originalCreatePen = nullptr;
}

std::vector<std::string> GdiArguments::drawTextRectangles() const { return rectangles(); }
std::vector<COLORREF> GdiArguments::penColours() const { return colours(); }
#else
GdiArguments::GdiArguments(Host& host) : host_(host) {
    rectangles().clear();
    colours().clear();
    host.clearLog();
}

GdiArguments::~GdiArguments() = default;

std::vector<std::string> GdiArguments::drawTextRectangles() const {
    rectangles().clear();
    for (const CallRecord& call : filtered(host_.log(), CallFilter::names({"DrawTextA"}))) {
        // "\"text\", length, (left,top,right,bottom), format"
        const size_t open = call.args.rfind('('), close = call.args.rfind(')');
        // Searching from the end skips brackets in the drawn text: "a(b)", 4, (1,2,3,4), 0 yields
        // (1,2,3,4).
        rectangles().push_back(call.args.substr(open, close - open + 1));
    }
    return rectangles();
}

std::vector<COLORREF> GdiArguments::penColours() const {
    colours().clear();
    // strtoul accepts the 0x prefix and stops at the space before the arrow: 0, 1, 0x000000FF ->
    // pen#3 gives 0xFF.
    for (const CallRecord& call : filtered(host_.log(), CallFilter::names({"CreatePen"}))) {
        // "style, width, 0x00BBGGRR -> pen#n"
        colours().push_back(static_cast<COLORREF>(strtoul(call.args.c_str() + call.args.find("0x"), nullptr, 16)));
    }
    return colours();
}
#endif

}  // namespace testing
}  // namespace bkhost
