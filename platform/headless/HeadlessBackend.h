// The in-memory backend: a fixed screen, a manual clock, scripted input and readable frames.
// Logic tests link it; every window, timer and system call lives in plain data here. Like a
// real window system it answers a form's size and place requests with reports, delivered
// when its loop runs (RunLoop, AdvanceTime).
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/Backend.h"
#include "platform/Controls.h"

class TImage;

struct THeadlessErrorBox {
  std::string Caption;
  std::string Text;
};

class THeadlessBackend : public TBackend {
 public:
  void Initialize() override;
  void RunLoop() override;
  void QuitLoop() override { QuitRequested = true; }
  void ShowErrorBox(const std::string& caption, const std::string& text) override;

  std::unique_ptr<TFormPeer> CreateFormPeer(TForm& form) override;
  std::unique_ptr<TImagePeer> CreateImagePeer(TImage& image) override;
  std::unique_ptr<TControlPeer> CreateControlPeer(TControl& control) override;
  std::unique_ptr<TPixelStore> CreatePixelStore(int width, int height) override;

  std::uintptr_t StartTimer(unsigned intervalMs, std::function<void()> tick) override;
  void StopTimer(std::uintptr_t id) override;

  bool RunColorDialog(TColor& color, TForm* owner) override;
  TRect RenderText(TBitmap& bitmap, const TFont& font, bool transparent, bool centered, int x, int y,
                   const std::string& text) override;

  THandle ApplicationHandle() override { return ApplicationWindow; }
  TRect PrimaryMonitorRect() override { return Screen; }
  void SetScreenSaverRunning(bool running) override { ScreenSaverRunning = running; }
  bool ClaimScreenSaver() override { return !AnotherScreenSaverRuns; }
  void ShowApplicationWindow(bool show) override { ApplicationWindowShown = show; }
  THandle GetForegroundWindow() override { return ForegroundWindow; }
  void EnableWindow(THandle window, bool enable) override;
  void SetForegroundWindow(THandle window) override { ForegroundWindow = window; }
  bool GetWindowRect(THandle window, TRect& rect) override;

  // --- for tests ---
  // Back to a fresh machine: no windows, no timers, clock at 0, nothing recorded.
  void Reset();
  // Delivers the window system's pending reports, then runs due timers as the clock moves
  // on by ms; a late timer ticks once, not once per missed interval.
  void AdvanceTime(unsigned ms);
  // Steps RunLoop performs in order, each after the window system's pending reports; the
  // loop also ends when none are left.
  std::deque<std::function<void()>> Script;
  // The window system reports the bounds it gave form, as it does after every request.
  void ReportBounds(TForm& form, const TRect& bounds);
  void ForgetReports(const TForm& form);
  void DeliverWindowReports();

  TRect Screen{0, 0, 1920, 1080};
  // The frame every form's window has around its client area, as margins on each side.
  TRect FrameMargins;
  // What the user picks in the next colour dialog; empty means Cancel.
  std::optional<TColor> ColorDialogAnswer;
  // The colour each colour dialog started from.
  std::vector<TColor> ColorDialogStarts;
  bool InitializeFails = false;
  // Initialize finds a display it cannot draw on (EUnsuitableDisplay).
  bool DisplayUnsuitable = false;
  // Bitmaps of more pixels than this find no memory (EOutOfResources, as the native backends).
  std::size_t PixelStoreLimit = SIZE_MAX;
  std::vector<THeadlessErrorBox> ErrorBoxes;
  bool ScreenSaverRunning = false;
  // Another program is the display's full-screen saver already.
  bool AnotherScreenSaverRuns = false;
  bool ApplicationWindowShown = true;
  THandle ApplicationWindow = 1;
  THandle ForegroundWindow = 0;
  std::set<THandle> DisabledWindows;
  // Windows of other programs, by handle.
  std::map<THandle, TRect> ForeignWindows;
  bool QuitRequested = false;
  unsigned Now = 0;
  int ActiveTimers() const { return static_cast<int>(Timers.size()); }
  // The control the window system last gave the keyboard focus to.
  TControl* NativeFocus = nullptr;

  // A key pressed in form's window.
  static void PressKey(TForm& form, Word key, TShiftState shift = 0);
  // The user puts the focus on control (clicks it, say).
  void FocusByUser(TControl& control);
  // What the core has told control's peer, in order.
  static const std::vector<TPeerChange>& PeerChanges(const TControl& control);

  // What the screen shows of an image: its bitmap as of the last present.
  static const std::vector<std::uint32_t>& PresentedPixels(const TImage& image);
  // The parts of the image the core presented since the screen was last painted.
  static const std::vector<TRect>& PendingRects(const TImage& image);
  // Paints the screen: copies the parts of the image presented since the last time, as a
  // repaint would.
  static void Present(TImage& image);

 private:
  struct TTimerEntry {
    unsigned Interval;
    unsigned Due;
    std::function<void()> Tick;
  };
  std::map<std::uintptr_t, TTimerEntry> Timers;
  std::uintptr_t NextTimerId = 1;
  struct TWindowReport {
    TForm* Form;
    TRect Bounds;
  };
  std::deque<TWindowReport> WindowReports;
};

// The linked backend, for tests.
THeadlessBackend& Headless();
