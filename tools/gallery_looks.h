// What the gallery shows: every class in every look, each driven through the emulated host and
// captured from its canvas.
#pragma once

#include <string>
#include <vector>

#include "host/host.h"

namespace bktools {

// One look of one control: the bounds' pixels as the control left them.
struct GalleryCell {
    std::string label;
    int width = 0, height = 0;
    std::vector<COLORREF> pixels;  // row by row; bkhost::sentinel where the control painted nothing
};

struct GalleryRow {
    std::string className;
    bool built = false;  // false: the DLL registers no such class
    std::vector<GalleryCell> cells;
};

// Sets the host up as the gallery shows every control: the window colour behind the controls and
// the environment's default font.
void prepareGalleryHost(bkhost::Host& host);

// All eight classes in registration order; a class the DLL lacks comes back with built false.
std::vector<GalleryRow> captureGallery(bkhost::Host& host);

}  // namespace bktools
