#include "platform/gtk/GtkButtonPeers.h"

namespace {

// The kind's glyph from the icon theme; none without one (the caption still says it all).
const char* IconName(TBitBtnKind kind) {
  switch (kind) {
    case bkOK: return "emblem-ok-symbolic";
    case bkCancel: return "window-close-symbolic";
    default: return nullptr;
  }
}

}  // namespace

TGtkBitBtnPeer::TGtkBitBtnPeer(TBitBtn& button)
    : TGtkWidgetPeer(button, gtk_button_new()),
      Button(button),
      Icon(gtk_image_new()),
      Label(gtk_label_new(nullptr)) {
  GtkWidget* content = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 4);
  gtk_widget_set_halign(content, GTK_ALIGN_CENTER);
  gtk_box_pack_start(GTK_BOX(content), Icon, FALSE, FALSE, 0);
  gtk_box_pack_start(GTK_BOX(content), Label, FALSE, FALSE, 0);
  gtk_container_add(GTK_CONTAINER(Widget), content);
  gtk_widget_show(content);
  gtk_widget_show(Label);
  UseFormFont(Label);
  MakeCompact(Widget);
  g_signal_connect(Widget, "clicked", G_CALLBACK(OnClicked), this);
  Attach();
}

void TGtkBitBtnPeer::ShowState(TPeerChange what) {
  if (what == pcCaption) gtk_label_set_text(GTK_LABEL(Label), Button.Caption().c_str());
  if (what != pcState) return;
  const char* icon = IconName(Button.Kind());
  const bool themed = icon != nullptr && gtk_icon_theme_has_icon(gtk_icon_theme_get_default(), icon);
  if (themed) gtk_image_set_from_icon_name(GTK_IMAGE(Icon), icon, GTK_ICON_SIZE_BUTTON);
  gtk_widget_set_visible(Icon, themed);
  gtk_widget_set_can_default(Widget, Button.Default());
  // Only a widget inside a window can be its default; Attach places it before showing this.
  if (Button.Default() && gtk_widget_is_toplevel(gtk_widget_get_toplevel(Widget))) gtk_widget_grab_default(Widget);
}

void TGtkBitBtnPeer::OnClicked(GtkButton*, gpointer self) { static_cast<TGtkBitBtnPeer*>(self)->Button.InputClick(); }

TGtkSpeedButtonPeer::TGtkSpeedButtonPeer(TSpeedButton& button)
    : TGtkWidgetPeer(button, gtk_event_box_new()),
      Button(button),
      Inner(gtk_button_new()),
      Label(gtk_label_new(nullptr)) {
  // Inner goes when the event box goes: no click can come after this peer.
  gtk_container_add(GTK_CONTAINER(Inner), Label);
  gtk_container_add(GTK_CONTAINER(Widget), Inner);
  gtk_widget_show(Label);
  gtk_widget_show(Inner);
  UseFormFont(Label);
  MakeCompact(Inner);
  gtk_widget_set_can_focus(Inner, FALSE);
  g_signal_connect(Inner, "clicked", G_CALLBACK(OnClicked), this);
  g_signal_connect(Widget, "realize", G_CALLBACK(OnRealize), this);
  Attach();
}

void TGtkSpeedButtonPeer::ShowState(TPeerChange what) {
  switch (what) {
    case pcCaption:
      gtk_label_set_text(GTK_LABEL(Label), Button.Caption().c_str());
      break;
    case pcCursor:
      ApplyCursor();
      break;
    case pcState:
      gtk_button_set_relief(GTK_BUTTON(Inner), Button.Flat() ? GTK_RELIEF_NONE : GTK_RELIEF_NORMAL);
      break;
    default:
      break;
  }
}

void TGtkSpeedButtonPeer::OnClicked(GtkButton*, gpointer self) {
  static_cast<TGtkSpeedButtonPeer*>(self)->Button.InputClick();
}

void TGtkSpeedButtonPeer::OnRealize(GtkWidget*, gpointer self) {
  static_cast<TGtkSpeedButtonPeer*>(self)->ApplyCursor();
}

void TGtkSpeedButtonPeer::ApplyCursor() { ::ApplyCursor(Widget, Button.Cursor()); }
