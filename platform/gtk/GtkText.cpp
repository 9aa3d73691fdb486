// Text on a bitmap with pango, at 96 dpi, as the program's fonts are sized in points.
#include <pango/pangocairo.h>

#include "platform/gtk/GtkBackend.h"
#include "platform/gtk/GtkFonts.h"
#include "platform/gtk/GtkPeer.h"
#include "platform/gtk/GtkPixelStore.h"

TRect TGtkBackend::RenderText(TBitmap& bitmap, const TFont& font, bool transparent, bool centered, int x, int y,
                              const std::string& text) {
  auto* store = dynamic_cast<TGtkPixelStore*>(&bitmap.PixelStore());
  if (store == nullptr || bitmap.Width() == 0 || bitmap.Height() == 0 || text.empty()) return {};

  // The rows may have been written since cairo last looked at them.
  cairo_surface_mark_dirty(store->Surface);
  cairo_t* cr = cairo_create(store->Surface);
  PangoLayout* layout = pango_cairo_create_layout(cr);
  pango_cairo_context_set_resolution(pango_layout_get_context(layout), 96.0);
  pango_layout_context_changed(layout);

  PangoFontDescription* description = NewPangoFont(font);
  pango_layout_set_font_description(layout, description);
  pango_font_description_free(description);

  // Pango takes UTF-8 only; anything else would be refused whole.
  gchar* valid = g_utf8_make_valid(text.c_str(), static_cast<gssize>(text.size()));
  pango_layout_set_text(layout, valid, -1);
  g_free(valid);

  PangoRectangle ink;
  PangoRectangle logical;
  pango_layout_get_pixel_extents(layout, &ink, &logical);
  const int left = centered ? x - logical.width / 2 : x;
  const int originX = left - logical.x;
  const int originY = y - logical.y;
  const TRect box = Bounds(left, y, logical.width, logical.height);
  if (!transparent) {
    SetSourceColor(cr, clBlack);
    cairo_rectangle(cr, box.Left, box.Top, box.Width(), box.Height());
    cairo_fill(cr);
  }
  SetSourceColor(cr, font.Color);
  cairo_move_to(cr, originX, originY);
  pango_cairo_show_layout(cr, layout);

  g_object_unref(layout);
  cairo_destroy(cr);
  // The glyphs are in the rows before anyone reads them.
  cairo_surface_flush(store->Surface);
  return Union(box, Bounds(originX + ink.x, originY + ink.y, ink.width, ink.height));
}
