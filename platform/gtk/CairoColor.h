// The program's colours on cairo.
#pragma once

#include <cairo.h>

#include "platform/Types.h"

// Sets cr's source to a TColor (0x00BBGGRR).
inline void SetSourceColor(cairo_t* cr, TColor color) {
  cairo_set_source_rgb(cr, (color & 0xFF) / 255.0, ((color >> 8) & 0xFF) / 255.0, ((color >> 16) & 0xFF) / 255.0);
}
