#include "platform/gtk/GtkTextStamp.h"

#include <algorithm>

#include "platform/gtk/CairoColor.h"

namespace {

// Glyphs may reach a pixel past the ink pango reports (antialiasing, hinting); the stamp is
// drawn with this margin and then trimmed to what has ink.
constexpr int Margin = 2;

// x * a / 255, rounded as pixman rounds it.
constexpr std::uint32_t Multiply(std::uint32_t x, std::uint32_t a) {
  const std::uint32_t t = x * a + 0x80;
  return (t + (t >> 8)) >> 8;
}

// s OVER d for a premultiplied s, as pixman computes it: s + d * (255 - alpha) / 255 in each
// channel, two channels to a multiplication. No channel carries into the next: the stamp's
// channels are at most its alpha.
constexpr std::uint32_t Over(std::uint32_t s, std::uint32_t d) {
  const std::uint32_t rest = 0xFF - (s >> 24);
  std::uint32_t rb = (d & 0x00FF00FF) * rest + 0x00800080;
  rb = ((rb + ((rb >> 8) & 0x00FF00FF)) >> 8) & 0x00FF00FF;
  std::uint32_t ag = ((d >> 8) & 0x00FF00FF) * rest + 0x00800080;
  ag = (ag + ((ag >> 8) & 0x00FF00FF)) & 0xFF00FF00;
  return s + (rb | ag);
}

// Whether white glyphs over nothing gave each pixel one coverage for all channels (not so
// with subpixel antialiasing).
bool OneCoverageEach(const std::vector<std::uint32_t>& white) {
  return std::all_of(white.begin(), white.end(), [](std::uint32_t p) {
    const std::uint32_t alpha = p >> 24;
    return p == (alpha << 24 | alpha << 16 | alpha << 8 | alpha);
  });
}

}  // namespace

TGtkTextStamp::TGtkTextStamp(PangoLayout* layout, TColor color)
    : FLayout(static_cast<PangoLayout*>(g_object_ref(layout))), FColor(color) {
  PangoRectangle ink{};
  pango_layout_get_pixel_extents(layout, &ink, nullptr);
  const int width = ink.width + 2 * Margin;
  const int height = ink.height + 2 * Margin;
  // In white, the pixels are the glyphs' coverage.
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  DrawWithCairo(surface, Margin - ink.x, Margin - ink.y, clWhite);
  // Without a stamp cairo draws the text each time, somewhere in these bounds.
  const TRect unstamped = Bounds(ink.x - Margin, ink.y - Margin, width, height);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    FInk = unstamped;
    return;
  }

  // Trimmed to the pixels with ink.
  const auto* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  auto pixel = [&](int x, int y) { return reinterpret_cast<const std::uint32_t*>(data + y * stride)[x]; };
  TRect inked{width, height, 0, 0};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (pixel(x, y) == 0) continue;
      inked = {std::min(inked.Left, x), std::min(inked.Top, y), std::max(inked.Right, x + 1),
               std::max(inked.Bottom, y + 1)};
    }
  }
  if (!inked.IsEmpty()) {
    FPixels.reserve(static_cast<std::size_t>(inked.Width()) * static_cast<std::size_t>(inked.Height()));
    for (int y = inked.Top; y < inked.Bottom; ++y) {
      for (int x = inked.Left; x < inked.Right; ++x) FPixels.push_back(pixel(x, y));
    }
    const int dx = ink.x - Margin;
    const int dy = ink.y - Margin;
    FInk = {inked.Left + dx, inked.Top + dy, inked.Right + dx, inked.Bottom + dy};
  }
  cairo_surface_destroy(surface);
  if (!OneCoverageEach(FPixels)) {
    FPixels.clear();
    FInk = unstamped;
    return;
  }
  // The colour over nothing with that coverage, as cairo composites it.
  const std::uint32_t colorPixel = ColorToPixel(color);
  for (std::uint32_t& p : FPixels) {
    const std::uint32_t coverage = p >> 24;
    p = coverage << 24;
    for (int shift = 0; shift < 24; shift += 8) p |= Multiply((colorPixel >> shift) & 0xFF, coverage) << shift;
  }
}

TGtkTextStamp::~TGtkTextStamp() { g_object_unref(FLayout); }

// Cairo draws the glyphs over the rows as OVER with their coverage: the colour times the
// coverage (the stamp's pixel), plus the old pixel times what the coverage leaves.
void TGtkTextStamp::Draw(cairo_surface_t* target, int originX, int originY) const {
  const cairo_format_t format = cairo_image_surface_get_format(target);
  if (FPixels.empty() || (format != CAIRO_FORMAT_RGB24 && format != CAIRO_FORMAT_ARGB32)) {
    if (!FInk.IsEmpty()) DrawWithCairo(target, originX, originY, FColor);
    return;
  }
  const TRect place{FInk.Left + originX, FInk.Top + originY, FInk.Right + originX, FInk.Bottom + originY};
  const TRect area =
      Intersect(place, {0, 0, cairo_image_surface_get_width(target), cairo_image_surface_get_height(target)});
  unsigned char* data = cairo_image_surface_get_data(target);
  const int stride = cairo_image_surface_get_stride(target);
  for (int y = area.Top; y < area.Bottom; ++y) {
    const std::uint32_t* from = FPixels.data() + static_cast<std::size_t>(y - place.Top) * FInk.Width();
    auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    for (int x = area.Left; x < area.Right; ++x) {
      const std::uint32_t s = from[x - place.Left];
      if (s != 0) row[x] = Over(s, row[x]);
    }
  }
}

void TGtkTextStamp::DrawWithCairo(cairo_surface_t* target, int originX, int originY, TColor color) const {
  // The rows may have been written since cairo last looked at them.
  cairo_surface_mark_dirty(target);
  cairo_t* cr = cairo_create(target);
  SetSourceColor(cr, color);
  cairo_move_to(cr, originX, originY);
  pango_cairo_show_layout(cr, FLayout);
  cairo_destroy(cr);
  // The glyphs are in the rows before anyone reads them.
  cairo_surface_flush(target);
}
