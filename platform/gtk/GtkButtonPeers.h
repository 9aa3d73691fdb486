// Push buttons: the bitmap button as a GtkButton with the kind's icon and the default role,
// and the speed button as a flat button that takes no focus.
#pragma once

#include "platform/Buttons.h"
#include "platform/gtk/GtkWidgetPeer.h"

class TGtkBitBtnPeer : public TGtkWidgetPeer {
 public:
  explicit TGtkBitBtnPeer(TBitBtn& button);

 private:
  void ShowState(TPeerChange what) override;
  static void OnClicked(GtkButton* button, gpointer self);

  TBitBtn& FButton;
  GtkWidget* const FIcon;
  GtkWidget* const FLabel;
};

// Sits in an event box so the hand cursor covers exactly the button.
class TGtkSpeedButtonPeer : public TGtkWidgetPeer {
 public:
  explicit TGtkSpeedButtonPeer(TSpeedButton& button);

 private:
  void ShowState(TPeerChange what) override;
  static void OnClicked(GtkButton* button, gpointer self);
  static void OnRealize(GtkWidget* widget, gpointer self);
  void ApplyCursor();

  TSpeedButton& FButton;
  GtkWidget* const FInner;
  GtkWidget* const FLabel;
};
