/*
 * Pairs the looks of two galleries by class name and label and marks, pixel by pixel, where each
 * pair differs. The newer gallery is walked first, comparing each look with its older partner or
 * with null; a second walk over the older gallery adds the looks without a newer partner. The
 * results point into the callers' rows, which must outlive them and stay unmodified.
 */
#include "tools/gallery_diff.h"

#include <algorithm>

namespace bktools {
namespace {

const GalleryCell* findCell(const std::vector<GalleryRow>& rows, const std::string& className,
                            const std::string& label) {
    for (const GalleryRow& row : rows) {
        if (row.className != className) continue;
        for (const GalleryCell& cell : row.cells)
            if (cell.label == label) return &cell;
    }
    return nullptr;
}

COLORREF pixelAt(const GalleryCell* cell, int x, int y, bool& inside) {
    inside = cell && x < cell->width && y < cell->height;
    return inside ? cell->pixels[static_cast<size_t>(y) * static_cast<size_t>(cell->width) + static_cast<size_t>(x)]
                  : 0;
}

LookComparison compare(const std::string& className, const std::string& label, const GalleryCell* before,
                       const GalleryCell* after) {
    LookComparison c;
    c.className = className;
    c.label = label;
    c.before = before;
    c.after = after;
    const int width = std::max(before ? before->width : 0, after ? after->width : 0);
    const int height = std::max(before ? before->height : 0, after ? after->height : 0);
    // The larger width and the larger height are taken separately, so a pixel may lie in neither
    // cell: 2 x 3 against 3 x 2 gives a 3 x 3 grid, where (2, 2) is outside both and counts as
    // equal.
    c.changed.assign(static_cast<size_t>(width) * static_cast<size_t>(height), false);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            bool inBefore = false, inAfter = false;
            const COLORREF a = pixelAt(before, x, y, inBefore), b = pixelAt(after, x, y, inAfter);
            // Outside a cell the colour reads as 0, which is also black, so only the inside flags
            // tell a missing pixel from a black one.
            if (inBefore == inAfter && a == b) continue;
            c.changed[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] = true;
            ++c.differing;
        }
    return c;
}

}  // namespace

std::vector<LookComparison> compareGalleries(const std::vector<GalleryRow>& before,
                                             const std::vector<GalleryRow>& after) {
    std::vector<LookComparison> out;
    for (const GalleryRow& row : after)
        for (const GalleryCell& cell : row.cells)
            out.push_back(compare(row.className, cell.label, findCell(before, row.className, cell.label), &cell));
    for (const GalleryRow& row : before)
        for (const GalleryCell& cell : row.cells)
            if (!findCell(after, row.className, cell.label))
                out.push_back(compare(row.className, cell.label, &cell, nullptr));
    return out;
}

}  // namespace bktools
