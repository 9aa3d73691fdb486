// The Win32 backend inside this test program: a window the system will not create is an error
// that names the control and gives the system's reason, never a form that no input can close.
#include <gtest/gtest.h>

#include <cwchar>
#include <string>

#include "platform/Application.h"
#include "platform/Forms.h"
#include "platform/SysUtils.h"
#include "platform/os/OsWindows.h"
#include "platform/os/WinHeaders.h"

namespace {

// The window class whose windows the hook refuses, as a system out of memory refuses them.
const wchar_t* RefusedClass = nullptr;

LRESULT CALLBACK RefuseCreation(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_CREATEWND) {
    const wchar_t* name = reinterpret_cast<const CBT_CREATEWNDW*>(lParam)->lpcs->lpszClass;
    if (!IS_INTRESOURCE(name) && std::wcscmp(name, RefusedClass) == 0) {
      SetLastError(ERROR_NOT_ENOUGH_MEMORY);
      return 1;
    }
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

class TProbeForm : public TForm {
 public:
  TProbeForm() : TForm(nullptr) {
    LoadLayout({{"Probe", "TForm", "", {}, {}},
                {"Image1", "TImage", "", {}, {}},
                {"Ok", "TBitBtn", "", {{"Kind", "bkOK"}}, {}}},
               {});
  }
};

void ExpectCreationError(const std::string& name, DWORD reason) {
  TProbeForm form;
  try {
    form.CreatePeers();
    ADD_FAILURE() << name << ": no error";
  } catch (const Exception& error) {
    EXPECT_EQ(error.Message(), "Cannot create window \"" + name + "\". " + Os::SystemErrorText(reason));
  }
}

TEST(Win32WindowTest, AWindowTheSystemRefusesIsAnErrorThatSaysWhichAndWhy) {
  Application->Initialize();
  const struct {
    const wchar_t* Class;
    const char* Name;
  } cases[] = {{L"GlimmerdustForm", "Probe"}, {L"GlimmerdustImage", "Image1"}, {L"Button", "Ok"}};
  for (const auto& c : cases) {
    RefusedClass = c.Class;
    const HHOOK hook = SetWindowsHookExW(WH_CBT, RefuseCreation, nullptr, GetCurrentThreadId());
    ASSERT_NE(hook, nullptr);
    ExpectCreationError(c.Name, ERROR_NOT_ENOUGH_MEMORY);
    UnhookWindowsHookEx(hook);
  }

  // Forms are owned by the application's window: without it, the system names the reason.
  DestroyWindow(reinterpret_cast<HWND>(Application->Handle()));
  ExpectCreationError("Probe", ERROR_INVALID_WINDOW_HANDLE);
}

}  // namespace
