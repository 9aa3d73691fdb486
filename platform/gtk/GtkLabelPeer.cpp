/*
 * Builds a GtkLabel aligned to the top left and sets its text when the caption is what changed.
 */
#include "platform/gtk/GtkLabelPeer.h"

TGtkLabelPeer::TGtkLabelPeer(TLabel& label) : TGtkWidgetPeer(label, gtk_label_new(nullptr)) {
  gtk_label_set_xalign(GTK_LABEL(FWidget), 0.0f);
  gtk_label_set_yalign(GTK_LABEL(FWidget), 0.0f);
  UseFormFont(FWidget);
  Attach();
}

void TGtkLabelPeer::ShowState(TPeerChange what) {
  if (what == pcCaption) gtk_label_set_text(GTK_LABEL(FWidget), FControl.Caption().c_str());
}
