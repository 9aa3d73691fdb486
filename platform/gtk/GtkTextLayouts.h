// Text laid out once: the dialog's title and credits never change, so each text in each font is
// shaped and drawn the first time, and after that only stamped.
#pragma once

#include <pango/pangocairo.h>

#include <map>
#include <memory>
#include <string>

#include "platform/Graphics.h"
#include "platform/gtk/GtkTextStamp.h"

class TGtkTextLayouts {
 public:
  struct TLayout {
    PangoLayout* Layout = nullptr;
    PangoRectangle Logical{};
    // The glyphs in the colour they were last drawn in.
    std::unique_ptr<TGtkTextStamp> Stamp;

    const TGtkTextStamp& StampIn(TColor color);
  };

  TGtkTextLayouts() = default;
  ~TGtkTextLayouts();
  TGtkTextLayouts(const TGtkTextLayouts&) = delete;
  TGtkTextLayouts& operator=(const TGtkTextLayouts&) = delete;

  // The layout of text in font at 96 dpi, with its logical extents in pixels.
  TLayout& Get(const TFont& font, const std::string& text);

 private:
  void Clear();

  PangoContext* FContext = nullptr;
  std::map<std::string, TLayout> FLayouts;
};
