#include "shell/Glimmerdust.h"

#include <cstdio>
#include <exception>

#include "platform/Application.h"
#include "platform/CommandLine.h"
#include "platform/Entry.h"
#include "platform/SysUtils.h"
#include "shell/GlimmerdustU1.h"
#include "shell/GlimmerdustU2.h"
#include "shell/GlimmerdustU3.h"

TSaverMode SelectSaverMode() {
  if (ParamCount() < 1) return smSettings;
  const std::string first = LowerCase(ParamStr(1));
  if (first == "/s") return smScreenSaver;
  if (first == "/p") return smPreview;
  return smSettings;
}

int ProgramMain() {
  try {
    const TSaverMode mode = SelectSaverMode();
    // Before the display is reached: a display the program cannot draw on has a box captioned so.
    Application->Title = ApplicationTitle;
    Application->NeedsForeignWindows = mode == smPreview;
    Application->Initialize();
    switch (mode) {
      case smScreenSaver:
        // Two idle tools, or a timeout that fires twice, must not stack a second saver on the
        // first: only one of them could have the keyboard.
        if (!Application->ClaimScreenSaver()) return 0;
        Application->CreateForm(Form1);
        break;
      case smPreview:
        Application->CreateForm(Form2);
        break;
      case smSettings:
        Application->CreateForm(Form3);
        break;
    }
    Application->Run();
  } catch (const EUnsuitableDisplay& error) {
    // A toolkit may still show a box there (and the message goes to standard error too).
    Application->ShowException(error);
    return 1;
  } catch (const ENoDisplay& error) {
    // Without a display no message box can be shown.
    std::fprintf(stderr, "glimmerdust: %s\n", error.what());
    return 1;
  } catch (const std::exception& error) {
    Application->ShowException(error);
  } catch (...) {
    Application->ShowException(Exception(""));
  }
  return 0;
}
