/*
 * Advances one shared state per draw; equal seeds repeat equal sequences.
 */
#include "platform/Random.h"

#include "platform/os/Os.h"

std::uint32_t RandSeed = 0;

std::uint32_t Random(std::uint32_t n) {
  RandSeed = RandSeed * 134775813u + 1u;
  // The widened product keeps its high half: n = 6 with RandSeed 0x80000000 gives 3.
  return static_cast<std::uint32_t>((static_cast<std::uint64_t>(n) * RandSeed) >> 32);
}

void Randomize() { RandSeed = static_cast<std::uint32_t>(Os::HighResolutionCounter()); }
