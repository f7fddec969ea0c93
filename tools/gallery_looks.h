// What the gallery shows: every look of the catalogue (looks/catalogue.h), each driven through
// the emulated host and captured from its canvas.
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
    std::string missing;  // why the row shows no looks ("not built", ...); empty when it shows them all
    std::vector<GalleryCell> cells;
};

// Sets the host up as the gallery shows every control: the window colour behind the controls,
// the environment's default font and the default caption the catalogue's bevel buttons assume.
void prepareGalleryHost(bkhost::Host& host);

// The catalogue's classes in its order, then any class the DLL registers that the catalogue
// lacks, shown as missing; a catalogue class the DLL does not register is shown as not built.
std::vector<GalleryRow> captureGallery(bkhost::Host& host);

}  // namespace bktools
