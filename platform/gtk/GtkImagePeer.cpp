#include "platform/gtk/GtkImagePeer.h"

#include <gdk/gdkx.h>

#include "platform/gtk/GtkKeys.h"
#include "platform/gtk/GtkPixelStore.h"

TGtkImagePeer::TGtkImagePeer(TImage& image) : FImage(image), FArea(gtk_drawing_area_new()) {
  g_object_ref_sink(FArea);
  gtk_widget_add_events(FArea, GDK_BUTTON_PRESS_MASK | GDK_POINTER_MOTION_MASK);
  g_signal_connect(FArea, "draw", G_CALLBACK(OnDraw), this);
  g_signal_connect(FArea, "button-press-event", G_CALLBACK(OnButtonPress), this);
  g_signal_connect(FArea, "motion-notify-event", G_CALLBACK(OnMotion), this);
  g_signal_connect(FArea, "realize", G_CALLBACK(OnRealize), this);
  g_signal_connect(FArea, "unrealize", G_CALLBACK(OnUnrealize), this);
  // Frames go to the window directly (see TX11Presenter); a back buffer would paint over them.
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  gtk_widget_set_double_buffered(FArea, FALSE);
  G_GNUC_END_IGNORE_DEPRECATIONS
  PlaceInParent(FImage, FArea);
  gtk_widget_set_visible(FArea, FImage.Visible());
}

TGtkImagePeer::~TGtkImagePeer() {
  g_signal_handlers_disconnect_by_data(FArea, this);
  // The form's window may have taken the widget with it already; destroying twice is harmless.
  gtk_widget_destroy(FArea);
  g_object_unref(FArea);
}

void TGtkImagePeer::Changed(TPeerChange what) {
  switch (what) {
    case pcBounds:
      MoveInParent(FImage, FArea);
      break;
    case pcVisible:
      gtk_widget_set_visible(FArea, FImage.Visible());
      break;
    case pcCursor:
      ApplyCursor();
      break;
    default:
      break;
  }
}

// Straight to the window when it is TrueColor (see TX11Presenter); otherwise one region for
// all the parts, so that GTK repaints exactly those and nothing between them.
void TGtkImagePeer::Present(const std::vector<TRect>& rects) {
  if (FPresenter.Bound() && gtk_widget_get_mapped(FArea)) {
    FPresenter.Show(FImage.Picture.Bitmap, rects);
    return;
  }
  FRects.clear();
  for (const TRect& rect : rects) {
    if (!rect.IsEmpty()) FRects.push_back({rect.Left, rect.Top, rect.Width(), rect.Height()});
  }
  if (FRects.empty()) return;
  cairo_region_t* region = cairo_region_create_rectangles(FRects.data(), static_cast<int>(FRects.size()));
  gtk_widget_queue_draw_region(FArea, region);
  cairo_region_destroy(region);
}

// Each part of the clip is painted on its own: painting the clip as one would send the
// pixels of its whole bounding box to the X server.
gboolean TGtkImagePeer::OnDraw(GtkWidget* widget, cairo_t* cr, gpointer self) {
  auto* peer = static_cast<TGtkImagePeer*>(self);
  TBitmap& bitmap = peer->FImage.Picture.Bitmap;
  // Where the bitmap does not reach, the parent shows through (nothing paints there otherwise:
  // the window is drawn without a back buffer).
  const int width = gtk_widget_get_allocated_width(widget);
  const int height = gtk_widget_get_allocated_height(widget);
  if (bitmap.Width() < width || bitmap.Height() < height) {
    const TColor parent = peer->FImage.Parent() != nullptr ? peer->FImage.Parent()->Color() : clBlack;
    cairo_save(cr);
    SetSourceColor(cr, parent);
    cairo_rectangle(cr, 0, 0, width, height);
    cairo_rectangle(cr, 0, 0, bitmap.Width(), bitmap.Height());
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_fill(cr);
    cairo_restore(cr);
  }
  auto* store = dynamic_cast<TGtkPixelStore*>(&bitmap.PixelStore());
  if (store == nullptr || bitmap.Width() == 0 || bitmap.Height() == 0) return FALSE;
  cairo_rectangle_list_t* clip = cairo_copy_clip_rectangle_list(cr);
  peer->FExposedRects.clear();
  if (clip->status == CAIRO_STATUS_SUCCESS) {
    for (int i = 0; i < clip->num_rectangles; ++i) {
      const cairo_rectangle_t& part = clip->rectangles[i];
      peer->FExposedRects.push_back(Bounds(static_cast<int>(part.x), static_cast<int>(part.y),
                                          static_cast<int>(part.width), static_cast<int>(part.height)));
    }
  } else {
    peer->FExposedRects.push_back({0, 0, bitmap.Width(), bitmap.Height()});
  }
  cairo_rectangle_list_destroy(clip);
  if (peer->FPresenter.Bound()) {
    peer->FPresenter.Show(bitmap, peer->FExposedRects);
    return FALSE;
  }
  // The rows may have been written since cairo last looked at them.
  cairo_surface_mark_dirty(store->Surface);
  cairo_set_source_surface(cr, store->Surface, 0, 0);
  for (const TRect& part : peer->FExposedRects) {
    cairo_rectangle(cr, part.Left, part.Top, part.Width(), part.Height());
    cairo_fill(cr);
  }
  return FALSE;
}

gboolean TGtkImagePeer::OnButtonPress(GtkWidget*, GdkEventButton* event, gpointer self) {
  // Only single presses: GTK adds 2BUTTON/3BUTTON events after the second and third presses.
  if (event->type != GDK_BUTTON_PRESS) return FALSE;
  TMouseButton button;
  switch (event->button) {
    case 1: button = mbLeft; break;
    case 2: button = mbMiddle; break;
    case 3: button = mbRight; break;
    default: return FALSE;  // wheel and side buttons are no clicks
  }
  static_cast<TGtkImagePeer*>(self)->FImage.InputMouseDown(button, ShiftStateOf(event->state),
                                                          static_cast<int>(event->x), static_cast<int>(event->y));
  return TRUE;
}

gboolean TGtkImagePeer::OnMotion(GtkWidget*, GdkEventMotion* event, gpointer self) {
  static_cast<TGtkImagePeer*>(self)->FImage.InputMouseMove(ShiftStateOf(event->state), static_cast<int>(event->x),
                                                          static_cast<int>(event->y));
  return TRUE;
}

void TGtkImagePeer::OnRealize(GtkWidget*, gpointer self) {
  auto* peer = static_cast<TGtkImagePeer*>(self);
  peer->ApplyCursor();
  GdkWindow* window = gtk_widget_get_window(peer->FArea);
  if (!GDK_IS_X11_WINDOW(window) || !gdk_window_ensure_native(window)) return;
  GdkVisual* visual = gdk_window_get_visual(window);
  peer->FPresenter.Bind(GDK_WINDOW_XDISPLAY(window), GDK_WINDOW_XID(window), gdk_x11_visual_get_xvisual(visual),
                       gdk_visual_get_depth(visual));
}

void TGtkImagePeer::OnUnrealize(GtkWidget*, gpointer self) { static_cast<TGtkImagePeer*>(self)->FPresenter.Unbind(); }

void TGtkImagePeer::ApplyCursor() { ::ApplyCursor(FArea, FImage.Cursor()); }
