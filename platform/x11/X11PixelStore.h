// Bitmap memory that the X server reads without the pixels crossing the socket: where the
// server can see this process's memory (MIT-SHM over a local connection) the rows live in a
// shared memory segment the server has attached already, marked for removal at once, so that
// it goes with the last detach however the program ends. Elsewhere, plain memory.
#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>

#include <cstddef>

#include "platform/Graphics.h"

class TX11PixelStore : public TPixelStore {
 public:
  // display: where the bitmap will be shown (nullptr: nowhere, so in plain memory). Rows are
  // stride bytes apart (a multiple of 4, at least width * 4). Throws EOutOfResources.
  TX11PixelStore(int width, int height, int stride, Display* display);
  ~TX11PixelStore() override;
  TX11PixelStore(const TX11PixelStore&) = delete;
  TX11PixelStore& operator=(const TX11PixelStore&) = delete;

  // The segment as the X server of SharedDisplay knows it; SharedDisplay is nullptr when the
  // memory is not shared.
  Display* SharedDisplay = nullptr;
  XShmSegmentInfo Segment{};

 private:
  bool CreateShared(Display* display, std::size_t bytes);
  void* FMemory = nullptr;  // plain memory, when not shared
};
