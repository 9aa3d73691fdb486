/*
 * Renders the same Pango layout twice over identical noise, once through TGtkTextStamp and once
 * through pango_cairo_show_layout, and compares the raw surface memory. The fixture owns the Pango
 * context that the layouts come from, so font options set on it before the comparison reach every
 * layout made afterwards. A separate test draws on a blank surface and checks the reported ink
 * rectangle against the pixels that changed.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "platform/gtk/GtkTextStamp.h"

namespace {

// A stamp must leave exactly the pixels cairo leaves when it draws the glyphs itself, over
// any background, wherever the text lands (partly outside the surface too).
class GtkTextStampTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Nothing is drawn on this surface: it only supplies a cairo context from which Pango can take
    // its settings.
    Probe = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1);
    cairo_t* cr = cairo_create(Probe);
    Context = pango_cairo_create_context(cr);
    // A fixed resolution keeps glyph sizes independent of the desktop: 14 points become 14 * 96 /
    // 72, about 18.7 pixels.
    pango_cairo_context_set_resolution(Context, 96.0);
    cairo_destroy(cr);
  }
  void TearDown() override {
    g_object_unref(Context);
    cairo_surface_destroy(Probe);
  }

  // The caller owns the returned layout and must release it with g_object_unref. The layout keeps
  // its own copy of the description, so that can be freed here.
  PangoLayout* Layout(const char* font, const std::string& text) {
    PangoLayout* layout = pango_layout_new(Context);
    PangoFontDescription* description = pango_font_description_from_string(font);
    pango_layout_set_font_description(layout, description);
    pango_font_description_free(description);
    pango_layout_set_text(layout, text.c_str(), -1);
    return layout;
  }

  // Every (font, text, colour) at each origin over noise: stamp and cairo agree bit for bit.
  void ExpectStampEqualsCairo() {
    const char* fonts[] = {"Liberation Serif Bold 14", "Liberation Serif Bold 10", "Liberation Sans Bold 9",
                           "Liberation Serif Bold Italic 14", "DejaVu Sans 11"};
    const std::string texts[] = {"Glimmerdust", "The Glimmerdust developers", "over a black night sky",
                                 "AVAWA ffi ///\\\\\\ jjj"};
    // Red sits in the lowest byte: 0x2080C0 is red 0xC0, green 0x80, blue 0x20.
    const TColor colors[] = {0xFFFFFF, 0x000000, 0x2080C0};
    // After one origin well inside the 300 by 60 surface, the others push text over the left,
    // right, top and bottom edges; y = 55 leaves just five rows.
    const int origins[][2] = {{20, 10}, {-15, 3}, {250, 40}, {100, -8}, {100, 55}};
    std::mt19937 random(7);
    for (const char* font : fonts) {
      for (const std::string& text : texts) {
        PangoLayout* layout = Layout(font, text);
        for (TColor color : colors) {
          // One stamp serves all five origins, so a Draw that altered the stamp would show up at
          // the next origin.
          const TGtkTextStamp stamp(layout, color);
          for (const auto& origin : origins) {
            cairo_surface_t* byStamp = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 300, 60);
            cairo_surface_t* byCairo = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 300, 60);
            const std::size_t bytes = static_cast<std::size_t>(cairo_image_surface_get_stride(byStamp)) * 60;
            for (std::size_t i = 0; i < bytes; i += 4) {
              // The noise also fills the top byte of each word, which RGB24 leaves unused but
              // memcmp still compares, so both surfaces must receive the same word.
              const auto noise = static_cast<std::uint32_t>(random());
              std::memcpy(cairo_image_surface_get_data(byStamp) + i, &noise, 4);
              std::memcpy(cairo_image_surface_get_data(byCairo) + i, &noise, 4);
            }
            // Cairo must be told that the memory was written directly before it draws there again.
            cairo_surface_mark_dirty(byCairo);
            cairo_t* cr = cairo_create(byCairo);
            cairo_set_source_rgb(cr, (color & 0xFF) / 255.0, ((color >> 8) & 0xFF) / 255.0,
                                 ((color >> 16) & 0xFF) / 255.0);
            cairo_move_to(cr, origin[0], origin[1]);
            pango_cairo_show_layout(cr, layout);
            cairo_destroy(cr);
            cairo_surface_flush(byCairo);

            stamp.Draw(byStamp, origin[0], origin[1]);
            cairo_surface_flush(byStamp);
            ASSERT_EQ(std::memcmp(cairo_image_surface_get_data(byStamp), cairo_image_surface_get_data(byCairo), bytes),
                      0)
                << font << ", \"" << text << "\", colour " << std::hex << color << std::dec << ", at " << origin[0]
                << "," << origin[1];
            cairo_surface_destroy(byStamp);
            cairo_surface_destroy(byCairo);
          }
        }
        g_object_unref(layout);
      }
    }
  }

  cairo_surface_t* Probe = nullptr;
  PangoContext* Context = nullptr;
};

TEST_F(GtkTextStampTest, LeavesThePixelsCairoLeaves) { ExpectStampEqualsCairo(); }

// Subpixel antialiasing gives a pixel three coverages: still cairo's pixels.
TEST_F(GtkTextStampTest, LeavesThePixelsCairoLeavesWithSubpixelGlyphs) {
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_SUBPIXEL);
  cairo_font_options_set_subpixel_order(options, CAIRO_SUBPIXEL_ORDER_RGB);
  // The context copies the options, and this has to happen before the layouts are created from it.
  pango_cairo_context_set_font_options(Context, options);
  cairo_font_options_destroy(options);
  ExpectStampEqualsCairo();
}

// What the stamp reports as its ink holds every pixel it changes.
TEST_F(GtkTextStampTest, InkHoldsEveryChangedPixel) {
  PangoLayout* layout = Layout("Liberation Serif Bold Italic 14", "AVAWA ffi jjj");
  const TGtkTextStamp stamp(layout, 0xFFFFFF);
  // A new image surface starts zeroed, so with white text a non-zero word marks a changed pixel.
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 300, 60);
  stamp.Draw(surface, 20, 10);
  cairo_surface_flush(surface);
  const TRect ink = stamp.Ink();
  int changed = 0;
  for (int y = 0; y < 60; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(surface) +
                                                             y * cairo_image_surface_get_stride(surface));
    for (int x = 0; x < 300; ++x) {
      if (row[x] == 0) continue;
      ++changed;
      // Ink is relative to the drawing origin, hence the added 20 and 10, and its Right and Bottom
      // lie just outside: Right = 90 admits x up to 109.
      EXPECT_TRUE(x >= ink.Left + 20 && x < ink.Right + 20 && y >= ink.Top + 10 && y < ink.Bottom + 10)
          << x << "," << y;
    }
  }
  // Without this, a stamp that drew nothing would pass the loop above.
  EXPECT_GT(changed, 100);
  cairo_surface_destroy(surface);
  g_object_unref(layout);
}

}  // namespace
