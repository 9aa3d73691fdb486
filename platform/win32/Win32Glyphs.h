// The glyphs of the standard buttons, drawn once when first asked for: a green tick for OK,
// a red cross for Cancel.
#pragma once

#include "platform/Buttons.h"

struct HICON__;

// nullptr for buttons of no standard kind.
HICON__* StandardGlyph(TBitBtnKind kind);
