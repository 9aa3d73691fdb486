// Window description of the preview.
#include "shell/GlimmerdustU2.h"

const TFormLayout Form2Layout = {
    {"Form2",
     "TForm2",
     "",
     {{"ClientWidth", std::int64_t{193}},
      {"ClientHeight", std::int64_t{144}},
      {"BorderStyle", "bsNone"},
      {"Color", std::int64_t{clBlack}},
      {"Position", "poDefault"},
      {"Scaled", false}},
     {{"OnCreate", "FormCreate"}, {"OnDestroy", "FormDestroy"}, {"OnResize", "FormResize"}, {"OnShow", "FormShow"}}},
    {"Image1", "TImage", "", {{"Align", "alClient"}}, {}},
};
