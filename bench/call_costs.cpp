/*
 * Times a table of named closures in turn, each holding one GDI call or a group of calls that
 * belong together. The closures capture the function's locals by reference and share one device
 * context, font and pair of captions, so they must run before those locals go. An entry that
 * selects an object or a clip undoes this itself, which keeps later entries independent of it.
 */
#include "bench/call_costs.h"

#include <functional>

#include "host/host.h"

namespace bkbench {

std::vector<CallCost> measureCallCosts(const TimingOptions& options) {
    bkhost::ReferenceCanvas canvas(10, 20, 70, 42);
    HDC dc = canvas.dc();
    HFONT font = CreateFontA(-12, 0, 0, 0, 400, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                             DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, "Tahoma");
    // Stays selected through all the timings, so the text calls work with this font. The former
    // font is kept because a font must leave the context before it can be deleted.
    HGDIOBJ previousFont = SelectObject(dc, font);
    // The calls below pass these lengths as the literals 6 and 255, so text and literal have to
    // change together.
    const std::string shortCaption = "Button", longCaption(255, 'W');
    // DrawTextA without DT_CALCRECT leaves the rectangle as it is, so every repetition draws in
    // the same place.
    RECT box = {20, 23, 70, 42};

    const std::vector<std::pair<const char*, std::function<void()>>> calls = {
        // only the plug-in: what it asks before it can place the caption and restore the clip
        {"GetTextMetricsA", [&] {
             TEXTMETRICA metrics;
             GetTextMetricsA(dc, &metrics);
         }},
        {"GetTextExtentPoint32A, 6 bytes", [&] {
             SIZE size;
             GetTextExtentPoint32A(dc, shortCaption.c_str(), 6, &size);
         }},
        {"GetTextExtentPoint32A, 255 bytes", [&] {
             SIZE size;
             GetTextExtentPoint32A(dc, longCaption.c_str(), 255, &size);
         }},
        {"saving the clip: CreateRectRgn, GetClipRgn, DeleteObject", [&] {
             // GetClipRgn fills a region that already exists, hence the empty one created first.
             HRGN saved = CreateRectRgn(0, 0, 0, 0);
             GetClipRgn(dc, saved);
             DeleteObject(saved);
         }},
        {"GetSysColor", [&] { GetSysColor(COLOR_BTNFACE); }},
        // both the plug-in and its floor, not the system's button
        {"CreatePen, SelectObject twice, DeleteObject", [&] {
             HPEN pen = CreatePen(PS_SOLID, 1, RGB(1, 2, 3));
             HGDIOBJ previous = SelectObject(dc, pen);
             SelectObject(dc, previous);
             DeleteObject(pen);
         }},
        {"CreateSolidBrush, DeleteObject", [&] { DeleteObject(CreateSolidBrush(RGB(1, 2, 3))); }},
        {"face clip: CreateRectRgn, SelectClipRgn twice, DeleteObject", [&] {
             HRGN clip = CreateRectRgn(2, 2, 58, 20);
             SelectClipRgn(dc, clip);
             // SelectClipRgn works on a copy, so the handle is still ours to delete. Passing null
             // drops the clip, or the drawing entries after this one would be cut to it.
             SelectClipRgn(dc, nullptr);
             DeleteObject(clip);
         }},
        {"CreateFontA, SelectObject twice, DeleteObject", [&] {
             HFONT f = CreateFontA(-12, 0, 0, 0, 400, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                   DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, "Tahoma");
             HGDIOBJ previous = SelectObject(dc, f);
             SelectObject(dc, previous);
             DeleteObject(f);
         }},
        {"MoveToEx, LineTo twice", [&] {
             MoveToEx(dc, 11, 40, nullptr);
             LineTo(dc, 11, 21);
             LineTo(dc, 69, 21);
         }},
        {"DrawTextA, 6 bytes", [&] { DrawTextA(dc, shortCaption.c_str(), 6, &box, DT_SINGLELINE | DT_NOCLIP); }},
#if defined(_WIN32)
        {"DrawFrameControl, push button", [&] {
             RECT frame = {10, 20, 70, 42};
             DrawFrameControl(dc, &frame, DFC_BUTTON, DFCS_BUTTONPUSH);
         }},
#endif
    };
    std::vector<CallCost> costs;
    for (const auto& call : calls) costs.push_back({call.first, timeMedian(call.second, options)});
    SelectObject(dc, previousFont);
    DeleteObject(font);
    return costs;
}

}  // namespace bkbench
