// The preview: the animation as a child of the screen-saver host's window, sized to it.
#pragma once

#include "engine/TParticles.h"
#include "platform/ExtCtrls.h"
#include "platform/Forms.h"

class TForm2 : public TForm {
 public:
  explicit TForm2(TComponent* owner);
  ~TForm2() override;

  TImage* Image1 = nullptr;

  void FormCreate(TObject* Sender);
  void FormDestroy(TObject* Sender);
  void FormResize(TObject* Sender);
  void FormShow(TObject* Sender);
  // Replaces WindowProc: a system command closes the preview; a close request closes it
  // through the standard handling.
  void PreviewWindowProc(TMessage& Message);

  static TFormBindings Bindings();

 private:
  TParticles* Particles = nullptr;
};

extern const TFormLayout Form2Layout;
extern TForm2* Form2;
