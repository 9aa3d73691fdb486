#include "platform/x11/X11SharedMemory.h"

#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/socket.h>

#include <cstdlib>

#include "platform/x11/X11Windows.h"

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

TX11SharedMemory::TX11SharedMemory(std::size_t bytes, Display* display) {
  if (CreateShared(display, bytes)) {
    Data = Segment.shmaddr;
    return;
  }
  // calloc: zeroed, as a fresh segment is.
  FPlain = std::calloc(bytes, 1);
  Data = FPlain;
}

bool TX11SharedMemory::CreateShared(Display* display, std::size_t bytes) {
  if (display == nullptr || !ServerSharesOurMemory(display)) return false;
  const int id = ::shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
  if (id < 0) return false;
  void* address = ::shmat(id, nullptr, 0);
  bool attached = false;
  if (address != reinterpret_cast<void*>(-1)) {
    Segment.shmid = id;
    Segment.shmaddr = static_cast<char*>(address);
    Segment.readOnly = True;
    TX11ErrorTrap trap(display);
    XShmAttach(display, &Segment);
    attached = !trap.Failed();
  }
  // Held by both sides now, or by none that will ever let go of it.
  ::shmctl(id, IPC_RMID, nullptr);
  if (!attached) {
    if (address != reinterpret_cast<void*>(-1)) ::shmdt(address);
    Segment = {};
    return false;
  }
  SharedDisplay = display;
  return true;
}

TX11SharedMemory::~TX11SharedMemory() {
  std::free(FPlain);
  if (SharedDisplay == nullptr) return;
  {
    // Frames are shown synchronously: the server reads none of these bytes any more.
    TX11ErrorTrap trap(SharedDisplay);
    XShmDetach(SharedDisplay, &Segment);
  }
  ::shmdt(Segment.shmaddr);
}
