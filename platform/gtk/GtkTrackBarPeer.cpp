#include "platform/gtk/GtkTrackBarPeer.h"

#include <gdk/gdkkeysyms.h>

#include <cmath>

TGtkTrackBarPeer::TGtkTrackBarPeer(TTrackBar& trackBar)
    : TGtkWidgetPeer(trackBar, gtk_scale_new(GTK_ORIENTATION_HORIZONTAL, nullptr)), TrackBar(trackBar) {
  gtk_scale_set_draw_value(GTK_SCALE(Widget), FALSE);
  gtk_range_set_round_digits(GTK_RANGE(Widget), 0);
  g_signal_connect(Widget, "value-changed", G_CALLBACK(OnValueChanged), this);
  // A GtkScale has no signal for the end of a drag or of a key press; these events end both.
  g_signal_connect(Widget, "button-release-event", G_CALLBACK(OnButtonRelease), this);
  g_signal_connect(Widget, "key-release-event", G_CALLBACK(OnKeyRelease), this);
  Attach();
}

void TGtkTrackBarPeer::ShowState(TPeerChange what) {
  if (what != pcState) return;
  // Showing the core's state is no input.
  g_signal_handlers_block_by_func(Widget, reinterpret_cast<gpointer>(OnValueChanged), this);
  GtkAdjustment* adjustment = gtk_range_get_adjustment(GTK_RANGE(Widget));
  gtk_adjustment_configure(adjustment, TrackBar.Position(), TrackBar.Min(), TrackBar.Max(), 1, TrackBar.PageSize(), 0);
  g_signal_handlers_unblock_by_func(Widget, reinterpret_cast<gpointer>(OnValueChanged), this);
  ApplyMarks();
}

// A mark every Frequency from Min, and one at Max, on the sides TickMarks names.
void TGtkTrackBarPeer::ApplyMarks() {
  auto* scale = GTK_SCALE(Widget);
  gtk_scale_clear_marks(scale);
  const TTickMark sides = TrackBar.TickMarks();
  const int step = TrackBar.Frequency();
  for (const GtkPositionType side : {GTK_POS_TOP, GTK_POS_BOTTOM}) {
    if ((side == GTK_POS_TOP && sides == tmBottomRight) || (side == GTK_POS_BOTTOM && sides == tmTopLeft)) continue;
    if (step > 0) {
      for (int value = TrackBar.Min(); value < TrackBar.Max(); value += step)
        gtk_scale_add_mark(scale, value, side, nullptr);
    }
    gtk_scale_add_mark(scale, TrackBar.Max(), side, nullptr);
  }
}

// A dragged scale reports positions between whole values.
void TGtkTrackBarPeer::ReportPosition() {
  TrackBar.InputScroll(static_cast<int>(std::lround(gtk_range_get_value(GTK_RANGE(Widget)))));
}

void TGtkTrackBarPeer::OnValueChanged(GtkRange*, gpointer self) {
  static_cast<TGtkTrackBarPeer*>(self)->ReportPosition();
}

gboolean TGtkTrackBarPeer::OnButtonRelease(GtkWidget*, GdkEventButton*, gpointer self) {
  static_cast<TGtkTrackBarPeer*>(self)->ReportPosition();
  return FALSE;
}

gboolean TGtkTrackBarPeer::OnKeyRelease(GtkWidget*, GdkEventKey* event, gpointer self) {
  switch (event->keyval) {
    case GDK_KEY_Left: case GDK_KEY_Right: case GDK_KEY_Up: case GDK_KEY_Down:
    case GDK_KEY_KP_Left: case GDK_KEY_KP_Right: case GDK_KEY_KP_Up: case GDK_KEY_KP_Down:
    case GDK_KEY_Page_Up: case GDK_KEY_Page_Down: case GDK_KEY_Home: case GDK_KEY_End:
    case GDK_KEY_KP_Page_Up: case GDK_KEY_KP_Page_Down: case GDK_KEY_KP_Home: case GDK_KEY_KP_End:
      static_cast<TGtkTrackBarPeer*>(self)->ReportPosition();
      break;
    default:
      break;  // only the keys that move the slider end a key press of its own
  }
  return FALSE;
}
