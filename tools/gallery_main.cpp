// bk_gallery: draws every control of the built DLL in every look, enlarged and labelled, into
// one PNG, and, given a folder, each class alone into FOLDER/<class name in lower case>.png for
// the reference. Usage: bk_gallery OUTPUT.png [SCALE [FOLDER]]
//
// The controls draw through the emulated host onto its canvases; the gallery copies each
// canvas, pixel by pixel and enlarged without smoothing, onto its own page and labels it there
// with TextOutA, so the labels use the fonts of the system it runs on (Wine's own fonts under
// Wine).
#include <stdio.h>
#include <stdlib.h>

#include <algorithm>
#include <string>
#include <vector>

#include "host/host.h"
#include "tools/command_line.h"
#include "tools/gallery_looks.h"
#include "tools/gallery_page.h"

namespace {

using bktools::GalleryCell;
using bktools::GalleryRow;
using bktools::makeFont;

constexpr int pageWidth = 1400;
constexpr int pageMargin = 20;
constexpr int cellGap = 28;   // between the cells of a class
constexpr int classGap = 26;  // between two classes
constexpr int labelGap = 6;   // between a cell and its label
constexpr int titleGap = 8;   // between a class's title and its first cells

const COLORREF pageColour = bkhost::colorRef(255, 255, 255);
const COLORREF textColour = bkhost::colorRef(0, 0, 0);
const COLORREF noteColour = bkhost::colorRef(0x70, 0x70, 0x70);
const COLORREF missingColour = bkhost::colorRef(0xB0, 0x20, 0x20);
const COLORREF boundsColour = bkhost::colorRef(0xC8, 0xC8, 0xD8);

struct Placed {
    const GalleryCell* cell;
    int x, y;  // top-left corner of the enlarged bounds
};

struct Title {
    std::string text, note;
    bool missing;
    int x, y;
};

struct Layout {
    std::vector<Placed> cells;
    std::vector<Title> titles;
    int width = 0;  // up to the right edge of the widest line of cells
    int height = 0;
};

// Flows the cells of each class from left to right, wrapping at the page width.
// A page with a heading leaves room for it above the first class.
Layout layOut(const std::vector<GalleryRow>& rows, int scale, bool heading, HFONT titleFont, HFONT labelFont) {
    Layout layout;
    const int titleHeight = bktools::textExtent(titleFont, "Ag").cy;
    const int labelHeight = bktools::textExtent(labelFont, "Ag").cy;
    int y = pageMargin + (heading ? titleHeight + classGap : 0);
    for (const GalleryRow& row : rows) {
        layout.titles.push_back({row.className, row.missing, !row.missing.empty(), pageMargin, y});
        y += titleHeight + titleGap;
        int x = pageMargin, lineHeight = 0;
        for (const GalleryCell& cell : row.cells) {
            const int width =
                std::max(cell.width * scale, static_cast<int>(bktools::textExtent(labelFont, cell.label).cx));
            const int height = cell.height * scale + labelGap + labelHeight;
            if (x > pageMargin && x + width > pageWidth - pageMargin) {
                x = pageMargin;
                y += lineHeight + cellGap;
                lineHeight = 0;
            }
            layout.cells.push_back({&cell, x, y});
            layout.width = std::max(layout.width, x + width + pageMargin);
            x += width + cellGap;
            lineHeight = std::max(lineHeight, height);
        }
        y += lineHeight + classGap;
    }
    layout.height = y + pageMargin - classGap;
    return layout;
}

void paintCell(bktools::Page& page, const Placed& placed, int scale, COLORREF background, HFONT labelFont) {
    const GalleryCell& cell = *placed.cell;
    page.outline(placed.x, placed.y, placed.x + cell.width * scale, placed.y + cell.height * scale, boundsColour);
    for (int row = 0; row < cell.height; ++row)
        for (int column = 0; column < cell.width; ++column) {
            COLORREF colour =
                cell.pixels[static_cast<size_t>(row) * static_cast<size_t>(cell.width) + static_cast<size_t>(column)];
            if (colour == bkhost::sentinel) colour = background;  // untouched: the window shows through
            const int x = placed.x + column * scale, y = placed.y + row * scale;
            page.fillRect(x, y, x + scale, y + scale, colour);
        }
    page.text(placed.x, placed.y + cell.height * scale + labelGap, cell.label, labelFont, textColour);
}

struct Fonts {
    HFONT heading, title, label;
};

// One page of the given classes; an empty heading leaves it out and fits the page to its cells.
bool drawPage(const std::vector<GalleryRow>& rows, int scale, const std::string& heading, COLORREF windowColour,
              const Fonts& fonts, const std::string& output) {
    const Layout layout = layOut(rows, scale, !heading.empty(), fonts.title, fonts.label);
    int width = heading.empty() ? layout.width : pageWidth;
    for (const Title& title : layout.titles)
        width = std::max(width, static_cast<int>(bktools::textExtent(fonts.title, title.text + "   " + title.note).cx) +
                                    2 * pageMargin);
    bktools::Page page(width, layout.height, pageColour);
    if (!page.valid()) {
        fprintf(stderr, "bk_gallery: no %d x %d page\n", width, layout.height);
        return false;
    }
    if (!heading.empty()) page.text(pageMargin, pageMargin, heading, fonts.heading, textColour);
    for (const Title& title : layout.titles) {
        page.text(title.x, title.y, title.text, fonts.title, textColour);
        if (!title.note.empty())
            page.text(title.x + bktools::textExtent(fonts.title, title.text + "   ").cx, title.y, title.note, fonts.title,
                      title.missing ? missingColour : noteColour);
    }
    for (const Placed& placed : layout.cells) paintCell(page, placed, scale, windowColour, fonts.label);
    if (!page.savePng(output)) {
        fprintf(stderr, "bk_gallery: cannot write %s\n", output.c_str());
        return false;
    }
    return true;
}

std::string lowerCase(std::string text) {
    for (char& c : text) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 4) {
        fprintf(stderr, "usage: %s OUTPUT.png [SCALE [FOLDER]]\n", argv[0]);
        return 2;
    }
    const std::string output = argv[1];
    int scale = 3;
    if (argc >= 3 && !bkcli::CommandLine::readInteger(argv[2], &scale).empty()) scale = 0;
    if (scale < 1 || scale > 8) {
        fprintf(stderr, "bk_gallery: the scale must be a whole number from 1 to 8, not '%s'\n", argv[2]);
        return 2;
    }

    bkhost::HostOptions hostOptions;
    hostOptions.distinctSysColours = false;  // drawn in the system's own colours
    bkhost::Host host(hostOptions);
    if (!host.pluginLoaded()) {
        fprintf(stderr, "bk_gallery: %s\n", host.loadError().c_str());
        return 1;
    }
    // What a window of the environment looks like behind the controls.
    const COLORREF windowColour = GetSysColor(COLOR_BTNFACE);
    bktools::prepareGalleryHost(host);

    const std::vector<GalleryRow> rows = bktools::captureGallery(host);
    for (const std::string& problem : host.problems())
        fprintf(stderr, "bk_gallery: the host noticed: %s\n", problem.c_str());

    const Fonts fonts = {makeFont(20, true), makeFont(16, true), makeFont(13, false)};
    const std::string heading = "bevelkit " BK_VERSION ": every control in every look, each pixel shown " +
                                std::to_string(scale) + " x " + std::to_string(scale);
    bool written = drawPage(rows, scale, heading, windowColour, fonts, output);
    if (argc == 4)
        for (const GalleryRow& row : rows)
            if (row.missing.empty())
                written = drawPage({row}, scale, std::string(), windowColour, fonts,
                                   std::string(argv[3]) + "/" + lowerCase(row.className) + ".png") &&
                          written;
    DeleteObject(fonts.heading);
    DeleteObject(fonts.title);
    DeleteObject(fonts.label);
    return written ? 0 : 1;
}
