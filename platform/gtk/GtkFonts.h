// The program's fonts for pango. The layouts and the credits name Windows faces; each is
// asked for by its name first, then by the installed face with the same widths, then by its
// generic family, so that text takes the room it was laid out for.
#pragma once

#include <pango/pango.h>

#include "platform/Graphics.h"

// font in whole pixels at the program's 96 dpi; free it with pango_font_description_free.
PangoFontDescription* NewPangoFont(const TFont& font);
