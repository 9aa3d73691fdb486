// TColorDialog: the system's colour picker as a component.
#pragma once

#include "platform/Controls.h"
#include "platform/Types.h"

// The system's colour picker, started from Color.
class TColorDialog : public TComponent {
 public:
  using TComponent::TComponent;

  TColor Color() const { return FColor; }
  void SetColor(TColor color) { FColor = color; }
  // True when the user confirms; only then does Color change. The dialog is modal to the
  // form that owns this component.
  bool Execute();

  bool SetProperty(std::string_view name, const TLayoutValue& value) override;

 private:
  TColor FColor = clBlack;
};
