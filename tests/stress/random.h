// A small deterministic random source (SplitMix64). The standard distributions are not the same
// on every library, and a seed must give the same operations wherever it runs.
// Made from a byte string instead of a seed, it takes each choice from the next bytes (as few as
// the choice needs, so a changed byte changes one choice) and answers 0 once they run out: the
// fuzzer steers the generator that way.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <vector>

namespace bkstress {

class Rng {
public:
    explicit Rng(uint64_t seed) : state_(seed) {}
    Rng(const uint8_t* bytes, size_t size) : state_(0), bytes_(bytes), left_(size) {}

    bool exhausted() const { return bytes_ && left_ == 0; }

    uint64_t next() {
        if (bytes_) return take(8);
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    uint32_t word() { return bytes_ ? static_cast<uint32_t>(take(4)) : static_cast<uint32_t>(next() >> 32); }
    // 0 .. n-1; 0 for n <= 0.
    int below(int n) {
        if (n <= 0) return 0;
        const uint64_t r = bytes_ ? take(n <= 0x100 ? 1 : n <= 0x10000 ? 2 : 4) : next();
        return static_cast<int>(r % static_cast<uint64_t>(n));
    }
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
    uint64_t take(size_t count) {
        uint64_t r = 0;
        for (size_t i = 0; i < count && left_; ++i, --left_) r |= static_cast<uint64_t>(*bytes_++) << (8 * i);
        return r;
    }

    uint64_t state_;
    const uint8_t* bytes_ = nullptr;
    size_t left_ = 0;
};

// The seed of run `index` of a sequence of runs started from `seed`.
inline uint64_t runSeed(uint64_t seed, uint64_t index) { return Rng(seed ^ (index * 0xD1B54A32D192ED03ull)).next(); }

}  // namespace bkstress
