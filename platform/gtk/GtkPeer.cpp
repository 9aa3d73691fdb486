/*
 * Places control widgets and sets their cursors for the peers. PlaceInParent finds the parent's
 * layout through its peer, puts the widget there and leaves the size to MoveInParent, which also
 * serves later bounds changes.
 */
#include "platform/gtk/GtkPeer.h"

#include <algorithm>

namespace {

GtkLayout* ParentArea(const TControl& control) {
  if (control.Parent() == nullptr) return nullptr;
  auto* parent = dynamic_cast<TGtkContainer*>(control.Parent()->Peer());
  return parent != nullptr ? parent->ChildArea() : nullptr;
}

}  // namespace

bool PlaceInParent(const TControl& control, GtkWidget* widget) {
  GtkLayout* area = ParentArea(control);
  if (area == nullptr) return false;
  gtk_layout_put(area, widget, control.Left(), control.Top());
  MoveInParent(control, widget);
  return true;
}

void MoveInParent(const TControl& control, GtkWidget* widget) {
  GtkWidget* parent = gtk_widget_get_parent(widget);
  // A widget not yet placed, or held by something other than a layout, is left as it is.
  if (parent == nullptr || !GTK_IS_LAYOUT(parent)) return;
  auto* area = GTK_LAYOUT(parent);
  gtk_layout_move(area, widget, control.Left(), control.Top());
  // A layout gives each child its requested size and asks nothing of the window for it.
  gtk_widget_set_size_request(widget, std::max(control.Width(), 1), std::max(control.Height(), 1));
}

void ApplyCursor(GtkWidget* widget, TCursor cursor) {
  GdkWindow* window = gtk_widget_get_window(widget);
  if (window == nullptr) return;
  GdkDisplay* display = gdk_window_get_display(window);
  GdkCursor* shape = nullptr;
  if (cursor == crNone) shape = gdk_cursor_new_for_display(display, GDK_BLANK_CURSOR);
  else if (cursor == crHandPoint) shape = gdk_cursor_new_from_name(display, "pointer");
  // For any other cursor shape stays null, which makes the window show its parent window's cursor.
  gdk_window_set_cursor(window, shape);
  if (shape != nullptr) g_object_unref(shape);
}
