// TTrackBar: the horizontal slider, with its range, page size, ticks and scroll rule.
#pragma once

#include <optional>

#include "platform/Controls.h"

enum TTickMark { tmBottomRight, tmTopLeft, tmBoth };

// A horizontal slider over Min...Max. Peers show, on pcState, the range, Position, PageSize,
// Frequency and TickMarks. A backend reports every scroll notification with InputScroll; one
// whose native slider moves differently from the standard track bar on keys reports the keys.
class TTrackBar : public TControl {
 public:
  using TControl::TControl;

  int Min() const { return FMin; }
  int Max() const { return FMax; }
  // Max never lies below Min; Position is brought into the new range.
  void SetRange(int min, int max);
  int Position() const { return FPosition; }
  // Clamps into Min...Max first; fires OnChange only when the position really changes.
  void SetPosition(int position);
  // How far a page key or a click beside the thumb moves.
  int PageSize() const { return FPageSize; }
  void SetPageSize(int pageSize);
  // A tick every Frequency positions.
  int Frequency() const { return FFrequency; }
  void SetFrequency(int frequency);
  TTickMark TickMarks() const { return FTickMarks; }
  void SetTickMarks(TTickMark tickMarks);

  TNotifyEvent OnChange;

  bool CanFocus() const override { return Visible(); }

  // One scroll notification: each position while dragging, each key or page step, and the
  // end of a drag or key press. Every one fires OnChange, even when the position stays.
  void InputScroll(int position);
  // A key pressed on the focused slider, moved as the standard horizontal track bar moves:
  // Left and Up one position towards Min, Right and Down towards Max, Page Up and Page Down a
  // page, Home and End to the ends. The step is reported even where it cannot move; false,
  // and nothing done, for any other key.
  bool InputKeyDown(Word key);
  // A key released: for the keys above, the end of the key press, reported once more.
  bool InputKeyUp(Word key);

  bool SetProperty(std::string_view name, const TLayoutValue& value) override;
  bool SetEvent(std::string_view name, const TEventHandler& handler) override;

 private:
  int Clamped(long long position) const;
  // Where a key takes the slider, before clamping; nothing for keys it does not answer.
  std::optional<long long> KeyTarget(Word key) const;
  // OnChange for a user's scroll, as one event (TApplication::Dispatch).
  void ReportScroll();

  int FMin = 0;
  int FMax = 10;
  int FPosition = 0;
  int FPageSize = 2;
  int FFrequency = 1;
  TTickMark FTickMarks = tmBottomRight;
};
