// TComponent (names and ownership) and TControl (parent, bounds, alignment, colour, caption,
// cursor, visibility and the mouse and click events every control shares), with the event
// types, shift states, mouse buttons, cursors and virtual-key codes they use.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/Layout.h"
#include "platform/Types.h"

class TObject {
 public:
  virtual ~TObject() = default;
};

using Word = std::uint16_t;
using TShiftState = unsigned;
inline constexpr TShiftState ssShift = 1;
inline constexpr TShiftState ssAlt = 2;
inline constexpr TShiftState ssCtrl = 4;
// Mouse buttons held, after ssShift, ssAlt and ssCtrl as in the classic set.
inline constexpr TShiftState ssLeftBit = 1u << 3;
inline constexpr TShiftState ssRightBit = 1u << 4;
inline constexpr TShiftState ssMiddleBit = 1u << 5;
enum TMouseButton { mbLeft, mbRight, mbMiddle };
enum TAlign { alNone, alClient };
using TCursor = int;
inline constexpr TCursor crDefault = 0;
inline constexpr TCursor crNone = -1;
inline constexpr TCursor crHandPoint = -21;

// Virtual key codes, as the backends report them.
inline constexpr Word VK_TAB = 0x09;
inline constexpr Word VK_RETURN = 0x0D;
inline constexpr Word VK_ESCAPE = 0x1B;
inline constexpr Word VK_SPACE = 0x20;
inline constexpr Word VK_PRIOR = 0x21;
inline constexpr Word VK_NEXT = 0x22;
inline constexpr Word VK_END = 0x23;
inline constexpr Word VK_HOME = 0x24;
inline constexpr Word VK_LEFT = 0x25;
inline constexpr Word VK_UP = 0x26;
inline constexpr Word VK_RIGHT = 0x27;
inline constexpr Word VK_DOWN = 0x28;
// A key without a code of its own, or one read without a keymap: never 0, so that "any key"
// still sees it, and never a key that dialogs take.
inline constexpr Word VK_UnknownKey = 0xFF;

using TNotifyEvent = std::function<void(TObject* Sender)>;
using TKeyEvent = std::function<void(TObject* Sender, Word& Key, TShiftState Shift)>;
using TMouseEvent = std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;
using TEventHandler = std::variant<TNotifyEvent, TKeyEvent, TMouseEvent, TMouseMoveEvent>;

class TControlPeer;

// Something with a name that an owner destroys, in reverse order of creation.
class TComponent : public TObject {
 public:
  explicit TComponent(TComponent* owner);
  ~TComponent() override;
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  const std::string& Name() const { return FName; }
  void SetName(std::string name) { FName = std::move(name); }
  TComponent* Owner() const { return FOwner; }
  // Destroys every owned component, the newest first.
  void DestroyComponents();
  const std::vector<TComponent*>& Components() const { return FComponents; }
  TComponent* FindComponent(std::string_view name) const;

  // Layout data: false when the property or event is unknown or of the wrong kind.
  virtual bool SetProperty(std::string_view name, const TLayoutValue& value);
  virtual bool SetEvent(std::string_view name, const TEventHandler& handler);

 private:
  std::string FName;
  TComponent* FOwner;
  std::vector<TComponent*> FComponents;
};

class TControl : public TComponent {
 public:
  TControl(TComponent* owner, TControl* parent);
  ~TControl() override;

  // nullptr for a control without a parent, and once its parent has been destroyed.
  TControl* Parent() const { return FParent; }
  const std::vector<TControl*>& Controls() const { return FControls; }

  int Left() const { return FBounds.Left; }
  int Top() const { return FBounds.Top; }
  int Width() const { return FBounds.Width(); }
  int Height() const { return FBounds.Height(); }
  // Position within the parent's client area.
  TRect BoundsRect() const { return FBounds; }
  void SetBounds(int left, int top, int width, int height);
  TRect ClientRect() const { return {0, 0, Width(), Height()}; }
  // The part of the client area that aligned children fill (inside bevels).
  virtual TRect AlignRect() const { return ClientRect(); }

  TAlign Align() const { return FAlign; }
  void SetAlign(TAlign align);
  TCursor Cursor() const { return FCursor; }
  void SetCursor(TCursor cursor);
  bool Visible() const { return FVisible; }
  void SetVisible(bool visible);
  TColor Color() const { return FColor; }
  void SetColor(TColor color);
  const std::string& Caption() const { return FCaption; }
  void SetCaption(const std::string& caption);
  // Keyboard focus order among siblings; a container's place in it is where its children's
  // turns come. -1: after the numbered ones, in order of creation.
  int TabOrder() const { return FTabOrder; }
  // Controls that take the keyboard focus say so while they are visible.
  virtual bool CanFocus() const { return false; }

  TNotifyEvent OnClick;
  TMouseEvent OnMouseDown;
  TMouseMoveEvent OnMouseMove;

  bool SetProperty(std::string_view name, const TLayoutValue& value) override;
  bool SetEvent(std::string_view name, const TEventHandler& handler) override;

  // Input reported by a backend; each is one event (TApplication::Dispatch).
  // A click, or a dialog key that presses the control.
  virtual void InputClick();
  void InputMouseDown(TMouseButton button, TShiftState shift, int x, int y);
  void InputMouseMove(TShiftState shift, int x, int y);
  // The window system gave this control the keyboard focus (the user clicked it, say).
  void InputFocused();

  // The backend's object for this control, and those of its children; made when the form is
  // built (nullptr where the backend shows none).
  TControlPeer* Peer() const { return FPeer.get(); }
  void CreatePeers();
  // Shows what changed in the images among this control and its children since the last call.
  virtual void PresentChanges();

 protected:
  // The backend's object for a control of this class.
  virtual std::unique_ptr<TControlPeer> NewPeer();
  // Tells the backend that part of the control's state changed.
  void PeerChanged(int what) const;
  // Runs OnClick, unguarded: a click caused from code lets its errors reach that code.
  void Click();
  // New bounds; tellPeer is false for bounds the window system reported itself, which must
  // not be sent back to it (it may have moved on since).
  void UpdateBounds(const TRect& bounds, bool tellPeer);
  virtual void BoundsChanged() {}
  void RealignChildren();

 private:
  TControl* FParent;
  std::vector<TControl*> FControls;
  TRect FBounds;
  TAlign FAlign = alNone;
  TCursor FCursor = crDefault;
  bool FVisible = true;
  TColor FColor = clBtnFace;
  std::string FCaption;
  int FTabOrder = -1;
  std::unique_ptr<TControlPeer> FPeer;
};
