// The track bar: a horizontal GtkScale with marks and no value shown. Every value the user
// moves it to is reported as a scroll, and the end of a drag or key press once more.
#pragma once

#include "platform/ComCtrls.h"
#include "platform/gtk/GtkWidgetPeer.h"

class TGtkTrackBarPeer : public TGtkWidgetPeer {
 public:
  explicit TGtkTrackBarPeer(TTrackBar& trackBar);

 private:
  void ShowState(TPeerChange what) override;
  void ApplyMarks();
  void ReportPosition();
  static void OnValueChanged(GtkRange* range, gpointer self);
  static gboolean OnButtonRelease(GtkWidget* widget, GdkEventButton* event, gpointer self);
  static gboolean OnKeyRelease(GtkWidget* widget, GdkEventKey* event, gpointer self);

  TTrackBar& TrackBar;
};
