// The image control: a drawing area that paints the bitmap's cairo surface and reports
// buttons and motion.
#pragma once

#include <vector>

#include "platform/ExtCtrls.h"
#include "platform/gtk/GtkPeer.h"
#include "platform/gtk/GtkXPresenter.h"

class TGtkImagePeer : public TGtkPeer {
 public:
  explicit TGtkImagePeer(TImage& image);
  ~TGtkImagePeer() override;
  TGtkImagePeer(const TGtkImagePeer&) = delete;
  TGtkImagePeer& operator=(const TGtkImagePeer&) = delete;

  void Changed(TPeerChange what) override;
  void Invalidate(const TRect& rect) override;
  void InvalidateRects(const std::vector<TRect>& rects) override;
  std::uintptr_t NativeHandle() const override { return 0; }

 private:
  static gboolean OnDraw(GtkWidget* widget, cairo_t* cr, gpointer self);
  static gboolean OnButtonPress(GtkWidget* widget, GdkEventButton* event, gpointer self);
  static gboolean OnMotion(GtkWidget* widget, GdkEventMotion* event, gpointer self);
  static void OnRealize(GtkWidget* widget, gpointer self);
  static void OnUnrealize(GtkWidget* widget, gpointer self);
  void ApplyCursor();

  TImage& Image;
  GtkWidget* const Area;
  // Reused from frame to frame, so that showing a frame allocates nothing once warm.
  std::vector<cairo_rectangle_int_t> Rects;
  std::vector<TRect> ExposedRects;
  TGtkXPresenter Presenter;
};
