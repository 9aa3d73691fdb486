// Shows frames the way the saver does (a form, an image, rectangles marked changed, the X11
// backend), and after each reads the window back from the X server through a connection of
// its own: the window must hold the bitmap exactly, pixel for pixel in the visual's format,
// whatever the changed rectangles were (few, thousands, touching, at the edges, after a resize).
// Exits 0 when every frame matched; otherwise names the frame and the first wrong pixel.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "platform/Application.h"
#include "platform/Entry.h"
#include "platform/ExtCtrls.h"
#include "platform/Forms.h"
#include "platform/Random.h"
#include "platform/SysUtils.h"
#include "platform/x11/X11PixelFormat.h"

namespace {

// The handler and field names here must match the ones the constructor hands to LoadLayout. With
// alClient the image fills the form, so a new form size shows in Image1->Width() and Height(),
// which FormResize reads.
const TFormLayout ProbeLayout = {
    {"ProbeForm",
     "TProbeForm",
     "",
     {{"BorderStyle", "bsNone"}, {"Color", clBlack}, {"Left", 0}, {"Top", 0}, {"Width", 640}, {"Height", 400}},
     {{"OnResize", "FormResize"}}},
    {"Image1", "TImage", "", {{"Align", "alClient"}}, {}},
    {"Timer1", "TTimer", "", {{"Interval", 40}}, {{"OnTimer", "Timer1Timer"}}},
};

// Squares of side size at random places, reaching past the edges too.
std::vector<TRect> Squares(int count, int size, int width, int height) {
  std::vector<TRect> squares;
  for (int i = 0; i < count; ++i) {
    // The range is widened by size and then shifted back by it: with width 640 and size 23, x runs
    // from -23 (wholly outside on the left) to 639 (one column still inside).
    const int x = static_cast<int>(Random(static_cast<std::uint32_t>(width + size))) - size;
    const int y = static_cast<int>(Random(static_cast<std::uint32_t>(height + size))) - size;
    squares.push_back(Bounds(x, y, size, size));
  }
  return squares;
}

class TProbeForm : public TForm {
 public:
  explicit TProbeForm(TComponent* owner) : TForm(owner) {
    LoadLayout(ProbeLayout, {{Handler("FormResize", &TProbeForm::FormResize),
                              Handler("Timer1Timer", &TProbeForm::Timer1Timer)},
                             {Field("Image1", &TProbeForm::Image1), Field("Timer1", &TProbeForm::Timer1)}});
    // Sizes the bitmap and fills it with noise before the first tick. The step "the first frame"
    // draws nothing and only has this frame checked.
    FormResize(this);
  }

  TImage* Image1 = nullptr;
  TTimer* Timer1 = nullptr;
  // Counts as a failure until Finish(0) says otherwise, so a form closed before the last step does
  // not pass.
  int Result = 1;

  void FormResize(TObject*) {
    TBitmap& bitmap = Image1->Picture.Bitmap;
    bitmap.SetWidth(Image1->Width());
    bitmap.SetHeight(Image1->Height());
    Paint({{0, 0, bitmap.Width(), bitmap.Height()}});
  }

  // Every other tick changes the frame, the ones between check what the last one showed.
  void Timer1Timer(TObject*) {
    ++FTick;
    if (FTick < 5) return;  // the window shows first
    if (FTick % 2 == 0 && !Check()) return Finish(1);
    // An odd tick runs a step and the next even tick checks it: ticks 5 and 6 belong to step 0, 7
    // and 8 to step 1. With nine steps the last one runs at tick 21 and is checked at 22; tick 23
    // then gets step 9, equal to Steps.size(), and ends with success.
    const std::size_t step = static_cast<std::size_t>(FTick - 5) / 2;
    if (step == Steps.size()) return Finish(0);
    if (FTick % 2 == 1) Steps[step].second();
  }

 private:
  // New noise in rects, each marked changed.
  void Paint(const std::vector<TRect>& rects) {
    TBitmap& bitmap = Image1->Picture.Bitmap;
    const TRect whole{0, 0, bitmap.Width(), bitmap.Height()};
    for (const TRect& rect : rects) {
      // Only the part inside the bitmap may be written, since ScanLine is indexed directly.
      // Changed still gets the whole rect, so the backend is also tested with rectangles that
      // reach past the edges.
      const TRect part = Intersect(rect, whole);
      for (int y = part.Top; y < part.Bottom; ++y)
        for (int x = part.Left; x < part.Right; ++x) bitmap.ScanLine(y)[x] = Random(0x1000000);
      bitmap.Changed(rect);
    }
  }

  bool Check() {
    TBitmap& bitmap = Image1->Picture.Bitmap;
    // Opened at the first check and kept until Finish. Being apart from the backend's connection,
    // it sees what the server holds, not what the backend still has queued.
    if (FDisplay == nullptr) FDisplay = XOpenDisplay(nullptr);
    const auto window = static_cast<Window>(NativeHandle());
    XWindowAttributes attributes;
    if (FDisplay == nullptr || XGetWindowAttributes(FDisplay, window, &attributes) == 0) {
      std::fprintf(stderr, "present-probe: cannot read the window\n");
      return false;
    }
    const Visual* visual = attributes.visual;
    XImage* shown = XGetImage(FDisplay, window, 0, 0, static_cast<unsigned>(bitmap.Width()),
                              static_cast<unsigned>(bitmap.Height()), AllPlanes, ZPixmap);
    if (shown == nullptr) {
      std::fprintf(stderr, "present-probe: no image of the window (%dx%d%+d%+d, %s, the bitmap %dx%d)\n", attributes.width,
                   attributes.height, attributes.x, attributes.y, attributes.map_state == IsViewable ? "shown" : "not shown",
                   bitmap.Width(), bitmap.Height());
      return false;
    }
    const TX11PixelFormat format(visual->red_mask, visual->green_mask, visual->blue_mask, shown->bits_per_pixel);
    // Bits outside the three channels, such as the padding byte of a 24-bit visual stored in 32
    // bits, carry no colour and must not count as a difference.
    const unsigned long mask = visual->red_mask | visual->green_mask | visual->blue_mask;
    bool same = true;
    for (int y = 0; y < bitmap.Height() && same; ++y) {
      for (int x = 0; x < bitmap.Width() && same; ++x) {
        const unsigned long expected = format.Pixel(bitmap.ScanLine(y)[x]);
        const unsigned long pixel = XGetPixel(shown, x, y) & mask;
        if (pixel != expected) {
          // Check runs only on even ticks from 6 on, so the index cannot go below zero: at tick 8
          // it is 1, "a few squares", the step that tick 7 ran.
          std::fprintf(stderr, "present-probe: after \"%s\", pixel %d,%d is %06lx, not %06lx\n",
                       Steps[static_cast<std::size_t>(FTick - 6) / 2].first.c_str(), x, y, pixel, expected);
          same = false;
        }
      }
    }
    XDestroyImage(shown);
    return same;
  }

  // The result is stored before Close because ProgramMain reads it once Run returns, and the timer
  // is stopped first so that no further step starts on a closing form.
  void Finish(int result) {
    Result = result;
    if (FDisplay != nullptr) XCloseDisplay(FDisplay);
    FDisplay = nullptr;
    Timer1->SetEnabled(false);
    Close();
  }

  int BitmapWidth() const { return Image1->Picture.Bitmap.Width(); }
  int BitmapHeight() const { return Image1->Picture.Bitmap.Height(); }

  // Rectangles are left, top, right, bottom, the last two exclusive: {321, 123, 322, 124} is one
  // pixel. The lambdas read the sizes when their step runs, so those after the resize use the new
  // ones. The resize itself paints nothing; its frame comes from FormResize through OnResize.
  const std::vector<std::pair<std::string, std::function<void()>>> Steps = {
      {"the first frame", [] {}},
      {"a few squares", [this] { Paint(Squares(40, 23, BitmapWidth(), BitmapHeight())); }},
      {"thousands of squares", [this] { Paint(Squares(1500, 8, BitmapWidth(), BitmapHeight())); }},
      {"squares side by side and above each other",
       [this] { Paint({{10, 10, 30, 30}, {30, 10, 50, 30}, {10, 30, 50, 31}, {200, 5, 201, 395}, {202, 5, 203, 395}}); }},
      {"the edges", [this] { Paint({{0, 0, Width(), 1}, {Width() - 1, 0, BitmapWidth(), BitmapHeight()}, {0, Height() - 3, 9, Height()}}); }},
      {"one pixel", [this] { Paint({{321, 123, 322, 124}}); }},
      {"a resize", [this] { SetBounds(0, 0, 500, 300); }},
      {"a few squares after the resize", [this] { Paint(Squares(60, 31, BitmapWidth(), BitmapHeight())); }},
      {"a band of rows", [this] { Paint({{0, 100, BitmapWidth(), 140}}); }},
  };
  int FTick = 0;
  Display* FDisplay = nullptr;
};

TProbeForm* ProbeForm = nullptr;

}  // namespace

int ProgramMain() {
  try {
    Application->Initialize();
    Application->Title = "present-probe";
    // A fixed seed repeats the same squares and noise in each run. It is set before CreateForm
    // because the constructor already paints.
    RandSeed = 1234;
    Application->CreateForm(ProbeForm);
    Application->Run();
    return ProbeForm->Result;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "present-probe: %s\n", error.what());
    return 1;
  }
}
