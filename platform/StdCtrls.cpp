/*
 * Routes layout values and user clicks alike through SetChecked, which tells the peer before it
 * calls Click.
 */
#include "platform/StdCtrls.h"

#include "platform/Application.h"
#include "platform/Backend.h"
#include "platform/LayoutValues.h"

void TCheckBox::SetChecked(bool checked) {
  // An equal state stops here, so a handler that sets the same value again does not recurse.
  if (checked == FChecked) return;
  FChecked = checked;
  PeerChanged(pcState);
  Click();
}

void TCheckBox::InputClick() {
  Application->Dispatch([this] { SetChecked(!FChecked); });
}

bool TCheckBox::SetProperty(std::string_view name, const TLayoutValue& value) {
  if (name == "Checked") return SetChecked(LayoutBool(value)), true;
  return TControl::SetProperty(name, value);
}
