#include "platform/Backend.h"

TBackend& Backend() {
  // Never destroyed: components may still stop timers while the program exits.
  static TBackend* const backend = CreateBackend().release();
  return *backend;
}
