// The full-screen saver: a borderless, black, always-on-top window over the primary monitor
// that ends at the first key, click or sustained mouse movement.
#pragma once

#include "engine/TParticles.h"
#include "platform/ExtCtrls.h"
#include "platform/Forms.h"

class TForm1 : public TForm {
 public:
  explicit TForm1(TComponent* owner);
  ~TForm1() override;

  TImage* Image1 = nullptr;

  void FormCreate(TObject* Sender);
  void FormDestroy(TObject* Sender);
  void FormKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
  void FormResize(TObject* Sender);
  void FormShow(TObject* Sender);
  void Image1MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Image1MouseMove(TObject* Sender, TShiftState Shift, int X, int Y);

  static TFormBindings Bindings();

 private:
  TParticles* Particles = nullptr;
};

extern const TFormLayout Form1Layout;
extern TForm1* Form1;
// Mouse-move notifications since the program started; never reset.
extern int MouseMoveCount;
