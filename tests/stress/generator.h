// Random operation sequences. The generator follows its own rough picture of the controls
// (which are placed, where, how many rows a button has), never the run itself, so a seed gives
// the same sequence whatever the plug-in does with it.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <vector>

#include "tests/stress/catalogue.h"
#include "tests/stress/operation.h"

namespace bkstress {

// The host objects every run makes before its first operation; operations name them by index.
enum ReceiverRole {
    receiverPlain = 0,           // PerformAction, nothing else
    receiverPlainToo = 1,        // the same, a second object
    receiverWithoutAction = 2,   // GetInterfaceRoutine finds no PerformAction
    receiverRemovingItself = 3,  // PerformAction removes this receiver from the notifying button
    receiverAddingPlain = 4,     // PerformAction registers receiverPlain with the notifying button
    receiverRemovingOther = 5,   // PerformAction removes receiverPlainToo from the notifying button
    receiverCount
};
constexpr int pictureCount = 6;

struct GeneratorOptions {
    int liveLimit = 6;               // controls placed at the same time
    bool reentrantReceivers = true;  // receivers 3 to 5, which change the list while it is walked
    bool hugeStrings = true;         // 64 KiB strings now and then
    // Font sizes (TextSize, the host's default size) beyond this are folded into it; 0: any int32.
    int32_t largestFontSize = 0;
};

std::vector<Operation> generateOperations(const Catalogue& catalogue, uint64_t seed, size_t count,
                                          const GeneratorOptions& options = {});

// The operations the generator makes when each of its choices is read from the next bytes
// instead of drawn from a seed (the fuzzer's input): at most largestCount of them.
std::vector<Operation> decodeOperations(const Catalogue& catalogue, const uint8_t* bytes, size_t size,
                                        size_t largestCount, const GeneratorOptions& options = {});

}  // namespace bkstress
