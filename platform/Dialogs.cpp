/*
 * Hands the backend a copy of the colour to edit, so a cancelled picker leaves the stored one as
 * it was.
 */
#include "platform/Dialogs.h"

#include "platform/Backend.h"
#include "platform/Forms.h"
#include "platform/LayoutValues.h"

bool TColorDialog::Execute() {
  TColor color = FColor;
  // An owner that is not a TForm reaches the backend as nullptr.
  if (!Backend().RunColorDialog(color, dynamic_cast<TForm*>(Owner()))) return false;
  FColor = color;
  return true;
}

bool TColorDialog::SetProperty(std::string_view name, const TLayoutValue& value) {
  if (name == "Color") return SetColor(static_cast<TColor>(LayoutInt(value))), true;
  return TComponent::SetProperty(name, value);
}
