/*
 * Passes an image's changes on to the form peer that draws it, looked up afresh on each call, so
 * that an image on no form, or on another kind of form, reports nothing.
 */
#include "platform/wayland/WaylandImagePeer.h"

#include "platform/Forms.h"
#include "platform/wayland/WaylandFormPeer.h"

TWaylandFormPeer* TWaylandImagePeer::FormPeer() const {
  TForm* form = GetParentForm(FImage);
  return form != nullptr ? dynamic_cast<TWaylandFormPeer*>(form->Peer()) : nullptr;
}

void TWaylandImagePeer::Changed(TPeerChange what) {
  // The pointer is hidden over every surface (pcCursor): there is no cursor to choose.
  if (what != pcBounds && what != pcVisible) return;
  if (TWaylandFormPeer* form = FormPeer()) form->PresentAll();
}

void TWaylandImagePeer::Present(const std::vector<TRect>& rects) {
  TWaylandFormPeer* form = FormPeer();
  if (form == nullptr) return;
  const TRect bounds = FImage.BoundsRect();
  std::vector<TRect> onForm;
  onForm.reserve(rects.size());
  for (const TRect& rect : rects) {
    // Clipped in the image's own pixels, then moved: with bounds 10,20,110,70 the rect
    // 90,40,120,60 is cut to 90,40,100,50 and lands on 100,60,110,70.
    const TRect part = Intersect(rect, {0, 0, bounds.Width(), bounds.Height()});
    if (!part.IsEmpty())
      onForm.push_back({part.Left + bounds.Left, part.Top + bounds.Top, part.Right + bounds.Left, part.Bottom + bounds.Top});
  }
  form->Present(onForm);
}
