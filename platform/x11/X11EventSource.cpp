#include "platform/x11/X11EventSource.h"

namespace {

struct TEventSource {
  GSource Source;
  GPollFD Poll;
  Display* Connection;
  std::function<void()>* Dispatch;
};

gboolean Prepare(GSource* source, gint* timeout) {
  *timeout = -1;
  // XPending also sends what is still buffered, before the loop may sleep.
  return XPending(reinterpret_cast<TEventSource*>(source)->Connection) > 0;
}

gboolean Check(GSource* source) {
  auto* events = reinterpret_cast<TEventSource*>(source);
  return (events->Poll.revents & G_IO_IN) != 0 && XPending(events->Connection) > 0;
}

gboolean Dispatch(GSource* source, GSourceFunc, gpointer) {
  (*reinterpret_cast<TEventSource*>(source)->Dispatch)();
  return G_SOURCE_CONTINUE;
}

void Finalize(GSource* source) { delete reinterpret_cast<TEventSource*>(source)->Dispatch; }

GSourceFuncs EventFuncs = {Prepare, Check, Dispatch, Finalize, nullptr, nullptr};

}  // namespace

GSource* WatchX11Connection(Display* display, std::function<void()> dispatch) {
  GSource* source = g_source_new(&EventFuncs, sizeof(TEventSource));
  auto* events = reinterpret_cast<TEventSource*>(source);
  events->Connection = display;
  events->Dispatch = new std::function<void()>(std::move(dispatch));
  events->Poll.fd = ConnectionNumber(display);
  events->Poll.events = G_IO_IN | G_IO_HUP | G_IO_ERR;
  g_source_add_poll(source, &events->Poll);
  // The error box's loop runs inside a handler of ours, and must still hear the X server.
  g_source_set_can_recurse(source, TRUE);
  g_source_attach(source, nullptr);
  return source;
}
