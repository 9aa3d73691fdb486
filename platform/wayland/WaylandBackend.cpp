#include "platform/wayland/WaylandBackend.h"

#include <algorithm>
#include <new>
#include <string>

#include "platform/SysUtils.h"
#include "platform/wayland/WaylandEventSource.h"
#include "platform/wayland/WaylandFormPeer.h"
#include "platform/wayland/WaylandImagePeer.h"

namespace {

// Bitmaps live in ordinary memory: frames are copied from it into the compositor's buffers.
class TMemoryPixelStore : public TPixelStore {
 public:
  TMemoryPixelStore(int width, int height) {
    const std::size_t count = static_cast<std::size_t>(std::max(width, 1)) * static_cast<std::size_t>(std::max(height, 1));
    Memory.reset(new (std::nothrow) std::uint32_t[count]());
    if (Memory == nullptr)
      throw EOutOfResources("Not enough memory for a " + std::to_string(width) + " x " + std::to_string(height) +
                            " bitmap");
    Pixels = Memory.get();
    Stride = std::max(width, 0);
  }

 private:
  std::unique_ptr<std::uint32_t[]> Memory;
};

}  // namespace

TWaylandBackend::TWaylandBackend(std::unique_ptr<TWaylandConnection> connection)
    : TLinuxBackend(true), FConnection(std::move(connection)) {
  FConnection->OnOutputsChanged = [this] {
    for (TWaylandFormPeer* form : FForms) form->OutputsChanged();
  };
}

TWaylandBackend::~TWaylandBackend() {
  StopWatchingTerminateSignals();
  if (FEventSource != nullptr) {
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
  const TWaylandOutput& output = *FConnection->Outputs().front();
  return Bounds(0, 0, output.Width(), output.Height());
}

TWaylandBackend& WaylandBackend() { return static_cast<TWaylandBackend&>(Backend()); }
