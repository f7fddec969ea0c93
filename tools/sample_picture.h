// The picture the gallery and the playground hand to Icon and Image: a 16 x 16 blue gem.
#pragma once

#include "host/host.h"

namespace bktools {

constexpr int samplePictureSide = 16;

// A new host picture with one reference for the caller.
bkhost::Word makeSamplePicture(bkhost::Host& host);

}  // namespace bktools
