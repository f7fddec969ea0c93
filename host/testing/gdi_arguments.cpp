#include "host/testing/gdi_arguments.h"

#include <stdio.h>
#include <stdlib.h>

#include "host/testing/sequence.h"

namespace bkhost {
namespace testing {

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

std::vector<std::string>& fonts() {
    static std::vector<std::string> taken;
    return taken;
}

#if defined(_WIN32)
using DrawTextRoutine = int(WINAPI*)(HDC, LPCSTR, int, LPRECT, UINT);
using CreatePenRoutine = HPEN(WINAPI*)(int, int, COLORREF);
using CreateFontRoutine = HFONT(WINAPI*)(int, int, int, int, int, DWORD, DWORD, DWORD, DWORD, DWORD, DWORD, DWORD,
                                         DWORD, LPCSTR);

DrawTextRoutine originalDrawText = nullptr;
CreatePenRoutine originalCreatePen = nullptr;
CreateFontRoutine originalCreateFont = nullptr;

int WINAPI recordingDrawTextA(HDC dc, LPCSTR text, int length, LPRECT rect, UINT format) {
    rectangles().push_back(rectangleText(*rect));
    return originalDrawText(dc, text, length, rect, format);
}

HPEN WINAPI recordingCreatePen(int style, int width, COLORREF colour) {
    colours().push_back(colour);
    return originalCreatePen(style, width, colour);
}

// The face as the stand-in's log quotes it: printable ASCII kept, any other byte a '?'.
std::string quotedFace(LPCSTR face) {
    if (!face) return "NULL";
    std::string out = "\"";
    for (const char* p = face; *p; ++p)
        out += (*p >= 32 && *p < 127) ? *p : '?';
    return out + "\"";
}

HFONT WINAPI recordingCreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                                  DWORD underline, DWORD strikeOut, DWORD charset, DWORD outputPrecision,
                                  DWORD clipPrecision, DWORD quality, DWORD pitchAndFamily, LPCSTR face) {
    char numbers[160];
    snprintf(numbers, sizeof numbers, "%d, %d, %d, %d, %d, %lu, %lu, %lu, %lu, %lu, %lu, %lu, %lu, ", height, width,
             escapement, orientation, weight, static_cast<unsigned long>(italic),
             static_cast<unsigned long>(underline), static_cast<unsigned long>(strikeOut),
             static_cast<unsigned long>(charset), static_cast<unsigned long>(outputPrecision),
             static_cast<unsigned long>(clipPrecision), static_cast<unsigned long>(quality),
             static_cast<unsigned long>(pitchAndFamily));
    fonts().push_back(numbers + quotedFace(face));
    return originalCreateFont(height, width, escapement, orientation, weight, italic, underline, strikeOut, charset,
                              outputPrecision, clipPrecision, quality, pitchAndFamily, face);
}
#endif

}  // namespace

#if defined(_WIN32)
GdiArguments::GdiArguments(Host& host) : host_(host) {
    rectangles().clear();
    colours().clear();
    fonts().clear();
    originalDrawText = reinterpret_cast<DrawTextRoutine>(
        host.redirectImport("user32.dll", "DrawTextA", reinterpret_cast<void*>(&recordingDrawTextA)));
    originalCreatePen = reinterpret_cast<CreatePenRoutine>(
        host.redirectImport("gdi32.dll", "CreatePen", reinterpret_cast<void*>(&recordingCreatePen)));
    originalCreateFont = reinterpret_cast<CreateFontRoutine>(
        host.redirectImport("gdi32.dll", "CreateFontA", reinterpret_cast<void*>(&recordingCreateFontA)));
    host.clearLog();
}

GdiArguments::~GdiArguments() {
    if (originalDrawText) host_.redirectImport("user32.dll", "DrawTextA", reinterpret_cast<void*>(originalDrawText));
    if (originalCreatePen) host_.redirectImport("gdi32.dll", "CreatePen", reinterpret_cast<void*>(originalCreatePen));
    if (originalCreateFont)
        host_.redirectImport("gdi32.dll", "CreateFontA", reinterpret_cast<void*>(originalCreateFont));
    originalDrawText = nullptr;
    originalCreatePen = nullptr;
    originalCreateFont = nullptr;
}

std::vector<std::string> GdiArguments::drawTextRectangles() const { return rectangles(); }
std::vector<COLORREF> GdiArguments::penColours() const { return colours(); }
std::vector<std::string> GdiArguments::fontRequests() const { return fonts(); }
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
        rectangles().push_back(call.args.substr(open, close - open + 1));
    }
    return rectangles();
}

std::vector<COLORREF> GdiArguments::penColours() const {
    colours().clear();
    for (const CallRecord& call : filtered(host_.log(), CallFilter::names({"CreatePen"}))) {
        // "style, width, 0x00BBGGRR -> pen#n"
        colours().push_back(static_cast<COLORREF>(strtoul(call.args.c_str() + call.args.find("0x"), nullptr, 16)));
    }
    return colours();
}

std::vector<std::string> GdiArguments::fontRequests() const {
    fonts().clear();
    for (const CallRecord& call : filtered(host_.log(), CallFilter::names({"CreateFontA"})))
        fonts().push_back(call.args.substr(0, call.args.rfind(" -> ")));  // "..., \"face\" -> font#n"
    return fonts();
}
#endif

}  // namespace testing
}  // namespace bkhost
