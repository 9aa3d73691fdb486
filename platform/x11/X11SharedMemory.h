// Memory that the X server reads without the bytes crossing the socket: where the server can
// see this process's memory (MIT-SHM over a local connection) a shared memory segment the
// server has attached already, marked for removal at once, so that it goes with the last
// detach however the program ends. Elsewhere, plain memory.
#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>

#include <cstddef>

class TX11SharedMemory {
 public:
  // display: whose server may share it (nullptr: nobody's, plain memory). Zeroed; Data is
  // nullptr when there is not enough memory.
  TX11SharedMemory(std::size_t bytes, Display* display);
  ~TX11SharedMemory();
  TX11SharedMemory(const TX11SharedMemory&) = delete;
  TX11SharedMemory& operator=(const TX11SharedMemory&) = delete;

  void* Data = nullptr;
  // The segment as the X server of SharedDisplay knows it; SharedDisplay is nullptr when the
  // memory is not shared.
  Display* SharedDisplay = nullptr;
  XShmSegmentInfo Segment{};

 private:
  bool CreateShared(Display* display, std::size_t bytes);
  void* FPlain = nullptr;
};
