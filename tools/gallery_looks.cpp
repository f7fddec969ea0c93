// The gallery's cells: each look of the catalogue on a fresh control, brought into the look
// through the host, drawn through its redraw slot, and read from the canvas.
#include "tools/gallery_looks.h"

#include "looks/catalogue.h"
#include "looks/sample_picture.h"

namespace bktools {
namespace {

using bkhost::Control;
using bkhost::Host;
using bkhost::Word;

// Copies the control's canvas within its bounds, with right and bottom exclusive. Pixel (x, y)
// lands at index (y - top) * width + (x - left), so a cell 75 wide holds the second pixel of its
// second row at index 76.
GalleryCell capture(Control& control, const std::string& label) {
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

bool contains(const std::vector<std::string>& names, const std::string& name) {
    for (const std::string& n : names)
        if (n == name) return true;
    return false;
}

}  // namespace

void prepareGalleryHost(Host& host) {
    host.setSpecialBackground(GetSysColor(COLOR_BTNFACE));
    host.setDefaultFont(std::string("MS Sans Serif"));
    host.setDefaultFontSize(12);
    host.setDefaultCaption(std::string("Button"));
}

// Builds all rows first and fills in cells second, because the second loop keeps pointers into
// rows, which a later push_back could invalidate.
std::vector<GalleryRow> captureGallery(Host& host) {
    const std::vector<std::string> registered = host.registeredClassNames();
    std::vector<GalleryRow> rows;
    for (const std::string& className : bklooks::catalogueClasses()) {
        GalleryRow row;
        row.className = className;
        // A non-empty missing text is also what makes the capture loop below skip the class.
        if (!contains(registered, className)) row.missing = "not built";
        rows.push_back(std::move(row));
    }
    for (const std::string& className : registered)
        if (!contains(bklooks::catalogueClasses(), className))
            rows.push_back({className, "no looks in the catalogue", {}});

    // One picture serves all the looks, so it is released only after the last control is
    // destroyed.
    const Word picture = bklooks::makeSamplePicture(host);
    for (const bklooks::Look& look : bklooks::catalogue()) {
        // Relies on the class of each look having a row from the loops above.
        GalleryRow* row = nullptr;
        for (GalleryRow& r : rows)
            if (r.className == look.className) row = &r;
        if (!row->missing.empty()) continue;
        Control* control = host.place(look.className, 0, 0, look.width, look.height);
        if (!control) {
            // This also skips the remaining looks of the class, while cells captured earlier stay
            // in the row.
            row->missing = "\"" + look.name + "\" could not be placed";
            continue;
        }
        bklooks::reach(host, *control, look, picture);
        control->redraw();
        row->cells.push_back(capture(*control, look.name));
        host.destroy(control);
    }
    host.release(picture);
    return rows;
}

}  // namespace bktools
