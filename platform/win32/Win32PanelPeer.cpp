#include "platform/win32/Win32Backend.h"
#include "platform/win32/Win32PanelPeer.h"
#include "platform/os/WinHeaders.h"

namespace {

UINT OuterEdge(TBevelCut cut) { return cut == bvRaised ? BDR_RAISEDOUTER : cut == bvLowered ? BDR_SUNKENOUTER : 0; }
UINT InnerEdge(TBevelCut cut) { return cut == bvRaised ? BDR_RAISEDINNER : cut == bvLowered ? BDR_SUNKENINNER : 0; }

}  // namespace

TWin32PanelPeer::TWin32PanelPeer(TPanel& panel) : TWin32PaintedPeer(panel), FPanel(panel) {
  CreateChild(PanelClass, WS_CLIPCHILDREN);
}

void TWin32PanelPeer::ApplyState() {
  // Bevels and the background; children showing the background repaint too.
  if (Window() != nullptr) RedrawWindow(Window(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

HBRUSH TWin32PanelPeer::Background() const {
  return FPanel.ParentBackground() ? TWin32Peer::Background() : Win32Backend().BrushFor(FPanel.Color());
}

void TWin32PanelPeer::Paint(HDC dc, const RECT&) {
  RECT client;
  GetClientRect(Window(), &client);
  EraseBackground(dc);
  // One pixel per bevel: the outer ring, then the inner one inside it.
  const UINT edges = OuterEdge(FPanel.BevelOuter()) | InnerEdge(FPanel.BevelInner());
  if (edges != 0) DrawEdge(dc, &client, edges, BF_RECT);
  PaintCaption(dc, client);
}
