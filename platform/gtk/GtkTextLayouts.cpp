#include "platform/gtk/GtkTextLayouts.h"

#include "platform/gtk/GtkFonts.h"

namespace {

// More texts than any window of the program draws: past this, the program draws ever new ones,
// and keeping them all would only grow.
constexpr std::size_t MaxLayouts = 64;

}  // namespace

TGtkTextLayouts::~TGtkTextLayouts() {
  Clear();
  if (FContext != nullptr) g_object_unref(FContext);
}

void TGtkTextLayouts::Clear() {
  for (auto& [key, layout] : FLayouts) g_object_unref(layout.Layout);
  FLayouts.clear();
}

const TGtkTextStamp& TGtkTextLayouts::TLayout::StampIn(TColor color) {
  if (Stamp == nullptr || Stamp->Color() != color) Stamp = std::make_unique<TGtkTextStamp>(Layout, color);
  return *Stamp;
}

TGtkTextLayouts::TLayout& TGtkTextLayouts::Get(const TFont& font, const std::string& text) {
  const std::string key = font.Name + '\n' + std::to_string(font.CharacterHeight(96)) + '\n' +
                          std::to_string(font.Style) + '\n' + text;
  if (const auto found = FLayouts.find(key); found != FLayouts.end()) return found->second;
  if (FLayouts.size() >= MaxLayouts) Clear();
  if (FContext == nullptr) {
    // The font options of the RGB24 surfaces the text is drawn on.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1);
    cairo_t* cr = cairo_create(surface);
    FContext = pango_cairo_create_context(cr);
    pango_cairo_context_set_resolution(FContext, 96.0);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
  }
  TLayout layout;
  layout.Layout = pango_layout_new(FContext);
  PangoFontDescription* description = NewPangoFont(font);
  pango_layout_set_font_description(layout.Layout, description);
  pango_font_description_free(description);
  // Pango takes UTF-8 only; anything else would be refused whole.
  gchar* valid = g_utf8_make_valid(text.c_str(), static_cast<gssize>(text.size()));
  pango_layout_set_text(layout.Layout, valid, -1);
  g_free(valid);
  pango_layout_get_pixel_extents(layout.Layout, nullptr, &layout.Logical);
  return FLayouts.emplace(key, std::move(layout)).first->second;
}
