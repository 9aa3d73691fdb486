// TBitBtn (the dialog's push button with a glyph, OK and Cancel roles) and TSpeedButton (a
// flat button that takes no focus).
#pragma once

#include "platform/Controls.h"

// bkOK and bkCancel give the standard caption and glyph, and the dialog role that goes with them.
enum TBitBtnKind { bkCustom, bkOK, bkCancel };

// A push button with a glyph. Peers show Caption (pcCaption) and, on pcState, Kind()'s glyph
// and whether it is Active (drawn as the default button).
class TBitBtn : public TControl {
 public:
  using TControl::TControl;

  TBitBtnKind Kind() const { return FKind; }
  // bkOK: caption "OK", the default button; bkCancel: caption "Cancel", the cancel button.
  void SetKind(TBitBtnKind kind);
  // Enter presses the default button unless another button has the focus.
  bool Default() const { return FDefault; }
  void SetDefault(bool isDefault);
  // Esc presses the cancel button.
  bool Cancel() const { return FCancel; }
  void SetCancel(bool isCancel) { FCancel = isCancel; }
  // The button Enter presses now, which shows as the default one: this button has the focus,
  // or it is the default button and no other button has the focus.
  bool Active() const;
  // The focus moved on this button's form: the peer shows again whether it is Active.
  void FocusChanged();

  bool CanFocus() const override { return Visible(); }

  bool SetProperty(std::string_view name, const TLayoutValue& value) override;

 private:
  TBitBtnKind FKind = bkCustom;
  bool FDefault = false;
  bool FCancel = false;
};

// A button that never takes the focus. Peers show Caption (pcCaption), Cursor (pcCursor) and,
// on pcState, whether it is Flat (no frame until the pointer is over it).
class TSpeedButton : public TControl {
 public:
  using TControl::TControl;

  bool Flat() const { return FFlat; }
  void SetFlat(bool flat);

  bool SetProperty(std::string_view name, const TLayoutValue& value) override;

 private:
  bool FFlat = false;
};
