// A form: a surface of its own, made when the form first shows and gone when it hides, with
// the role its form calls for (TWaylandShellSurface). The compositor gives it its size; the
// form's images are drawn into it (TWaylandShmBuffers) in buffer pixels, at the integer scale
// of the outputs it is on, so that it is sharp there: the form's pixels are the buffer's. Keys,
// buttons and motion come from the seats (TWaylandSeat).
//
// A form that covers the screen lives on the output the compositor gives it, and covers every
// other output (TWaylandCover) once it knows which one that is. Outputs come and go: covers
// with them; when its own output goes, the form's surface is made anew on one that is left,
// where the compositor sizes it afresh.
#pragma once

#include <glib.h>
#include <wayland-client.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Backend.h"
#include "platform/ExtCtrls.h"
#include "platform/Forms.h"
#include "platform/wayland/WaylandCover.h"
#include "platform/wayland/WaylandShellSurface.h"
#include "platform/wayland/WaylandShmBuffers.h"

class TWaylandBackend;

class TWaylandFormPeer : public TFormPeer {
 public:
  explicit TWaylandFormPeer(TForm& form);
  ~TWaylandFormPeer() override;
  TWaylandFormPeer(const TWaylandFormPeer&) = delete;
  TWaylandFormPeer& operator=(const TWaylandFormPeer&) = delete;

  void Changed(TPeerChange what) override;
  void Show() override;
  void Hide() override;
  // Wayland gives other programs no handle on a window.
  THandle NativeHandle() const override { return 0; }
  // None: the compositor places the surface itself.
  TRect FrameMargins() const override { return {}; }

  // From the form's images: these parts of the form changed.
  void Present(const std::vector<TRect>& rects);
  // Everything is to be drawn again.
  void PresentAll();

  // From the seats, in the coordinates of surface: the form's own, or a cover's.
  void InputKey(TShiftState shift);
  void InputPointerMove(wl_surface* surface, TShiftState shift, double x, double y);
  void InputPointerDown(wl_surface* surface, TMouseButton button, TShiftState shift, double x, double y);

  // From the backend: an output came, went or changed, which may change the scale, the covers
  // and where the form lives.
  void OutputsChanged();

 private:
  void CreateSurface();
  void DestroySurface();
  void Configure(int width, int height);
  // Buffers of the configured size at the current scale; the form takes their size.
  void ApplySize();
  int ScaleNow() const;
  // A cover on every output the form is not on, once it is on one.
  void UpdateCovers();
  // The form's output went: the surface is made anew, on an output the compositor chooses.
  void Move();
  static gboolean MoveLater(gpointer self);
  static gboolean NeverConfigured(gpointer self);
  void Paint(std::uint32_t* pixels, std::ptrdiff_t stride, const TRect& area) const;
  // The image under a pointer at x, y (surface coordinates), and the point in the image's.
  TImage* ImageUnder(double x, double y, int& imageX, int& imageY) const;
  static void Enter(void* data, wl_surface*, wl_output* output);
  static void Leave(void* data, wl_surface*, wl_output* output);

  TForm& FForm;
  TWaylandBackend& FBackend;
  bool FShown = false;
  wl_surface* FSurface = nullptr;
  std::unique_ptr<TWaylandShellSurface> FShell;
  std::unique_ptr<TWaylandShmBuffers> FBuffers;
  // The outputs the surface is on.
  std::vector<wl_output*> FOutputs;
  std::vector<std::unique_ptr<TWaylandCover>> FCovers;
  int FScale = 1;
  // The size the compositor gave, in surface coordinates (0: not configured yet), and whether
  // it waits for the outputs' descriptions to be complete.
  int FWidth = 0;
  int FHeight = 0;
  bool FSizePending = false;
  // GLib sources: the wait for the first configure, a move to come.
  guint FConfigureWait = 0;
  guint FMove = 0;
};
