/*
 * Keeps the state of the two button classes and tells their peers when it changes. The setters
 * here return early on an unchanged value, and SetProperty turns layout values into setter calls,
 * passing names it does not handle to TControl.
 */
#include "platform/Buttons.h"

#include "platform/Backend.h"
#include "platform/Forms.h"
#include "platform/LayoutValues.h"

void TBitBtn::SetKind(TBitBtnKind kind) {
  if (kind == FKind) return;
  FKind = kind;
  if (kind == bkOK) {
    SetCaption("OK");
    // Set directly, so that the one PeerChanged below covers the glyph and the default role
    // together.
    FDefault = true;
  } else if (kind == bkCancel) {
    SetCaption("Cancel");
    FCancel = true;
  }
  PeerChanged(pcState);
}

bool TBitBtn::Active() const {
  const TForm* form = GetParentForm(*this);
  // On a form, the form picks the button; without one, the button's own flag decides.
  return form != nullptr ? form->EnterButton() == this : FDefault;
}

void TBitBtn::FocusChanged() { PeerChanged(pcState); }

void TBitBtn::SetDefault(bool isDefault) {
  if (isDefault == FDefault) return;
  FDefault = isDefault;
  PeerChanged(pcState);
}

bool TBitBtn::SetProperty(std::string_view name, const TLayoutValue& value) {
  if (name == "Kind")
    return SetKind(LayoutEnum<TBitBtnKind>(value, {{"bkCustom", bkCustom}, {"bkOK", bkOK}, {"bkCancel", bkCancel}})),
           true;
  if (name == "Default") return SetDefault(LayoutBool(value)), true;
  if (name == "Cancel") return SetCancel(LayoutBool(value)), true;
  return TControl::SetProperty(name, value);
}

void TSpeedButton::SetFlat(bool flat) {
  if (flat == FFlat) return;
  FFlat = flat;
  PeerChanged(pcState);
}

bool TSpeedButton::SetProperty(std::string_view name, const TLayoutValue& value) {
  if (name == "Flat") return SetFlat(LayoutBool(value)), true;
  return TControl::SetProperty(name, value);
}
