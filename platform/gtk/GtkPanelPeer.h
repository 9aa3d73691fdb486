// The panel: a GtkLayout that holds its children at the core's positions and paints its own
// bevels, centred caption and, unless it shows its parent's, its background colour.
#pragma once

#include "platform/ExtCtrls.h"
#include "platform/gtk/GtkWidgetPeer.h"

class TGtkPanelPeer : public TGtkWidgetPeer, public TGtkContainer {
 public:
  explicit TGtkPanelPeer(TPanel& panel);

  GtkLayout* ChildArea() override { return GTK_LAYOUT(FWidget); }

 private:
  void ShowState(TPeerChange what) override;
  static gboolean OnDraw(GtkWidget* widget, cairo_t* cr, gpointer self);
  void Paint(cairo_t* cr) const;

  TPanel& FPanel;
};
