// Text laid out once: the dialog's title and credits never change, so each text in each font is
// shaped the first time it is drawn, and after that only drawn.
#pragma once

#include <pango/pangocairo.h>

#include <map>
#include <string>

#include "platform/Graphics.h"

class TGtkTextLayouts {
 public:
  struct TLayout {
    PangoLayout* Layout = nullptr;
    PangoRectangle Ink{};
    PangoRectangle Logical{};
  };

  TGtkTextLayouts() = default;
  ~TGtkTextLayouts();
  TGtkTextLayouts(const TGtkTextLayouts&) = delete;
  TGtkTextLayouts& operator=(const TGtkTextLayouts&) = delete;

  // The layout of text in font at 96 dpi, with its extents in pixels.
  const TLayout& Get(const TFont& font, const std::string& text);

 private:
  void Clear();

  PangoContext* FContext = nullptr;
  std::map<std::string, TLayout> FLayouts;
};
