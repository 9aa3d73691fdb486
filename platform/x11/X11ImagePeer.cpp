/*
 * Keeps an X child window in step with an image control. The window may come later than the peer:
 * until Realize has run, FWindow is 0 and changes are ignored, since Realize reads the control's
 * state afresh. From then on the control's frames go through Present, while Expose events gather
 * in FExposed until PaintExposed draws them in one go. Both end in the same presenter, and input
 * events go back to the control or its form.
 */
#include "platform/x11/X11ImagePeer.h"

#include <X11/cursorfont.h>

#include <algorithm>

#include "platform/Forms.h"
#include "platform/x11/X11FormPeer.h"
#include "platform/x11/X11Keys.h"

TX11ImagePeer::TX11ImagePeer(TImage& image) : FImage(image), FBackend(X11Backend()), FDisplay(FBackend.XDisplay()) {
  TForm* form = GetParentForm(FImage);
  auto* formPeer = form != nullptr ? dynamic_cast<TX11FormPeer*>(form->Peer()) : nullptr;
  // An image added to a form that already has its window gets its own at once; otherwise Realize
  // has to be called later.
  if (formPeer != nullptr && formPeer->Realized()) Realize(formPeer->XWindow());
}

void TX11ImagePeer::Realize(Window formWindow) {
  if (FWindow != 0) return;
  const TRect bounds = FImage.BoundsRect();
  XSetWindowAttributes attributes{};
  // No background: every exposed pixel is painted here, so nothing flickers.
  attributes.background_pixmap = None;
  // X takes border and colormap from the parent by default and refuses that with BadMatch when
  // depth or visual differ, so both are given.
  attributes.border_pixel = 0;
  attributes.colormap = FBackend.XColormap();
  attributes.event_mask = ExposureMask | ButtonPressMask | PointerMotionMask | KeyPressMask;
  // X refuses windows of zero width or height, hence at least 1 x 1 for an empty control.
  FWindow = XCreateWindow(FDisplay, formWindow, bounds.Left, bounds.Top,
                          static_cast<unsigned>(std::max(bounds.Width(), 1)),
                          static_cast<unsigned>(std::max(bounds.Height(), 1)), 0, FBackend.Depth(), InputOutput,
                          FBackend.XVisual(), CWBackPixmap | CWBorderPixel | CWColormap | CWEventMask, &attributes);
  FBackend.Listen(FWindow, this);
  FPresenter.Bind(FDisplay, FWindow, FBackend.XVisual(), FBackend.Depth());
  ApplyCursor();
  if (FImage.Visible()) XMapWindow(FDisplay, FWindow);
}

TX11ImagePeer::~TX11ImagePeer() {
  if (FWindow == 0) return;
  // Once unbound, the presenter ignores Show and Fill, so nothing is drawn on a window that is
  // gone.
  FPresenter.Unbind();
  FBackend.Forget(FWindow);
  XDestroyWindow(FDisplay, FWindow);
}

void TX11ImagePeer::Changed(TPeerChange what) {
  if (FWindow == 0) return;  // made with the image's state along with its form's window
  switch (what) {
    case pcBounds:
      ApplyBounds();
      break;
    case pcVisible:
      if (FImage.Visible()) XMapWindow(FDisplay, FWindow);
      else XUnmapWindow(FDisplay, FWindow);
      break;
    case pcCursor:
      ApplyCursor();
      break;
    default:
      break;
  }
}

void TX11ImagePeer::ApplyBounds() {
  const TRect bounds = FImage.BoundsRect();
  XMoveResizeWindow(FDisplay, FWindow, bounds.Left, bounds.Top, static_cast<unsigned>(std::max(bounds.Width(), 1)),
                    static_cast<unsigned>(std::max(bounds.Height(), 1)));
}

void TX11ImagePeer::ApplyCursor() {
  Cursor cursor = None;
  if (FImage.Cursor() == crNone) cursor = FBackend.BlankCursor();
  else if (FImage.Cursor() == crHandPoint) cursor = XCreateFontCursor(FDisplay, XC_hand2);
  XDefineCursor(FDisplay, FWindow, cursor);
  // The server keeps a freed cursor for as long as a window uses it. The blank one is the
  // backend's and is used again, so it is not freed here.
  if (cursor != None && cursor != FBackend.BlankCursor()) XFreeCursor(FDisplay, cursor);
}

// Needs no check of FWindow: an unbound presenter returns at once.
void TX11ImagePeer::Present(const std::vector<TRect>& rects) { FPresenter.Show(FImage.Picture.Bitmap, rects); }

void TX11ImagePeer::PaintExposed() {
  TBitmap& bitmap = FImage.Picture.Bitmap;
  const TRect drawn{0, 0, bitmap.Width(), bitmap.Height()};
  const TColor parent = FImage.Parent() != nullptr ? FImage.Parent()->Color() : clBlack;
  // A 100 x 80 bitmap with 0,0 to 120,90 exposed leaves 100,0 to 120,90 on the right and 0,80 to
  // 100,90 below, which do not overlap. Where the bitmap covers the exposed part, both come out
  // empty and Fill skips them.
  for (const TRect& rect : FExposed) {
    // Right of the bitmap, then below it.
    const TRect right{std::max(rect.Left, drawn.Right), rect.Top, rect.Right, rect.Bottom};
    const TRect below{rect.Left, std::max(rect.Top, drawn.Bottom), std::min(rect.Right, drawn.Right), rect.Bottom};
    for (const TRect& part : {right, below}) FPresenter.Fill(part, ColorToPixel(parent));
  }
  FPresenter.Show(bitmap, FExposed);
  FExposed.clear();
}

void TX11ImagePeer::HandleEvent(const XEvent& event) {
  switch (event.type) {
    case Expose:
      FExposed.push_back(Bounds(event.xexpose.x, event.xexpose.y, event.xexpose.width, event.xexpose.height));
      // count tells how many Expose events of the same series still follow; painting waits for the
      // last.
      if (event.xexpose.count == 0) PaintExposed();
      break;
    case ButtonPress: {
      TMouseButton button;
      if (MouseButtonOf(event.xbutton.button, button))
        FImage.InputMouseDown(button, ShiftStateOf(event.xbutton.state), event.xbutton.x, event.xbutton.y);
      break;
    }
    case MotionNotify: {
      const XMotionEvent latest = LatestMotion(FDisplay, event);
      FImage.InputMouseMove(ShiftStateOf(latest.state), latest.x, latest.y);
      break;
    }
    case KeyPress:
      // Keys go to the form, not to the image.
      if (TForm* form = GetParentForm(FImage))
        form->InputKey(VirtualKeyOf(FDisplay, event.xkey), ShiftStateOf(event.xkey.state));
      break;
    default:
      break;
  }
}
