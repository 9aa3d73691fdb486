// The GTK module as the program's backend on Wayland, as a program on Wayland hands over to it:
// run under a headless sway of the test's own (on-sway.sh), with no X display at all. Every
// warning GTK and GLib log fails the test that caused it: an X11 call on GDK's Wayland objects
// is refused with one.
#include <gdk/gdkwayland.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/Application.h"
#include "platform/Backend.h"
#include "platform/ExtCtrls.h"
#include "platform/Forms.h"
#include "platform/linux/Toolkit.h"

std::unique_ptr<TBackend> CreateBackend() { return LoadToolkit(false, true); }

namespace {

std::vector<std::string> Warnings;

GLogWriterOutput NoteWarnings(GLogLevelFlags level, const GLogField* fields, gsize count, gpointer data) {
  if ((level & (G_LOG_LEVEL_ERROR | G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING)) != 0) {
    for (gsize i = 0; i < count; ++i) {
      if (g_strcmp0(fields[i].key, "MESSAGE") == 0) Warnings.emplace_back(static_cast<const char*>(fields[i].value));
    }
  }
  return g_log_writer_default(level, fields, count, data);
}

// Runs the loop until done says so, for at most about ten seconds (GLib's clock, no assertion
// on it): a compositor answers in moments, and a test that waits for nothing must not hang.
template <class F>
bool RunLoopUntil(F done) {
  const gint64 deadline = g_get_monotonic_time() + 10 * G_TIME_SPAN_SECOND;
  while (!done()) {
    if (g_get_monotonic_time() > deadline) return false;
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
    g_usleep(50 * 1000);
  }
  return true;
}

// What standard output a command gives ("" when it cannot run).
std::string Output(const std::string& command) {
  gchar* out = nullptr;
  gint status = 0;
  const gchar* argv[] = {"/bin/sh", "-c", command.c_str(), nullptr};
  if (!g_spawn_sync(nullptr, const_cast<gchar**>(argv), nullptr, G_SPAWN_DEFAULT, nullptr, nullptr, &out, nullptr,
                    &status, nullptr))
    return "";
  std::string text = out != nullptr ? out : "";
  g_free(out);
  return text;
}

// The sway output's pixels as 0x00RRGGBB words, read through a grim screenshot.
struct TScreen {
  int Width = 0;
  int Height = 0;
  std::vector<std::uint32_t> Pixels;
  std::uint32_t At(int x, int y) const { return Pixels[static_cast<std::size_t>(y) * Width + x]; }
};

// A folder of the test's own, gone with the process.
struct TPrivateFolder {
  TPrivateFolder() {
    gchar* made = g_dir_make_tmp("glimmerdust-wayland-XXXXXX", nullptr);
    if (made != nullptr) Path = made;
    g_free(made);
  }
  ~TPrivateFolder() {
    std::error_code ignored;
    if (!Path.empty()) std::filesystem::remove_all(Path, ignored);
  }
  TPrivateFolder(const TPrivateFolder&) = delete;
  TPrivateFolder& operator=(const TPrivateFolder&) = delete;
  std::string Path;
};

TScreen Screenshot() {
  static const TPrivateFolder folder;
  TScreen screen;
  const std::string file = folder.Path + "/screen.ppm";
  if (folder.Path.empty() || !Output("grim -t ppm '" + file + "' && echo done").starts_with("done")) return {};
  std::ifstream stream(file, std::ios::binary);
  const std::string ppm{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
  int maximum = 0;
  int header = 0;
  if (std::sscanf(ppm.c_str(), "P6 %d %d %d%n", &screen.Width, &screen.Height, &maximum, &header) != 3 ||
      maximum != 255)
    return {};
  const std::size_t count = static_cast<std::size_t>(screen.Width) * screen.Height;
  const std::size_t start = static_cast<std::size_t>(header) + 1;
  if (ppm.size() < start + count * 3) return {};
  screen.Pixels.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    const auto byte = [&](std::size_t at) { return static_cast<std::uint32_t>(static_cast<unsigned char>(ppm[at])); };
    screen.Pixels[i] = byte(start + i * 3) << 16 | byte(start + i * 3 + 1) << 8 | byte(start + i * 3 + 2);
  }
  return screen;
}

// A form of fixed size holding a picture, placed by the core in the middle of the screen.
class TPictureForm : public TForm {
 public:
  TPictureForm() : TForm(Application) {
    LoadLayout({{"Probe",
                 "TPictureForm",
                 "",
                 {{"ClientWidth", 200},
                  {"ClientHeight", 140},
                  {"Caption", "Wayland probe"},
                  {"BorderStyle", "bsDialog"},
                  {"Position", "poScreenCenter"}},
                 {}},
                {"Image1", "TImage", "", {{"Left", 20}, {"Top", 10}, {"Width", 160}, {"Height", 100}}, {}}},
               {});
    Image = dynamic_cast<TImage*>(FindComponent("Image1"));
    AfterConstruction();
  }
  ~TPictureForm() override { BeforeDestruction(); }

  TImage* Image;
};

class WaylandToolkitTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    g_log_set_writer_func(NoteWarnings, nullptr, nullptr);
    // A session's choice of backend must not send GTK elsewhere than the program.
    g_setenv("GDK_BACKEND", "x11", TRUE);
    Application->Title = "Glimmerdust XE";
    try {
      Application->Initialize();
    } catch (const std::exception& error) {
      InitializeError = error.what();
    }
  }
  void SetUp() override {
    ASSERT_EQ(g_getenv("DISPLAY"), nullptr) << "the test runs with no X display";
    ASSERT_NE(g_getenv("WAYLAND_DISPLAY"), nullptr) << "the test runs on Wayland (on-sway.sh)";
    ASSERT_EQ(InitializeError, "");
  }
  // What was logged since the last test ended, the start included.
  void TearDown() override {
    for (const std::string& warning : Warnings) ADD_FAILURE() << "logged: " << warning;
    Warnings.clear();
  }

  static std::string InitializeError;
};

std::string WaylandToolkitTest::InitializeError;

TEST_F(WaylandToolkitTest, GdkOpensWaylandWhateverGdkBackendSays) {
  EXPECT_TRUE(GDK_IS_WAYLAND_DISPLAY(gdk_display_get_default()));
}

// Wayland tells a client of no other program's window: the settings dialog's rule on the
// foreground window finds none, and nothing it does with "none" reaches X11.
TEST_F(WaylandToolkitTest, NoForeignWindows) {
  TBackend& backend = Backend();
  const THandle foreground = backend.GetForegroundWindow();
  EXPECT_EQ(foreground, 0u);
  backend.EnableWindow(foreground, false);
  backend.EnableWindow(0x400001, false);
  TRect rect;
  EXPECT_FALSE(backend.GetWindowRect(0x400001, rect));
  TPictureForm form;
  form.Show();
  backend.EnableWindow(0x400001, true);
  backend.EnableWindow(foreground, true);
  backend.SetForegroundWindow(foreground);
  backend.SetForegroundWindow(0x400001);
}

// The picture shows on the screen exactly as the bitmap holds it, text drawn into it included,
// first whole and then after a change to part of it; the compositor places the window, so the
// form has no frame to allow for.
TEST_F(WaylandToolkitTest, PictureShowsAsTheBitmapHoldsIt) {
  TPictureForm form;
  TBitmap& bitmap = form.Image->Picture.Bitmap;
  bitmap.SetWidth(160);
  bitmap.SetHeight(100);
  // Every pixel different, and the top-left one nowhere else on the screen.
  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x < 160; ++x) bitmap.ScanLine(y)[x] = static_cast<std::uint32_t>(x << 16 | y << 8 | 0xA5);
  }
  TCanvas& canvas = *bitmap.Canvas();
  canvas.Font.Name = "Times New Roman";
  canvas.Font.Size = 14;
  canvas.Font.Style = fsBold;
  canvas.Font.Color = clWhite;
  canvas.TransparentText = true;
  canvas.TextOut(30, 40, "Glimmerdust");
  auto* peer = dynamic_cast<TFormPeer*>(form.Peer());
  ASSERT_NE(peer, nullptr);
  EXPECT_EQ(peer->FrameMargins(), TRect{});
  EXPECT_EQ(peer->NativeHandle(), 0u);
  form.Show();

  int left = -1;
  int top = -1;
  // The bitmap at left, top on the screen; finds it first.
  const auto shown = [&] {
    const TScreen screen = Screenshot();
    if (left < 0) {
      for (int y = 0; y < screen.Height && left < 0; ++y) {
        for (int x = 0; x + 1 < screen.Width; ++x) {
          if (screen.At(x, y) == 0xA5 && screen.At(x + 1, y) == 0x0100A5) {
            left = x;
            top = y;
            break;
          }
        }
      }
      if (left < 0 || left + 160 > screen.Width || top + 100 > screen.Height) return left = -1, false;
    }
    for (int y = 0; y < 100; ++y) {
      for (int x = 0; x < 160; ++x) {
        if (screen.At(left + x, top + y) != (bitmap.ScanLine(y)[x] & 0xFFFFFF)) return false;
      }
    }
    return true;
  };
  ASSERT_TRUE(RunLoopUntil(shown)) << "the picture never showed as the bitmap holds it";

  for (int y = 40; y < 70; ++y) {
    for (int x = 50; x < 90; ++x) bitmap.ScanLine(y)[x] = 0xFF00FF;
  }
  bitmap.Changed(Bounds(50, 40, 40, 30));
  Application->Dispatch([] {});
  EXPECT_TRUE(RunLoopUntil(shown)) << "a changed part of the picture never showed";
}

// The error box opens as a window of the compositor's, which can close it as a user would.
TEST_F(WaylandToolkitTest, ErrorBoxShowsAsAWindow) {
  struct TBoxWatch {
    bool Seen = false;
    bool GaveUp = false;
  } watch;
  // Below GTK's drawing: a look takes a while (a process or two), longer than its interval
  // under load, and a look always due at GTK's own priority would leave the box never drawn.
  const guint look = g_timeout_add_full(G_PRIORITY_LOW, 100, [](gpointer data) -> gboolean {
    auto* box = static_cast<TBoxWatch*>(data);
    if (!box->Seen && Output("swaymsg -t get_tree | jq '[.. | objects | select(.name? == \"Glimmerdust XE\" and "
                               ".shell? == \"xdg_shell\")] | length'") == "1\n") {
      box->Seen = true;
      Output("swaymsg '[title=\"^Glimmerdust XE$\"] kill'");
    }
    return G_SOURCE_CONTINUE;
  }, &watch, nullptr);
  // A box that never shows, or never closes, may not keep the test waiting.
  const guint limit = g_timeout_add_seconds(60, [](gpointer data) -> gboolean {
    static_cast<TBoxWatch*>(data)->GaveUp = true;
    dynamic_cast<TToolkit&>(Backend()).TerminateRequested();
    return G_SOURCE_REMOVE;
  }, &watch);
  Backend().ShowErrorBox(Application->Title, "Cannot read the settings");
  g_source_remove(look);
  if (!watch.GaveUp) g_source_remove(limit);
  EXPECT_TRUE(watch.Seen) << "no window titled \"" << Application->Title << "\" in sway's tree";
  EXPECT_FALSE(watch.GaveUp) << "the box did not close on the compositor's request";
}

}  // namespace
