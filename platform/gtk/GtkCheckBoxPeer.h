// The check box: a GtkCheckButton whose user toggles are reported as clicks.
#pragma once

#include "platform/StdCtrls.h"
#include "platform/gtk/GtkWidgetPeer.h"

class TGtkCheckBoxPeer : public TGtkWidgetPeer {
 public:
  explicit TGtkCheckBoxPeer(TCheckBox& checkBox);

 private:
  void ShowState(TPeerChange what) override;
  static void OnToggled(GtkToggleButton* button, gpointer self);

  TCheckBox& FCheckBox;
  GtkWidget* const FLabel;
};
