#include "platform/gtk/GtkFormPeer.h"

#include <gdk/gdkx.h>

#include <algorithm>

#include "platform/gtk/GtkBackend.h"
#include "platform/gtk/GtkFrameExtents.h"
#include "platform/gtk/GtkKeys.h"
#include "platform/gtk/GtkSystem.h"

TGtkFormPeer::TGtkFormPeer(TForm& form)
    : FForm(form), FToplevel(gtk_window_new(GTK_WINDOW_TOPLEVEL)), FLayout(gtk_layout_new(nullptr, nullptr)) {
  g_object_ref_sink(FToplevel);
  gtk_container_add(GTK_CONTAINER(FToplevel), FLayout);
  gtk_widget_show(FLayout);
  // Positions are those of the client area, as the core keeps them, not of the frame.
  gtk_window_set_gravity(Window(), GDK_GRAVITY_STATIC);

  switch (FForm.BorderStyle()) {
    case bsNone:
      gtk_window_set_decorated(Window(), FALSE);
      break;
    case bsDialog:
      gtk_window_set_resizable(Window(), FALSE);
      gtk_window_set_type_hint(Window(), GDK_WINDOW_TYPE_HINT_DIALOG);
      break;
    case bsSizeable:
      break;
  }
  if (FForm.FormStyle() == fsStayOnTop) gtk_window_set_keep_above(Window(), TRUE);
  gtk_window_set_title(Window(), FForm.Caption().c_str());

  g_signal_connect(FToplevel, "configure-event", G_CALLBACK(OnConfigure), this);
  g_signal_connect(FToplevel, "delete-event", G_CALLBACK(OnDelete), this);
  g_signal_connect(FToplevel, "key-press-event", G_CALLBACK(OnKeyPress), this);
  g_signal_connect(FToplevel, "realize", G_CALLBACK(OnRealize), this);
  g_signal_connect(FLayout, "draw", G_CALLBACK(OnDrawBackground), this);

  ApplyBounds();
  GtkBackend().AddForm(this);
  ApplySystemHints();
}

TGtkFormPeer::~TGtkFormPeer() {
  GtkBackend().RemoveForm(this);
  g_signal_handlers_disconnect_by_data(FLayout, this);
  g_signal_handlers_disconnect_by_data(FToplevel, this);
  gtk_widget_destroy(FToplevel);
  g_object_unref(FToplevel);
  if (FTransientOwner != nullptr) g_object_unref(FTransientOwner);
}

void TGtkFormPeer::Changed(TPeerChange what) {
  switch (what) {
    case pcBounds:
      ApplyBounds();
      break;
    case pcCaption:
      gtk_window_set_title(Window(), FForm.Caption().c_str());
      break;
    case pcColor:
      gtk_widget_queue_draw(FLayout);
      break;
    default:
      break;
  }
}

THandle TGtkFormPeer::NativeHandle() const {
  gtk_widget_realize(FToplevel);
  GdkWindow* window = gtk_widget_get_window(FToplevel);
  return GDK_IS_X11_WINDOW(window) ? static_cast<THandle>(GDK_WINDOW_XID(window)) : 0;
}

TRect TGtkFormPeer::FrameMargins() const {
  gtk_widget_realize(FToplevel);
  GdkWindow* window = gtk_widget_get_window(FToplevel);
  // The window manager leaves the resize handles off a window of fixed size; GTK says the size
  // is fixed only as it maps the window, after the frame was asked for.
  if (!gtk_window_get_resizable(Window())) {
    GdkGeometry fixed{};
    fixed.min_width = fixed.max_width = std::max(FForm.Width(), 1);
    fixed.min_height = fixed.max_height = std::max(FForm.Height(), 1);
    fixed.win_gravity = GDK_GRAVITY_STATIC;
    gdk_window_set_geometry_hints(window, &fixed,
                                  static_cast<GdkWindowHints>(GDK_HINT_MIN_SIZE | GDK_HINT_MAX_SIZE | GDK_HINT_WIN_GRAVITY));
  }
  return AskFrameExtents(window);
}

void TGtkFormPeer::Show() {
  ApplySystemHints();
  gtk_widget_show(FToplevel);
}

void TGtkFormPeer::Hide() { gtk_widget_hide(FToplevel); }

void TGtkFormPeer::ApplySystemHints() {
  const gboolean skip = GtkBackend().SkipTaskbar() ? TRUE : FALSE;
  gtk_window_set_skip_taskbar_hint(Window(), skip);
  gtk_window_set_skip_pager_hint(Window(), skip);
  ApplyTransientFor();
}

void TGtkFormPeer::ApplyBounds() {
  const TRect bounds = FForm.BoundsRect();
  const int width = std::max(bounds.Width(), 1);
  const int height = std::max(bounds.Height(), 1);
  // poDefault leaves the place to the window manager.
  if (FForm.Position() != poDefault) gtk_window_move(Window(), bounds.Left, bounds.Top);
  gtk_window_resize(Window(), width, height);
  // A window the user cannot resize takes its size from what it holds.
  if (FForm.BorderStyle() == bsDialog) gtk_widget_set_size_request(FLayout, width, height);
}

void TGtkFormPeer::ApplyTransientFor() {
  GdkWindow* own = gtk_widget_get_window(FToplevel);
  if (own == nullptr) return;  // applied on realize
  const THandle owner = GtkBackend().DisabledWindow();
  if (owner == FTransientId) return;
  if (owner == 0) {
    ClearTransientFor(own);
    gtk_window_set_modal(Window(), FALSE);
    FTransientId = 0;
    return;
  }
  GdkWindow* foreign = ForeignWindow(owner);
  if (foreign == nullptr) return;  // that window is gone
  gdk_window_set_transient_for(own, foreign);
  gtk_window_set_modal(Window(), TRUE);
  // GDK keeps a plain pointer to the last parent it was given: ours stays alive with it.
  if (FTransientOwner != nullptr) g_object_unref(FTransientOwner);
  FTransientOwner = foreign;
  FTransientId = owner;
}

gboolean TGtkFormPeer::OnConfigure(GtkWidget*, GdkEventConfigure* event, gpointer self) {
  TForm& form = static_cast<TGtkFormPeer*>(self)->FForm;
  form.InputMoved(event->x, event->y);
  form.InputResize(event->width, event->height);
  return FALSE;
}

gboolean TGtkFormPeer::OnDelete(GtkWidget*, GdkEvent*, gpointer self) {
  // The core decides: the form's window procedure may close it, or not.
  TMessage message;
  message.Msg = WM_CLOSE;
  static_cast<TGtkFormPeer*>(self)->FForm.Perform(message);
  return TRUE;
}

// A key the core takes goes no further; any other one the focused control still sees.
gboolean TGtkFormPeer::OnKeyPress(GtkWidget*, GdkEventKey* event, gpointer self) {
  TForm& form = static_cast<TGtkFormPeer*>(self)->FForm;
  return form.InputKey(VirtualKeyOf(*event), ShiftStateOf(event->state)) ? TRUE : FALSE;
}

void TGtkFormPeer::OnRealize(GtkWidget*, gpointer self) { static_cast<TGtkFormPeer*>(self)->ApplyTransientFor(); }

gboolean TGtkFormPeer::OnDrawBackground(GtkWidget* widget, cairo_t* cr, gpointer self) {
  const TColor color = static_cast<TGtkFormPeer*>(self)->FForm.Color();
  // The dialog face stays the theme's own.
  if (color == clBtnFace) return FALSE;
  SetSourceColor(cr, color);
  cairo_rectangle(cr, 0, 0, gtk_widget_get_allocated_width(widget), gtk_widget_get_allocated_height(widget));
  cairo_fill(cr);
  return FALSE;  // the children draw next
}
