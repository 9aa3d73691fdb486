// The image control: a drawing area that shows the bitmap straight on its X window (cairo
// where its visual is not TrueColor, and on Wayland) and reports buttons and motion.
#pragma once

#include <vector>

#include "platform/ExtCtrls.h"
#include "platform/gtk/GtkPeer.h"
#include "platform/x11/X11Presenter.h"

class TGtkImagePeer : public TImagePeer {
 public:
  explicit TGtkImagePeer(TImage& image);
  ~TGtkImagePeer() override;
  TGtkImagePeer(const TGtkImagePeer&) = delete;
  TGtkImagePeer& operator=(const TGtkImagePeer&) = delete;

  void Changed(TPeerChange what) override;
  void Present(const std::vector<TRect>& rects) override;

 private:
  static gboolean OnDraw(GtkWidget* widget, cairo_t* cr, gpointer self);
  static gboolean OnButtonPress(GtkWidget* widget, GdkEventButton* event, gpointer self);
  static gboolean OnMotion(GtkWidget* widget, GdkEventMotion* event, gpointer self);
  static void OnRealize(GtkWidget* widget, gpointer self);
  static void OnUnrealize(GtkWidget* widget, gpointer self);
  void ApplyCursor();

  TImage& FImage;
  GtkWidget* const FArea;
  // Reused from frame to frame, so that showing a frame allocates nothing once warm.
  std::vector<cairo_rectangle_int_t> FRects;
  std::vector<TRect> FExposedRects;
  TX11Presenter FPresenter;
};
