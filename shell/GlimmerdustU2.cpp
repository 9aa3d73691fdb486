/*
 * Shows the animation inside a window whose id is the second command-line parameter. FormCreate
 * builds the particle system, then takes the host as parent, diverts the window's messages to
 * PreviewWindowProc and copies the host's size. An error from the particle system is held back
 * until that is done.
 */
#include "shell/GlimmerdustU2.h"

#include <exception>

#include "platform/Application.h"
#include "platform/CommandLine.h"
#include "platform/SysUtils.h"
#include "platform/WinApi.h"

using namespace WinApi;

TForm2* Form2 = nullptr;

TForm2::TForm2(TComponent* owner) : TForm(owner) { LoadLayout(Form2Layout, Bindings()); }

TForm2::~TForm2() = default;

TFormBindings TForm2::Bindings() {
  return {{
              Handler("FormCreate", &TForm2::FormCreate),
              Handler("FormDestroy", &TForm2::FormDestroy),
              Handler("FormResize", &TForm2::FormResize),
              Handler("FormShow", &TForm2::FormShow),
          },
          {Field("Image1", &TForm2::Image1)}};
}

void TForm2::FormCreate(TObject*) {
  // A preview that cannot read its settings still takes its place in the host, black.
  std::exception_ptr particlesError;
  try {
    Particles = new TParticles(Image1, true);
  } catch (...) {
    particlesError = std::current_exception();
  }

  // Going through unsigned keeps the id a 32-bit value: -1 becomes 4294967295 and is not
  // sign-extended should HWND be wider.
  const HWND host = static_cast<HWND>(static_cast<unsigned>(StrToInt(ParamStr(2))));
  RECT rect;
  if (!GetWindowRect(host, &rect)) {
    // Nothing to live in: say so, and end instead of showing a stray window.
    Close();
    throw Exception("There is no window " + QuotedExcerpt(ParamStr(2)) + " to show the preview in");
  }
  SetParentWindow(host);
  WindowProc = [this](TMessage& message) { PreviewWindowProc(message); };
  // The host's root position drops out: edges at 100 and 252 give a width of 152.
  SetClientWidth(static_cast<int>(rect.right - rect.left));
  SetClientHeight(static_cast<int>(rect.bottom - rect.top));

  if (particlesError) std::rethrow_exception(particlesError);
}

void TForm2::FormDestroy(TObject*) {
  delete Particles;
  Particles = nullptr;
}

void TForm2::FormResize(TObject*) {
  if (Particles != nullptr) Particles->Resize();
}

void TForm2::FormShow(TObject*) { ShowWindow(Application->Handle(), SW_HIDE); }

void TForm2::PreviewWindowProc(TMessage& Message) {
  // The message ends here and does not reach WndProc.
  if (Message.Msg == WM_SYSCOMMAND) Close();
  else WndProc(Message);
}
