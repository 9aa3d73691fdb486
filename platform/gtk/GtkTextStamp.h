// A text's glyphs drawn once, in one colour, and then put on a bitmap as often as it is drawn
// there: the very pixels cairo would give by drawing the glyphs again, for a fraction of the
// work (the dialog draws its credits over every frame of its preview).
#pragma once

#include <pango/pangocairo.h>

#include <cstdint>
#include <vector>

#include "platform/Types.h"

class TGtkTextStamp {
 public:
  // The layout as pango_cairo_show_layout draws it in color, from the layout's origin.
  TGtkTextStamp(PangoLayout* layout, TColor color);
  ~TGtkTextStamp();
  TGtkTextStamp(const TGtkTextStamp&) = delete;
  TGtkTextStamp& operator=(const TGtkTextStamp&) = delete;

  TColor Color() const { return FColor; }
  // Where the glyphs have ink, relative to the layout's origin.
  TRect Ink() const { return FInk; }
  // Draws the text with the layout's origin at (originX, originY) on an RGB24 or ARGB32 image
  // surface whose rows cairo has flushed.
  void Draw(cairo_surface_t* target, int originX, int originY) const;

 private:
  // The glyphs as cairo draws them, in color.
  void DrawWithCairo(cairo_surface_t* target, int originX, int originY, TColor color) const;

  PangoLayout* FLayout;
  TColor FColor;
  TRect FInk;
  // The glyphs in the colour over nothing (premultiplied ARGB), FInk's size; empty where cairo
  // drew them with more than one coverage per pixel (subpixel antialiasing), which a single
  // alpha cannot hold: those texts are drawn by cairo each time.
  std::vector<std::uint32_t> FPixels;
};
