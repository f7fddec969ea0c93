// The fuzzer's seed corpus, tests/fuzz/corpus, replayed input by input through the same checking
// driver on every target, each on a fresh copy of the plug-in (natively in a child process, so a
// sanitizer report fails its input and not the program). Every crash the fuzzer found is kept
// there as an input. BK_FUZZ_INPUTS names another file or folder to replay instead (./dev fuzz
// replays a crash that way to show its operation log).
#include <stdio.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "tests/fuzz/fuzz_input.h"
#include "tests/stress/runner.h"

namespace {

const char* corpusPath() {
    const char* chosen = getenv("BK_FUZZ_INPUTS");
    return chosen && *chosen ? chosen : BK_FUZZ_CORPUS;
}

std::vector<std::filesystem::path> corpusFiles() {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    if (std::filesystem::is_regular_file(corpusPath(), error)) return {corpusPath()};
    for (const auto& entry : std::filesystem::directory_iterator(corpusPath(), error))
        if (entry.is_regular_file()) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

TEST(FuzzCorpus, EveryInputPasses) {
    const std::vector<std::filesystem::path> files = corpusFiles();
    ASSERT_FALSE(files.empty()) << "no inputs in " << corpusPath();
    bkstress::pluginCatalogue();
    size_t operations = 0;
    for (const std::filesystem::path& file : files) {
        std::ifstream in(file, std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const bkfuzz::FuzzCase input = bkfuzz::decodeInput(bytes.data(), bytes.size());
        operations += input.ops.size();
        const std::optional<bkstress::Failure> f = bkstress::isolated(
            [&](const bkstress::ProgressHook& progress) {
                return bkstress::runOperations(input.ops, input.options, {}, progress);
            },
            false);
        if (f) ADD_FAILURE() << file.filename().string() << ": " << bkfuzz::describeFailure(input, *f);
    }
    printf("[ corpus   ] %zu inputs, %zu operations\n", files.size(), operations);
}

}  // namespace
