// The settings dialog: a live preview with the title and credits over it, the shared colour,
// the random-colour switch and the number of particles; OK saves them.
#pragma once

#include "engine/TParticles.h"
#include "platform/Buttons.h"
#include "platform/ComCtrls.h"
#include "platform/Dialogs.h"
#include "platform/ExtCtrls.h"
#include "platform/Forms.h"
#include "platform/StdCtrls.h"

class TForm3 : public TForm {
 public:
  explicit TForm3(TComponent* owner);
  ~TForm3() override;

  TBitBtn* BitBtn1 = nullptr;
  TBitBtn* BitBtn2 = nullptr;
  TPanel* Panel2 = nullptr;
  TImage* Image1 = nullptr;
  TPanel* Panel1 = nullptr;
  TLabel* Label1 = nullptr;
  TLabel* Label2 = nullptr;
  TPanel* Panel3 = nullptr;
  TSpeedButton* SpeedButton1 = nullptr;
  TTrackBar* TrackBar1 = nullptr;
  TCheckBox* CheckBox1 = nullptr;
  TTimer* Timer1 = nullptr;
  TColorDialog* ColorDialog1 = nullptr;

  void FormCreate(TObject* Sender);
  void FormDestroy(TObject* Sender);
  void FormShow(TObject* Sender);
  void SpeedButton1Click(TObject* Sender);
  void CheckBox1Click(TObject* Sender);
  void TrackBar1Change(TObject* Sender);
  void Timer1Timer(TObject* Sender);
  void BitBtn1Click(TObject* Sender);
  void BitBtn2Click(TObject* Sender);
  // Writes the title and the credit lines over the preview's current frame.
  void DrawCredits();

  // The preview's particle system; nullptr when the settings could not be read.
  const TParticles* ParticleSystem() const { return Particles; }

  static TFormBindings Bindings();

 private:
  // The preview's particle system, from the settings file or, when a file OK does not write
  // cannot be read, from the defaults after the error is shown.
  TParticles* NewParticleSystem();
  // Without a particle system the preview still shows an empty black sky.
  void ClearPreview();

  THandle PreviousForeground = 0;
  TParticles* Particles = nullptr;
};

extern const TFormLayout Form3Layout;
extern TForm3* Form3;
