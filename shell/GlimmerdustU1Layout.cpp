// Window description of the full-screen saver.
#include "shell/GlimmerdustU1.h"

const TFormLayout Form1Layout = {
    {"Form1",
     "TForm1",
     "",
     {{"Left", std::int64_t{290}},
      {"Top", std::int64_t{158}},
      {"ClientWidth", std::int64_t{640}},
      {"ClientHeight", std::int64_t{480}},
      {"BorderStyle", "bsNone"},
      {"Color", std::int64_t{clBlack}},
      {"FormStyle", "fsStayOnTop"},
      {"WindowState", "wsMaximized"},
      {"Scaled", false}},
     {{"OnCreate", "FormCreate"},
      {"OnDestroy", "FormDestroy"},
      {"OnKeyDown", "FormKeyDown"},
      {"OnResize", "FormResize"},
      {"OnShow", "FormShow"}}},
    {"Image1",
     "TImage",
     "",
     {{"Align", "alClient"}, {"Cursor", std::int64_t{crNone}}},
     {{"OnMouseDown", "Image1MouseDown"}, {"OnMouseMove", "Image1MouseMove"}}},
};
