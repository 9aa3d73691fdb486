// Bitmap memory that the X server reads without the pixels crossing the socket, where it can
// (see TX11SharedMemory).
#pragma once

#include <X11/Xlib.h>

#include "platform/Graphics.h"
#include "platform/x11/X11SharedMemory.h"

class TX11PixelStore : public TPixelStore {
 public:
  // display: where the bitmap will be shown (nullptr: nowhere, so in plain memory). Rows are
  // stride bytes apart (a multiple of 4, at least width * 4). Throws EOutOfResources.
  TX11PixelStore(int width, int height, int stride, Display* display);

  TX11SharedMemory Memory;
};
