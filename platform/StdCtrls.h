// TLabel (a caption) and TCheckBox.
#pragma once

#include "platform/Controls.h"

// A caption on the parent's background; takes no focus. Peers show Caption (pcCaption).
class TLabel : public TControl {
 public:
  using TControl::TControl;
};

// Peers show Caption (pcCaption) and, on pcState, Checked(). A user's click is reported with
// InputClick, which toggles the box; a peer told to show the state it already shows must not
// report that as input.
class TCheckBox : public TControl {
 public:
  using TControl::TControl;

  bool Checked() const { return FChecked; }
  // Fires OnClick only when the state really changes.
  void SetChecked(bool checked);

  bool CanFocus() const override { return Visible(); }
  // Toggles, then fires OnClick.
  void InputClick() override;

  bool SetProperty(std::string_view name, const TLayoutValue& value) override;

 private:
  bool FChecked = false;
};
