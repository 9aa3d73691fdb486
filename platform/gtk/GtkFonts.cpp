#include "platform/gtk/GtkFonts.h"

#include <glib.h>

#include <algorithm>
#include <string>

namespace {

struct TFaceSubstitute {
  const char* Face;
  const char* Families;  // metric-compatible face, then the generic family
};

// Face names compare as Windows compares them, ignoring case.
constexpr TFaceSubstitute Substitutes[] = {
    {"Times New Roman", "Liberation Serif,serif"},
    {"Arial", "Liberation Sans,sans-serif"},
    {"MS Sans Serif", "Liberation Sans,sans-serif"},
};

// The family list pango is given for a face name, e.g. "Times New Roman,Liberation Serif,serif".
std::string FontFamilies(const std::string& name) {
  for (const TFaceSubstitute& substitute : Substitutes) {
    if (g_ascii_strcasecmp(name.c_str(), substitute.Face) == 0) return name + "," + substitute.Families;
  }
  return name + ",sans-serif";
}

}  // namespace

PangoFontDescription* NewPangoFont(const TFont& font) {
  PangoFontDescription* description = pango_font_description_new();
  // Set as names, never parsed: "Times New Roman Bold 14" would parse as the family "Times New".
  pango_font_description_set_family(description, FontFamilies(font.Name).c_str());
  // Whole pixels at the program's 96 dpi, rounded as Windows rounds them.
  const int pixels = std::max(1, font.CharacterHeight(96));
  pango_font_description_set_absolute_size(description, pixels * static_cast<double>(PANGO_SCALE));
  pango_font_description_set_weight(description, (font.Style & fsBold) != 0 ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  pango_font_description_set_style(description, (font.Style & fsItalic) != 0 ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
  return description;
}
