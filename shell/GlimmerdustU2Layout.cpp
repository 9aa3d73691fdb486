// Window description of the preview.
#include "shell/GlimmerdustU2.h"

// The client size is a starting value: FormCreate replaces 193 by 144 with the host's size.
// Handler names must match TForm2::Bindings().
const TFormLayout Form2Layout = {
    {"Form2",
     "TForm2",
     "",
     {{"ClientWidth", 193},
      {"ClientHeight", 144},
      {"BorderStyle", "bsNone"},
      {"Color", clBlack},
      {"Position", "poDefault"},
      {"Scaled", false}},
     {{"OnCreate", "FormCreate"}, {"OnDestroy", "FormDestroy"}, {"OnResize", "FormResize"}, {"OnShow", "FormShow"}}},
    {"Image1", "TImage", "", {{"Align", "alClient"}}, {}},
};
