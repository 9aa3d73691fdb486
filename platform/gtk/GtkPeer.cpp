#include "platform/gtk/GtkPeer.h"

#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>

#include "platform/SysUtils.h"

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
  if (parent == nullptr || !GTK_IS_LAYOUT(parent)) return;
  auto* area = GTK_LAYOUT(parent);
  gtk_layout_move(area, widget, control.Left(), control.Top());
  // A layout gives each child its requested size and asks nothing of the window for it.
  gtk_widget_set_size_request(widget, std::max(control.Width(), 1), std::max(control.Height(), 1));
}

void SetSourceColor(cairo_t* cr, TColor color) {
  cairo_set_source_rgb(cr, (color & 0xFF) / 255.0, ((color >> 8) & 0xFF) / 255.0, ((color >> 16) & 0xFF) / 255.0);
}

void ApplyCursor(GtkWidget* widget, TCursor cursor) {
  GdkWindow* window = gtk_widget_get_window(widget);
  if (window == nullptr) return;
  GdkDisplay* display = gdk_window_get_display(window);
  GdkCursor* shape = nullptr;
  if (cursor == crNone) shape = gdk_cursor_new_for_display(display, GDK_BLANK_CURSOR);
  else if (cursor == crHandPoint) shape = gdk_cursor_new_from_name(display, "pointer");
  gdk_window_set_cursor(window, shape);
  if (shape != nullptr) g_object_unref(shape);
}

TGtkPixelStore::TGtkPixelStore(int width, int height) {
  const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_RGB24, width);
  const auto bytes = static_cast<std::size_t>(stride) * static_cast<std::size_t>(std::max(height, 1));
  ShmId = width > 0 && height > 0 ? ::shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600) : -1;
  if (ShmId >= 0) {
    ShmAddress = ::shmat(ShmId, nullptr, 0);
    if (ShmAddress == reinterpret_cast<void*>(-1)) {
      ::shmctl(ShmId, IPC_RMID, nullptr);
      ShmId = -1;
      ShmAddress = nullptr;
    }
  }
  Surface = ShmAddress != nullptr
                ? cairo_image_surface_create_for_data(static_cast<unsigned char*>(ShmAddress), CAIRO_FORMAT_RGB24, width,
                                                      height, stride)
                : cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  if (cairo_surface_status(Surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(Surface);
    throw EOutOfResources("Not enough memory for a " + std::to_string(width) + " x " + std::to_string(height) +
                          " bitmap");
  }
  Pixels = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(Surface));
  Stride = cairo_image_surface_get_stride(Surface) / static_cast<std::ptrdiff_t>(sizeof(std::uint32_t));
}

// The X server keeps its own mapping of an attached segment until it is told to detach.
TGtkPixelStore::~TGtkPixelStore() {
  cairo_surface_destroy(Surface);
  if (ShmAddress == nullptr) return;
  ::shmdt(ShmAddress);
  ::shmctl(ShmId, IPC_RMID, nullptr);
}
