/*
 * Collects the arguments the plug-in passes to DrawTextA, CreatePen and CreateFontA, in one text
 * or value form on both platforms. On Windows the constructor redirects the three imports to
 * wrappers, which append to one shared record and then forward the call to the routine the import
 * held before. Elsewhere the getters parse the host's call log each time they are asked, so they
 * depend on the wording of its entries.
 */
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

using DrawTextRoutine = int(WINAPI*)(HDC, LPCSTR, int, LPRECT, UINT);
using CreatePenRoutine = HPEN(WINAPI*)(int, int, COLORREF);
using CreateFontRoutine = HFONT(WINAPI*)(int, int, int, int, int, DWORD, DWORD, DWORD, DWORD, DWORD, DWORD, DWORD,
                                         DWORD, LPCSTR);

// What the one recorder alive saw, and where its wrappers call on to.
struct Recorded {
    std::vector<std::string> rectangles;
    std::vector<COLORREF> colours;
    std::vector<std::string> fonts;
    DrawTextRoutine drawText = nullptr;
    CreatePenRoutine createPen = nullptr;
    CreateFontRoutine createFont = nullptr;
};

// The wrappers are plain functions with no object to refer to, so they reach the record through
// this single static. Making another GdiArguments empties it.
Recorded& recorded() {
    static Recorded r;
    return r;
}

int WINAPI recordingDrawTextA(HDC dc, LPCSTR text, int length, LPRECT rect, UINT format) {
    // Taken before the call goes on, because DrawTextA writes a new rectangle into rect when the
    // format has DT_CALCRECT. Recording afterwards would show the result instead of the request.
    recorded().rectangles.push_back(rectangleText(*rect));
    return recorded().drawText(dc, text, length, rect, format);
}

HPEN WINAPI recordingCreatePen(int style, int width, COLORREF colour) {
    recorded().colours.push_back(colour);
    return recorded().createPen(style, width, colour);
}

// The face as the stand-in's log quotes it: printable ASCII kept, any other byte a '?'.
std::string quotedFace(LPCSTR face) {
    if (!face) return "NULL";
    std::string out = "\"";
    // Where char is signed, bytes from 128 up are negative and fail the first test; where it is
    // unsigned they fail the second. Either way they become '?'.
    for (const char* p = face; *p; ++p) out += (*p >= 32 && *p < 127) ? *p : '?';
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
    recorded().fonts.push_back(numbers + quotedFace(face));
    return recorded().createFont(height, width, escapement, orientation, weight, italic, underline, strikeOut, charset,
                                 outputPrecision, clipPrecision, quality, pitchAndFamily, face);
}

}  // namespace

GdiArguments::GdiArguments(Host& host)
    : host_(host),
      drawText_(host, "user32.dll", "DrawTextA", reinterpret_cast<void*>(&recordingDrawTextA)),
      createPen_(host, "gdi32.dll", "CreatePen", reinterpret_cast<void*>(&recordingCreatePen)),
      createFont_(host, "gdi32.dll", "CreateFontA", reinterpret_cast<void*>(&recordingCreateFontA)) {
    Recorded& r = recorded();
    // Must come before the three assignments below, since it also resets the forwarding pointers
    // to null, and the wrappers call through those without a check.
    r = Recorded();
    r.drawText = drawText_.previousAs<DrawTextRoutine>();
    r.createPen = createPen_.previousAs<CreatePenRoutine>();
    r.createFont = createFont_.previousAs<CreateFontRoutine>();
    host.clearLog();
}

#if defined(_WIN32)
std::vector<std::string> GdiArguments::drawTextRectangles() const { return recorded().rectangles; }
std::vector<COLORREF> GdiArguments::penColours() const { return recorded().colours; }
std::vector<std::string> GdiArguments::fontRequests() const { return recorded().fonts; }
#else
std::vector<std::string> GdiArguments::drawTextRectangles() const {
    std::vector<std::string> out;
    for (const CallRecord& call : filtered(host_.log(), CallFilter::names({"DrawTextA"}))) {
        // "\"text\", length, (left,top,right,bottom), format"
        const size_t open = call.args.rfind('('), close = call.args.rfind(')');
        // Searching from the end skips parentheses inside the drawn text: "a(b)", 4, (0,0,10,20),
        // 37 yields (0,0,10,20). The + 1 keeps the closing parenthesis.
        out.push_back(call.args.substr(open, close - open + 1));
    }
    return out;
}

std::vector<COLORREF> GdiArguments::penColours() const {
    std::vector<COLORREF> out;
    // Base 16 accepts the 0x prefix, and parsing stops at the space before the arrow, so 0, 1,
    // 0x000000FF -> pen#3 gives 0xFF, pure red.
    for (const CallRecord& call : filtered(host_.log(), CallFilter::names({"CreatePen"}))) {
        // "style, width, 0x00BBGGRR -> pen#n"
        out.push_back(static_cast<COLORREF>(strtoul(call.args.c_str() + call.args.find("0x"), nullptr, 16)));
    }
    return out;
}

std::vector<std::string> GdiArguments::fontRequests() const {
    std::vector<std::string> out;
    // Cutting at the last arrow drops the returned handle yet leaves a face name that itself
    // contains an arrow whole. An entry with no arrow is kept entire, as substr then runs to the
    // end.
    for (const CallRecord& call : filtered(host_.log(), CallFilter::names({"CreateFontA"})))
        out.push_back(call.args.substr(0, call.args.rfind(" -> ")));  // "..., \"face\" -> font#n"
    return out;
}
#endif

}  // namespace testing
}  // namespace bkhost
