// The GTK 3 backend, a module of its own (glimmerdust-gtk.so) that the program's backend (X11
// or Wayland) loads when it is needed: the program's backend once a form has dialog controls
// (the settings dialog), and a guest that shows that backend's error boxes on its loop. Shows
// the core's forms and controls as GTK widgets on X11 or Wayland and reports the user's input
// back through the core.
//
// Implemented features:
//  [x] Start: on X11 X11 only, on Wayland Wayland first and X11 after, whatever GDK_BACKEND
//      says; no display gives ENoDisplay with a one-line reason, and a lost display or
//      compositor ends the program with one line of its own
//  [x] Wayland: bitmaps in plain memory drawn with cairo; the compositor places the windows
//      (no frame extents) and tells nobody of other programs' windows (no foreground window)
//  [x] Forms: border styles, stay-on-top, centred with the window manager's frame, colour,
//      caption, close requests, size and position reports, keys as virtual-key codes
//  [x] Image control: frames straight on its X window by rectangle, through shared memory
//      where the X server can read it, converted on a TrueColor visual of other channels
//      (cairo on a colour-mapped one and on Wayland); buttons, motion, hidden and hand cursors
//  [x] Timers on a fixed schedule below GDK's redraw priority, never piling up
//  [x] Error box with the error icon, colour chooser
//  [x] Text with pango at 96 dpi, each text laid out and drawn once, then stamped
//  [x] SIGTERM, SIGINT and SIGHUP close the main form the normal way (as a guest: the host's)
//  [x] Foreign windows: active window, "disable" as transient-for and modal, activation,
//      geometry; every call on a foreign id inside an X error trap
//  [x] No task-bar button (skip-taskbar and skip-pager hints on every form)
//  [x] Dialog controls: bitmap and speed buttons, panels with bevels, labels, track bar,
//      check box, in the form's font; focus reported both ways
//
// Missing:
//  [ ] Full-screen forms and forms inside another program's window: the program's backend
//      shows those
//  [ ] Stay-on-top, task-bar hints and foreign windows on Wayland, which has none of them
//  [ ] The system's screen-saver-running flag: neither X11 nor Wayland has one
//  [ ] Other monitors than the primary one
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Backend.h"
#include "platform/gtk/GtkTextLayouts.h"
#include "platform/linux/GLibLoop.h"
#include "platform/linux/Toolkit.h"

class TGtkFormPeer;

class TGtkBackend : public TToolkit {
 public:
  // A guest leaves signals and the loop's ending to its host, and has no accessibility bridge
  // (whose bus processes would outlive a saver).
  // onWayland: the program runs on Wayland, where GTK may too (X11 otherwise).
  TGtkBackend(bool guest, bool onWayland);
  ~TGtkBackend() override;
  TGtkBackend(const TGtkBackend&) = delete;
  TGtkBackend& operator=(const TGtkBackend&) = delete;

  void Initialize() override;
  void RunLoop() override;
  void QuitLoop() override;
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

  // Neither X11 nor Wayland has an application window apart from the forms.
  THandle ApplicationHandle() override { return 0; }
  TRect PrimaryMonitorRect() override;

  // Neither X11 nor Wayland has a flag for it, and the dialog is no saver.
  void SetScreenSaverRunning(bool) override {}
  void ShowApplicationWindow(bool show) override;
  THandle GetForegroundWindow() override;
  void EnableWindow(THandle window, bool enable) override;
  void SetForegroundWindow(THandle window) override;
  bool GetWindowRect(THandle window, TRect& rect) override;

  // --- for the peers ---
  // Forms carry no task-bar button once the program hid its application window.
  bool SkipTaskbar() const { return FSkipTaskbar; }
  // The foreign window EnableWindow(false) named; our forms stay above it, modal (0: none).
  THandle DisabledWindow() const { return FDisabledWindow; }
  void AddForm(TGtkFormPeer* form);
  void RemoveForm(TGtkFormPeer* form);
  // The window of the application's main form, as a parent for dialogs (nullptr: none).
  void* MainWindow() const;
  // The program ends: nothing may wait for the user any more.
  void TerminateRequested() override;

 private:
  // A modal dialog runs a loop of its own; a request to end the program closes it first.
  void* FRunningDialog = nullptr;
  friend struct TGtkDialogRun;

  const bool FGuest;
  const bool FOnWayland;
  bool FInitialized = false;
  bool FQuit = false;
  bool FTerminating = false;
  bool FSkipTaskbar = false;
  THandle FDisabledWindow = 0;
  std::vector<TGtkFormPeer*> FForms;
  std::unique_ptr<TTerminateSignals> FSignals;
  TGtkTextLayouts FTextLayouts;
};

// The GTK backend the module made.
TGtkBackend& GtkBackend();
