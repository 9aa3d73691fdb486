#include "shell/GlimmerdustU3.h"

TForm3* Form3 = nullptr;

const TFormLayout Form3Layout = {
    {"Form3",
     "TForm3",
     "",
     {{"ClientWidth", std::int64_t{353}},
      {"ClientHeight", std::int64_t{392}},
      {"Caption", "Settings (not available yet)"},
      {"BorderStyle", "bsDialog"},
      {"Position", "poScreenCenter"},
      {"Visible", true}},
     {}},
};

TForm3::TForm3(TComponent* owner) : TForm(owner) { LoadLayout(Form3Layout, Bindings()); }
