/*
 * Wraps a cairo surface around the base class's pixel rows without copying them; the surface must
 * go before the rows do, which the order of destruction ensures.
 */
#include "platform/gtk/GtkPixelStore.h"

#include <algorithm>
#include <string>

#include "platform/SysUtils.h"

TGtkPixelStore::TGtkPixelStore(int width, int height, Display* display)
    : TX11PixelStore(width, height, cairo_format_stride_for_width(CAIRO_FORMAT_RGB24, std::max(width, 0)), display) {
  Surface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(Pixels), CAIRO_FORMAT_RGB24, width,
                                                height, static_cast<int>(Stride * 4));
  if (cairo_surface_status(Surface) != CAIRO_STATUS_SUCCESS) {
    // A throwing constructor skips its own destructor, so the surface is released here.
    cairo_surface_destroy(Surface);
    throw EOutOfResources("Not enough memory for a " + std::to_string(width) + " x " + std::to_string(height) +
                          " bitmap");
  }
}

TGtkPixelStore::~TGtkPixelStore() { cairo_surface_destroy(Surface); }
