// The Wayland backend: shows the full-screen saver natively, with libwayland-client alone (no
// toolkit, no keymap or cursor library), on GLib's main loop, so that it starts and runs as
// lightly as on X11. Everything else it leaves to the GTK backend, as the X11 backend does
// (TLinuxBackend). The program runs on it where a compositor can show its forms and the
// program needs no other program's window (CreateBackend).
//
// Implemented features:
//  [x] Start: the compositor's globals looked at before the backend is chosen; a lost
//      connection one line on standard error and status 1
//  [x] Forms that cover the screen: a layer surface on the overlay layer of the output the
//      compositor chooses, over panels and full-screen windows, with the keyboard to itself;
//      a full-screen xdg toplevel where there is no layer shell. Every other output covered in
//      the form's colour, input over it the form's; outputs that come and go followed, the form
//      moving to another when its own goes. Other forms: an xdg toplevel (or a layer surface)
//      of their size. Sized by the compositor, the form following
//  [x] One full-screen saver a compositor (a lock named for its socket)
//  [x] A compositor that does not answer, or never configures the window: one line on
//      standard error and status 1 after a bounded wait (or X11, where DISPLAY is set)
//  [x] Frames: the changed rectangles copied from the bitmap into one of two shared-memory
//      buffers the compositor does not hold, and only those damaged; exact in every frame
//  [x] Integer output scales: buffers in the scale of the outputs the surface is on, the form
//      in buffer pixels, so the saver is as sharp as the screen; a new size that comes with a
//      new scale applied at that scale
//  [x] Keys (any key, as a key with no virtual-key code), the left, right and middle buttons,
//      motion; the pointer hidden; keyboards and pointers that come and go
//  [x] Timers on a fixed schedule, never piling up
//  [x] SIGTERM, SIGINT and SIGHUP close the main form the normal way
//  [x] Error box: the GTK backend's, loaded with its module on first use
//
// Missing:
//  [ ] Forms inside another program's window: Wayland has none to give; a preview runs on X11
//  [ ] Key names (no keymap is read), cursor shapes, the wheel (no core entry, as on X11)
//  [ ] Fractional scales: the next integer scale, which the compositor scales down
//  [ ] Resizing or moving a form from the program: the compositor sizes and places surfaces
//  [ ] Dialog controls, text and the colour dialog: the GTK backend shows forms with those
//  [ ] The system's screen-saver-running flag: Wayland has none (one saver a compositor is
//      its lock)
#pragma once

#include <glib.h>

#include <memory>
#include <vector>

#include "platform/linux/LinuxBackend.h"
#include "platform/wayland/WaylandConnection.h"

class TWaylandFormPeer;

class TWaylandBackend : public TLinuxBackend {
 public:
  // connection: a compositor that offers what the backend needs (nothing Lacks).
  explicit TWaylandBackend(std::unique_ptr<TWaylandConnection> connection);
  ~TWaylandBackend() override;
  TWaylandBackend(const TWaylandBackend&) = delete;
  TWaylandBackend& operator=(const TWaylandBackend&) = delete;

  void Initialize() override;

  std::unique_ptr<TFormPeer> CreateFormPeer(TForm& form) override;
  std::unique_ptr<TImagePeer> CreateImagePeer(TImage& image) override;
  std::unique_ptr<TPixelStore> CreatePixelStore(int width, int height) override;

  // The first output's pixels: a full-screen surface usually goes there. Its configure has
  // the last word.
  TRect PrimaryMonitorRect() override;
  // One saver a compositor: a lock named for its socket.
  bool ClaimScreenSaver() override;
  // Other programs' windows are out of reach, and there is no task bar to leave.
  void ShowApplicationWindow(bool) override {}
  THandle GetForegroundWindow() override { return 0; }
  void SetForegroundWindow(THandle) override {}
  bool GetWindowRect(THandle, TRect&) override { return false; }

  // --- for the peers ---
  const TWaylandConnection& Connection() const { return *FConnection; }
  TWaylandConnection& Connection() { return *FConnection; }
  // Forms hear when outputs change.
  void AddForm(TWaylandFormPeer* form) { FForms.push_back(form); }
  void RemoveForm(TWaylandFormPeer* form);

 private:
  std::unique_ptr<TWaylandConnection> FConnection;
  GSource* FEventSource = nullptr;
  std::vector<TWaylandFormPeer*> FForms;
  int FSaverLock = -1;
};

TWaylandBackend& WaylandBackend();
