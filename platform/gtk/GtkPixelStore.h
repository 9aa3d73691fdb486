// The bitmap memory: a cairo RGB24 surface whose rows the engine writes directly.
#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>
#include <gtk/gtk.h>

#include <cstddef>

#include "platform/Graphics.h"

// Where the X server can read this process's memory (MIT-SHM over a local connection), the
// surface lives in a shared memory segment that the server has attached already, so that
// frames reach it without their pixels crossing the socket. The segment is marked for removal
// as soon as both sides hold it: it goes with the last detach, however the program ends.
class TGtkPixelStore : public TPixelStore {
 public:
  // display: where the bitmap will be shown (nullptr: nowhere, so in plain memory).
  TGtkPixelStore(int width, int height, GdkDisplay* display);
  ~TGtkPixelStore() override;
  TGtkPixelStore(const TGtkPixelStore&) = delete;
  TGtkPixelStore& operator=(const TGtkPixelStore&) = delete;

  cairo_surface_t* Surface = nullptr;
  // The segment as the X server of SharedDisplay knows it; SharedDisplay is nullptr when the
  // memory is not shared.
  Display* SharedDisplay = nullptr;
  XShmSegmentInfo Segment{};

 private:
  bool CreateShared(GdkDisplay* display, std::size_t bytes);
  void ReleaseShared();
  GdkDisplay* FDisplay = nullptr;
};
