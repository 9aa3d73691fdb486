// The track bar: a horizontal GtkScale with no value shown. Its ticks are drawn here rather
// than as GtkScale marks, which a scale also stops at. Keys go to the core, which moves the
// slider as the standard track bar does; a click beside the thumb pages towards the click
// until the thumb gets there. Every value the user drags or pages it to is reported as a
// scroll, and the end of a drag or of a click once more.
#pragma once

#include <optional>

#include "platform/ComCtrls.h"
#include "platform/gtk/GtkWidgetPeer.h"

class TGtkTrackBarPeer : public TGtkWidgetPeer {
 public:
  explicit TGtkTrackBarPeer(TTrackBar& trackBar);

 private:
  void ShowState(TPeerChange what) override;
  // Where the middle of the thumb stands at value, in the widget's pixels.
  double ThumbMiddle(double value) const;
  void DrawTicks(cairo_t* cr) const;
  void ReportPosition();
  static void OnValueChanged(GtkRange* range, gpointer self);
  static gboolean OnChangeValue(GtkRange* range, GtkScrollType scroll, gdouble value, gpointer self);
  static gboolean OnDraw(GtkWidget* widget, cairo_t* cr, gpointer self);
  static gboolean OnButtonPress(GtkWidget* widget, GdkEventButton* event, gpointer self);
  static gboolean OnButtonRelease(GtkWidget* widget, GdkEventButton* event, gpointer self);
  static gboolean OnKeyPress(GtkWidget* widget, GdkEventKey* event, gpointer self);
  static gboolean OnKeyRelease(GtkWidget* widget, GdkEventKey* event, gpointer self);
  static void OnMoveSlider(GtkRange* range, GtkScrollType scroll, gpointer self);

  TTrackBar& FTrackBar;
  // Where the left button went down, while it is held.
  std::optional<double> FPressX;
};
