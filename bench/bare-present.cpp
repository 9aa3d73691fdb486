// The floor for showing a whole frame: a full-screen form whose image is never drawn into,
// only marked changed every 40 ms so that the backend presents all of it again. What the
// saver costs above this is the particles' own work. With --pixel only one pixel is marked
// changed: the floor for showing any frame at all (a tick, a request, a round trip). Any key,
// or SIGTERM, ends it.
#include <cstdio>

#include "platform/Application.h"
#include "platform/CommandLine.h"
#include "platform/Entry.h"
#include "platform/ExtCtrls.h"
#include "platform/Forms.h"
#include "platform/SysUtils.h"

namespace {

const TFormLayout BareLayout = {
    {"BareForm",
     "TBareForm",
     "",
     {{"BorderStyle", "bsNone"},
      {"Color", clBlack},
      {"FormStyle", "fsStayOnTop"},
      {"WindowState", "wsMaximized"}},
     {{"OnResize", "FormResize"}, {"OnKeyDown", "FormKeyDown"}}},
    {"Image1", "TImage", "", {{"Align", "alClient"}, {"Cursor", crNone}}, {}},
    {"Timer1", "TTimer", "", {{"Interval", 40}}, {{"OnTimer", "Timer1Timer"}}},
};

class TBareForm : public TForm {
 public:
  explicit TBareForm(TComponent* owner) : TForm(owner) {
    LoadLayout(BareLayout, {{Handler("FormResize", &TBareForm::FormResize),
                             Handler("FormKeyDown", &TBareForm::FormKeyDown),
                             Handler("Timer1Timer", &TBareForm::Timer1Timer)},
                            {Field("Image1", &TBareForm::Image1)}});
  }

  TImage* Image1 = nullptr;

  void FormResize(TObject*) {
    TBitmap& bitmap = Image1->Picture.Bitmap;
    bitmap.SetWidth(Image1->Width());
    bitmap.SetHeight(Image1->Height());
    Image1->Canvas()->Brush.Color = clBlack;
    Image1->Canvas()->FillRect(Image1->ClientRect());
  }
  void FormKeyDown(TObject*, Word&, TShiftState) { Close(); }
  void Timer1Timer(TObject*) { Image1->Picture.Bitmap.Changed(OnePixel ? TRect{0, 0, 1, 1} : TRect{}); }

  bool OnePixel = false;
};

TBareForm* BareForm = nullptr;

}  // namespace

int ProgramMain() {
  try {
    Application->Initialize();
    Application->Title = "bare-present";
    Application->CreateForm(BareForm);
    BareForm->OnePixel = ParamCount() >= 1 && ParamStr(1) == "--pixel";
    Application->Run();
  } catch (const ENoDisplay& error) {
    std::fprintf(stderr, "bare-present: %s\n", error.what());
    return 1;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "bare-present: %s\n", error.what());
    return 1;
  }
  return 0;
}
