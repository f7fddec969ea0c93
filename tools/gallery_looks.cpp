// The gallery's table of looks. Each look places a fresh control, sets its properties through
// the records as BASIC code would, draws it through its redraw slot and then, for pressed and
// animated looks, drives it through the mouse and idle slots the way the host does (a press is a
// mouseDown with no mouseUp after it), and reads the canvas.
#include "tools/gallery_looks.h"

#include "tools/sample_picture.h"

namespace bktools {
namespace {

using bkhost::Control;
using bkhost::Host;
using bkhost::Word;

// An integer or Boolean property and the value BASIC code would give it.
struct Setting {
    const char* property;
    int32_t value;
};

struct Look {
    const char* label;
    int width, height;                      // the bounds' size; 0 x 0 is the class's default size
    std::vector<Setting> settings;          // set in order before the first redraw
    const char* caption = nullptr;          // the bevel button's Caption
    const char* pictureProperty = nullptr;  // Icon or Image, given the sample picture
    bool disabled = false;
    void (*drive)(Control&) = nullptr;  // after the first redraw: a press or idle calls
};

struct ClassLooks {
    const char* className;
    std::vector<Look> looks;
};

// A press the host never follows with a release: the control stays drawn pressed.
template <int X, int Y>
void pressAt(Control& control) {
    control.mouseDown(X, Y);
}

template <int Times>
void idleTimes(Control& control) {
    for (int i = 0; i < Times; ++i) control.idle();
}

// clang-format off
const ClassLooks galleryLooks[] = {
    {"BevelButton", {
        {"normal",              0,  0,  {},                               "Button"},
        {"Value True",          0,  0,  {{"Value", 1}},                   "Button"},
        {"pressed",             0,  0,  {},                               "Button", nullptr, false, pressAt<30, 11>},
        {"disabled",            0,  0,  {},                               "Button", nullptr, true},
        {"Bevel 0",             0,  0,  {},                               "Bevel 0"},
        {"Bevel 1",             0,  0,  {{"Bevel", 1}},                   "Bevel 1"},
        {"Bevel 2",             0,  0,  {{"Bevel", 2}},                   "Bevel 2"},
        {"icon",                28, 28, {},                               "", "Icon"},
        {"icon, caption right", 76, 28, {{"IconAlign", 0}, {"IconDX", 4}, {"CaptionPlacement", 2}, {"CaptionDelta", 4}},
                                                                          "Icon", "Icon"},
        {"caption \"&Save\"",   0,  0,  {},                               "&Save"},
        {"HasMenu 1 (below)",   0,  0,  {{"HasMenu", 1}},                 "Menu"},
        {"HasMenu 2 (right)",   0,  0,  {{"HasMenu", 2}},                 "Menu"},
    }},
    {"ChasingArrows", {
        {"frame 0", 0, 0, {}},
        {"frame 1", 0, 0, {}, nullptr, nullptr, false, idleTimes<1>},
        {"frame 2", 0, 0, {}, nullptr, nullptr, false, idleTimes<2>},
        {"frame 3", 0, 0, {}, nullptr, nullptr, false, idleTimes<3>},
        {"frame 4", 0, 0, {}, nullptr, nullptr, false, idleTimes<4>},
        {"frame 5", 0, 0, {}, nullptr, nullptr, false, idleTimes<5>},
        {"frame 6", 0, 0, {}, nullptr, nullptr, false, idleTimes<6>},
        {"frame 7", 0, 0, {}, nullptr, nullptr, false, idleTimes<7>},
    }},
    {"LittleArrows", {
        {"at rest",       0, 0, {}},
        {"upper pressed", 0, 0, {}, nullptr, nullptr, false, pressAt<6, 5>},
        {"lower pressed", 0, 0, {}, nullptr, nullptr, false, pressAt<6, 17>},
        {"disabled",      0, 0, {}, nullptr, nullptr, true},
    }},
    {"Placard", {
        {"normal",            48, 32, {}},
        {"Value True (dark)", 48, 32, {{"Value", 1}}},
        {"disabled",          48, 32, {}, nullptr, nullptr, true},
    }},
    {"Separator", {
        {"horizontal", 0, 0,  {}},
        {"vertical",   4, 40, {}},
    }},
    {"PopupArrow", {
        {"Facing 0", 0, 0, {{"Facing", 0}}},
        {"Facing 1", 0, 0, {{"Facing", 1}}},
        {"Facing 2", 0, 0, {{"Facing", 2}}},
        {"Facing 3", 0, 0, {{"Facing", 3}}},
        {"Facing 4", 0, 0, {{"Facing", 4}}},
        {"Facing 5", 0, 0, {{"Facing", 5}}},
        {"Facing 6", 0, 0, {{"Facing", 6}}},
        {"Facing 7", 0, 0, {{"Facing", 7}}},
    }},
    {"DisclosureTriangle", {
        {"collapsed, right", 0, 0, {}},
        {"collapsed, left",  0, 0, {{"Facing", 1}}},
        {"expanded",         0, 0, {{"Value", 1}}},
        {"pressed",          0, 0, {}, nullptr, nullptr, false, pressAt<3, 5>},
        {"disabled",         0, 0, {}, nullptr, nullptr, true},
    }},
    {"ImageWell", {
        {"empty",          0, 0, {}},
        {"with a picture", 0, 0, {}, nullptr, "Image"},
    }},
};
// clang-format on

void setUp(Host& host, Control& control, const Look& look) {
    if (look.caption) {
        const Word text = host.makeString(look.caption);
        control.setProperty("Caption", text);
        host.release(text);  // the control keeps its own reference
    }
    if (look.pictureProperty) {
        const Word picture = makeSamplePicture(host);
        control.setProperty(look.pictureProperty, picture);
        host.release(picture);
    }
    for (const Setting& s : look.settings) control.setProperty(s.property, static_cast<Word>(s.value));
    if (look.disabled) control.setEnabled(false);
}

GalleryCell capture(Control& control, const char* label) {
    GalleryCell cell;
    cell.label = label;
    const bkhost::Rect16 b = control.bounds();
    cell.width = b.right - b.left;
    cell.height = b.bottom - b.top;
    cell.pixels.reserve(static_cast<size_t>(cell.width) * static_cast<size_t>(cell.height));
    for (int y = b.top; y < b.bottom; ++y)
        for (int x = b.left; x < b.right; ++x) cell.pixels.push_back(control.pixel(x, y));
    return cell;
}

}  // namespace

void prepareGalleryHost(Host& host) {
    host.setSpecialBackground(GetSysColor(COLOR_BTNFACE));
    host.setDefaultFont(std::string("MS Sans Serif"));
    host.setDefaultFontSize(12);
}

std::vector<GalleryRow> captureGallery(Host& host) {
    const std::vector<std::string> registered = host.registeredClassNames();
    std::vector<GalleryRow> rows;
    for (const ClassLooks& entry : galleryLooks) {
        GalleryRow row;
        row.className = entry.className;
        for (const std::string& name : registered) row.built = row.built || name == entry.className;
        if (row.built) {
            for (const Look& look : entry.looks) {
                Control* control = look.width > 0 ? host.place(entry.className, 0, 0, look.width, look.height)
                                                  : host.place(entry.className);
                if (!control) continue;
                setUp(host, *control, look);
                control->redraw();
                if (look.drive) look.drive(*control);
                row.cells.push_back(capture(*control, look.label));
                host.destroy(control);
            }
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace bktools
