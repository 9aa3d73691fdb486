// The connection to a Wayland compositor and the globals the backend uses: the compositor
// itself, shared memory, the two shells, the outputs and the seats. The program opens it to
// choose its backend (see CreateBackend), and the Wayland backend keeps it.
#pragma once

#include <wayland-client.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/wayland/WaylandActivation.h"

struct xdg_wm_base;
struct zwlr_layer_shell_v1;
class TWaylandConnection;
class TWaylandSeat;

// What the compositor says of an output: its current mode in pixels, how the output shows it
// (turned a quarter: sides swap), and its scale.
struct TWaylandOutputState {
  int ModeWidth = 0;
  int ModeHeight = 0;
  int Transform = WL_OUTPUT_TRANSFORM_NORMAL;
  int Scale = 1;
};

// An output as the compositor describes it. A description changes as a whole: what comes
// before the output's done event is kept aside until then (Next), since the compositor may
// configure surfaces for the new description meanwhile (a new size, before the new scale).
struct TWaylandOutput {
  TWaylandConnection* Connection = nullptr;
  wl_output* Output = nullptr;
  std::uint32_t Name = 0;
  std::uint32_t Version = 0;
  TWaylandOutputState Now;
  TWaylandOutputState Next;
  // Something of Next is not in effect yet.
  bool Changing = false;

  int Scale() const { return Now.Scale; }
  // The pixels as the output shows them.
  int Width() const { return Now.Transform % 2 == 0 ? Now.ModeWidth : Now.ModeHeight; }
  int Height() const { return Now.Transform % 2 == 0 ? Now.ModeHeight : Now.ModeWidth; }
  // An event said something new: in effect now where the output sends no done events.
  void Changed();
};

class TWaylandConnection {
 public:
  // How long a compositor may take to answer before it counts as answering none.
  static constexpr int AnswerTimeoutMs = 5000;

  // Connects to the compositor at name (WAYLAND_DISPLAY: a socket's name or full path) and
  // learns its globals and outputs; nullptr when nobody answers there, with silent true where
  // something took the connection but said nothing within AnswerTimeoutMs.
  static std::unique_ptr<TWaylandConnection> Open(const std::string& name, bool& silent);
  ~TWaylandConnection();
  TWaylandConnection(const TWaylandConnection&) = delete;
  TWaylandConnection& operator=(const TWaylandConnection&) = delete;

  // What the backend needs and the compositor does not offer, for a message; "" when nothing.
  std::string Lacks() const;

  const std::string& Name() const { return FName; }
  wl_display* Display() const { return FDisplay; }
  wl_compositor* Compositor() const { return FCompositor; }
  // Version 3 scales buffers, version 4 takes damage in buffer pixels.
  std::uint32_t CompositorVersion() const { return FCompositorVersion; }
  wl_shm* Shm() const { return FShm; }
  // Either may be missing (nullptr).
  zwlr_layer_shell_v1* LayerShell() const { return FLayerShell; }
  xdg_wm_base* WmBase() const { return FWmBase; }
  TWaylandActivation& Activation() { return FActivation; }

  // In the order the compositor announced them.
  const std::vector<std::unique_ptr<TWaylandOutput>>& Outputs() const { return FOutputs; }
  // nullptr for an output that is gone, or was never announced.
  const TWaylandOutput* FindOutput(const wl_output* output) const;
  // An output's description is changing and not complete yet.
  bool OutputsChanging() const;
  // Called whenever an output was added or removed, or its description changed.
  std::function<void()> OnOutputsChanged;

  // A surface of ours goes: no seat may report to it any more.
  void ForgetSurface(wl_surface* surface) const;
  // From an output: its description is complete again.
  void OutputChanged() const;

 private:
  TWaylandConnection(std::string name, wl_display* display);
  void Bind(std::uint32_t name, const char* interface, std::uint32_t version);
  void Remove(std::uint32_t name);
  static void Global(void* data, wl_registry*, std::uint32_t name, const char* interface, std::uint32_t version);
  static void GlobalRemove(void* data, wl_registry*, std::uint32_t name);

  const std::string FName;
  wl_display* const FDisplay;
  wl_registry* FRegistry = nullptr;
  wl_compositor* FCompositor = nullptr;
  std::uint32_t FCompositorVersion = 0;
  wl_shm* FShm = nullptr;
  zwlr_layer_shell_v1* FLayerShell = nullptr;
  xdg_wm_base* FWmBase = nullptr;
  std::vector<std::unique_ptr<TWaylandOutput>> FOutputs;
  std::vector<std::unique_ptr<TWaylandSeat>> FSeats;
  TWaylandActivation FActivation;
};
