#include "platform/gtk/GtkCheckBoxPeer.h"

TGtkCheckBoxPeer::TGtkCheckBoxPeer(TCheckBox& checkBox)
    : TGtkWidgetPeer(checkBox, gtk_check_button_new()), FCheckBox(checkBox), FLabel(gtk_label_new(nullptr)) {
  gtk_container_add(GTK_CONTAINER(FWidget), FLabel);
  gtk_widget_show(FLabel);
  UseFormFont(FLabel);
  MakeCompact(FWidget);
  g_signal_connect(FWidget, "toggled", G_CALLBACK(OnToggled), this);
  Attach();
}

void TGtkCheckBoxPeer::ShowState(TPeerChange what) {
  if (what == pcCaption) gtk_label_set_text(GTK_LABEL(FLabel), FCheckBox.Caption().c_str());
  if (what != pcState) return;
  // Showing the core's state is no input.
  g_signal_handlers_block_by_func(FWidget, reinterpret_cast<gpointer>(OnToggled), this);
  gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(FWidget), FCheckBox.Checked());
  g_signal_handlers_unblock_by_func(FWidget, reinterpret_cast<gpointer>(OnToggled), this);
}

// The core toggles its own state and tells this peer, which then shows the same again.
void TGtkCheckBoxPeer::OnToggled(GtkToggleButton*, gpointer self) {
  static_cast<TGtkCheckBoxPeer*>(self)->FCheckBox.InputClick();
}
