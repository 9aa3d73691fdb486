// Prints the settings folder the engine finds for this program, or the message that reports why
// there is none: a test runs copies of it from folders nested deeper than the system's limit.
#include <cstdio>
#include <exception>

#include "engine/TParticles.h"

int main() {
  try {
    std::puts(TParticles::SettingsFolder().c_str());
    return 0;
  } catch (const std::exception& error) {
    std::puts(error.what());
    return 1;
  }
}
