// bk_gallery_diff: draws the gallery's looks with two builds of the DLL and shows what differs.
// Usage: bk_gallery_diff BEFORE.dll AFTER.dll OUTPUT.png [BEFORE_NAME]
//
// Each look becomes three panels side by side, enlarged without smoothing: the older DLL's
// pixels, the newer DLL's, and the newer ones faded with every differing pixel in red. Prints
// one line per look with its number of differing pixels; exits 0 whether or not any differ.
#include <stdio.h>
#include <stdlib.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "host/host.h"
#include "tools/gallery_diff.h"
#include "tools/gallery_looks.h"
#include "tools/gallery_page.h"

namespace {

using bktools::GalleryCell;
using bktools::GalleryRow;
using bktools::makeFont;
using bktools::LookComparison;

constexpr int scale = 3;
constexpr int pageWidth = 1400;
constexpr int pageMargin = 20;
constexpr int panelGap = 6;  // between the three panels of a look
constexpr int lookGap = 28;  // between two looks
constexpr int labelGap = 4;  // between a look's label and its panels

const COLORREF pageColour = bkhost::colorRef(255, 255, 255);
const COLORREF textColour = bkhost::colorRef(0, 0, 0);
const COLORREF changedTextColour = bkhost::colorRef(0xB0, 0x20, 0x20);
const COLORREF boundsColour = bkhost::colorRef(0xC8, 0xC8, 0xD8);
const COLORREF markColour = bkhost::colorRef(255, 0, 0);

bool capture(const std::string& dll, std::vector<GalleryRow>& rows) {
    bkhost::HostOptions options;
    options.pluginPath = dll;
    options.freshCopy = true;  // both files are named bevelkit.dll
    bkhost::Host host(options);
    if (!host.pluginLoaded()) {
        fprintf(stderr, "bk_gallery_diff: %s: %s\n", dll.c_str(), host.loadError().c_str());
        return false;
    }
    bktools::prepareGalleryHost(host);
    rows = bktools::captureGallery(host);
    return true;
}

COLORREF faded(COLORREF c) {
    const auto toWhite = [](unsigned v) { return 255 - (255 - v) / 4; };
    return bkhost::colorRef(toWhite(GetRValue(c)), toWhite(GetGValue(c)), toWhite(GetBValue(c)));
}

// One panel: a cell's pixels enlarged, the unpainted ones showing the window colour; with marks,
// faded and with the changed pixels in red.
void paintPanel(bktools::Page& page, int x0, int y0, int width, int height, const GalleryCell* cell,
                const std::vector<bool>* marks, COLORREF background) {
    page.outline(x0, y0, x0 + width * scale, y0 + height * scale, boundsColour);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const size_t i = static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
            COLORREF colour = background;
            if (cell && x < cell->width && y < cell->height) {
                const COLORREF c =
                    cell->pixels[static_cast<size_t>(y) * static_cast<size_t>(cell->width) + static_cast<size_t>(x)];
                if (c != bkhost::sentinel) colour = c;
            }
            if (marks) colour = (*marks)[i] ? markColour : faded(colour);
            page.fillRect(x0 + x * scale, y0 + y * scale, x0 + (x + 1) * scale, y0 + (y + 1) * scale, colour);
        }
}

std::string lookLabel(const LookComparison& look) {
    return look.className + " " + look.label + ": " + std::to_string(look.differing);
}

struct Placed {
    const LookComparison* look;
    int x, y, width, height;  // the look's cell size, in pixels of the control
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4 || argc > 5) {
        fprintf(stderr, "usage: %s BEFORE.dll AFTER.dll OUTPUT.png [BEFORE_NAME]\n", argv[0]);
        return 2;
    }
    const std::string beforeName = argc == 5 ? argv[4] : argv[1];
    std::vector<GalleryRow> before, after;
    if (!capture(argv[1], before) || !capture(argv[2], after)) return 1;
    const std::vector<LookComparison> looks = bktools::compareGalleries(before, after);

    HFONT headingFont = makeFont(16, true), labelFont = makeFont(13, false);
    const int headingHeight = bktools::textExtent(headingFont, "Ag").cy;
    const int labelHeight = bktools::textExtent(labelFont, "Ag").cy;

    // Flows the looks from left to right, wrapping at the page width.
    std::vector<Placed> placed;
    int x = pageMargin, y = pageMargin + 2 * headingHeight + lookGap, lineHeight = 0, total = 0;
    for (const LookComparison& look : looks) {
        const int width = std::max(look.before ? look.before->width : 0, look.after ? look.after->width : 0);
        const int height = std::max(look.before ? look.before->height : 0, look.after ? look.after->height : 0);
        const int blockWidth = std::max(3 * width * scale + 2 * panelGap,
                                        static_cast<int>(bktools::textExtent(labelFont, lookLabel(look)).cx));
        if (x > pageMargin && x + blockWidth > pageWidth - pageMargin) {
            x = pageMargin;
            y += lineHeight + lookGap;
            lineHeight = 0;
        }
        placed.push_back({&look, x, y, width, height});
        x += blockWidth + lookGap;
        lineHeight = std::max(lineHeight, labelHeight + labelGap + height * scale);
        total += look.differing;
    }
    const int pageHeight = y + lineHeight + pageMargin;

    int status = 0;
    {
        const COLORREF windowColour = GetSysColor(COLOR_BTNFACE);
        bktools::Page page(pageWidth, pageHeight, pageColour);
        if (!page.valid()) {
            fprintf(stderr, "bk_gallery_diff: no %d x %d page\n", pageWidth, pageHeight);
            status = 1;
        } else {
            page.text(pageMargin, pageMargin, "before: " + beforeName + "   after: the work tree", headingFont,
                      textColour);
            page.text(pageMargin, pageMargin + headingHeight,
                      "each look: before | after | after faded, differing pixels in red;   " + std::to_string(total) +
                          " pixels differ",
                      headingFont, total ? changedTextColour : textColour);
            for (const Placed& p : placed) {
                const LookComparison& look = *p.look;
                page.text(p.x, p.y, lookLabel(look), labelFont, look.differing ? changedTextColour : textColour);
                const int top = p.y + labelHeight + labelGap, step = p.width * scale + panelGap;
                paintPanel(page, p.x, top, p.width, p.height, look.before, nullptr, windowColour);
                paintPanel(page, p.x + step, top, p.width, p.height, look.after, nullptr, windowColour);
                paintPanel(page, p.x + 2 * step, top, p.width, p.height, look.after ? look.after : look.before,
                           &look.changed, windowColour);
            }
            if (!page.savePng(argv[3])) {
                fprintf(stderr, "bk_gallery_diff: cannot write %s\n", argv[3]);
                status = 1;
            }
        }
    }
    DeleteObject(headingFont);
    DeleteObject(labelFont);

    for (const LookComparison& look : looks) {
        const char* note = !look.before ? "  (only after)" : !look.after ? "  (only before)" : "";
        printf("%-20s %-34s %6d%s\n", look.className.c_str(), look.label.c_str(), look.differing, note);
    }
    printf("%d pixels differ in %zu looks\n", total, looks.size());
    return status;
}
