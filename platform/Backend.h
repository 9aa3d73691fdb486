// The one interface every backend implements (headless, GTK, Win32). Only the portable core
// and the backends include this header; the shell and the engine never do.
//
// The core keeps all state and rules; a backend shows that state and reports input back
// through the core's Input* functions and TTimer::Tick, never to a handler directly.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Graphics.h"
#include "platform/Types.h"

class TControl;
class TForm;

// What changed on a control, for TControlPeer::Changed.
enum TPeerChange : int {
  pcBounds,
  pcVisible,
  pcCaption,
  pcColor,
  pcCursor,
  pcParentWindow,  // forms: TForm::ParentWindow
  pcState,         // control-specific value: checked, position, range, ...
  pcFocus,
};

// A backend's object that shows one control.
class TControlPeer {
 public:
  virtual ~TControlPeer() = default;
  // Re-read the named part of the control's state and show it.
  virtual void Changed(TPeerChange what) = 0;
  // Show rect of an image control's bitmap again.
  virtual void Invalidate(const TRect& rect) = 0;
  // Show these parts again: all that changed since the last time. A backend that can repaint
  // many small areas at once takes them together.
  virtual void InvalidateRects(const std::vector<TRect>& rects) {
    for (const TRect& rect : rects) Invalidate(rect);
  }
  // The native window, for controls that have one (0 otherwise).
  virtual std::uintptr_t NativeHandle() const = 0;
  // Forms: make the window visible / hidden.
  virtual void Show() {}
  virtual void Hide() {}
  // Focusable controls: take the keyboard focus.
  virtual void SetFocus() {}
};

class TBackend {
 public:
  virtual ~TBackend() = default;

  // Connects to the window system; throws Exception with a one-line reason when it cannot.
  virtual void Initialize() = 0;
  // Runs the message loop until QuitLoop.
  virtual void RunLoop() = 0;
  virtual void QuitLoop() = 0;
  // A modal message box with an error icon and an OK button.
  virtual void ShowErrorBox(const std::string& caption, const std::string& text) = 0;

  virtual std::unique_ptr<TControlPeer> CreatePeer(TControl& control) = 0;
  virtual std::unique_ptr<TPixelStore> CreatePixelStore(int width, int height) = 0;

  // Calls tick every intervalMs; returns an id for StopTimer (0 when the system refuses).
  virtual std::uintptr_t StartTimer(unsigned intervalMs, std::function<void()> tick) = 0;
  virtual void StopTimer(std::uintptr_t id) = 0;

  // The system's colour picker, starting from color; false when the user cancels.
  virtual bool RunColorDialog(TColor& color, TForm* owner) = 0;

  // Draws text into bitmap; returns the rectangle it may have touched (unclipped).
  virtual TRect DrawText(TBitmap& bitmap, const TFont& font, bool transparent, bool centered, int x, int y,
                         const std::string& text) = 0;

  // The application's own window (0 where there is none).
  virtual std::uintptr_t ApplicationHandle() = 0;
  // The screen area a maximised window covers.
  virtual TRect PrimaryMonitorRect() = 0;

  // The calls the shell makes on the system, by their Windows meaning.
  virtual void SetScreenSaverRunning(bool running) = 0;
  virtual void ShowApplicationWindow(bool show) = 0;
  virtual std::uintptr_t GetForegroundWindow() = 0;
  virtual void EnableWindow(std::uintptr_t window, bool enable) = 0;
  virtual void SetForegroundWindow(std::uintptr_t window) = 0;
  // False when window names no window, or none that could hold one of ours.
  virtual bool GetWindowRect(std::uintptr_t window, TRect& rect) = 0;
};

// The backend linked into this program, created on first use.
TBackend& Backend();
// Defined by each backend library; exactly one is linked.
std::unique_ptr<TBackend> CreateBackend();
