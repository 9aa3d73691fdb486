/*
 * Ties forms, image peers and pixel stores to one Wayland connection. Initialize hooks that
 * connection into the GLib main loop, and the destructor unhooks it. Output changes reach the
 * forms through a callback set in the constructor.
 */
#include "platform/wayland/WaylandBackend.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string>

#include "platform/MemoryPixelStore.h"
#include "platform/wayland/WaylandEventSource.h"
#include "platform/wayland/WaylandFormPeer.h"
#include "platform/wayland/WaylandImagePeer.h"

TWaylandBackend::TWaylandBackend(std::unique_ptr<TWaylandConnection> connection)
    : TLinuxBackend(true), FConnection(std::move(connection)) {
  FConnection->OnOutputsChanged = [this] {
    // RemoveForm erases from this same list, so a form must not be removed from within
    // OutputsChanged.
    for (TWaylandFormPeer* form : FForms) form->OutputsChanged();
  };
}

TWaylandBackend::~TWaylandBackend() {
  if (FSaverLock >= 0) close(FSaverLock);
  StopWatchingTerminateSignals();
  if (FEventSource != nullptr) {
    // Destroying detaches the source from its loop; the unref then gives up the reference held
    // here.
    g_source_destroy(FEventSource);
    g_source_unref(FEventSource);
  }
}

void TWaylandBackend::Initialize() {
  if (FEventSource != nullptr) return;
  FEventSource = WatchWaylandConnection(FConnection->Display(), FConnection->Name());
  WatchTerminateSignals();
}

void TWaylandBackend::RemoveForm(TWaylandFormPeer* form) { std::erase(FForms, form); }

// A lock beside the compositor's socket, in the user's runtime folder, held for as long as the
// saver runs and let go with the process however it ends. Where no lock file can be had, the
// saver runs: a second one is a lesser harm than none.
bool TWaylandBackend::ClaimScreenSaver() {
  const std::string& socket = FConnection->Name();
  std::string path;
  // An absolute socket name puts the lock in the socket's own folder: /run/x/wl-1 is locked in
  // /run/x/. The name must not be empty, or front() is undefined.
  if (socket.front() == '/') {
    const std::size_t slash = socket.rfind('/');
    path = socket.substr(0, slash + 1) + "glimmerdust-saver-" + socket.substr(slash + 1) + ".lock";
  } else if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && *runtime == '/') {
    path = std::string(runtime) + "/glimmerdust-saver-" + socket + ".lock";
  } else {
    return true;
  }
  // Close-on-exec matters because an inherited descriptor would keep the lock alive in a started
  // program after the saver ends.
  FSaverLock = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (FSaverLock < 0) return true;
  if (flock(FSaverLock, LOCK_EX | LOCK_NB) == 0) return true;
  // Read before close, which may change errno. Only a lock held elsewhere refuses the claim; other
  // failures let the saver run.
  const bool held = errno == EWOULDBLOCK;
  close(FSaverLock);
  FSaverLock = -1;
  return !held;
}

std::unique_ptr<TFormPeer> TWaylandBackend::CreateFormPeer(TForm& form) {
  return std::make_unique<TWaylandFormPeer>(form);
}

std::unique_ptr<TImagePeer> TWaylandBackend::CreateImagePeer(TImage& image) {
  return std::make_unique<TWaylandImagePeer>(image);
}

std::unique_ptr<TPixelStore> TWaylandBackend::CreatePixelStore(int width, int height) {
  return std::make_unique<TMemoryPixelStore>(width, height);
}

TRect TWaylandBackend::PrimaryMonitorRect() {
  if (FConnection->Outputs().empty()) return {};
  // The first output listed counts as primary, placed at 0, 0 wherever it lies.
  const TWaylandOutput& output = *FConnection->Outputs().front();
  return Bounds(0, 0, output.Width(), output.Height());
}

// The cast is unchecked, so call this only while Backend() is the Wayland one.
TWaylandBackend& WaylandBackend() { return static_cast<TWaylandBackend&>(Backend()); }
