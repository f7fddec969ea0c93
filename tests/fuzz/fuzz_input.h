// What one fuzzer input means: its first byte picks the host (plain, allocation failures in
// turn, or one host routine withheld), the rest steers the stress driver's generator choice by
// choice. The fuzzer and the corpus replay read inputs the same way.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

#include "tests/stress/driver.h"

namespace bkfuzz {

// A longer input is cut here; the limit keeps one input around a tenth of a second.
constexpr size_t largestOperations = 400;

struct FuzzCase {
    std::vector<bkstress::Operation> ops;
    bkstress::StressOptions options;
};

FuzzCase decodeInput(const uint8_t* data, size_t size);

// The failure with the host it ran on and the operation log up to it.
std::string describeFailure(const FuzzCase& input, const bkstress::Failure& failure);

}  // namespace bkfuzz
