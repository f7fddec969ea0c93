#include "looks/sample_picture.h"

#include <stdlib.h>

#include <vector>

namespace bklooks {

bkhost::Word makeSamplePicture(bkhost::Host& host) {
    constexpr int side = samplePictureSide;
    std::vector<COLORREF> pixels;
    pixels.reserve(side * side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            // Distance from the centre of the 16 x 16 square in the diamond metric, doubled so the
            // centre falls between pixels: 1 next to the centre, 15 at the corners of the diamond.
            const int distance = abs(2 * x - (side - 1)) + abs(2 * y - (side - 1));
            if (distance > side - 1) {
                pixels.push_back(bkhost::transparentPixel);  // the corners stay unpainted
            } else if (distance >= side - 3) {
                pixels.push_back(bkhost::colorRef(0x10, 0x30, 0x80));  // dark rim
            } else if (x < side / 2 && y < side / 2) {
                pixels.push_back(bkhost::colorRef(0x80, 0xC0, 0xFF));  // lit facet, top left
            } else {
                pixels.push_back(bkhost::colorRef(0x20, 0x70, 0xE0));
            }
        }
    return host.makePicture(side, side, std::move(pixels));
}

}  // namespace bklooks
