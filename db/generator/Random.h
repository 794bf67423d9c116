#pragma once

// The generator's deterministic random numbers.

#include <cstdint>

namespace db::gen {

// A small deterministic generator (splitmix64): the same seed gives the same
// data on every platform and library, unlike the std:: distributions.
class Random {
public:
    explicit Random(std::uint64_t seed) : m_state(seed) {}

    std::uint64_t next()
    {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // A whole number in [low, high].
    int between(int low, int high)
    {
        return low + int(next() % std::uint64_t(high - low + 1));
    }
    // A number in [0, 1).
    double unit() { return double(next() >> 11) * (1.0 / 9007199254740992.0); }
    double between(double low, double high) { return low + (high - low) * unit(); }
    bool chance(double probability) { return unit() < probability; }
    // A derived generator, so that one part's draws never shift another's.
    Random fork(std::uint64_t salt) { return Random(next() ^ (salt * 0xD1B54A32D192ED03ull)); }

private:
    std::uint64_t m_state;
};

// Rounds to cents, as amounts are entered.
inline double cents(double value) { return double(std::int64_t(value * 100.0 + (value < 0 ? -0.5 : 0.5))) / 100.0; }

}  // namespace db::gen
