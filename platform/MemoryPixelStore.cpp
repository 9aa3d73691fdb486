/*
 * Backs a bitmap with pages taken straight from the system, sized once in the constructor and
 * given back with that same size in the destructor.
 */
#include "platform/MemoryPixelStore.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/SysUtils.h"
#include "platform/os/Os.h"

TMemoryPixelStore::TMemoryPixelStore(int width, int height)
    : FSize(static_cast<std::size_t>(std::max(width, 1)) * static_cast<std::size_t>(std::max(height, 1)) *
            sizeof(std::uint32_t)) {
  Pixels = static_cast<std::uint32_t*>(Os::AllocatePages(FSize));
  if (Pixels == nullptr)
    throw EOutOfResources("Not enough memory for a " + std::to_string(width) + " x " + std::to_string(height) +
                          " bitmap");
  // A 0 x 5 bitmap still owns 20 bytes but has stride 0.
  Stride = std::max(width, 0);
}

TMemoryPixelStore::~TMemoryPixelStore() { Os::FreePages(Pixels, FSize); }
