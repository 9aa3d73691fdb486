/*
 * Plays the window system in memory: peers record what the core tells them, and time, input and
 * painting advance only when a caller asks. Peers reach the backend through Headless(), so they
 * need a THeadlessBackend installed for as long as they live. Bounds given to a form go into a
 * queue that RunLoop and AdvanceTime deliver back to the core. Image rectangles collect in their
 * peer until the backend's Present copies those pixels from the bitmap.
 */
#include "platform/headless/HeadlessBackend.h"

#include <algorithm>
#include <limits>

#include "platform/Application.h"
#include "platform/ExtCtrls.h"
#include "platform/Forms.h"
#include "platform/MemoryPixelStore.h"
#include "platform/SysUtils.h"

namespace {

// What every headless peer keeps: what the core told it, in order, and the focus.
class THeadlessRecord {
 public:
  explicit THeadlessRecord(TControl& control) : Control(control) {}
  virtual ~THeadlessRecord() = default;
  TControl& Control;
  std::vector<TPeerChange> Changes;
};

// Joins the record to whichever peer interface the core asks for, so PeerChanges can cast from a
// control's peer to its record without knowing the interface.
template <class Interface>
class THeadlessPeer : public Interface, public THeadlessRecord {
 public:
  using THeadlessRecord::THeadlessRecord;
  void Changed(TPeerChange what) override { Changes.push_back(what); }
  void SetFocus() override { Headless().NativeFocus = &Control; }
};

// A window: like a real window system, it reports the bounds it was given back to the core,
// later, as the answer to the request.
class THeadlessFormPeer : public THeadlessPeer<TFormPeer> {
 public:
  explicit THeadlessFormPeer(TForm& form) : THeadlessPeer(form), Form(form) {}
  // A window that is gone reports nothing more.
  ~THeadlessFormPeer() override { Headless().ForgetReports(Form); }
  void Changed(TPeerChange what) override {
    THeadlessPeer::Changed(what);
    if (what == pcBounds) Headless().ReportBounds(Form, Form.BoundsRect());
  }
  void Show() override {}
  void Hide() override {}
  // The control's address serves as the handle, distinct for each living form.
  THandle NativeHandle() const override { return reinterpret_cast<THandle>(&Control); }
  TRect FrameMargins() const override { return Headless().FrameMargins; }

  TForm& Form;
};

// Keeps what a screen would show of its image.
class THeadlessImagePeer : public THeadlessPeer<TImagePeer> {
 public:
  using THeadlessPeer::THeadlessPeer;
  // Only notes the rectangles; the pixels are read when the backend's Present runs, so drawing
  // done in between shows up as well.
  void Present(const std::vector<TRect>& rects) override { Pending.insert(Pending.end(), rects.begin(), rects.end()); }

  std::vector<std::uint32_t> Presented;  // width * height words
  std::vector<TRect> Pending;            // presented since the screen was last painted
};

THeadlessImagePeer& ImagePeerOf(const TImage& image) { return dynamic_cast<THeadlessImagePeer&>(*image.Peer()); }

}  // namespace

void THeadlessBackend::Initialize() {
  // Tested first, so this failure wins when both flags are set.
  if (InitializeFails) throw ENoDisplay("Cannot open display");
  if (DisplayUnsuitable) throw EUnsuitableDisplay("Display has no TrueColor visual");
}

void THeadlessBackend::RunLoop() {
  // A quit requested before the loop starts does not count.
  QuitRequested = false;
  while (!QuitRequested && !Script.empty()) {
    DeliverWindowReports();
    // Taken off the queue before it runs, so a step may add further steps, or enter the loop again
    // without being run twice.
    auto step = std::move(Script.front());
    Script.pop_front();
    step();
  }
}

void THeadlessBackend::ShowErrorBox(const std::string& caption, const std::string& text) {
  ErrorBoxes.push_back({caption, text});
}

std::unique_ptr<TFormPeer> THeadlessBackend::CreateFormPeer(TForm& form) {
  return std::make_unique<THeadlessFormPeer>(form);
}

std::unique_ptr<TImagePeer> THeadlessBackend::CreateImagePeer(TImage& image) {
  return std::make_unique<THeadlessImagePeer>(image);
}

std::unique_ptr<TControlPeer> THeadlessBackend::CreateControlPeer(TControl& control) {
  return std::make_unique<THeadlessPeer<TControlPeer>>(control);
}

std::unique_ptr<TPixelStore> THeadlessBackend::CreatePixelStore(int width, int height) {
  // Widened before multiplying: 50000 x 50000 would overflow a 32-bit int. A bitmap of exactly the
  // limit is still allowed.
  if (static_cast<std::size_t>(width) * static_cast<std::size_t>(height) > PixelStoreLimit)
    throw EOutOfResources("Not enough memory for a " + std::to_string(width) + " x " + std::to_string(height) +
                          " bitmap");
  return std::make_unique<TMemoryPixelStore>(width, height);
}

std::uintptr_t THeadlessBackend::StartTimer(unsigned intervalMs, std::function<void()> tick) {
  const std::uintptr_t id = NextTimerId++;
  Timers[id] = {intervalMs, Now + intervalMs, std::move(tick)};
  return id;
}

void THeadlessBackend::StopTimer(std::uintptr_t id) { Timers.erase(id); }

// Fires the due timers in order of time, with Now set to each one's due moment. With timers of 10
// and 25 ms started at 0, advancing by 30 ticks at 10, 20, 25 and 30. On a tie, the timer met
// first in Timers goes first.
void THeadlessBackend::AdvanceTime(unsigned ms) {
  DeliverWindowReports();
  const unsigned target = Now + ms;
  for (;;) {
    auto next = Timers.end();
    for (auto it = Timers.begin(); it != Timers.end(); ++it) {
      if (it->second.Due <= target && (next == Timers.end() || it->second.Due < next->second.Due)) next = it;
    }
    if (next == Timers.end()) break;
    Now = next->second.Due;
    // Set before the tick, since the entry may be gone after it. The minimum of 1 keeps a timer
    // with interval 0 from staying due at the same moment, which would never let this loop end.
    next->second.Due = Now + std::max(next->second.Interval, 1u);
    auto tick = next->second.Tick;  // the tick may stop its own timer
    tick();
  }
  Now = target;
}

void THeadlessBackend::ReportBounds(TForm& form, const TRect& bounds) { WindowReports.push_back({&form, bounds}); }

// Queued reports hold bare form pointers, so they must be gone before the form is.
void THeadlessBackend::ForgetReports(const TForm& form) {
  std::erase_if(WindowReports, [&form](const TWindowReport& report) { return report.Form == &form; });
}

// The queue can run out before the count does: a form that goes away during a delivery takes its
// other reports with it.
void THeadlessBackend::DeliverWindowReports() {
  // What is pending now; reports these cause come with the next delivery, as in a real loop.
  for (std::size_t count = WindowReports.size(); count > 0 && !WindowReports.empty(); --count) {
    const TWindowReport report = WindowReports.front();
    WindowReports.pop_front();
    report.Form->InputMoved(report.Bounds.Left, report.Bounds.Top);
    report.Form->InputResize(report.Bounds.Width(), report.Bounds.Height());
  }
}

bool THeadlessBackend::RunColorDialog(TColor& color, TForm*) {
  // Records the colour the dialog opened with, even when no answer is set; in that case color
  // stays as it was, as after a cancel.
  ColorDialogStarts.push_back(color);
  if (!ColorDialogAnswer) return false;
  color = *ColorDialogAnswer;
  return true;
}

// Glyphs are solid cells: each character a block 0.5 em wide and 1 em high, 1 pixel apart,
// so tests can tell where text went without a font engine.
TRect THeadlessBackend::RenderText(TBitmap& bitmap, const TFont& font, bool transparent, bool centered, int x, int y,
                                   const std::string& text) {
  const int height = std::max(1, font.CharacterHeight(96));
  // At least 2, so a cell keeps one inked column beside its gap. A height of 16 gives cells of 8,
  // 7 of them inked; two characters centred at 100 then run from 92 to 108. Cells count bytes, so
  // a character of two bytes in UTF-8 takes two.
  const int cell = std::max(2, height / 2);
  const int width = static_cast<int>(text.size()) * cell;
  const int left = centered ? x - width / 2 : x;
  const TRect area = Intersect(Bounds(left, y, width, height), {0, 0, bitmap.Width(), bitmap.Height()});
  const std::uint32_t ink = ColorToPixel(font.Color);
  for (int row = area.Top; row < area.Bottom; ++row) {
    std::uint32_t* line = bitmap.ScanLine(row);
    for (int col = area.Left; col < area.Right; ++col) {
      // The clipping keeps col - left between 0 and width - 1, so the index stays inside text.
      // With cells of 8, column 17 is the second column of character 2.
      const bool glyph = (col - left) % cell != cell - 1 && text[static_cast<std::size_t>((col - left) / cell)] != ' ';
      if (glyph) line[col] = ink;
      else if (!transparent) line[col] = 0;
    }
  }
  // The whole text's bounds, including what the bitmap cut off.
  return Bounds(left, y, width, height);
}

void THeadlessBackend::EnableWindow(THandle window, bool enable) {
  // Disabling is not counted: one enable undoes several disables.
  if (enable) DisabledWindows.erase(window);
  else DisabledWindows.insert(window);
}

bool THeadlessBackend::GetWindowRect(THandle window, TRect& rect) {
  const auto it = ForeignWindows.find(window);
  if (it == ForeignWindows.end()) return false;
  rect = it->second;
  return true;
}

void THeadlessBackend::Reset() {
  *this = THeadlessBackend();
}

void THeadlessBackend::PressKey(TForm& form, Word key, TShiftState shift) { form.InputKey(key, shift); }

void THeadlessBackend::FocusByUser(TControl& control) {
  // Unlike a peer's SetFocus, this also tells the core, as a real focus event would.
  NativeFocus = &control;
  control.InputFocused();
}

const std::vector<TPeerChange>& THeadlessBackend::PeerChanges(const TControl& control) {
  return dynamic_cast<THeadlessRecord&>(*control.Peer()).Changes;
}

const std::vector<std::uint32_t>& THeadlessBackend::PresentedPixels(const TImage& image) {
  return ImagePeerOf(image).Presented;
}

const std::vector<TRect>& THeadlessBackend::PendingRects(const TImage& image) { return ImagePeerOf(image).Pending; }

void THeadlessBackend::Present(TImage& image) {
  THeadlessImagePeer& peer = ImagePeerOf(image);
  TBitmap& bitmap = image.Picture.Bitmap;
  const auto width = static_cast<std::size_t>(bitmap.Width());
  if (peer.Presented.size() != width * static_cast<std::size_t>(bitmap.Height())) {
    // Starts from zeros, so pixels that no rectangle has covered since remain 0 here even if the
    // bitmap has them drawn.
    peer.Presented.assign(width * static_cast<std::size_t>(bitmap.Height()), 0);
  }
  for (const TRect& rect : peer.Pending) {
    // A rectangle may date from before the bitmap shrank.
    const TRect area = Intersect(rect, {0, 0, bitmap.Width(), bitmap.Height()});
    for (int row = area.Top; row < area.Bottom; ++row) {
      const std::uint32_t* line = bitmap.ScanLine(row);
      std::copy(line + area.Left, line + area.Right,
                peer.Presented.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(row) * width) + area.Left);
    }
  }
  peer.Pending.clear();
}

std::unique_ptr<TBackend> CreateBackend() { return std::make_unique<THeadlessBackend>(); }

// The cast is unchecked: it holds only while the installed backend is this one.
THeadlessBackend& Headless() { return static_cast<THeadlessBackend&>(Backend()); }
