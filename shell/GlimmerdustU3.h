// The settings dialog (being built): for now a plain window that says so.
#pragma once

#include "platform/Forms.h"

class TForm3 : public TForm {
 public:
  explicit TForm3(TComponent* owner);
  static TFormBindings Bindings() { return {}; }
};

extern const TFormLayout Form3Layout;
extern TForm3* Form3;
