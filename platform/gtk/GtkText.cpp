// Text on a bitmap with pango, at 96 dpi, as the program's fonts are sized in points; each text
// laid out and drawn once, then stamped (GtkTextLayouts).
#include <pango/pangocairo.h>

#include "platform/gtk/GtkBackend.h"
#include "platform/gtk/GtkPeer.h"
#include "platform/gtk/GtkPixelStore.h"

TRect TGtkBackend::RenderText(TBitmap& bitmap, const TFont& font, bool transparent, bool centered, int x, int y,
                              const std::string& string) {
  auto* store = dynamic_cast<TGtkPixelStore*>(&bitmap.PixelStore());
  if (store == nullptr || bitmap.Width() == 0 || bitmap.Height() == 0 || string.empty()) return {};

  TGtkTextLayouts::TLayout& text = FTextLayouts.Get(font, string);
  const PangoRectangle& logical = text.Logical;
  const int left = centered ? x - logical.width / 2 : x;
  const int originX = left - logical.x;
  const int originY = y - logical.y;
  const TRect box = Bounds(left, y, logical.width, logical.height);
  if (!transparent) {
    // The rows may have been written since cairo last looked at them.
    cairo_surface_mark_dirty(store->Surface);
    cairo_t* cr = cairo_create(store->Surface);
    SetSourceColor(cr, clBlack);
    cairo_rectangle(cr, box.Left, box.Top, box.Width(), box.Height());
    cairo_fill(cr);
    cairo_destroy(cr);
    cairo_surface_flush(store->Surface);
  }
  const TGtkTextStamp& stamp = text.StampIn(font.Color);
  stamp.Draw(store->Surface, originX, originY);
  const TRect ink = stamp.Ink();
  return Union(box, {ink.Left + originX, ink.Top + originY, ink.Right + originX, ink.Bottom + originY});
}
