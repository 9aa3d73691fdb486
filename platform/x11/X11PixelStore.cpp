/*
 * Allocates a bitmap's memory and sets the base class's pixel pointer and stride from it.
 */
#include "platform/x11/X11PixelStore.h"

#include <algorithm>
#include <string>

#include "platform/SysUtils.h"

// An empty bitmap is given plain memory, as there is nothing to show.
TX11PixelStore::TX11PixelStore(int width, int height, int stride, Display* display)
    : Memory(static_cast<std::size_t>(stride) * static_cast<std::size_t>(std::max(height, 1)),
             width > 0 && height > 0 ? display : nullptr) {
  if (Memory.Data == nullptr)
    throw EOutOfResources("Not enough memory for a " + std::to_string(width) + " x " + std::to_string(height) +
                          " bitmap");
  Pixels = static_cast<std::uint32_t*>(Memory.Data);
  // From bytes to words: 400 becomes 100.
  Stride = stride / static_cast<std::ptrdiff_t>(sizeof(std::uint32_t));
}
