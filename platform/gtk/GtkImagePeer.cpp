#include "platform/gtk/GtkImagePeer.h"

#include "platform/gtk/GtkKeys.h"

TGtkImagePeer::TGtkImagePeer(TImage& image) : Image(image), Area(gtk_drawing_area_new()) {
  g_object_ref_sink(Area);
  gtk_widget_add_events(Area, GDK_BUTTON_PRESS_MASK | GDK_POINTER_MOTION_MASK);
  g_signal_connect(Area, "draw", G_CALLBACK(OnDraw), this);
  g_signal_connect(Area, "button-press-event", G_CALLBACK(OnButtonPress), this);
  g_signal_connect(Area, "motion-notify-event", G_CALLBACK(OnMotion), this);
  g_signal_connect(Area, "realize", G_CALLBACK(OnRealize), this);
  PlaceInParent(Image, Area);
  gtk_widget_set_visible(Area, Image.Visible());
}

TGtkImagePeer::~TGtkImagePeer() {
  g_signal_handlers_disconnect_by_data(Area, this);
  // The form's window may have taken the widget with it already; destroying twice is harmless.
  gtk_widget_destroy(Area);
  g_object_unref(Area);
}

void TGtkImagePeer::Changed(TPeerChange what) {
  switch (what) {
    case pcBounds:
      MoveInParent(Image, Area);
      break;
    case pcVisible:
      gtk_widget_set_visible(Area, Image.Visible());
      break;
    case pcCursor:
      ApplyCursor();
      break;
    default:
      break;
  }
}

void TGtkImagePeer::Invalidate(const TRect& rect) {
  if (rect.IsEmpty()) return;
  gtk_widget_queue_draw_area(Area, rect.Left, rect.Top, rect.Width(), rect.Height());
}

gboolean TGtkImagePeer::OnDraw(GtkWidget*, cairo_t* cr, gpointer self) {
  TBitmap& bitmap = static_cast<TGtkImagePeer*>(self)->Image.Picture.Bitmap;
  auto* store = dynamic_cast<TGtkPixelStore*>(&bitmap.PixelStore());
  if (store == nullptr || bitmap.Width() == 0 || bitmap.Height() == 0) return FALSE;
  // The engine writes rows without telling cairo; the cached copy must not be used.
  cairo_surface_mark_dirty(store->Surface);
  cairo_set_source_surface(cr, store->Surface, 0, 0);
  cairo_rectangle(cr, 0, 0, bitmap.Width(), bitmap.Height());
  cairo_fill(cr);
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
  static_cast<TGtkImagePeer*>(self)->Image.InputMouseDown(button, ShiftStateOf(event->state),
                                                          static_cast<int>(event->x), static_cast<int>(event->y));
  return TRUE;
}

gboolean TGtkImagePeer::OnMotion(GtkWidget*, GdkEventMotion* event, gpointer self) {
  static_cast<TGtkImagePeer*>(self)->Image.InputMouseMove(ShiftStateOf(event->state), static_cast<int>(event->x),
                                                          static_cast<int>(event->y));
  return TRUE;
}

void TGtkImagePeer::OnRealize(GtkWidget*, gpointer self) { static_cast<TGtkImagePeer*>(self)->ApplyCursor(); }

void TGtkImagePeer::ApplyCursor() {
  GdkWindow* window = gtk_widget_get_window(Area);
  if (window == nullptr) return;  // applied on realize
  GdkDisplay* display = gdk_window_get_display(window);
  GdkCursor* cursor = nullptr;
  if (Image.Cursor() == crNone) cursor = gdk_cursor_new_for_display(display, GDK_BLANK_CURSOR);
  else if (Image.Cursor() == crHandPoint) cursor = gdk_cursor_new_from_name(display, "pointer");
  gdk_window_set_cursor(window, cursor);
  if (cursor != nullptr) g_object_unref(cursor);
}
