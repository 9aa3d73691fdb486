// A form: a surface of its own, made when the form first shows and gone when it hides, with
// the role its form calls for (TWaylandShellSurface). The compositor gives it its size; the
// form's images are drawn into it (TWaylandShmBuffers) in buffer pixels, at the integer scale
// of the outputs it is on, so that it is sharp there: the form's pixels are the buffer's. Keys,
// buttons and motion come from the seats (TWaylandSeat).
#pragma once

#include <wayland-client.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Backend.h"
#include "platform/ExtCtrls.h"
#include "platform/Forms.h"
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

  // From the seats, in surface coordinates.
  void InputKey(TShiftState shift);
  void InputPointerMove(TShiftState shift, double x, double y);
  void InputPointerDown(TMouseButton button, TShiftState shift, double x, double y);

  // From the backend: an output changed, which may change the scale.
  void OutputsChanged();

 private:
  void DestroySurface();
  void Configure(int width, int height);
  // Buffers of the configured size at the current scale; the form takes their size.
  void ApplySize();
  int ScaleNow() const;
  void Paint(std::uint32_t* pixels, std::ptrdiff_t stride, const TRect& area) const;
  // The visible image under a point of the form, or nullptr.
  TImage* ImageAt(int x, int y) const;
  // The image under a pointer at x, y (surface coordinates), and the point in the image's.
  TImage* ImageUnder(double x, double y, int& imageX, int& imageY) const;
  static void Enter(void* data, wl_surface*, wl_output* output);
  static void Leave(void* data, wl_surface*, wl_output* output);

  TForm& FForm;
  TWaylandBackend& FBackend;
  wl_surface* FSurface = nullptr;
  std::unique_ptr<TWaylandShellSurface> FShell;
  std::unique_ptr<TWaylandShmBuffers> FBuffers;
  // The outputs the surface is on.
  std::vector<wl_output*> FOutputs;
  int FScale = 1;
  // The size the compositor gave, in surface coordinates (0: not configured yet).
  int FWidth = 0;
  int FHeight = 0;
};
