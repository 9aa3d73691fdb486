// Text on a bitmap with pango, at 96 dpi, as the program's fonts are sized in points; each text
// laid out once (GtkTextLayouts).
#include <pango/pangocairo.h>

#include "platform/gtk/GtkBackend.h"
#include "platform/gtk/GtkPeer.h"
#include "platform/gtk/GtkPixelStore.h"

TRect TGtkBackend::RenderText(TBitmap& bitmap, const TFont& font, bool transparent, bool centered, int x, int y,
                              const std::string& string) {
  auto* store = dynamic_cast<TGtkPixelStore*>(&bitmap.PixelStore());
  if (store == nullptr || bitmap.Width() == 0 || bitmap.Height() == 0 || string.empty()) return {};

  const TGtkTextLayouts::TLayout& text = FTextLayouts.Get(font, string);
  const PangoRectangle& ink = text.Ink;
  const PangoRectangle& logical = text.Logical;
  const int left = centered ? x - logical.width / 2 : x;
  const int originX = left - logical.x;
  const int originY = y - logical.y;
  const TRect box = Bounds(left, y, logical.width, logical.height);
  // The rows may have been written since cairo last looked at them.
  cairo_surface_mark_dirty(store->Surface);
  cairo_t* cr = cairo_create(store->Surface);
  if (!transparent) {
    SetSourceColor(cr, clBlack);
    cairo_rectangle(cr, box.Left, box.Top, box.Width(), box.Height());
    cairo_fill(cr);
  }
  SetSourceColor(cr, font.Color);
  cairo_move_to(cr, originX, originY);
  pango_cairo_show_layout(cr, text.Layout);
  cairo_destroy(cr);
  // The glyphs are in the rows before anyone reads them.
  cairo_surface_flush(store->Surface);
  return Union(box, Bounds(originX + ink.x, originY + ink.y, ink.width, ink.height));
}
