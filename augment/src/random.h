#pragma once

#include <cstdint>

namespace aug {

// The library's own 15-bit generator (0 ... kRandMax). The C runtime's rand() is left
// alone so the host's sequence is never disturbed.
constexpr int kRandMax = 32767;

int nextRand();
void seedRandom(uint32_t seed);
// Seeds from std::random_device mixed with the steady clock; returns the seed.
uint32_t seedRandomFromEntropy();
// Seeds once per process for callers that enter through a single operation.
void ensureRandomSeeded();

} // namespace aug
