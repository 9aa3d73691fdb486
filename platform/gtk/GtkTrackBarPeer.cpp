#include "platform/gtk/GtkTrackBarPeer.h"

#include <cmath>

#include "platform/gtk/GtkKeys.h"

namespace {

// The theme's marks: 7 pixels long, 8 from the trough's middle line, in the text colour at
// 55 % (Adwaita's look for them).
constexpr int TickLength = 7;
constexpr int TickGap = 8;
constexpr double TickAlpha = 0.55;

}  // namespace

TGtkTrackBarPeer::TGtkTrackBarPeer(TTrackBar& trackBar)
    : TGtkWidgetPeer(trackBar, gtk_scale_new(GTK_ORIENTATION_HORIZONTAL, nullptr)), FTrackBar(trackBar) {
  gtk_scale_set_draw_value(GTK_SCALE(FWidget), FALSE);
  gtk_range_set_round_digits(GTK_RANGE(FWidget), 0);
  // A left click beside the thumb pages towards the click, repeating while held, instead of
  // jumping there; and the thumb always follows the pointer, where GTK would slow it down to
  // fine-tune after a long press on it. GTK keeps both per screen, for the whole program.
  g_object_set(gtk_settings_get_default(), "gtk-primary-button-warps-slider", FALSE, "gtk-long-press-time", G_MAXINT,
               nullptr);
  g_signal_connect(FWidget, "value-changed", G_CALLBACK(OnValueChanged), this);
  g_signal_connect(FWidget, "change-value", G_CALLBACK(OnChangeValue), this);
  // Before the scale draws itself: the thumb covers the ticks.
  g_signal_connect(FWidget, "draw", G_CALLBACK(OnDraw), this);
  g_signal_connect(FWidget, "button-press-event", G_CALLBACK(OnButtonPress), this);
  // A GtkScale has no signal for the end of a drag; the button's release ends it.
  g_signal_connect(FWidget, "button-release-event", G_CALLBACK(OnButtonRelease), this);
  g_signal_connect(FWidget, "key-press-event", G_CALLBACK(OnKeyPress), this);
  g_signal_connect(FWidget, "key-release-event", G_CALLBACK(OnKeyRelease), this);
  g_signal_connect(FWidget, "move-slider", G_CALLBACK(OnMoveSlider), this);
  Attach();
}

void TGtkTrackBarPeer::ShowState(TPeerChange what) {
  if (what != pcState) return;
  // Showing the core's state is no input.
  g_signal_handlers_block_by_func(FWidget, reinterpret_cast<gpointer>(OnValueChanged), this);
  GtkAdjustment* adjustment = gtk_range_get_adjustment(GTK_RANGE(FWidget));
  gtk_adjustment_configure(adjustment, FTrackBar.Position(), FTrackBar.Min(), FTrackBar.Max(), 1, FTrackBar.PageSize(), 0);
  g_signal_handlers_unblock_by_func(FWidget, reinterpret_cast<gpointer>(OnValueChanged), this);
  gtk_widget_queue_draw(FWidget);
}

double TGtkTrackBarPeer::ThumbMiddle(double value) const {
  auto* range = GTK_RANGE(FWidget);
  GdkRectangle trough;
  gtk_range_get_range_rect(range, &trough);
  int sliderStart = 0;
  int sliderEnd = 0;
  gtk_range_get_slider_range(range, &sliderStart, &sliderEnd);
  const int sliderLength = sliderEnd - sliderStart;
  const double span = static_cast<double>(FTrackBar.Max()) - FTrackBar.Min();
  const double fraction = span > 0 ? (value - FTrackBar.Min()) / span : 0.0;
  // Whole pixels, cut down as GTK places the thumb.
  return std::floor(trough.x + (trough.width - sliderLength) * fraction) + sliderLength / 2;
}

// A tick every Frequency from Min, and one at Max, on the sides TickMarks names, each where
// the middle of the thumb stands at that value.
void TGtkTrackBarPeer::DrawTicks(cairo_t* cr) const {
  GdkRectangle trough;
  gtk_range_get_range_rect(GTK_RANGE(FWidget), &trough);
  const int middle = trough.y + trough.height / 2;
  const TTickMark sides = FTrackBar.TickMarks();

  auto tick = [&](double value) {
    const double x = ThumbMiddle(value);
    if (sides != tmBottomRight) cairo_rectangle(cr, x, middle - TickGap - TickLength + 1, 1, TickLength);
    if (sides != tmTopLeft) cairo_rectangle(cr, x, middle + TickGap, 1, TickLength);
  };
  const int step = FTrackBar.Frequency();
  if (step > 0) {
    for (long long value = FTrackBar.Min(); value < FTrackBar.Max(); value += step) tick(static_cast<double>(value));
  }
  tick(FTrackBar.Max());

  GtkStyleContext* style = gtk_widget_get_style_context(FWidget);
  GdkRGBA colour;
  gtk_style_context_get_color(style, gtk_style_context_get_state(style), &colour);
  cairo_set_source_rgba(cr, colour.red, colour.green, colour.blue, colour.alpha * TickAlpha);
  cairo_fill(cr);
}

// A dragged scale reports positions between whole values.
void TGtkTrackBarPeer::ReportPosition() {
  FTrackBar.InputScroll(static_cast<int>(std::lround(gtk_range_get_value(GTK_RANGE(FWidget)))));
}

void TGtkTrackBarPeer::OnValueChanged(GtkRange*, gpointer self) {
  static_cast<TGtkTrackBarPeer*>(self)->ReportPosition();
}

// GTK pages on for as long as the button is held, past the click; the standard track bar
// stops once the thumb has reached it.
gboolean TGtkTrackBarPeer::OnChangeValue(GtkRange* range, GtkScrollType scroll, gdouble value, gpointer self) {
  auto* peer = static_cast<TGtkTrackBarPeer*>(self);
  if (!peer->FPressX || (scroll != GTK_SCROLL_PAGE_FORWARD && scroll != GTK_SCROLL_PAGE_BACKWARD)) return FALSE;
  const double current = gtk_range_get_value(range);
  const double thumb = peer->ThumbMiddle(current);
  return value > current ? thumb >= *peer->FPressX : thumb <= *peer->FPressX;
}

gboolean TGtkTrackBarPeer::OnDraw(GtkWidget*, cairo_t* cr, gpointer self) {
  static_cast<TGtkTrackBarPeer*>(self)->DrawTicks(cr);
  return FALSE;
}

gboolean TGtkTrackBarPeer::OnButtonPress(GtkWidget*, GdkEventButton* event, gpointer self) {
  if (event->button != GDK_BUTTON_PRIMARY) return FALSE;
  static_cast<TGtkTrackBarPeer*>(self)->FPressX = event->x;
  // Shift would make GTK fine-tune a drag or jump to the click; the standard track bar does
  // neither. The scale handles the press after this.
  event->state &= ~static_cast<guint>(GDK_SHIFT_MASK);
  return FALSE;
}

gboolean TGtkTrackBarPeer::OnButtonRelease(GtkWidget*, GdkEventButton* event, gpointer self) {
  auto* peer = static_cast<TGtkTrackBarPeer*>(self);
  if (event->button == GDK_BUTTON_PRIMARY) peer->FPressX.reset();
  peer->ReportPosition();
  return FALSE;
}

// The key's value, not its hardware key: with Num Lock on, the keypad's 4 is no Left.
gboolean TGtkTrackBarPeer::OnKeyPress(GtkWidget*, GdkEventKey* event, gpointer self) {
  return static_cast<TGtkTrackBarPeer*>(self)->FTrackBar.InputKeyDown(KeysymToVirtualKey(event->keyval));
}

gboolean TGtkTrackBarPeer::OnKeyRelease(GtkWidget*, GdkEventKey* event, gpointer self) {
  return static_cast<TGtkTrackBarPeer*>(self)->FTrackBar.InputKeyUp(KeysymToVirtualKey(event->keyval));
}

// GTK's own key bindings (plus, minus and the like): the standard track bar has none.
void TGtkTrackBarPeer::OnMoveSlider(GtkRange* range, GtkScrollType, gpointer) {
  g_signal_stop_emission_by_name(range, "move-slider");
}
