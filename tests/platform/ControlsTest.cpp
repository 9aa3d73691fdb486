#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "platform/Buttons.h"
#include "platform/ComCtrls.h"
#include "platform/Dialogs.h"
#include "platform/ExtCtrls.h"
#include "platform/StdCtrls.h"
#include "platform/SysUtils.h"

namespace {

// A small dialog: OK and Cancel, a panel holding a slider, a check box, a label and a speed
// button, and a picture beside them. Every handler writes into Log.
class TProbeForm : public TForm {
 public:
  explicit TProbeForm(std::vector<std::string>& log) : TForm(nullptr) {
    LoadLayout(
        {
            {"Probe", "TProbeForm", "", {{"Visible", true}}, {}},
            {"Image1", "TImage", "", {{"TabOrder", 0}}, {}},
            {"Ok", "TBitBtn", "", {{"Kind", "bkOK"}, {"TabOrder", 1}}, {}},
            {"Cancel", "TBitBtn", "", {{"Kind", "bkCancel"}, {"TabOrder", 2}}, {}},
            {"Panel", "TPanel", "", {{"TabOrder", 3}}, {}},
            // Created before the slider but later in tab order.
            {"Check", "TCheckBox", "Panel", {{"TabOrder", 1}}, {}},
            {"Slider", "TTrackBar", "Panel", {{"TabOrder", 0}}, {}},
            {"Label", "TLabel", "Panel", {}, {}},
            {"Speed", "TSpeedButton", "Panel", {}, {}},
        },
        {});
    Ok = Find<TBitBtn>("Ok");
    Cancel = Find<TBitBtn>("Cancel");
    Check = Find<TCheckBox>("Check");
    Slider = Find<TTrackBar>("Slider");
    Speed = Find<TSpeedButton>("Speed");
    for (TControl* control : std::vector<TControl*>{Ok, Cancel, Check, Speed}) {
      control->OnClick = [&log](TObject* sender) { log.push_back(static_cast<TControl*>(sender)->Name()); };
    }
    Slider->OnChange = [&log, this](TObject*) { log.push_back("Slider " + std::to_string(Slider->Position())); };
    OnKeyDown = [&log](TObject*, Word& key, TShiftState) { log.push_back("key " + std::to_string(key)); };
    AfterConstruction();
  }
  ~TProbeForm() override { BeforeDestruction(); }

  template <class C>
  C* Find(std::string_view name) {
    return dynamic_cast<C*>(FindComponent(name));
  }

  TBitBtn* Ok;
  TBitBtn* Cancel;
  TCheckBox* Check;
  TTrackBar* Slider;
  TSpeedButton* Speed;
};

class ControlsTest : public HeadlessTest {
 protected:
  std::vector<std::string> Log;
};

TEST_F(ControlsTest, BitBtnKindGivesCaptionAndRole) {
  TBitBtn button(nullptr, nullptr);
  EXPECT_FALSE(button.Default());
  button.SetKind(bkOK);
  EXPECT_EQ(button.Caption(), "OK");
  EXPECT_TRUE(button.Default());
  EXPECT_FALSE(button.Cancel());

  TBitBtn cancel(nullptr, nullptr);
  cancel.SetKind(bkCancel);
  EXPECT_EQ(cancel.Caption(), "Cancel");
  EXPECT_TRUE(cancel.Cancel());
  EXPECT_FALSE(cancel.Default());
}

// Set from code, the position is clamped first and reported only when it really moves.
TEST_F(ControlsTest, TrackBarPositionFromCodeClampsAndReportsOnlyRealChanges) {
  TProbeForm form(Log);
  TTrackBar& slider = *form.Slider;
  slider.SetRange(10, 1000);
  Log.clear();
  const struct {
    int Set;
    int Position;
    bool Fires;
  } steps[] = {{10, 10, false}, {5, 10, false}, {-3, 10, false}, {5000, 1000, true},
               {1000, 1000, false}, {1001, 1000, false}, {500, 500, true}, {10, 10, true}};
  for (const auto& step : steps) {
    const std::size_t peerNotes = THeadlessBackend::PeerChanges(slider).size();
    slider.SetPosition(step.Set);
    EXPECT_EQ(slider.Position(), step.Position) << step.Set;
    EXPECT_EQ(Log.size(), step.Fires ? 1u : 0u) << step.Set;
    EXPECT_EQ(THeadlessBackend::PeerChanges(slider).size() > peerNotes, step.Fires) << step.Set;
    Log.clear();
  }
}

TEST_F(ControlsTest, TrackBarRangeBringsThePositionIn) {
  TProbeForm form(Log);
  TTrackBar& slider = *form.Slider;
  slider.SetRange(0, 100);
  slider.SetPosition(80);
  Log.clear();
  slider.SetRange(0, 50);
  EXPECT_EQ(slider.Position(), 50);
  EXPECT_EQ(Log, std::vector<std::string>{"Slider 50"});
  slider.SetRange(70, 20);  // a maximum below the minimum is raised to it
  EXPECT_EQ(slider.Min(), 70);
  EXPECT_EQ(slider.Max(), 70);
  EXPECT_EQ(slider.Position(), 70);
}

// Dragging reports every position reached and then the end; key steps report the step and
// the key's release. Every report fires, even when the position stays.
TEST_F(ControlsTest, TrackBarFiresForEveryScrollNotification) {
  TProbeForm form(Log);
  TTrackBar& slider = *form.Slider;
  slider.SetRange(10, 1000);
  Log.clear();
  for (int position : {10, 250, 250, 1000, 1000}) slider.InputScroll(position);
  EXPECT_EQ(Log, (std::vector<std::string>{"Slider 10", "Slider 250", "Slider 250", "Slider 1000", "Slider 1000"}));

  // A backend reporting beyond the range is held to it, and its slider told so.
  Log.clear();
  const std::size_t peerNotes = THeadlessBackend::PeerChanges(slider).size();
  slider.InputScroll(1200);
  EXPECT_EQ(slider.Position(), 1000);
  EXPECT_EQ(Log, std::vector<std::string>{"Slider 1000"});
  EXPECT_GT(THeadlessBackend::PeerChanges(slider).size(), peerNotes);
}

// Keys move the slider as the standard horizontal track bar does, Up and Page Up towards the
// minimum. A press reports its step even at an end, where nothing moves, and the release
// reports once more; the peer is told to show each step. Other keys are not the slider's.
TEST_F(ControlsTest, TrackBarKeysStepAndReportEvenAtTheEnds) {
  TProbeForm form(Log);
  TTrackBar& slider = *form.Slider;
  slider.SetRange(10, 1000);
  slider.SetPageSize(100);
  const struct {
    int From;
    Word Key;
    int To;
  } steps[] = {
      {500, VK_LEFT, 499},  {500, VK_UP, 499},     {500, VK_RIGHT, 501},   {500, VK_DOWN, 501},
      {500, VK_PRIOR, 400}, {500, VK_NEXT, 600},   {500, VK_HOME, 10},     {500, VK_END, 1000},
      {50, VK_PRIOR, 10},   {950, VK_NEXT, 1000},  {10, VK_LEFT, 10},      {10, VK_UP, 10},
      {10, VK_HOME, 10},    {10, VK_PRIOR, 10},    {1000, VK_RIGHT, 1000}, {1000, VK_DOWN, 1000},
      {1000, VK_END, 1000}, {1000, VK_NEXT, 1000},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(std::to_string(step.From) + " key " + std::to_string(step.Key));
    slider.SetPosition(step.From);
    Log.clear();
    const std::size_t peerNotes = THeadlessBackend::PeerChanges(slider).size();
    EXPECT_TRUE(slider.InputKeyDown(step.Key));
    EXPECT_EQ(slider.Position(), step.To);
    EXPECT_GT(THeadlessBackend::PeerChanges(slider).size(), peerNotes);
    EXPECT_TRUE(slider.InputKeyUp(step.Key));
    const std::string report = "Slider " + std::to_string(step.To);
    EXPECT_EQ(Log, (std::vector<std::string>{report, report}));
  }

  slider.SetPosition(500);
  Log.clear();
  for (const Word key : {VK_TAB, VK_RETURN, VK_SPACE, Word{'A'}, Word{0x2D} /* Insert */}) {
    EXPECT_FALSE(slider.InputKeyDown(key)) << key;
    EXPECT_FALSE(slider.InputKeyUp(key)) << key;
  }
  EXPECT_EQ(slider.Position(), 500);
  EXPECT_TRUE(Log.empty());
}

TEST_F(ControlsTest, CheckBoxFromCodeReportsOnlyChangesAndAClickToggles) {
  TProbeForm form(Log);
  TCheckBox& check = *form.Check;
  check.SetChecked(false);
  EXPECT_TRUE(Log.empty());
  check.SetChecked(true);
  check.SetChecked(true);
  EXPECT_EQ(Log, std::vector<std::string>{"Check"});
  Log.clear();
  check.InputClick();
  EXPECT_FALSE(check.Checked());
  check.InputClick();
  EXPECT_TRUE(check.Checked());
  EXPECT_EQ(Log, (std::vector<std::string>{"Check", "Check"}));
}

// A failing handler of user input goes to the error display; one of a change made from code
// goes back to that code.
TEST_F(ControlsTest, HandlerErrorsOfInputAreShownOfCodeAreThrown) {
  TProbeForm form(Log);
  form.Check->OnClick = [](TObject*) { throw Exception("Broken"); };
  form.Check->InputClick();
  ASSERT_EQ(Headless().ErrorBoxes.size(), 1u);
  EXPECT_EQ(Headless().ErrorBoxes[0].Text, "Broken.");
  EXPECT_THROW(form.Check->SetChecked(false), Exception);
}

TEST_F(ControlsTest, PanelChildrenFillTheAreaInsideTheBevels) {
  const struct {
    const char* Outer;
    const char* Inner;
    TRect Inside;
  } cases[] = {{"bvNone", "bvNone", {0, 0, 337, 233}},
               {"bvLowered", "bvNone", {1, 1, 336, 232}},
               {"bvNone", "bvRaised", {1, 1, 336, 232}},
               {"bvRaised", "bvLowered", {2, 2, 335, 231}}};
  for (const auto& c : cases) {
    TForm form(nullptr);
    form.LoadLayout({{"Probe", "TForm", "", {}, {}},
                     {"Panel2",
                      "TPanel",
                      "",
                      {{"Width", 337},
                       {"Height", 233},
                       {"BevelOuter", c.Outer},
                       {"BevelInner", c.Inner}},
                      {}},
                     {"Image1", "TImage", "Panel2", {{"Align", "alClient"}}, {}}},
                    {});
    EXPECT_EQ(dynamic_cast<TControl*>(form.FindComponent("Image1"))->BoundsRect(), c.Inside) << c.Outer << c.Inner;
  }

  // The child follows when the bevels change later.
  TPanel panel(nullptr, nullptr);
  panel.SetBounds(0, 0, 100, 50);
  TImage image(nullptr, &panel);
  image.SetAlign(alClient);
  EXPECT_EQ(image.BoundsRect(), (TRect{1, 1, 99, 49}));  // a panel starts raised
  panel.SetBevelInner(bvLowered);
  EXPECT_EQ(image.BoundsRect(), (TRect{2, 2, 98, 48}));
}

// The owner destroys in its own order, so a parent may go before its children: whichever
// goes first, the other never reads or writes it afterwards (at every exit a form goes before
// the controls it owns and holds).
TEST_F(ControlsTest, ParentsAndChildrenMayGoInEitherOrder) {
  auto* form = new TForm(nullptr);
  auto* image = new TImage(form, form);
  auto* panel = new TPanel(form, form);
  auto* first = new TLabel(form, panel);
  auto* second = new TLabel(form, panel);
  form->CreatePeers();

  delete first;
  EXPECT_EQ(panel->Controls(), std::vector<TControl*>{second});
  delete panel;
  EXPECT_EQ(second->Parent(), nullptr);
  EXPECT_EQ(form->Controls(), std::vector<TControl*>{image});
  second->SetAlign(alClient);
  delete form;  // then image and second, its parent gone before them
}

TEST_F(ControlsTest, ColorDialogChangesItsColourOnlyWhenConfirmed) {
  TForm owner(nullptr);
  auto* dialog = new TColorDialog(&owner);
  dialog->SetColor(0x00123456);
  Headless().ColorDialogAnswer.reset();
  EXPECT_FALSE(dialog->Execute());
  EXPECT_EQ(dialog->Color(), 0x00123456u);
  Headless().ColorDialogAnswer = 0x000000FF;
  EXPECT_TRUE(dialog->Execute());
  EXPECT_EQ(dialog->Color(), 0x000000FFu);
  EXPECT_EQ(Headless().ColorDialogStarts, (std::vector<TColor>{0x00123456, 0x00123456}));
}

TEST_F(ControlsTest, FocusGoesByTabOrderThroughContainersToFocusableControlsOnly) {
  TProbeForm form(Log);
  EXPECT_EQ(form.FocusOrder(), (std::vector<TControl*>{form.Ok, form.Cancel, form.Slider, form.Check}));
  // Showing puts the focus on the first of them, natively too.
  EXPECT_EQ(form.ActiveControl(), form.Ok);
  EXPECT_EQ(Headless().NativeFocus, form.Ok);

  EXPECT_TRUE(form.Ok->Active());
  // The default frame goes to a focused button and comes back to OK when the focus leaves
  // the buttons; a peer hears of it exactly when its button's Active changes.
  const auto stateChanges = [](const TBitBtn* button) {
    const auto& changes = THeadlessBackend::PeerChanges(*button);
    return std::count(changes.begin(), changes.end(), pcState);
  };
  const struct {
    TShiftState Shift;
    TControl* Focus;
    TBitBtn* Active;
  } steps[] = {{0, form.Cancel, form.Cancel},  {0, form.Slider, form.Ok},
               {0, form.Check, form.Ok},       {0, form.Ok, form.Ok},
               {ssShift, form.Check, form.Ok}, {ssShift, form.Slider, form.Ok},
               {ssShift, form.Cancel, form.Cancel}};
  for (const auto& step : steps) {
    const bool okWasActive = form.Ok->Active();
    const auto okChanges = stateChanges(form.Ok);
    const auto cancelChanges = stateChanges(form.Cancel);
    Headless().PressKey(form, VK_TAB, step.Shift);
    EXPECT_EQ(form.ActiveControl(), step.Focus);
    EXPECT_EQ(Headless().NativeFocus, step.Focus);
    EXPECT_EQ(form.Ok->Active(), step.Active == form.Ok) << step.Focus->Name();
    EXPECT_EQ(form.Cancel->Active(), step.Active == form.Cancel) << step.Focus->Name();
    const int told = okWasActive != form.Ok->Active() ? 1 : 0;
    EXPECT_EQ(stateChanges(form.Ok), okChanges + told) << step.Focus->Name();
    EXPECT_EQ(stateChanges(form.Cancel), cancelChanges + told) << step.Focus->Name();
  }
  EXPECT_TRUE(Log.empty()) << "Tab is no key for the form's own handler";

  // The user clicks into a control: the focus follows, unless the control takes none.
  Headless().FocusByUser(*form.Cancel);
  EXPECT_EQ(form.ActiveControl(), form.Cancel);
  form.Speed->InputFocused();
  EXPECT_EQ(form.ActiveControl(), form.Cancel);
  form.Cancel->SetVisible(false);
  EXPECT_EQ(form.FocusOrder(), (std::vector<TControl*>{form.Ok, form.Slider, form.Check}));
}

TEST_F(ControlsTest, DialogKeysPressTheButtonsTheFocusAndRolesName) {
  const struct {
    const char* Focus;
    Word Key;
    std::vector<std::string> Log;
    bool Checked;
  } cases[] = {
      {"Ok", VK_RETURN, {"Ok"}, false},
      {"Cancel", VK_RETURN, {"Cancel"}, false},
      {"Slider", VK_RETURN, {"Ok"}, false},
      {"Check", VK_RETURN, {"Ok"}, false},
      {"Ok", VK_ESCAPE, {"Cancel"}, false},
      {"Check", VK_ESCAPE, {"Cancel"}, false},
      {"Ok", VK_SPACE, {"Ok"}, false},
      {"Cancel", VK_SPACE, {"Cancel"}, false},
      {"Check", VK_SPACE, {"Check"}, true},
      {"Slider", VK_SPACE, {"key 32"}, false},  // not a dialog key there: the form gets it
      {"Ok", 'A', {"key 65"}, false},
  };
  for (const auto& c : cases) {
    TProbeForm form(Log);
    form.SetActiveControl(form.Find<TControl>(c.Focus));
    Log.clear();
    Headless().PressKey(form, c.Key);
    EXPECT_EQ(Log, c.Log) << c.Focus << " " << c.Key;
    EXPECT_EQ(form.Check->Checked(), c.Checked) << c.Focus << " " << c.Key;
  }
}

// The window system answers each size request with a report, maybe after the next request
// went out: what it reports is taken, never sent back (which would make the two chase each
// other), and the last request wins.
TEST_F(ControlsTest, BoundsTheWindowSystemReportsAreNotSentBackToIt) {
  TForm form(nullptr);
  form.CreatePeers();
  form.SetBounds(0, 0, 100, 80);
  form.SetBounds(10, 20, 200, 160);
  Headless().DeliverWindowReports();
  Headless().DeliverWindowReports();
  EXPECT_EQ(form.BoundsRect(), (TRect{10, 20, 210, 180}));
  const auto& changes = THeadlessBackend::PeerChanges(form);
  EXPECT_EQ(std::count(changes.begin(), changes.end(), pcBounds), 2) << "only the two requests reach the window";
}

// A window with nothing to focus and no buttons leaves every key to its own handler.
TEST_F(ControlsTest, AFormWithoutControlsHandlesNoDialogKey) {
  TForm form(nullptr);
  form.Show();
  for (Word key : {VK_TAB, VK_RETURN, VK_ESCAPE, VK_SPACE}) EXPECT_FALSE(form.InputKey(key, 0)) << key;
  EXPECT_EQ(form.ActiveControl(), nullptr);
}

// A layout's Font.Height stays that many pixels whatever the screen's dpi, for a layout that
// does not grow; a size in points grows with the dpi.
TEST_F(ControlsTest, FormFontHeightIsTheCharacterHeightInPixelsAtAnyDpi) {
  TForm form(nullptr);
  form.LoadLayout({{"Probe", "TForm", "", {{"Font.Name", "MS Sans Serif"}, {"Font.Height", -13}}, {}}},
                  {});
  EXPECT_EQ(form.Font.Name, "MS Sans Serif");
  EXPECT_EQ(FontPixelHeight(form.Font.Size), 13);
  for (int dpi : {96, 120, 144}) EXPECT_EQ(form.Font.CharacterHeight(dpi), 13) << dpi;

  const struct {
    int Points;
    int At96;
    int At120;
    int At144;
  } sizes[] = {{14, 19, 23, 28}, {10, 13, 17, 20}, {9, 12, 15, 18}, {8, 11, 13, 16}};
  for (const auto& s : sizes) {
    TFont font;
    font.Size = s.Points;
    EXPECT_EQ(FontPixelHeight(s.Points), s.At96) << s.Points;
    EXPECT_EQ(font.CharacterHeight(96), s.At96) << s.Points;
    EXPECT_EQ(font.CharacterHeight(120), s.At120) << s.Points;
    EXPECT_EQ(font.CharacterHeight(144), s.At144) << s.Points;
  }
}

// poScreenCenter centres the window as the user sees it, frame and caption included; the
// core keeps the client area's place.
TEST_F(ControlsTest, AScreenCentredFormCentresItsFrame) {
  const struct {
    TRect Frame;
    TRect Client;
  } cases[] = {
      {{0, 0, 0, 0}, Bounds((1920 - 353) / 2, (1080 - 392) / 2, 353, 392)},
      {{3, 22, 3, 3}, Bounds((1920 - 359) / 2 + 3, (1080 - 417) / 2 + 22, 353, 392)},
  };
  for (const auto& c : cases) {
    Headless().FrameMargins = c.Frame;
    TForm form(nullptr);
    form.LoadLayout(
        {{"Probe", "TForm", "", {{"Position", "poScreenCenter"}, {"ClientWidth", 353}, {"ClientHeight", 392}}, {}}},
        {});
    form.AfterConstruction();
    form.Show();
    EXPECT_EQ(form.BoundsRect(), c.Client) << c.Frame.Top;
  }
}

}  // namespace
