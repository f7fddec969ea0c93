// Two galleries of the same looks, drawn by two builds of the DLL, compared look by look.
#pragma once

#include <string>
#include <vector>

#include "tools/gallery_looks.h"

namespace bktools {

struct LookComparison {
    std::string className, label;
    const GalleryCell* before = nullptr;  // null: the older DLL has no such class or look
    const GalleryCell* after = nullptr;   // null: the newer DLL has none
    int differing = 0;                    // pixels that differ; every pixel when one side is missing or resized
    std::vector<bool> changed;            // per pixel of the larger cell, row by row
};

// Every look of either gallery, in the newer gallery's order, then the looks only the older has.
std::vector<LookComparison> compareGalleries(const std::vector<GalleryRow>& before,
                                             const std::vector<GalleryRow>& after);

}  // namespace bktools
