// A bitmap's pixels in ordinary memory of the process's own, for backends that copy frames
// from it (Wayland's buffers) or only keep them (headless). The memory comes from the system
// and goes back to it with the store, so that a large bitmap that was replaced by a smaller one
// (a screen that changed its size or scale) costs nothing once it is gone.
#pragma once

#include <cstddef>

#include "platform/Graphics.h"

class TMemoryPixelStore : public TPixelStore {
 public:
  // Throws EOutOfResources when the memory cannot be had.
  TMemoryPixelStore(int width, int height);
  ~TMemoryPixelStore() override;
  TMemoryPixelStore(const TMemoryPixelStore&) = delete;
  TMemoryPixelStore& operator=(const TMemoryPixelStore&) = delete;

 private:
  std::size_t FSize = 0;
};
