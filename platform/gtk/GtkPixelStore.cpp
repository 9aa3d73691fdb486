#include "platform/gtk/GtkPixelStore.h"

#include <gdk/gdkx.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/socket.h>

#include <algorithm>
#include <string>

#include "platform/SysUtils.h"

namespace {

// A server behind a network connection (a remote display, a forwarded one) has memory of its
// own: a segment id means nothing there, or names somebody else's segment.
bool ServerSharesOurMemory(Display* display) {
  sockaddr_storage address{};
  socklen_t length = sizeof(address);
  if (::getsockname(ConnectionNumber(display), reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
      address.ss_family != AF_UNIX)
    return false;
  return XShmQueryExtension(display) == True;
}

}  // namespace

TGtkPixelStore::TGtkPixelStore(int width, int height, GdkDisplay* display) {
  const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_RGB24, width);
  const auto bytes = static_cast<std::size_t>(stride) * static_cast<std::size_t>(std::max(height, 1));
  Surface = width > 0 && height > 0 && CreateShared(display, bytes)
                ? cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(Segment.shmaddr),
                                                      CAIRO_FORMAT_RGB24, width, height, stride)
                : cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  if (cairo_surface_status(Surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(Surface);
    ReleaseShared();
    throw EOutOfResources("Not enough memory for a " + std::to_string(width) + " x " + std::to_string(height) +
                          " bitmap");
  }
  Pixels = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(Surface));
  Stride = cairo_image_surface_get_stride(Surface) / static_cast<std::ptrdiff_t>(sizeof(std::uint32_t));
}

bool TGtkPixelStore::CreateShared(GdkDisplay* display, std::size_t bytes) {
  if (display == nullptr || !GDK_IS_X11_DISPLAY(display)) return false;
  Display* x = GDK_DISPLAY_XDISPLAY(display);
  if (!ServerSharesOurMemory(x)) return false;
  const int id = ::shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
  if (id < 0) return false;
  void* address = ::shmat(id, nullptr, 0);
  bool attached = false;
  if (address != reinterpret_cast<void*>(-1)) {
    Segment.shmid = id;
    Segment.shmaddr = static_cast<char*>(address);
    Segment.readOnly = True;
    gdk_x11_display_error_trap_push(display);
    XShmAttach(x, &Segment);
    XSync(x, False);
    attached = gdk_x11_display_error_trap_pop(display) == 0;
  }
  // Held by both sides now, or by none that will ever let go of it.
  ::shmctl(id, IPC_RMID, nullptr);
  if (!attached) {
    if (address != reinterpret_cast<void*>(-1)) ::shmdt(address);
    Segment = {};
    return false;
  }
  FDisplay = display;
  SharedDisplay = x;
  return true;
}

TGtkPixelStore::~TGtkPixelStore() {
  cairo_surface_destroy(Surface);
  ReleaseShared();
}

void TGtkPixelStore::ReleaseShared() {
  if (SharedDisplay == nullptr) return;
  // Frames are shown synchronously: the server reads none of these pixels any more.
  gdk_x11_display_error_trap_push(FDisplay);
  XShmDetach(SharedDisplay, &Segment);
  gdk_x11_display_error_trap_pop_ignored(FDisplay);
  ::shmdt(Segment.shmaddr);
  SharedDisplay = nullptr;
}
