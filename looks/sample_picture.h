// The picture the looks hand to Icon and Image, and the playground too: a 16 x 16 blue gem.
#pragma once

#include "host/host.h"

namespace bklooks {

constexpr int samplePictureSide = 16;

// A new host picture with one reference for the caller.
bkhost::Word makeSamplePicture(bkhost::Host& host);

}  // namespace bklooks
