// Writing an RGB picture as a PNG file, for the gallery and the playground's dumps.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

namespace bktools {

// rgb: width * height pixels of three bytes each (red, green, blue), rows top to bottom.
bool writePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb);

}  // namespace bktools
