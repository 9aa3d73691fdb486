// Random and Randomize: the process-wide pseudo-random source, a 32-bit linear congruential
// generator.
#pragma once

#include <cstdint>

// The generator's state; tests set it to reproduce exact sequences.
extern std::uint32_t RandSeed;

// A uniformly distributed integer in 0 ... n-1; 0 when n is 0.
// Each call sets RandSeed = RandSeed * 134775813 + 1 and returns the high half of n * RandSeed.
std::uint32_t Random(std::uint32_t n);

// Seeds RandSeed from the high-resolution counter; called once at start-up.
void Randomize();
