// The label: a GtkLabel in the form's font, its text from the top left of its bounds.
#pragma once

#include "platform/StdCtrls.h"
#include "platform/gtk/GtkWidgetPeer.h"

class TGtkLabelPeer : public TGtkWidgetPeer {
 public:
  explicit TGtkLabelPeer(TLabel& label);

 private:
  void ShowState(TPeerChange what) override;
};
