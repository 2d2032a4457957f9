/*
 * Supplies the numbers behind the library's draws from one global state, advanced by a linear
 * congruential step. Seed it before drawing, and call it from one thread at a time.
 */
#include "random.h"

#include <chrono>
#include <random>

namespace aug {

namespace {
uint32_t g_state = 0;
bool g_seeded = false;
} // namespace

int nextRand()
{
    // Unsigned arithmetic wraps modulo 2^32 by definition. State 1 becomes 2745024, and bits 16 to
    // 30 of that are 41.
    g_state = g_state * 214013u + 2531011u;
    return static_cast<int>((g_state >> 16) & 0x7FFFu);
}

void seedRandom(uint32_t seed)
{
    g_state = seed;
    g_seeded = true;
}

uint32_t seedRandomFromEntropy()
{
    uint32_t seed = 0;
    try {
        std::random_device device;
        seed = device();
    } catch (...) {
        // No entropy source: the clock alone still separates runs.
    }
    const uint64_t ticks
        = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    const uint64_t mixed = (ticks ^ (ticks >> 29)) * 0x9E3779B97F4A7C15ull;
    seed ^= static_cast<uint32_t>(mixed >> 32) ^ static_cast<uint32_t>(mixed);
    seedRandom(seed);
    return seed;
}

void ensureRandomSeeded()
{
    if (!g_seeded)
        seedRandomFromEntropy();
}

} // namespace aug
