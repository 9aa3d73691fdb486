// The program's connection to the Wayland compositor, where there is one: the seat whose idle
// time is watched, the idle protocols offered, and activation tokens for the saver. Its events
// are read on GLib's loop.
#pragma once

#include <wayland-client.h>

#include <cstdint>

#include <functional>
#include <memory>
#include <string>

struct ext_idle_notifier_v1;
struct org_kde_kwin_idle;
struct xdg_activation_v1;

class TWaylandSession {
 public:
  // nullptr when WAYLAND_DISPLAY names no compositor that answers.
  static std::unique_ptr<TWaylandSession> Open();
  ~TWaylandSession();
  TWaylandSession(const TWaylandSession&) = delete;
  TWaylandSession& operator=(const TWaylandSession&) = delete;

  wl_display* Display() const { return FDisplay; }
  // The first seat; nullptr where there is none. The globals: nullptr where not offered.
  wl_seat* Seat() const { return FSeat; }
  ext_idle_notifier_v1* ExtIdleNotifier() const { return FExtIdleNotifier; }
  org_kde_kwin_idle* KdeIdle() const { return FKdeIdle; }

  // A token by which the compositor may give the saver's surface the keyboard, though no input
  // of the user started it; "" where the compositor offers no activation.
  std::string ActivationToken();

  // Reads events on GLib's default loop from now on; lost when the compositor goes away.
  void Attach(std::function<void()> lost);
  // Sends what was asked: after every request made outside the loop's own dispatch.
  void Flush() const;

 private:
  explicit TWaylandSession(wl_display* display);
  static void Global(void* data, wl_registry*, std::uint32_t name, const char* interface, std::uint32_t version);
  static void GlobalRemove(void*, wl_registry*, std::uint32_t) {}
  static int Readable(int fd, unsigned condition, void* data);

  wl_display* const FDisplay;
  wl_registry* FRegistry = nullptr;
  wl_seat* FSeat = nullptr;
  ext_idle_notifier_v1* FExtIdleNotifier = nullptr;
  org_kde_kwin_idle* FKdeIdle = nullptr;
  xdg_activation_v1* FActivation = nullptr;
  unsigned FWatch = 0;
  std::function<void()> FLost;
};
