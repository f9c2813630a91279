#pragma once
// Where the drawing model takes its choices from: a seeded generator (the test), or the bytes of
// a fuzz input, read front to back (once they run out every choice is the smallest one).
#include <cstddef>
#include <cstdint>
#include <random>

class ZorvModelChoices {
public:
    explicit ZorvModelChoices(std::uint64_t seed) : m_random(seed), m_seeded(true) {}
    ZorvModelChoices(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}

    // A whole number in [0, n); 0 when n is 0.
    unsigned Below(unsigned n)
    {
        if (n <= 1) return 0;
        if (m_seeded) return std::uniform_int_distribution<unsigned>(0, n - 1)(m_random);
        std::uint32_t v = 0;
        for (unsigned range = n - 1, i = 0; range > 0 && i < 4; range >>= 8, ++i) v = (v << 8) | Byte();
        return v % n;
    }
    // A whole number in [lo, hi].
    int Between(int lo, int hi) { return lo + static_cast<int>(Below(static_cast<unsigned>(hi - lo + 1))); }
    // True `percent` times in a hundred.
    bool Chance(unsigned percent) { return Below(100) < percent; }
    // A number in [lo, hi] on a grid of (hi - lo) / 1000, so that what is typed is what was meant.
    double Real(double lo, double hi) { return lo + (hi - lo) * Below(1001) / 1000.0; }
    // True once a fuzz input is used up (a seeded source never runs out).
    bool Exhausted() const { return !m_seeded && m_at >= m_size; }

private:
    std::uint8_t Byte() { return m_at < m_size ? m_data[m_at++] : 0; }

    std::mt19937_64 m_random;
    bool m_seeded = false;
    const std::uint8_t* m_data = nullptr;
    std::size_t m_size = 0;
    std::size_t m_at = 0;
};
