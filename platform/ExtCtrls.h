// TImage (the control that shows a bitmap), TPanel (a container with bevels) and TTimer.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Controls.h"
#include "platform/Graphics.h"

class TImage : public TControl {
 public:
  TImage(TComponent* owner, TControl* parent);

  TPicture Picture;
  TCanvas* Canvas() { return Picture.Bitmap.Canvas(); }

  // Tells the peer what changed in the bitmap since it was last told.
  void PresentChanges() override;

 protected:
  std::unique_ptr<TControlPeer> NewPeer() override;

 private:
  void BitmapChanged(const TRect& rect);

  // The parts of the bitmap changed since the peer was last told.
  std::vector<TRect> FDamage;
};

enum TBevelCut { bvNone, bvLowered, bvRaised };

// A container framed by up to two bevels, outer then inner, each BevelWidth pixels wide;
// aligned children fill the area inside them. Peers show Caption (pcCaption, centred), Color
// (pcColor) and, on pcState, the bevels and ParentBackground.
class TPanel : public TControl {
 public:
  static constexpr int BevelWidth = 1;

  using TControl::TControl;

  TBevelCut BevelOuter() const { return FBevelOuter; }
  void SetBevelOuter(TBevelCut bevel);
  TBevelCut BevelInner() const { return FBevelInner; }
  void SetBevelInner(TBevelCut bevel);
  // False: the panel paints its own background in Color instead of showing its parent's.
  bool ParentBackground() const { return FParentBackground; }
  void SetParentBackground(bool parentBackground);

  TRect AlignRect() const override;

  bool SetProperty(std::string_view name, const TLayoutValue& value) override;

 private:
  void FrameChanged();

  TBevelCut FBevelOuter = bvRaised;
  TBevelCut FBevelInner = bvNone;
  bool FParentBackground = true;
};

class TTimer : public TComponent {
 public:
  explicit TTimer(TComponent* owner);
  ~TTimer() override;

  unsigned Interval() const { return FInterval; }
  void SetInterval(unsigned interval);
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool enabled);
  // Setting the handler starts the timer when it is enabled, as setting Enabled does.
  void SetOnTimer(TNotifyEvent handler);

  bool SetProperty(std::string_view name, const TLayoutValue& value) override;
  bool SetEvent(std::string_view name, const TEventHandler& handler) override;

  // Called by the backend when the interval has passed; a late tick is delivered once.
  void Tick();

 private:
  void Restart();

  TNotifyEvent FOnTimer;
  unsigned FInterval = 1000;
  bool FEnabled = true;
  std::uintptr_t FTimerId = 0;
};
