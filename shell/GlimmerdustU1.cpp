/*
 * Runs the animation in a full-screen window and closes it on a key, a mouse button or enough
 * mouse movement. The constructor hands LoadLayout the window description together with
 * Bindings(), which ties the names in that description to methods and to Image1. FormCreate builds
 * the particle system on that image, so the layout must be loaded first.
 */
#include "shell/GlimmerdustU1.h"

#include "platform/Application.h"
#include "platform/WinApi.h"

using namespace WinApi;

TForm1* Form1 = nullptr;
int MouseMoveCount = 0;

TForm1::TForm1(TComponent* owner) : TForm(owner) { LoadLayout(Form1Layout, Bindings()); }

TForm1::~TForm1() = default;

TFormBindings TForm1::Bindings() {
  return {{
              Handler("FormCreate", &TForm1::FormCreate),
              Handler("FormDestroy", &TForm1::FormDestroy),
              Handler("FormKeyDown", &TForm1::FormKeyDown),
              Handler("FormResize", &TForm1::FormResize),
              Handler("FormShow", &TForm1::FormShow),
              Handler("Image1MouseDown", &TForm1::Image1MouseDown),
              Handler("Image1MouseMove", &TForm1::Image1MouseMove),
          },
          {Field("Image1", &TForm1::Image1)}};
}

void TForm1::FormCreate(TObject*) {
  SystemParametersInfoW(SPI_SETSCREENSAVERRUNNING, TRUE, nullptr, 0);
  Particles = new TParticles(Image1, true);
}

void TForm1::FormDestroy(TObject*) {
  delete Particles;
  // FormResize tests this pointer, so a resize that arrives after the deletion does nothing.
  Particles = nullptr;
  SystemParametersInfoW(SPI_SETSCREENSAVERRUNNING, FALSE, nullptr, 0);
}

void TForm1::FormKeyDown(TObject*, Word&, TShiftState) { Close(); }

// Without a particle system (its settings could not be read) the window stays black.
void TForm1::FormResize(TObject*) {
  if (Particles != nullptr) Particles->Resize();
}

void TForm1::FormShow(TObject*) { ShowWindow(Application->Handle(), SW_HIDE); }

void TForm1::Image1MouseDown(TObject*, TMouseButton, TShiftState, int, int) { Close(); }

// Showing the window may bring a few notifications without real movement: the first eleven
// are ignored.
void TForm1::Image1MouseMove(TObject*, TShiftState, int, int) {
  // The count before this call decides: the eleventh notification reads 10 and stays, the twelfth
  // reads 11 and closes.
  const int previous = MouseMoveCount++;
  if (previous > 10) Close();
}
