/*
 * Drives the settings dialog Form3 on a headless backend and checks its controls, preview
 * particles, error boxes and the 12-byte settings file. A typical test writes the file, calls
 * Open(), acts through Press, Key or InputScroll, and compares the file with SettingsBytes. The
 * file has to be written before Open(), since the dialog reads it while it is created. Open() also
 * resets the random seed, which makes populations comparable. Tests that open several dialogs in a
 * loop call Application->Shutdown() before each new one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <tuple>
#include <typeinfo>
#include <vector>

#include "TestSupport.h"
#include "engine/TParticles.h"
#include "platform/Random.h"
#include "shell/GlimmerdustCredits.h"
#include "shell/GlimmerdustU3.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Shifts make the layout independent of the machine's byte order: colour in bytes 0 to 3 and count
// in 8 to 11, lowest byte first, the random flag in byte 4, zeros in 5 to 7. Colour 0x00123456,
// false and 500 (0x1F4) give 56 34 12 00, 00 00 00 00, F4 01 00 00.
Bytes SettingsBytes(TColor color, bool random, std::uint32_t count) {
  Bytes bytes(12, 0);
  for (int i = 0; i < 4; ++i) {
    bytes[static_cast<std::size_t>(i)] = static_cast<unsigned char>(color >> (8 * i));
    bytes[static_cast<std::size_t>(8 + i)] = static_cast<unsigned char>(count >> (8 * i));
  }
  bytes[4] = random ? 1 : 0;
  return bytes;
}

// Everything random about a population: a rebuilt one differs from it.
using TPopulation = std::vector<std::tuple<int, int, int, int, TColor>>;
// Copies the values out, so a result outlives a rebuild of the particles. Comparing two results
// also compares the number of particles and their order.
TPopulation Population(const TParticles& particles) {
  TPopulation population;
  for (const TParticle* p : particles.Particles()) population.emplace_back(p->X, p->DX, p->Y, p->DY, p->Color);
  return population;
}

// The user clicks a control, or presses a key in the dialog.
void Press(TControl* control) { control->InputClick(); }
// The key goes to the form, not to a chosen control, so its effect depends on the focus that
// earlier keys have left.
void Key(Word key, TShiftState shift = 0) { THeadlessBackend::PressKey(*Form3, key, shift); }

class SettingsDialogTest : public HeadlessTest {
 protected:
  static constexpr THandle HostPage = 777;
  static constexpr std::uint32_t Seed = 4711;

  void SetUp() override {
    HeadlessTest::SetUp();
    Headless().ForegroundWindow = HostPage;
  }
  // The dialog is visible as soon as it is created.
  void Open() {
    // Seeded right before creation, so that the dialog draws the same numbers as
    // PopulationWithoutDialog().
    RandSeed = Seed;
    Application->CreateForm(Form3);
  }
  // Dereferences ParticleSystem(), which is null after the failed read in
  // UnreadableSettingsLeaveItBlackAndSafe; that test must not call this.
  const TParticles& Particles() const { return *Form3->ParticleSystem(); }
  // What a particle system alone builds from the same settings and the same random numbers.
  TPopulation PopulationWithoutDialog() {
    RandSeed = Seed;
    // As large as the dialog's preview. It is declared before the particles so that it is
    // destroyed after them, as they are given a raw pointer to it.
    auto image = MakeImage(335, 231);
    const TParticles particles(image.get(), false);
    return Population(particles);
  }
};

TEST_F(SettingsDialogTest, EveryObjectSitsWhereItsDescriptionPutsIt) {
  Open();
  EXPECT_EQ(Form3->Caption(), "Settings");
  EXPECT_EQ(Form3->ClientWidth(), 353);
  EXPECT_EQ(Form3->ClientHeight(), 392);
  EXPECT_EQ(Form3->BorderStyle(), bsDialog);
  EXPECT_EQ(Form3->Color(), clBtnFace);
  EXPECT_FALSE(Form3->Scaled());
  EXPECT_EQ(Form3->Font.Name, "MS Sans Serif");
  EXPECT_EQ(FontPixelHeight(Form3->Font.Size), 13);
  EXPECT_TRUE(Form3->Showing());
  EXPECT_EQ(Form3->BoundsRect(), Bounds((1920 - 353) / 2, (1080 - 392) / 2, 353, 392)) << "centred on the screen";

  // The dialog's window description, written out here from the design rather than from the
  // layout the program loads, so that a slip in either shows.
  const struct {
    const char* Name;
    const std::type_info& Type;
    const char* Parent;
    TRect Bounds;
    const char* Caption;
  } visual[] = {
      {"BitBtn1", typeid(TBitBtn), "Form3", Bounds(160, 359, 89, 27), "OK"},
      {"BitBtn2", typeid(TBitBtn), "Form3", Bounds(256, 359, 89, 27), "Cancel"},
      {"Panel2", typeid(TPanel), "Form3", Bounds(8, 8, 337, 233), ""},
      {"Image1", typeid(TImage), "Panel2", Bounds(1, 1, 335, 231), ""},
      {"Panel1", typeid(TPanel), "Form3", Bounds(8, 247, 337, 106), ""},
      {"Label1", typeid(TLabel), "Panel1", Bounds(16, 16, 35, 16), "Color:"},
      {"Label2", typeid(TLabel), "Panel1", Bounds(16, 56, 119, 16), "Number of particles:"},
      {"Panel3", typeid(TPanel), "Panel1", Bounds(57, 12, 81, 25), " "},
      {"SpeedButton1", typeid(TSpeedButton), "Panel3", Bounds(3, 2, 76, 21), ""},
      {"TrackBar1", typeid(TTrackBar), "Panel1", Bounds(141, 44, 188, 45), ""},
      {"CheckBox1", typeid(TCheckBox), "Panel1", Bounds(152, 21, 169, 17), "Use random color"},
  };
  // typeid on the dereferenced pointer gives the object's own class, so a derived control would
  // not match. The null assertion has to come first, as typeid throws on a dereferenced null
  // pointer.
  for (const auto& row : visual) {
    const TComponent* component = Form3->FindComponent(row.Name);
    ASSERT_NE(component, nullptr) << row.Name;
    EXPECT_EQ(typeid(*component), row.Type) << row.Name;
    const auto* control = dynamic_cast<const TControl*>(component);
    ASSERT_NE(control, nullptr) << row.Name;
    EXPECT_EQ(control->Parent()->Name(), row.Parent) << row.Name;
    EXPECT_EQ(control->BoundsRect(), row.Bounds) << row.Name;
    EXPECT_EQ(control->Caption(), row.Caption) << row.Name;
  }
  const struct {
    const char* Name;
    const std::type_info& Type;
  } nonVisual[] = {{"Timer1", typeid(TTimer)}, {"ColorDialog1", typeid(TColorDialog)}};
  for (const auto& row : nonVisual) {
    const TComponent* component = Form3->FindComponent(row.Name);
    ASSERT_NE(component, nullptr) << row.Name;
    EXPECT_EQ(typeid(*component), row.Type) << row.Name;
  }
  EXPECT_EQ(typeid(*Form3), typeid(TForm3));

  EXPECT_EQ(Form3->BitBtn1->Kind(), bkOK);
  EXPECT_TRUE(Form3->BitBtn1->Default());
  EXPECT_EQ(Form3->BitBtn2->Kind(), bkCancel);
  EXPECT_TRUE(Form3->BitBtn2->Cancel());
  EXPECT_EQ(Form3->Panel2->BevelOuter(), bvLowered);
  EXPECT_EQ(Form3->Panel2->BevelInner(), bvNone);
  for (const TPanel* panel : {Form3->Panel1, Form3->Panel3}) {
    EXPECT_EQ(panel->BevelOuter(), bvRaised) << panel->Name();
    EXPECT_EQ(panel->BevelInner(), bvLowered) << panel->Name();
  }
  EXPECT_FALSE(Form3->Panel3->ParentBackground());
  EXPECT_TRUE(Form3->SpeedButton1->Flat());
  EXPECT_EQ(Form3->SpeedButton1->Cursor(), crHandPoint);
  EXPECT_EQ(Form3->TrackBar1->Min(), 10);
  EXPECT_EQ(Form3->TrackBar1->Max(), 1000);
  EXPECT_EQ(Form3->TrackBar1->PageSize(), 100);
  EXPECT_EQ(Form3->TrackBar1->Frequency(), 100);
  EXPECT_EQ(Form3->TrackBar1->TickMarks(), tmBoth);
  EXPECT_EQ(Form3->Timer1->Interval(), 40u);
  EXPECT_TRUE(Form3->Timer1->Enabled());
  // Panel2 is 337 by 233 and the image starts at 1,1 in it: one pixel less on each side leaves 335
  // by 231.
  EXPECT_EQ(Form3->Image1->Picture.Bitmap.Width(), 335);
  EXPECT_EQ(Form3->Image1->Picture.Bitmap.Height(), 231);
}

TEST_F(SettingsDialogTest, OpensWithOkFocusedAndTabVisitsTheFourControls) {
  Open();
  EXPECT_EQ(Form3->FocusOrder(),
            (std::vector<TControl*>{Form3->BitBtn1, Form3->BitBtn2, Form3->TrackBar1, Form3->CheckBox1}));
  EXPECT_EQ(Form3->ActiveControl(), Form3->BitBtn1);
  EXPECT_EQ(Headless().NativeFocus, Form3->BitBtn1);
  Key(VK_TAB, ssShift);
  EXPECT_EQ(Form3->ActiveControl(), Form3->CheckBox1);
}

// The slider takes the stored count only when it lies in 10...1000 and differs from the
// design position 10; only then is the population rebuilt. OK writes what the preview has.
TEST_F(SettingsDialogTest, TheControlsStartFromTheStoredSettings) {
  // The two ends of the range behave differently. A stored 5 leaves the slider at 10 and the
  // preview alone, and OK writes 5 back; a stored 5000 puts the slider at 1000, rebuilds the
  // preview with 1000 particles, and OK writes 1000.
  const struct {
    bool Random;
    std::uint32_t Stored;
    int Position;
    bool Rebuilt;
    std::uint32_t Saved;
  } cases[] = {{false, 5, 10, false, 5},       {true, 10, 10, false, 10},     {false, 500, 500, true, 500},
               {true, 1000, 1000, true, 1000}, {false, 5000, 1000, true, 1000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Stored);
    Application->Shutdown();
    WriteSettingsBytes(SettingsBytes(0x00123456, c.Random, c.Stored));
    // Taken after the file is written, because the particle system reads it. A dialog that does
    // not rebuild ends with this very population; a rebuild draws later random numbers and so
    // differs even when the count is the same.
    const TPopulation unchanged = PopulationWithoutDialog();
    Open();
    EXPECT_EQ(Form3->TrackBar1->Position(), c.Position);
    EXPECT_EQ(Form3->CheckBox1->Checked(), c.Random);
    EXPECT_EQ(Form3->Panel3->Color(), 0x00123456u);
    EXPECT_EQ(Form3->ColorDialog1->Color(), 0x00123456u);
    EXPECT_EQ(Particles().GetCount(), static_cast<int>(c.Saved));
    EXPECT_EQ(Population(Particles()) != unchanged, c.Rebuilt);
    EXPECT_TRUE(Headless().ErrorBoxes.empty());

    Press(Form3->BitBtn1);
    EXPECT_EQ(ReadSettingsBytes(), SettingsBytes(0x00123456, c.Random, c.Saved));
    EXPECT_TRUE(Application->Terminated());
  }
}

TEST_F(SettingsDialogTest, DraggingRebuildsAtEveryReportedPositionAndAtTheEnd) {
  Open();
  ASSERT_EQ(Form3->TrackBar1->Position(), 100);
  for (int position : {150, 400, 1000, 1000 /* the drag ends where it was */}) {
    const TPopulation before = Population(Particles());
    Form3->TrackBar1->InputScroll(position);
    EXPECT_EQ(Particles().GetCount(), position);
    // At the second 1000 both populations have the same size, so only newly drawn values can make
    // them differ.
    EXPECT_NE(Population(Particles()), before) << position;
  }
  Press(Form3->BitBtn1);
  EXPECT_EQ(ReadSettingsBytes(), SettingsBytes(TParticles::DefaultParticleColor, true, 1000));
}

TEST_F(SettingsDialogTest, OkWritesExactlyTheCurrentSettings) {
  Open();
  Headless().ColorDialogAnswer = 0x000000FF;
  Press(Form3->SpeedButton1);
  // No file was written, so random colours start switched on and this click turns them off.
  Press(Form3->CheckBox1);
  Form3->TrackBar1->InputScroll(300);
  Press(Form3->BitBtn1);
  EXPECT_EQ(ReadSettingsBytes(), SettingsBytes(0x000000FF, false, 300));
  EXPECT_FALSE(Form3->Showing());
  EXPECT_TRUE(Application->Terminated());
}

TEST_F(SettingsDialogTest, OnlyOkSavesWhetherClickedOrByKey) {
  const Bytes old = SettingsBytes(0x00FF0000, true, 50);
  // The lambdas look up Form3 when they are called, so the table can be built before any dialog
  // exists. Their Tab counts rely on the focus starting on OK: two Tabs pass Cancel and reach the
  // slider, Shift+Tab goes back to the check box.
  const struct {
    const char* Way;
    std::function<void()> Close;
    bool Saves;
  } ways[] = {
      {"OK clicked", [] { Press(Form3->BitBtn1); }, true},
      {"Enter at once", [] { Key(VK_RETURN); }, true},
      {"Space at once", [] { Key(VK_SPACE); }, true},
      {"Enter on the slider", [] { Key(VK_TAB), Key(VK_TAB), Key(VK_RETURN); }, true},
      {"Enter on the check box", [] { Key(VK_TAB, ssShift), Key(VK_RETURN); }, true},
      {"Enter on Cancel", [] { Key(VK_TAB), Key(VK_RETURN); }, false},
      {"Cancel clicked", [] { Press(Form3->BitBtn2); }, false},
      {"Esc", [] { Key(VK_ESCAPE); }, false},
      {"close box",
       [] {
         TMessage close{WM_CLOSE, 0, 0, 0};
         Form3->Perform(close);
       },
       false},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.Way);
    Application->Shutdown();
    WriteSettingsBytes(old);
    Open();
    // Moves the count away from the stored 50, so the file shows afterwards whether the dialog
    // saved: 700 if it did, 50 if not.
    Form3->TrackBar1->InputScroll(700);
    way.Close();
    EXPECT_FALSE(Form3->Showing());
    EXPECT_TRUE(Application->Terminated());
    EXPECT_EQ(ReadSettingsBytes(), way.Saves ? SettingsBytes(0x00FF0000, true, 700) : old);
  }
}

TEST_F(SettingsDialogTest, AFailedSaveIsShownAndTheDialogStaysOpenWithItsSettings) {
  Open();
  Form3->TrackBar1->InputScroll(250);
  std::filesystem::remove_all(ProgramFolder);
  Press(Form3->BitBtn1);
  ASSERT_EQ(Headless().ErrorBoxes.size(), 1u);
  EXPECT_EQ(Headless().ErrorBoxes[0].Caption, "Glimmerdust XE");
  // rfind from position 0 can match at the start only, so this is a prefix test; the system's
  // reason that follows is left open.
  EXPECT_EQ(Headless().ErrorBoxes[0].Text.rfind("Cannot create file \"" + SettingsPath().string() + "\". ", 0), 0u);
  EXPECT_TRUE(Form3->Showing());
  EXPECT_FALSE(Application->Terminated());
  EXPECT_EQ(Form3->TrackBar1->Position(), 250);

  // With the folder back, a second try from the same open dialog has to succeed with the 250 set
  // before the failure.
  std::filesystem::create_directories(ProgramFolder);
  Key(VK_RETURN);
  EXPECT_EQ(ReadSettingsBytes(), SettingsBytes(TParticles::DefaultParticleColor, true, 250));
  EXPECT_TRUE(Application->Terminated());
}

TEST_F(SettingsDialogTest, TheColourDialogStartsFromTheColourAndChangesItOnlyWhenConfirmed) {
  WriteSettingsBytes(SettingsBytes(0x00123456, false, 20));
  Open();
  Headless().ColorDialogAnswer.reset();
  Press(Form3->SpeedButton1);
  EXPECT_EQ(Form3->Panel3->Color(), 0x00123456u);
  EXPECT_EQ(Particles().GetColor(), 0x00123456u);

  Headless().ColorDialogAnswer = 0x0000FFFF;
  Press(Form3->SpeedButton1);
  EXPECT_EQ(Form3->Panel3->Color(), 0x0000FFFFu);
  EXPECT_EQ(Particles().GetColor(), 0x0000FFFFu);
  Headless().ColorDialogAnswer.reset();
  Press(Form3->SpeedButton1);
  // Each start shows what the previous round left: the first is cancelled, so the second starts
  // from 0x00123456 again; that one is confirmed, so the third starts from 0x0000FFFF.
  EXPECT_EQ(Headless().ColorDialogStarts, (std::vector<TColor>{0x00123456, 0x00123456, 0x0000FFFF}));
  EXPECT_TRUE(Headless().ErrorBoxes.empty());
}

// With random colours on, a new shared colour shows on the swatch and is saved by OK, but the
// preview looks just as it would have without it.
TEST_F(SettingsDialogTest, PickingAColourWhileRandomColoursAreOnLeavesThePreviewAlone) {
  // Indexed by pick: 0 without a new colour, 1 with one. Both dialogs start from the same seed and
  // run for one timer interval of 40 ms, so the frames match only if picking neither rebuilds the
  // particles nor uses up random numbers that the drawing needs. The second dialog is still open
  // after the loop and is the one that saves.
  std::vector<std::uint32_t> frames[2];
  for (const bool pick : {false, true}) {
    Application->Shutdown();
    Open();
    ASSERT_TRUE(Form3->CheckBox1->Checked());
    if (pick) {
      Headless().ColorDialogAnswer = 0x000000FF;
      Press(Form3->SpeedButton1);
      EXPECT_EQ(Form3->Panel3->Color(), 0x000000FFu);
    }
    Headless().AdvanceTime(40);
    frames[pick] = Snapshot(Form3->Image1->Picture.Bitmap);
  }
  EXPECT_EQ(frames[0], frames[1]);
  Press(Form3->BitBtn1);
  EXPECT_EQ(ReadSettingsBytes(), SettingsBytes(0x000000FF, true, 100));
}

// The headless backend draws each character as a solid cell half an em wide, with a one-pixel
// gap after it; a space leaves its cell empty.
struct TCreditLine {
  std::string Text;
  int Top;
  int Points;
};

TEST_F(SettingsDialogTest, TitleAndCreditsAreWrittenInWhiteOverEveryFrame) {
  // The dots become 0x00FFFEFE, just off white, so a dot lying over a letter cannot pass for the
  // exact 0x00FFFFFF expected of the text.
  WriteSettingsBytes(SettingsBytes(0x00FFFFFF - 0x000101, false, 1000));  // dense, nearly white dots
  Open();
  TCanvas& canvas = *Form3->Image1->Canvas();
  // A style the text must not have: the bold checked at the end shows that drawing a frame sets
  // the style itself.
  canvas.Font.Style = fsItalic;

  const TCreditLine lines[] = {{Application->Title, 14, 14}, {CreditLines[0], 60, 10}, {CreditLines[1], 79, 10},
                               {CreditLines[2], 117, 10},     {CreditLines[3], 136, 10}, {CreditLines[4], 174, 9}};
  for (int frame = 0; frame < 3; ++frame) {
    Headless().AdvanceTime(40);
    TBitmap& bitmap = Form3->Image1->Picture.Bitmap;
    int dotsBetweenGlyphs = 0;
    for (const TCreditLine& line : lines) {
      const int height = FontPixelHeight(line.Points);
      const int cell = height / 2;
      // Centres the line on column 167, the middle of 335. With a height of 13 a cell is 13 / 2 =
      // 6 wide, so 20 characters start at 167 - 60 = 107, and each has 5 white columns and a gap.
      const int left = 167 - static_cast<int>(line.Text.size()) * cell / 2;
      for (std::size_t i = 0; i < line.Text.size(); ++i) {
        const int cellLeft = left + static_cast<int>(i) * cell;
        for (int y = line.Top; y < line.Top + height; ++y) {
          // A long line can start left of the picture or end right of it; only the columns inside
          // are looked at, while the cells are still counted from the true start.
          for (int x = std::max(cellLeft, 0); x < std::min(cellLeft + cell, bitmap.Width()); ++x) {
            const bool glyph = x < cellLeft + cell - 1 && line.Text[i] != ' ';
            // Gaps and spaces may hold a dot or black. One dot per frame is enough to show that
            // the text does not paint over what lies behind it.
            if (glyph) ASSERT_EQ(PixelAt(bitmap, x, y), 0x00FFFFFFu) << line.Text << " at " << x << "," << y;
            else if (PixelAt(bitmap, x, y) != 0) ++dotsBetweenGlyphs;
          }
        }
      }
    }
    EXPECT_GT(dotsBetweenGlyphs, 0) << "the text has no background of its own";
  }
  EXPECT_EQ(canvas.Font.Name, "MS Sans Serif");
  EXPECT_EQ(canvas.Font.Size, 9);
  EXPECT_EQ(canvas.Font.Style, TFontStyles{fsBold});
  EXPECT_EQ(canvas.Font.Color, clWhite);
}

TEST_F(SettingsDialogTest, TheForegroundWindowIsDisabledWhileTheDialogLives) {
  Open();
  EXPECT_EQ(Headless().DisabledWindows, std::set<std::uintptr_t>{HostPage});
  EXPECT_FALSE(Headless().ApplicationWindowShown);
  // Puts the dialog itself in front, so the last check passes only if the front place is handed
  // back to HostPage.
  Headless().ForegroundWindow = Form3->NativeHandle();
  Press(Form3->BitBtn2);
  Application->Shutdown();
  EXPECT_TRUE(Headless().DisabledWindows.empty());
  EXPECT_EQ(Headless().ForegroundWindow, HostPage);
}

TEST_F(SettingsDialogTest, UnreadableSettingsLeaveItBlackAndSafe) {
  const TUnopenableFile unopenable(SettingsPath());
  Open();
  ASSERT_EQ(Headless().ErrorBoxes.size(), 1u);
  EXPECT_EQ(Headless().ErrorBoxes[0].Text.rfind("Cannot open file \"" + SettingsPath().string() + "\". ", 0), 0u);
  EXPECT_TRUE(Form3->Showing());
  EXPECT_EQ(Form3->ParticleSystem(), nullptr);
  EXPECT_EQ(Form3->TrackBar1->Position(), 10);
  EXPECT_FALSE(Form3->CheckBox1->Checked());
  EXPECT_EQ(Form3->Panel3->Color(), clBtnFace);

  Headless().ColorDialogAnswer = 0x000000FF;
  Press(Form3->SpeedButton1);
  EXPECT_EQ(Form3->Panel3->Color(), 0x000000FFu);
  Press(Form3->CheckBox1);
  Form3->TrackBar1->InputScroll(600);
  // Ten timer intervals with no particle system: the preview has to stay black and no tick may
  // raise another error box.
  Headless().AdvanceTime(400);
  const auto pixels = Snapshot(Form3->Image1->Picture.Bitmap);
  // all_of is true for an empty range, so the size is checked first.
  EXPECT_EQ(pixels.size(), 335u * 231u);
  EXPECT_TRUE(std::all_of(pixels.begin(), pixels.end(), [](std::uint32_t p) { return p == 0; }));
  EXPECT_EQ(Headless().ErrorBoxes.size(), 1u);

  Key(VK_RETURN);
  ASSERT_EQ(Headless().ErrorBoxes.size(), 2u);
  EXPECT_EQ(Headless().ErrorBoxes[1].Text,
            "The settings cannot be saved because the settings file could not be read.");
  EXPECT_TRUE(Form3->Showing());

  TMessage close{WM_CLOSE, 0, 0, 0};
  Form3->Perform(close);
  EXPECT_TRUE(Application->Terminated());
  Application->Shutdown();
  EXPECT_TRUE(Headless().DisabledWindows.empty());
  EXPECT_EQ(Headless().ErrorBoxes.size(), 2u);
}

// The machine's file cannot be read and the user has none: the error names that file, then
// the dialog starts from the defaults, and OK saves them as the user's own file, which replaces
// nothing that was not read.
TEST_F(SettingsDialogTest, AnUnreadableMachineFileLeavesOkSavingTheUsersOwn) {
  // Has to be set before Open(), which looks for the settings there. Only the machine's folder is
  // created below; the user's does not exist until OK saves into it.
  const auto user = ProgramFolder / "config", machine = ProgramFolder / "xdg";
  Application->SetConfigFolders(Os::ConfigFolders{user.string(), {machine.string()}});
  const auto machineFile = machine / "glimmerdust" / "Glimmerdust.ini";
  std::filesystem::create_directories(machineFile.parent_path());
  const TUnopenableFile unopenable(machineFile);
  Open();
  ASSERT_EQ(Headless().ErrorBoxes.size(), 1u);
  EXPECT_EQ(Headless().ErrorBoxes[0].Text.rfind("Cannot open file \"" + machineFile.string() + "\". ", 0), 0u);
  ASSERT_NE(Form3->ParticleSystem(), nullptr);
  EXPECT_EQ(Particles().GetCount(), 100);
  EXPECT_EQ(Form3->TrackBar1->Position(), 100);
  EXPECT_TRUE(Form3->CheckBox1->Checked());
  EXPECT_EQ(Form3->Panel3->Color(), TParticles::DefaultParticleColor);

  Key(VK_RETURN);
  EXPECT_EQ(Headless().ErrorBoxes.size(), 1u);
  EXPECT_TRUE(Application->Terminated());
  std::ifstream saved(user / "glimmerdust" / "Glimmerdust.ini", std::ios::binary);
  // A missing file would read as no bytes at all and so fail against the expected 12.
  EXPECT_EQ(Bytes(std::istreambuf_iterator<char>(saved), std::istreambuf_iterator<char>()),
            SettingsBytes(TParticles::DefaultParticleColor, true, 100));
}

}  // namespace
