// TTrackBar: the horizontal slider, with its range, page size, ticks and scroll rule.
#pragma once

#include "platform/Controls.h"

enum TTickMark { tmBottomRight, tmTopLeft, tmBoth };

// A horizontal slider over Min...Max. Peers show, on pcState, the range, Position, PageSize,
// Frequency and TickMarks. A backend reports every scroll notification with InputScroll.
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

  bool SetProperty(std::string_view name, const TLayoutValue& value) override;
  bool SetEvent(std::string_view name, const TEventHandler& handler) override;

 private:
  int Clamped(int position) const;

  int FMin = 0;
  int FMax = 10;
  int FPosition = 0;
  int FPageSize = 2;
  int FFrequency = 1;
  TTickMark FTickMarks = tmBottomRight;
};
