// The X11 backend: shows forms made of images, the full-screen saver and the preview inside a
// host's window, with Xlib and MIT-SHM alone, on GLib's main loop, so that they start and run
// like any X display mode. Everything else it leaves to the GTK backend, a module it loads when
// needed: a form with dialog controls makes the program hand over to it (FullBackend), and its
// error box is the toolkit's, shown as a guest on this backend's loop (TLinuxBackend).
//
// Implemented features:
//  [x] Start: no display gives ENoDisplay with a one-line reason; a lost display one line on
//      standard error and status 1; a display with no TrueColor visual EUnsuitableDisplay
//  [x] Any TrueColor visual: 24 and 32 bits as the bitmap is, 8, 16 and 30 bits converted
//  [x] Forms: borderless, stay-on-top, maximised over the primary monitor (RandR, following
//      its changes and monitors set by hand), caption, colour, close requests, size and
//      position reports, keys as virtual-key codes
//  [x] Full-screen forms: the rest of the screen covered in their colour (the other monitors),
//      input over it theirs; the keyboard focus and the keyboard and pointer grabs held for as
//      long as they show, however long another client keeps them
//  [x] One full-screen saver a screen (a selection, as window managers claim a screen)
//  [x] Forms inside a host window (TForm::ParentWindow): a child of it from the start of its
//      life, filling it, following its size, no input or focus; the host destroying it closes
//      the form quietly
//  [x] Image control: frames straight on its window by rectangle, through shared memory where
//      the server can read it; buttons, motion, hidden and hand cursors
//  [x] Timers on a fixed schedule, never piling up
//  [x] SIGTERM, SIGINT and SIGHUP close the main form the normal way
//  [x] Foreign windows: active window, activation, geometry; every call on a foreign id inside
//      an error trap
//  [x] No task-bar button (skip-taskbar and skip-pager states on every form)
//  [x] Error box: the GTK backend's, loaded with its module on first use
//
// Missing:
//  [ ] Dialog controls, text and the colour dialog: the GTK backend shows forms with those
//  [ ] Native Wayland: the Wayland backend shows the saver there, and a preview needs X11
//  [ ] The system's screen-saver-running flag: X11 has none (one saver a screen is its
//      selection)
#pragma once

#include <X11/Xlib.h>
#include <glib.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/linux/LinuxBackend.h"
#include "platform/x11/X11PixelFormat.h"

// What a window of this backend does with the X events sent to it.
class TX11EventTarget {
 public:
  virtual ~TX11EventTarget() = default;
  virtual void HandleEvent(const XEvent& event) = 0;
};

class TX11Backend : public TLinuxBackend {
 public:
  // withoutDisplay: the one-line reason Initialize gives when DISPLAY names no display.
  explicit TX11Backend(std::string withoutDisplay);
  ~TX11Backend() override;
  TX11Backend(const TX11Backend&) = delete;
  TX11Backend& operator=(const TX11Backend&) = delete;

  void Initialize() override;

  std::unique_ptr<TFormPeer> CreateFormPeer(TForm& form) override;
  std::unique_ptr<TImagePeer> CreateImagePeer(TImage& image) override;
  std::unique_ptr<TPixelStore> CreatePixelStore(int width, int height) override;

  TRect PrimaryMonitorRect() override;
  bool ClaimScreenSaver() override;
  void ShowApplicationWindow(bool show) override;
  THandle GetForegroundWindow() override;
  void SetForegroundWindow(THandle window) override;
  bool GetWindowRect(THandle window, TRect& rect) override;

  // --- for the peers ---
  Display* XDisplay() const { return FDisplay; }
  Visual* XVisual() const { return FVisual; }
  int Depth() const { return FDepth; }
  Colormap XColormap() const { return FColormap; }
  // The window pixel that shows color.
  unsigned long PixelOf(TColor color) const { return FPixelFormat->Pixel(ColorToPixel(color)); }
  Atom AtomOf(const char* name);
  // The X events of window go to target until it is forgotten.
  void Listen(Window window, TX11EventTarget* target) { FTargets[window] = target; }
  void Forget(Window window) { FTargets.erase(window); }
  // Forms carry no task-bar button once the program hid its application window.
  bool SkipTaskbar() const { return FSkipTaskbar; }
  // A cursor that shows nothing.
  Cursor BlankCursor();
  // Hands every event that has arrived to its window's target.
  void DispatchPending();

 private:
  const std::string FWithoutDisplay;
  Display* FDisplay = nullptr;
  Visual* FVisual = nullptr;
  int FDepth = 0;
  Colormap FColormap = 0;
  std::optional<TX11PixelFormat> FPixelFormat;
  Cursor FBlankCursor = 0;
  // The window that owns the selection by which this program is the screen's saver (0: none).
  Window FSaverSelectionOwner = 0;
  int FRandrEventBase = -1;  // -1: the server has no RandR
  GSource* FEventSource = nullptr;
  std::unordered_map<Window, TX11EventTarget*> FTargets;
  std::unordered_map<std::string_view, Atom> FAtoms;
  bool FSkipTaskbar = false;
};

TX11Backend& X11Backend();
// The X11 backend, for the program's choice of backend (see CreateBackend).
std::unique_ptr<TBackend> CreateX11Backend(std::string withoutDisplay);
