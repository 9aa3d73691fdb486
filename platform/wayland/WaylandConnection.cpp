/*
 * Connects to a compositor, binds the globals the backend knows and keeps the lists of outputs and
 * seats current as globals come and go. Open makes two bounded roundtrips: during the first the
 * registry reports the globals and Bind takes them up, during the second the first events of those
 * new objects arrive. Output events gather in an output's Next and become Now at its done event,
 * and OutputChanged then calls whoever set OnOutputsChanged. The connection and its outputs are
 * user data of their listeners, so they must keep their addresses while those proxies live.
 */
#include "platform/wayland/WaylandConnection.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "layer-shell-client-protocol.h"
#include "platform/wayland/WaylandSeat.h"
#include "xdg-shell-client-protocol.h"

namespace {

// The versions this backend speaks; it binds the lower of these and the compositor's.
constexpr std::uint32_t SpokenCompositorVersion = 4;
// Version 2 brings the scale and done events. The release request comes only with version 3, so
// wl_output_destroy is enough to end an output.
constexpr std::uint32_t SpokenOutputVersion = 2;
constexpr std::uint32_t SpokenSeatVersion = 3;

// libwayland's own lines (a socket it cannot find, an error the compositor sent) would stand
// beside the program's one-line message: the program says what went wrong itself.
void Silent(const char*, va_list) {}

// A compositor may treat a client that leaves a ping unanswered as hung; the serial tells it which
// ping this answers.
void Pong(void*, xdg_wm_base* base, std::uint32_t serial) { xdg_wm_base_pong(base, serial); }
const xdg_wm_base_listener WmBaseListener = {Pong};

// Only the transform is kept. An odd value is a quarter turn, so a 1920 x 1080 mode with transform
// 1 makes Width() 1080 and Height() 1920.
void Geometry(void* data, wl_output*, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
              const char*, const char*, std::int32_t transform) {
  auto* output = static_cast<TWaylandOutput*>(data);
  output->Next.Transform = transform;
  output->Changed();
}

void Mode(void* data, wl_output*, std::uint32_t flags, std::int32_t width, std::int32_t height, std::int32_t) {
  // An output may also list modes it is not using; their sizes must not replace the current one.
  if ((flags & WL_OUTPUT_MODE_CURRENT) == 0) return;
  auto* output = static_cast<TWaylandOutput*>(data);
  output->Next.ModeWidth = width;
  output->Next.ModeHeight = height;
  output->Changed();
}

void Scale(void* data, wl_output*, std::int32_t factor) {
  auto* output = static_cast<TWaylandOutput*>(data);
  // Forms multiply their sizes by the scale, so it never drops below 1.
  output->Next.Scale = std::max(factor, 1);
  output->Changed();
}

void Done(void* data, wl_output*) {
  auto* output = static_cast<TWaylandOutput*>(data);
  // Next is copied, not cleared: a later change that sends only a new scale still finds the last
  // mode and transform there. Changing has to be false before OutputChanged, because forms ask
  // OutputsChanging in that call and would put off their new size again.
  output->Now = output->Next;
  output->Changing = false;
  output->Connection->OutputChanged();
}

void Answered(void* data, wl_callback*, std::uint32_t) { *static_cast<bool*>(data) = true; }

// wl_display_roundtrip, but for at most timeoutMs: false when the compositor did not answer
// everything sent so far within it, or the connection failed.
bool RoundtripWithin(wl_display* display, int timeoutMs) {
  bool answered = false;
  wl_callback* callback = wl_display_sync(display);
  static const wl_callback_listener Listener = {Answered};
  wl_callback_add_listener(callback, &Listener, &answered);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  // The second look at answered is needed because the dispatch in this condition may be what sets
  // it; without it the loop would go on to poll for an answer it already has.
  while (!answered && wl_display_dispatch_pending(display) >= 0 && !answered) {
    // Events already read wait in the queue: they are dispatched first.
    if (wl_display_prepare_read(display) != 0) continue;
    // The deadline is fixed, so other events cannot stretch the wait: with 1200 of 5000 ms gone,
    // poll gets at most 3800.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd socket{wl_display_get_fd(display), POLLIN, 0};
    // A full socket (EAGAIN) is no failure here. After a successful prepare_read each way on must
    // either read or cancel, or other readers of the display would wait for this one.
    if ((wl_display_flush(display) < 0 && errno != EAGAIN) || left.count() <= 0 ||
        poll(&socket, 1, static_cast<int>(left.count())) <= 0) {
      wl_display_cancel_read(display);
      // A signal that interrupts poll says nothing about the compositor: go round again with the
      // time that is left.
      if (errno == EINTR && left.count() > 0) continue;
      break;
    }
    if (wl_display_read_events(display) < 0) break;
  }
  // After a timeout this also keeps a late answer from being written to answered, which is gone
  // once the function returns.
  wl_callback_destroy(callback);
  return answered;
}

// name and description come only from version 4 on, which is not bound.
const wl_output_listener OutputListener = {Geometry, Mode, Done, Scale, nullptr, nullptr};

}  // namespace

// From version 2 on, Now stays as it is until Done copies the whole of Next. A version 1 output
// sends no done event, so each of its events takes effect alone.
void TWaylandOutput::Changed() {
  Changing = Version >= WL_OUTPUT_DONE_SINCE_VERSION;
  if (Changing) return;
  Now = Next;
  Connection->OutputChanged();
}

std::unique_ptr<TWaylandConnection> TWaylandConnection::Open(const std::string& name, bool& silent) {
  silent = false;
  wl_log_set_handler_client(Silent);
  wl_display* display = wl_display_connect(name.c_str());
  if (display == nullptr) return nullptr;
  // From here on the connection owns the display, so the early return below disconnects it too.
  std::unique_ptr<TWaylandConnection> connection(new TWaylandConnection(name, display));
  static const wl_registry_listener RegistryListener = {Global, GlobalRemove};
  connection->FRegistry = wl_display_get_registry(display);
  wl_registry_add_listener(connection->FRegistry, &RegistryListener, connection.get());
  // The globals, then what the outputs and seats say of themselves; a socket that takes the
  // connection and never answers must not keep the program (and whoever waits for it) for ever.
  if (!RoundtripWithin(display, AnswerTimeoutMs) || !RoundtripWithin(display, AnswerTimeoutMs)) {
    // No display error means that the connection still stands and the compositor merely kept
    // quiet; an error means that it broke, which is not silence.
    silent = wl_display_get_error(display) == 0;
    return nullptr;
  }
  return connection;
}

TWaylandConnection::TWaylandConnection(std::string name, wl_display* display)
    : FName(std::move(name)), FDisplay(display) {}

TWaylandConnection::~TWaylandConnection() {
  // Cleared by hand, since members are destroyed only after this body, when the display is already
  // disconnected.
  FSeats.clear();
  for (const auto& output : FOutputs) wl_output_destroy(output->Output);
  if (FWmBase != nullptr) xdg_wm_base_destroy(FWmBase);
  if (FLayerShell != nullptr) zwlr_layer_shell_v1_destroy(FLayerShell);
  if (FShm != nullptr) wl_shm_destroy(FShm);
  if (FCompositor != nullptr) wl_compositor_destroy(FCompositor);
  if (FRegistry != nullptr) wl_registry_destroy(FRegistry);
  wl_display_disconnect(FDisplay);
}

std::string TWaylandConnection::Lacks() const {
  if (FCompositor == nullptr) return "wl_compositor";
  if (FShm == nullptr) return "wl_shm";
  // The shells stand in for each other, so only the absence of both counts.
  if (FLayerShell == nullptr && FWmBase == nullptr) return "both zwlr_layer_shell_v1 and xdg_wm_base";
  return "";
}

void TWaylandConnection::Global(void* data, wl_registry*, std::uint32_t name, const char* interface,
                                std::uint32_t version) {
  static_cast<TWaylandConnection*>(data)->Bind(name, interface, version);
}

void TWaylandConnection::GlobalRemove(void* data, wl_registry*, std::uint32_t name) {
  static_cast<TWaylandConnection*>(data)->Remove(name);
}

void TWaylandConnection::Bind(std::uint32_t name, const char* interface, std::uint32_t version) {
  auto bind = [&](const wl_interface* type, std::uint32_t ours) {
    // Binding a higher version than the one announced is a protocol error: a compositor at version
    // 6 is bound at 4, one at version 3 stays at 3.
    return wl_registry_bind(FRegistry, name, type, std::min(version, ours));
  };
  if (std::strcmp(interface, wl_compositor_interface.name) == 0 && FCompositor == nullptr) {
    FCompositorVersion = std::min(version, SpokenCompositorVersion);
    FCompositor = static_cast<wl_compositor*>(bind(&wl_compositor_interface, SpokenCompositorVersion));
  } else if (std::strcmp(interface, wl_shm_interface.name) == 0 && FShm == nullptr) {
    FShm = static_cast<wl_shm*>(bind(&wl_shm_interface, 1));
  } else if (std::strcmp(interface, zwlr_layer_shell_v1_interface.name) == 0 && FLayerShell == nullptr) {
    FLayerShell = static_cast<zwlr_layer_shell_v1*>(bind(&zwlr_layer_shell_v1_interface, 1));
  } else if (std::strcmp(interface, xdg_wm_base_interface.name) == 0 && FWmBase == nullptr) {
    FWmBase = static_cast<xdg_wm_base*>(bind(&xdg_wm_base_interface, 1));
    xdg_wm_base_add_listener(FWmBase, &WmBaseListener, nullptr);
  } else if (std::strcmp(interface, wl_output_interface.name) == 0) {
    // Nothing is reported yet, as the output has no size; its first description does that through
    // OutputChanged.
    auto output = std::make_unique<TWaylandOutput>();
    output->Connection = this;
    output->Name = name;
    output->Version = std::min(version, SpokenOutputVersion);
    output->Output = static_cast<wl_output*>(bind(&wl_output_interface, SpokenOutputVersion));
    // The output's events are dispatched only after this handler returns, so the listener is in
    // place in time. The pointer stays good when the unique_ptr moves into the list.
    wl_output_add_listener(output->Output, &OutputListener, output.get());
    FOutputs.push_back(std::move(output));
  } else if (std::strcmp(interface, wl_seat_interface.name) == 0) {
    const std::uint32_t bound = std::min(version, SpokenSeatVersion);
    FSeats.push_back(std::make_unique<TWaylandSeat>(static_cast<wl_seat*>(bind(&wl_seat_interface, SpokenSeatVersion)),
                                                    bound, name));
  } else {
    FActivation.Bind(FRegistry, name, interface);
  }
}

// The name may belong to a seat, an output or a global that is not tracked here, in which case
// nothing happens.
void TWaylandConnection::Remove(std::uint32_t name) {
  std::erase_if(FSeats, [name](const auto& seat) { return seat->Name() == name; });
  const auto output = std::find_if(FOutputs.begin(), FOutputs.end(), [name](const auto& o) { return o->Name == name; });
  if (output == FOutputs.end()) return;
  wl_output_destroy((*output)->Output);
  FOutputs.erase(output);
  // Comes after the erase, so that FindOutput no longer knows the output and forms drop their
  // pointers to it, take down its cover or move elsewhere.
  OutputChanged();
}

const TWaylandOutput* TWaylandConnection::FindOutput(const wl_output* output) const {
  for (const auto& known : FOutputs) {
    if (known->Output == output) return known.get();
  }
  return nullptr;
}

// One output in mid-change is enough for a form to hold back a newly configured size, whichever
// output the form is on.
bool TWaylandConnection::OutputsChanging() const {
  return std::any_of(FOutputs.begin(), FOutputs.end(), [](const auto& output) { return output->Changing; });
}

void TWaylandConnection::OutputChanged() const {
  // No handler can be set before Open returns, yet outputs already report during it; calling an
  // empty std::function would throw.
  if (OnOutputsChanged) OnOutputsChanged();
}

// Forms and covers call this before they destroy the surface, while the pointer still names a live
// one.
void TWaylandConnection::ForgetSurface(wl_surface* surface) const {
  for (const auto& seat : FSeats) seat->Forget(surface);
}
