#include "platform/wayland/WaylandFormPeer.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/Application.h"
#include "platform/ExtCtrls.h"
#include "platform/SysUtils.h"
#include "platform/wayland/SurfaceScale.h"
#include "platform/wayland/WaylandBackend.h"

namespace {

// Where image shows its bitmap on its form.
TRect DrawnArea(TImage& image) {
  const TRect bounds = image.BoundsRect();
  const TBitmap& bitmap = image.Picture.Bitmap;
  return Intersect(bounds, Bounds(bounds.Left, bounds.Top, bitmap.Width(), bitmap.Height()));
}

}  // namespace

TWaylandFormPeer::TWaylandFormPeer(TForm& form) : FForm(form), FBackend(WaylandBackend()) { FBackend.AddForm(this); }

TWaylandFormPeer::~TWaylandFormPeer() {
  Hide();
  FBackend.RemoveForm(this);
}

void TWaylandFormPeer::Show() {
  FShown = true;
  CreateSurface();
}

void TWaylandFormPeer::Hide() {
  FShown = false;
  if (FMove != 0) g_source_remove(FMove);
  FMove = 0;
  FCovers.clear();
  DestroySurface();
  // Gone from the screen at once, not when the loop next waits.
  wl_display_flush(FBackend.Connection().Display());
}

void TWaylandFormPeer::CreateSurface() {
  if (FSurface != nullptr) return;
  const TWaylandConnection& connection = FBackend.Connection();
  FSurface = wl_compositor_create_surface(connection.Compositor());
  static const wl_surface_listener Listener = {Enter, Leave};
  wl_surface_add_listener(FSurface, &Listener, this);
  FScale = ScaleNow();
  TWaylandShellSurface::TEvents events;
  events.Configure = [this](int width, int height) { Configure(width, height); };
  events.CloseRequest = [this] {
    // The core decides: the form's window procedure may close it, or not.
    TMessage message;
    message.Msg = WM_CLOSE;
    FForm.Perform(message);
  };
  events.Closed = [this] {
    // Its output is going: a form that covers the screen lives on where one is left.
    if (!FForm.CoversScreen()) FForm.InputWindowLost();
    else if (FMove == 0) FMove = g_idle_add(MoveLater, this);
  };
  TWaylandShellSurface::TPlace place;
  place.CoversOutput = FForm.CoversScreen();
  FShell = std::make_unique<TWaylandShellSurface>(connection, FSurface, place, SurfaceLength(FForm.Width(), FScale),
                                                  SurfaceLength(FForm.Height(), FScale), FForm.Caption(),
                                                  std::move(events));
  // A compositor that never configures the surface would keep the form unseen, and the
  // keyboard from it, for ever.
  FConfigureWait = g_timeout_add(TWaylandConnection::AnswerTimeoutMs, NeverConfigured, this);
  FBackend.Connection().Activation().Activate(FSurface);
}

void TWaylandFormPeer::DestroySurface() {
  if (FConfigureWait != 0) g_source_remove(FConfigureWait);
  FConfigureWait = 0;
  if (FSurface == nullptr) return;
  FBackend.Connection().ForgetSurface(FSurface);
  FBuffers.reset();
  FShell.reset();
  wl_surface_destroy(FSurface);
  FSurface = nullptr;
  FOutputs.clear();
  FWidth = 0;
  FHeight = 0;
  FSizePending = false;
}

gboolean TWaylandFormPeer::NeverConfigured(gpointer self) {
  auto* peer = static_cast<TWaylandFormPeer*>(self);
  std::fprintf(stderr, "glimmerdust: the Wayland compositor \"%s\" did not show the window within %d s\n",
               peer->FBackend.Connection().Name().c_str(), TWaylandConnection::AnswerTimeoutMs / 1000);
  std::_Exit(1);
}

gboolean TWaylandFormPeer::MoveLater(gpointer self) {
  auto* peer = static_cast<TWaylandFormPeer*>(self);
  peer->FMove = 0;
  peer->Move();
  return G_SOURCE_REMOVE;
}

void TWaylandFormPeer::Move() {
  DestroySurface();
  // With no output left there is nowhere to be: the form waits for one (OutputsChanged).
  if (FShown && !FBackend.Connection().Outputs().empty()) CreateSurface();
  UpdateCovers();
}

void TWaylandFormPeer::Changed(TPeerChange what) {
  if (FSurface == nullptr) return;  // made with the form's state when it shows
  switch (what) {
    case pcCaption:
      FShell->SetTitle(FForm.Caption());
      break;
    case pcColor:
      PresentAll();
      break;
    default:
      // The compositor gives the surface its size and place.
      break;
  }
}

void TWaylandFormPeer::Configure(int width, int height) {
  if (FConfigureWait != 0) g_source_remove(FConfigureWait);
  FConfigureWait = 0;
  // A side the compositor leaves to us keeps the form's size.
  FWidth = width > 0 ? width : SurfaceLength(FForm.Width(), FScale);
  FHeight = height > 0 ? height : SurfaceLength(FForm.Height(), FScale);
  FSizePending = true;
  // A size for an output whose new description (its scale) is not complete yet is applied once
  // it is: at the scale it is meant for (OutputsChanged).
  if (!FBackend.Connection().OutputsChanging()) ApplySize();
}

void TWaylandFormPeer::ApplySize() {
  if (FWidth == 0) return;  // not configured yet: the first configure sizes everything
  FSizePending = false;
  const TWaylandConnection& connection = FBackend.Connection();
  const int width = FWidth * FScale;
  const int height = FHeight * FScale;
  if (connection.CompositorVersion() >= WL_SURFACE_SET_BUFFER_SCALE_SINCE_VERSION)
    wl_surface_set_buffer_scale(FSurface, FScale);
  if (FBuffers == nullptr)
    FBuffers = std::make_unique<TWaylandShmBuffers>(
        connection.Compositor(), connection.Shm(), FSurface, connection.CompositorVersion() >= WL_SURFACE_DAMAGE_BUFFER_SINCE_VERSION,
        [this](std::uint32_t* pixels, std::ptrdiff_t stride, const TRect& area) { Paint(pixels, stride, area); });
  if (!FBuffers->Resize(width, height)) {
    wl_surface_commit(FSurface);
    Application->ShowException(EOutOfResources("Not enough memory to show a " + std::to_string(width) + " x " +
                                               std::to_string(height) + " window"));
    return;
  }
  // The form takes the size it was given; what it draws on the way is shown at once.
  if (FForm.Width() != width || FForm.Height() != height) FForm.InputResize(width, height);
  // The form may have closed meanwhile.
  if (FBuffers != nullptr) FBuffers->Commit();
}

void TWaylandFormPeer::Present(const std::vector<TRect>& rects) {
  if (FBuffers != nullptr) FBuffers->Present(rects);
}

void TWaylandFormPeer::PresentAll() { Present({{0, 0, FWidth * FScale, FHeight * FScale}}); }

// The form's colour where no image shows its bitmap, and the bitmaps over it.
void TWaylandFormPeer::Paint(std::uint32_t* pixels, std::ptrdiff_t stride, const TRect& area) const {
  // Called for every changed rectangle of every frame: it walks the controls twice rather than
  // collect the images anywhere.
  const auto shownImage = [](TControl* child) {
    auto* image = dynamic_cast<TImage*>(child);
    return image != nullptr && image->Visible() ? image : nullptr;
  };
  const std::vector<TControl*>& children = FForm.Controls();
  const bool covered = std::any_of(children.begin(), children.end(), [&](TControl* child) {
    TImage* image = shownImage(child);
    return image != nullptr && Intersect(DrawnArea(*image), area) == area;
  });
  if (!covered) {
    const std::uint32_t color = ColorToPixel(FForm.Color());
    for (int y = area.Top; y < area.Bottom; ++y) std::fill_n(pixels + y * stride + area.Left, area.Width(), color);
  }
  for (TControl* child : children) {
    TImage* image = shownImage(child);
    if (image == nullptr) continue;
    const TRect part = Intersect(DrawnArea(*image), area);
    if (part.IsEmpty()) continue;
    const TRect bounds = image->BoundsRect();
    TBitmap& bitmap = image->Picture.Bitmap;
    for (int y = part.Top; y < part.Bottom; ++y)
      std::memcpy(pixels + y * stride + part.Left, bitmap.ScanLine(y - bounds.Top) + (part.Left - bounds.Left),
                  static_cast<std::size_t>(part.Width()) * sizeof(std::uint32_t));
  }
}

void TWaylandFormPeer::InputKey(TShiftState shift) { FForm.InputKey(VK_UnknownKey, shift); }

void TWaylandFormPeer::InputPointerMove(wl_surface* surface, TShiftState shift, double x, double y) {
  if (surface != FSurface) return FForm.InputCoverMouseMove(shift);
  int imageX = 0;
  int imageY = 0;
  if (TImage* image = ImageUnder(x, y, imageX, imageY)) image->InputMouseMove(shift, imageX, imageY);
}

void TWaylandFormPeer::InputPointerDown(wl_surface* surface, TMouseButton button, TShiftState shift, double x,
                                        double y) {
  if (surface != FSurface) return FForm.InputCoverMouseDown(button, shift);
  int imageX = 0;
  int imageY = 0;
  if (TImage* image = ImageUnder(x, y, imageX, imageY)) image->InputMouseDown(button, shift, imageX, imageY);
}

TImage* TWaylandFormPeer::ImageUnder(double x, double y, int& imageX, int& imageY) const {
  const TPoint pixel = PixelAt(x, y, FScale);
  imageX = pixel.X;
  imageY = pixel.Y;
  return dynamic_cast<TImage*>(FForm.ControlAt(imageX, imageY));
}

// The finest of the outputs the surface is on; before it is on any, the first output stands
// in for it (a full-screen surface usually goes there), so that its first buffers are sharp.
int TWaylandFormPeer::ScaleNow() const {
  const TWaylandConnection& connection = FBackend.Connection();
  std::vector<int> entered;
  for (const wl_output* output : FOutputs) {
    if (const TWaylandOutput* known = connection.FindOutput(output)) entered.push_back(known->Scale());
  }
  return BufferScale(entered, connection.Outputs().empty() ? 0 : connection.Outputs().front()->Scale(),
                     connection.CompositorVersion() >= WL_SURFACE_SET_BUFFER_SCALE_SINCE_VERSION);
}

void TWaylandFormPeer::OutputsChanged() {
  const TWaylandConnection& connection = FBackend.Connection();
  const bool wasOnOne = !FOutputs.empty();
  std::erase_if(FOutputs, [&](const wl_output* output) { return connection.FindOutput(output) == nullptr; });
  // Its output went without the compositor closing the surface (some leave it shown nowhere),
  // or the form waits for an output to live on.
  if (FShown && FForm.CoversScreen() && ((wasOnOne && FOutputs.empty()) || FSurface == nullptr)) {
    if (FMove == 0) Move();
    return;
  }
  if (FSurface == nullptr) return;
  UpdateCovers();
  if (connection.OutputsChanging()) return;
  const int scale = ScaleNow();
  if (scale == FScale && !FSizePending) return;
  FScale = scale;
  ApplySize();
}

void TWaylandFormPeer::UpdateCovers() {
  if (!FShown || !FForm.CoversScreen()) return FCovers.clear();
  const TWaylandConnection& connection = FBackend.Connection();
  const auto onForm = [this](wl_output* output) { return std::find(FOutputs.begin(), FOutputs.end(), output) != FOutputs.end(); };
  std::erase_if(FCovers, [&](const auto& cover) {
    return connection.FindOutput(cover->Output()) == nullptr || onForm(cover->Output());
  });
  // Until the compositor says where the form is, no new cover: it might go over the form.
  if (FOutputs.empty()) return;
  for (const auto& output : connection.Outputs()) {
    const bool covered = std::any_of(FCovers.begin(), FCovers.end(),
                                     [&](const auto& cover) { return cover->Output() == output->Output; });
    if (!covered && !onForm(output->Output))
      FCovers.push_back(std::make_unique<TWaylandCover>(connection, output->Output, ColorToPixel(FForm.Color()), this));
  }
}

void TWaylandFormPeer::Enter(void* data, wl_surface*, wl_output* output) {
  auto* peer = static_cast<TWaylandFormPeer*>(data);
  if (output == nullptr) return;
  peer->FOutputs.push_back(output);
  peer->OutputsChanged();
}

void TWaylandFormPeer::Leave(void* data, wl_surface*, wl_output* output) {
  auto* peer = static_cast<TWaylandFormPeer*>(data);
  std::erase(peer->FOutputs, output);
  peer->OutputsChanged();
}
