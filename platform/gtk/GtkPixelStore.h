// The bitmap memory of the GTK backend: shared with the X server where it can be (as the X11
// backend's), and a cairo RGB24 surface over the same rows, for drawing text.
#pragma once

#include <cairo.h>

#include "platform/x11/X11PixelStore.h"

class TGtkPixelStore : public TX11PixelStore {
 public:
  TGtkPixelStore(int width, int height, Display* display);
  ~TGtkPixelStore() override;
  TGtkPixelStore(const TGtkPixelStore&) = delete;
  TGtkPixelStore& operator=(const TGtkPixelStore&) = delete;

  cairo_surface_t* Surface = nullptr;
};
