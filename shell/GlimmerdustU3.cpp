#include "shell/GlimmerdustU3.h"

#include <cstdint>

#include "platform/Application.h"
#include "platform/SysUtils.h"
#include "platform/WinApi.h"
#include "shell/GlimmerdustCredits.h"

using namespace WinApi;

TForm3* Form3 = nullptr;

TForm3::TForm3(TComponent* owner) : TForm(owner) { LoadLayout(Form3Layout, Bindings()); }

TForm3::~TForm3() = default;

TFormBindings TForm3::Bindings() {
  return {{
              Handler("FormCreate", &TForm3::FormCreate),
              Handler("FormDestroy", &TForm3::FormDestroy),
              Handler("FormShow", &TForm3::FormShow),
              Handler("SpeedButton1Click", &TForm3::SpeedButton1Click),
              Handler("CheckBox1Click", &TForm3::CheckBox1Click),
              Handler("TrackBar1Change", &TForm3::TrackBar1Change),
              Handler("Timer1Timer", &TForm3::Timer1Timer),
              Handler("BitBtn1Click", &TForm3::BitBtn1Click),
              Handler("BitBtn2Click", &TForm3::BitBtn2Click),
          },
          {
              Field("BitBtn1", &TForm3::BitBtn1),
              Field("BitBtn2", &TForm3::BitBtn2),
              Field("Panel2", &TForm3::Panel2),
              Field("Image1", &TForm3::Image1),
              Field("Panel1", &TForm3::Panel1),
              Field("Label1", &TForm3::Label1),
              Field("Label2", &TForm3::Label2),
              Field("Panel3", &TForm3::Panel3),
              Field("SpeedButton1", &TForm3::SpeedButton1),
              Field("TrackBar1", &TForm3::TrackBar1),
              Field("CheckBox1", &TForm3::CheckBox1),
              Field("Timer1", &TForm3::Timer1),
              Field("ColorDialog1", &TForm3::ColorDialog1),
          }};
}

// The controls start from the stored settings. Set from code, the check box and the slider
// report only real changes, so a stored count outside 10...1000 is brought into range (and
// the population rebuilt) only when the slider moves.
void TForm3::FormCreate(TObject*) {
  PreviousForeground = GetForegroundWindow();
  EnableWindow(PreviousForeground, FALSE);
  try {
    Particles = NewParticleSystem();
  } catch (...) {
    ClearPreview();
    throw;
  }
  ColorDialog1->SetColor(Particles->GetColor());
  Panel3->SetColor(Particles->GetColor());
  CheckBox1->SetChecked(Particles->GetUseRandomColor());
  TrackBar1->SetPosition(Particles->GetCount());
}

// A file that OK does not write (the machine's, while the user has none) may be unreadable to
// this user: the error is shown and the dialog starts from the defaults, so that OK can still
// give the user a file of their own, which replaces nothing unread and is read first from then
// on. The file OK writes, unreadable, stays an error: saving would replace what nobody read.
TParticles* TForm3::NewParticleSystem() {
  try {
    return new TParticles(Image1, false);
  } catch (const EFOpenError& error) {
    const Os::ConfigFolders folders = Application->ConfigFolders();
    if (TParticles::FileToRead(folders) == TParticles::FileToSave(folders)) throw;
    Application->ShowException(error);
    return new TParticles(Image1, false, TParticles::ssDefaults);
  }
}

void TForm3::FormDestroy(TObject*) {
  delete Particles;
  Particles = nullptr;
  EnableWindow(PreviousForeground, TRUE);
  SetForegroundWindow(PreviousForeground);
}

void TForm3::FormShow(TObject*) { ShowWindow(Application->Handle(), SW_HIDE); }

// Without a particle system the swatch still follows the choice; only saving is refused.
void TForm3::SpeedButton1Click(TObject*) {
  if (!ColorDialog1->Execute()) return;
  if (Particles != nullptr) Particles->SetColor(ColorDialog1->Color());
  Panel3->SetColor(ColorDialog1->Color());
}

void TForm3::CheckBox1Click(TObject*) {
  if (Particles != nullptr) Particles->SetUseRandomColor(CheckBox1->Checked());
}

void TForm3::TrackBar1Change(TObject*) {
  if (Particles != nullptr) Particles->SetCount(static_cast<std::uint32_t>(TrackBar1->Position()));
}

void TForm3::Timer1Timer(TObject*) {
  if (Particles == nullptr) return;
  Particles->DrawFrame();
  DrawCredits();
}

void TForm3::BitBtn1Click(TObject*) {
  if (Particles == nullptr)
    throw Exception("The settings cannot be saved because the settings file could not be read");
  Particles->SaveSettings();
  Close();
}

void TForm3::BitBtn2Click(TObject*) { Close(); }

void TForm3::DrawCredits() {
  const int cx = Image1->Width() / 2;
  TCanvas* canvas = Image1->Canvas();
  canvas->Font.Color = clWhite;
  canvas->Font.Name = "Times New Roman";
  canvas->Font.Style |= fsBold;
  canvas->Font.Size = 14;
  SetBkMode(canvas->Handle(), TRANSPARENT);
  SetTextAlign(canvas->Handle(), TA_CENTER);
  canvas->TextOut(cx, 14, Application->Title);

  canvas->Font.Style = (canvas->Font.Style | fsBold) & ~TFontStyles{fsItalic};
  canvas->Font.Size = 10;
  canvas->TextOut(cx, 60, CreditLines[0]);
  canvas->TextOut(cx, 79, CreditLines[1]);
  canvas->TextOut(cx, 117, CreditLines[2]);
  canvas->TextOut(cx, 136, CreditLines[3]);

  canvas->Font.Name = "MS Sans Serif";
  canvas->Font.Size = 9;
  canvas->TextOut(cx, 174, CreditLines[4]);
}

void TForm3::ClearPreview() {
  TBitmap& bitmap = Image1->Picture.Bitmap;
  bitmap.SetHeight(Image1->Height());
  bitmap.SetWidth(Image1->Width());
  bitmap.SetPixelFormat(pf32bit);
  Image1->Canvas()->Brush.Color = clBlack;
  Image1->Canvas()->FillRect(Image1->ClientRect());
}
