// The interface between the UI layer's portable core and its backends (headless, GTK, Win32).
// Only the core and the backends include it; the build refuses it anywhere else.
//
// The core keeps all state and makes every decision. A backend shows that state and reports
// what the window system did through the core's Input* entries and TTimer::Tick, never to a
// handler directly. Calls from the core to a backend are verbs on TBackend or on a peer
// (CreateImagePeer, Changed, Present); calls back start with Input (InputKey, InputResize).
// docs/internals.md draws the whole map.
#pragma once

#ifndef GLIMMERDUST_BACKEND_API
#error "platform/Backend.h belongs to the UI layer's core and its backends only"
#endif

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Graphics.h"
#include "platform/Types.h"

class TControl;
class TForm;
class TImage;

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
  // Focusable controls: take the keyboard focus.
  virtual void SetFocus() {}
};

// A form's window. (TControlPeer is a virtual base, so that a backend may give every peer
// one base class of its own beside these interfaces.)
class TFormPeer : public virtual TControlPeer {
 public:
  virtual void Show() = 0;
  virtual void Hide() = 0;
  // The native window (an X window id, an HWND); made on first use.
  virtual THandle NativeHandle() const = 0;
  // How far the window's frame reaches beyond the client area on each side (Left, Top, Right,
  // Bottom, all zero or more); zeros where the window system places the client area itself.
  virtual TRect FrameMargins() const = 0;
};

// An image control's window, which shows its bitmap. The bitmap's memory comes from
// CreatePixelStore and goes with the store: together they are the three calls of a software
// framebuffer (create, present parts, destroy).
//
// The pixel memory is the truth at any moment between two calls into the backend: the core
// and the engine write its rows directly, without telling anyone. So a backend that draws into
// it through a library (text) tells the library first that the memory may have changed and
// finishes the drawing before it returns, and a backend that shows it reads it as it is.
class TImagePeer : public virtual TControlPeer {
 public:
  // Shows these parts of the bitmap again: everything that changed since the last call.
  virtual void Present(const std::vector<TRect>& rects) = 0;
};

class TBackend {
 public:
  virtual ~TBackend() = default;

  // --- the application ---
  // Connects to the window system; throws ENoDisplay with a one-line reason when it cannot.
  virtual void Initialize() = 0;
  // Runs the message loop until QuitLoop.
  virtual void RunLoop() = 0;
  virtual void QuitLoop() = 0;
  // A modal message box with an error icon and an OK button.
  virtual void ShowErrorBox(const std::string& caption, const std::string& text) = 0;
  // The application's own window (0 where there is none).
  virtual THandle ApplicationHandle() = 0;

  // --- what the backend shows ---
  // False for a component class the backend has no peers for. Before a form whose layout
  // names such a class is built, the core hands the program over to FullBackend (see
  // RequireClass).
  virtual bool ShowsClass(std::string_view) const { return true; }
  // The backend that shows every class, made and initialized; nullptr where this one does.
  virtual std::unique_ptr<TBackend> FullBackend() { return nullptr; }

  // --- windows and controls: nullptr where the backend cannot show one (the core then keeps
  // the control's state all the same) ---
  virtual std::unique_ptr<TFormPeer> CreateFormPeer(TForm& form) = 0;
  virtual std::unique_ptr<TImagePeer> CreateImagePeer(TImage& image) = 0;
  // The dialog's controls: panels, labels, buttons, the check box, the track bar.
  virtual std::unique_ptr<TControlPeer> CreateControlPeer(TControl& control) = 0;

  // --- bitmaps and text ---
  // Pixel memory for a bitmap; throws EOutOfResources when there is none.
  virtual std::unique_ptr<TPixelStore> CreatePixelStore(int width, int height) = 0;
  // Draws text into bitmap; returns the rectangle it may have touched (unclipped).
  virtual TRect RenderText(TBitmap& bitmap, const TFont& font, bool transparent, bool centered, int x, int y,
                           const std::string& text) = 0;

  // --- timers ---
  // Calls tick every intervalMs; a late tick comes once, never piled up. Returns an id for
  // StopTimer, 0 when the system refuses.
  virtual std::uintptr_t StartTimer(unsigned intervalMs, std::function<void()> tick) = 0;
  virtual void StopTimer(std::uintptr_t id) = 0;

  // --- the system's dialogs ---
  // The system's colour picker, starting from color; false when the user cancels.
  virtual bool RunColorDialog(TColor& color, TForm* owner) = 0;

  // --- the screen and other programs' windows, by their Windows meaning ---
  // The screen area a maximised window covers.
  virtual TRect PrimaryMonitorRect() = 0;
  virtual void SetScreenSaverRunning(bool running) = 0;
  virtual void ShowApplicationWindow(bool show) = 0;
  virtual THandle GetForegroundWindow() = 0;
  virtual void EnableWindow(THandle window, bool enable) = 0;
  virtual void SetForegroundWindow(THandle window) = 0;
  // False when window names no window, or none that could hold one of ours.
  virtual bool GetWindowRect(THandle window, TRect& rect) = 0;
};

// The program's backend: the one linked into it, created on first use, or its full backend
// once a form needed that.
TBackend& Backend();
// Makes sure the program's backend shows className, handing the program over to the full
// backend where it does not. Only before anything of the program's windows exists (a form
// calls it as it loads its layout); throws Exception when no backend shows the class.
void RequireClass(std::string_view className);
// Defined by each backend library; exactly one is linked.
std::unique_ptr<TBackend> CreateBackend();
