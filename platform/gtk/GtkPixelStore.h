// The bitmap memory of the GTK backend: shared with the X server where it can be (as the X11
// backend's), plain memory on Wayland, and a cairo RGB24 surface over the same rows, for
// drawing text and, where no X window shows it, the image.
#pragma once

#include <cairo.h>

#include "platform/x11/X11PixelStore.h"

class TGtkPixelStore : public TX11PixelStore {
 public:
  // display: GDK's X11 connection (nullptr on Wayland: plain memory).
  TGtkPixelStore(int width, int height, Display* display);
  ~TGtkPixelStore() override;
  TGtkPixelStore(const TGtkPixelStore&) = delete;
  TGtkPixelStore& operator=(const TGtkPixelStore&) = delete;

  cairo_surface_t* Surface = nullptr;
};
