// What the X11 and Wayland backends share: they show forms made of images and timers, on
// GLib's main loop, and leave everything else to the GTK module: a form with dialog controls
// makes the program hand over to it (FullBackend), and their error box is the toolkit's, shown
// as a guest on their loop. SIGTERM, SIGINT and SIGHUP close the main form the normal way.
#pragma once

#include <memory>
#include <string_view>

#include "platform/Backend.h"
#include "platform/linux/GLibLoop.h"
#include "platform/linux/Toolkit.h"

class TLinuxBackend : public TBackend {
 public:
  // onWayland: the toolkit is told so when it is loaded.
  explicit TLinuxBackend(bool onWayland) : FOnWayland(onWayland) {}

  void RunLoop() override;
  void QuitLoop() override;
  void ShowErrorBox(const std::string& caption, const std::string& text) override;
  THandle ApplicationHandle() override { return 0; }

  bool ShowsClass(std::string_view className) const override;
  std::unique_ptr<TBackend> FullBackend() override;
  std::unique_ptr<TControlPeer> CreateControlPeer(TControl&) override { return nullptr; }
  // No form these backends show has text on it, or a colour dialog.
  TRect RenderText(TBitmap&, const TFont&, bool, bool, int, int, const std::string&) override { return {}; }
  bool RunColorDialog(TColor&, TForm*) override { return false; }

  std::uintptr_t StartTimer(unsigned intervalMs, std::function<void()> tick) override;
  void StopTimer(std::uintptr_t id) override;

  // Neither window system has a flag for it; other savers learn of this one by its claim on
  // the display (ClaimScreenSaver).
  void SetScreenSaverRunning(bool) override {}
  // Only a dialog stays above a window the program disables, and the GTK backend shows those.
  void EnableWindow(THandle, bool) override {}

 protected:
  // From now on the stop signals close the main form; a backend calls it once connected.
  void WatchTerminateSignals();
  // Before the connection goes: no signal may reach a backend that is half gone.
  void StopWatchingTerminateSignals() { FSignals.reset(); }

 private:
  void Terminate();
  // The GTK backend as a guest of this one (its error box), loaded on first use.
  TToolkit* Toolkit();

  const bool FOnWayland;
  std::unique_ptr<TTerminateSignals> FSignals;
  std::unique_ptr<TToolkit> FToolkit;
  bool FQuit = false;
  bool FTerminating = false;
};
