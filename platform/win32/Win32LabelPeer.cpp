/*
 * Creates the label's static window; all later behaviour comes from TWin32Peer.
 */
#include "platform/win32/Win32LabelPeer.h"
#include "platform/os/WinHeaders.h"

TWin32LabelPeer::TWin32LabelPeer(TLabel& label) : TWin32Peer(label) { CreateChild(WC_STATICW, SS_LEFT); }
