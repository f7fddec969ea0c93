/*
 * Turns raw fuzzer bytes into host options plus an operation list, and formats a failed run of
 * such a case as text.
 */
#include "tests/fuzz/fuzz_input.h"

#include "host/host.h"
#include "tests/stress/generator.h"
#include "tests/stress/runner.h"

namespace bkfuzz {

using namespace bkstress;

FuzzCase decodeInput(const uint8_t* data, size_t size) {
    FuzzCase input;
    GeneratorOptions generator;
    if (size > 0) {
        const uint8_t host = data[0];
        // Bytes 0 to 159 leave the default options, as does an empty input.
        if (host >= 160 && host < 192) {
            // As in the soak: no receiver changes the list inside a walk with failures injected.
            input.options.injectAllocationFailures = true;
            generator.reentrantReceivers = false;
            generator.insideEvents = false;
        } else if (host >= 192) {
            const std::vector<std::string> names = bkhost::Host::routineNames();
            // The index wraps at the number of names: with 10 names, byte 205 gives 13 % 10 = 3.
            input.options.withheld.insert(names[static_cast<size_t>(host - 192) % names.size()]);
        }
        // Inside the size check, so size cannot wrap below zero.
        ++data, --size;
    }
    input.ops = decodeOperations(pluginCatalogue(), data, size, largestOperations, generator);
    return input;
}

std::string describeFailure(const FuzzCase& input, const Failure& failure) {
    std::string text = "check \"" + failure.check + "\" failed at operation #" + std::to_string(failure.step) +
                       describeOptions(input.options) + "\n  " + failure.message + "\n";
    // The failing operation is included: step 3 lists operations 0 to 3, and the size bound covers
    // a step past the end.
    for (size_t i = 0; i < input.ops.size() && i <= failure.step; ++i)
        text += "  " + describe(input.ops[i], i) + "\n";
    return text;
}

}  // namespace bkfuzz
