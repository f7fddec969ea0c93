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
    receiverPlain = 0,            // PerformAction, nothing else
    receiverPlainToo = 1,         // the same, a second object
    receiverWithoutAction = 2,    // GetInterfaceRoutine finds no PerformAction
    receiverRemovingItself = 3,   // PerformAction removes this receiver from the notifying button
    receiverAddingPlain = 4,      // PerformAction registers receiverPlain with the notifying button
    receiverRemovingOther = 5,    // PerformAction removes receiverPlainToo from the notifying button
    receiverClosingNotifier = 6,  // PerformAction closes the notifying button
    receiverClosingOther = 7,     // PerformAction closes the oldest other control still placed
    receiverRunningCode = 8,      // PerformAction runs the `inside` operations of the mouseUp in progress
    receiverCount
};
// Pictures 0 to 5 are small or odd; 6 is larger than any canvas it meets; 7 to 9 describe sizes
// their pixels do not have (the host paints the pixels there are).
constexpr int pictureCount = 10;

struct GeneratorOptions {
    int liveLimit = 6;               // controls placed at the same time
    bool reentrantReceivers = true;  // receivers 3 to 7, which change the list while it is walked
    bool closingInsideEvents = true;  // handlers, receivers and menu loops that close a control
    bool gdiFailures = true;          // pen, brush, font and region creations that fail
    // Handlers, menu loops and receiverRunningCode that set properties, call methods, move and
    // enable controls, move records and renumber events (Operation::inside).
    bool insideEvents = true;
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
