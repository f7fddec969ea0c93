// A small deterministic random source (SplitMix64). The standard distributions are not the same
// on every library, and a seed must give the same operations wherever it runs.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <vector>

namespace bkstress {

class Rng {
public:
    explicit Rng(uint64_t seed) : state_(seed) {}

    uint64_t next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    uint32_t word() { return static_cast<uint32_t>(next() >> 32); }
    // 0 .. n-1; 0 for n <= 0.
    int below(int n) { return n <= 0 ? 0 : static_cast<int>(next() % static_cast<uint64_t>(n)); }
    int between(int low, int high) { return low + below(high - low + 1); }  // inclusive
    bool chance(int percent) { return below(100) < percent; }
    template <typename T>
    const T& pick(const std::vector<T>& items) {
        return items[static_cast<size_t>(below(static_cast<int>(items.size())))];
    }
    template <typename T, size_t N>
    const T& pick(const T (&items)[N]) {
        return items[below(static_cast<int>(N))];
    }

private:
    uint64_t state_;
};

// The seed of run `index` of a sequence of runs started from `seed`.
inline uint64_t runSeed(uint64_t seed, uint64_t index) { return Rng(seed ^ (index * 0xD1B54A32D192ED03ull)).next(); }

}  // namespace bkstress
