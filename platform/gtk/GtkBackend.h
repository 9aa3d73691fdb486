// The GTK 3 backend: shows the core's forms and controls as GTK widgets on an X11 display and
// reports the user's input back through the core.
//
// Implemented features:
//  [x] Start: X11 only; no display gives ENoDisplay with a one-line reason
//  [x] Forms: border styles, stay-on-top, maximised over the primary monitor, centred,
//      colour, caption, close requests, size and position reports, keys as virtual-key codes
//  [x] Full-screen forms take the keyboard and the pointer while shown
//  [x] Image control: frames straight on its X window by rectangle, through shared memory
//      where the X server can read it (cairo where its visual differs); buttons, motion,
//      hidden and hand cursors
//  [x] Timers below GDK's redraw priority, never piling up
//  [x] Error box, colour chooser
//  [x] Text with pango at 96 dpi
//  [x] SIGTERM, SIGINT and SIGHUP close the main form the normal way
//  [x] Foreign windows: active window, "disable" as transient-for and modal, activation,
//      geometry; every call on a foreign id inside an X error trap
//  [x] No task-bar button (skip-taskbar and skip-pager hints on every form)
//  [x] Forms inside a host window (TForm::ParentWindow): reparented before showing, filling
//      it, no input or focus; the host destroying it closes the form quietly
//  [x] Dialog controls: bitmap and speed buttons, panels with bevels, labels, track bar,
//      check box, in the form's font; focus reported both ways
//
// Missing:
//  [ ] Native Wayland: the backend asks GDK for X11 and runs through XWayland there
//  [ ] The system's screen-saver-running flag: X11 has none, so the state is only kept in
//      memory for whoever asks (ScreenSaverRunning)
//  [ ] Other monitors than the primary one: a maximised form covers that one only
//  [ ] A host window that resizes after the form joined it: the form keeps its first size
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Backend.h"

class TGtkFormPeer;

class TGtkBackend : public TBackend {
 public:
  TGtkBackend();
  ~TGtkBackend() override;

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

  // X11 has no application window apart from the forms.
  THandle ApplicationHandle() override { return 0; }
  TRect PrimaryMonitorRect() override;

  // X11 has no flag for it: the state is kept for whoever asks.
  void SetScreenSaverRunning(bool running) override { FScreenSaverRunning = running; }
  bool ScreenSaverRunning() const { return FScreenSaverRunning; }
  void ShowApplicationWindow(bool show) override;
  THandle GetForegroundWindow() override;
  void EnableWindow(THandle window, bool enable) override;
  void SetForegroundWindow(THandle window) override;
  bool GetWindowRect(THandle window, TRect& rect) override;

  // --- for the peers ---
  bool Initialized() const { return FInitialized; }
  // Forms carry no task-bar button once the program hid its application window.
  bool SkipTaskbar() const { return FSkipTaskbar; }
  // The foreign window EnableWindow(false) named; our forms stay above it, modal (0: none).
  THandle DisabledWindow() const { return FDisabledWindow; }
  void AddForm(TGtkFormPeer* form);
  void RemoveForm(TGtkFormPeer* form);
  // The window of the application's main form, as a parent for dialogs (nullptr: none).
  void* MainWindow() const;
  // A signal asked the program to end: nothing may wait for the user any more.
  void TerminateRequested() { FTerminating = true; }

 private:
  // A modal dialog runs a loop of its own; a request to end the program closes it first.
  void* FRunningDialog = nullptr;
  friend struct TGtkDialogRun;

  bool FInitialized = false;
  bool FQuit = false;
  bool FTerminating = false;
  bool FScreenSaverRunning = false;
  bool FSkipTaskbar = false;
  THandle FDisabledWindow = 0;
  std::vector<TGtkFormPeer*> FForms;
};

TGtkBackend& GtkBackend();
