/*
 * Builds the GTK widgets for two kinds of push button, keeps them in step with the core's buttons
 * and hands clicks back through InputClick. Each constructor puts its widgets together, connects
 * the signals and calls Attach last, since that already leads to ShowState, which needs the
 * finished widgets. Later changes come through ShowState too, one kind at a time.
 */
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
      FButton(button),
      FIcon(gtk_image_new()),
      FLabel(gtk_label_new(nullptr)) {
  // Icon and caption share one centred box, so they stay together in the middle of a wide button.
  // FIcon is not shown here: ShowState decides that.
  GtkWidget* content = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 4);
  gtk_widget_set_halign(content, GTK_ALIGN_CENTER);
  gtk_box_pack_start(GTK_BOX(content), FIcon, FALSE, FALSE, 0);
  gtk_box_pack_start(GTK_BOX(content), FLabel, FALSE, FALSE, 0);
  gtk_container_add(GTK_CONTAINER(FWidget), content);
  gtk_widget_show(content);
  gtk_widget_show(FLabel);
  UseFormFont(FLabel);
  MakeCompact(FWidget);
  g_signal_connect(FWidget, "clicked", G_CALLBACK(OnClicked), this);
  Attach();
}

void TGtkBitBtnPeer::ShowState(TPeerChange what) {
  if (what == pcCaption) gtk_label_set_text(GTK_LABEL(FLabel), FButton.Caption().c_str());
  if (what != pcState) return;
  const char* icon = IconName(FButton.Kind());
  // A kind without an icon name stops at the null test, so the theme is never asked for a null
  // name. The image is then hidden and the caption is centred alone.
  const bool themed = icon != nullptr && gtk_icon_theme_has_icon(gtk_icon_theme_get_default(), icon);
  if (themed) gtk_image_set_from_icon_name(GTK_IMAGE(FIcon), icon, GTK_ICON_SIZE_BUTTON);
  gtk_widget_set_visible(FIcon, themed);
  // Must come before the grab below: GTK makes only a widget that can be default the window's
  // default.
  gtk_widget_set_can_default(FWidget, FButton.Default());
  // Only a widget inside a window can be its default; Attach places it before showing this.
  if (FButton.Default() && gtk_widget_is_toplevel(gtk_widget_get_toplevel(FWidget))) gtk_widget_grab_default(FWidget);
}

void TGtkBitBtnPeer::OnClicked(GtkButton*, gpointer self) { static_cast<TGtkBitBtnPeer*>(self)->FButton.InputClick(); }

TGtkSpeedButtonPeer::TGtkSpeedButtonPeer(TSpeedButton& button)
    : TGtkWidgetPeer(button, gtk_event_box_new()),
      FButton(button),
      FInner(gtk_button_new()),
      FLabel(gtk_label_new(nullptr)) {
  // Inner goes when the event box goes: no click can come after this peer.
  gtk_container_add(GTK_CONTAINER(FInner), FLabel);
  gtk_container_add(GTK_CONTAINER(FWidget), FInner);
  gtk_widget_show(FLabel);
  gtk_widget_show(FInner);
  UseFormFont(FLabel);
  MakeCompact(FInner);
  // A click leaves the keyboard focus on the control that had it.
  gtk_widget_set_can_focus(FInner, FALSE);
  g_signal_connect(FInner, "clicked", G_CALLBACK(OnClicked), this);
  // A cursor is set on a GdkWindow, which the event box has only once realized, so it is applied
  // again then.
  g_signal_connect(FWidget, "realize", G_CALLBACK(OnRealize), this);
  Attach();
}

void TGtkSpeedButtonPeer::ShowState(TPeerChange what) {
  switch (what) {
    case pcCaption:
      gtk_label_set_text(GTK_LABEL(FLabel), FButton.Caption().c_str());
      break;
    case pcCursor:
      ApplyCursor();
      break;
    case pcState:
      gtk_button_set_relief(GTK_BUTTON(FInner), FButton.Flat() ? GTK_RELIEF_NONE : GTK_RELIEF_NORMAL);
      break;
    default:
      break;
  }
}

void TGtkSpeedButtonPeer::OnClicked(GtkButton*, gpointer self) {
  static_cast<TGtkSpeedButtonPeer*>(self)->FButton.InputClick();
}

void TGtkSpeedButtonPeer::OnRealize(GtkWidget*, gpointer self) {
  static_cast<TGtkSpeedButtonPeer*>(self)->ApplyCursor();
}

// The leading :: is needed: inside the class the member's name hides the free function.
void TGtkSpeedButtonPeer::ApplyCursor() { ::ApplyCursor(FWidget, FButton.Cursor()); }
