// Window description of the full-screen saver.
#include "shell/GlimmerdustU1.h"

// Handler and component names here must match the strings in TForm1::Bindings(). Image1 fills the
// client area, so the mouse handlers hang on it, while the key handler belongs to the window.
const TFormLayout Form1Layout = {
    {"Form1",
     "TForm1",
     "",
     {{"Left", 290},
      {"Top", 158},
      {"ClientWidth", 640},
      {"ClientHeight", 480},
      {"BorderStyle", "bsNone"},
      {"Color", clBlack},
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
     {{"Align", "alClient"}, {"Cursor", crNone}},
     {{"OnMouseDown", "Image1MouseDown"}, {"OnMouseMove", "Image1MouseMove"}}},
};
