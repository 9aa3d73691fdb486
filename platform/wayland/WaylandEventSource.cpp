/*
 * Runs a Wayland connection on GLib's main loop as a custom event source. In each round Prepare
 * takes leave to read and sends waiting requests, the loop polls the socket, Check reads or gives
 * the leave up, and Dispatch runs the listeners of the queued events. The leave must be given back
 * exactly once, by a read or a cancel, and Reading keeps track of it. A failed flush, read or
 * dispatch ends the process.
 */
#include "platform/wayland/WaylandEventSource.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace {

// Source must stay first: GLib allocates the whole struct and hands back GSource pointers, which
// the callbacks cast. No constructor runs, so Name is a plain pointer that Finalize deletes.
struct TEventSource {
  GSource Source;
  GPollFD Poll;
  wl_display* Display;
  std::string* Name;
  // Between prepare and check the source holds libwayland's leave to read the socket.
  bool Reading;
};

[[noreturn]] void ExitLost(const TEventSource& events) {
  const char* name = events.Name->c_str();
  const wl_interface* interface = nullptr;
  std::uint32_t id = 0;
  // Only EPROTO comes with details of which interface the error concerned.
  if (wl_display_get_error(events.Display) == EPROTO &&
      wl_display_get_protocol_error(events.Display, &interface, &id) != 0 && interface != nullptr)
    std::fprintf(stderr, "glimmerdust: the Wayland compositor \"%s\" ended the connection over an error in %s\n",
                 name, interface->name);
  else
    std::fprintf(stderr, "glimmerdust: lost the connection to the Wayland compositor \"%s\"\n", name);
  // Leaves without running destructors or exit handlers, since this can happen in the middle of a
  // loop round.
  std::_Exit(1);
}

void Flush(TEventSource& events) {
  if (wl_display_flush(events.Display) >= 0) {
    // Watched only while something is left to send; a socket with room would otherwise wake the
    // loop without end.
    events.Poll.events &= ~G_IO_OUT;
  } else if (errno == EAGAIN) {
    // The socket is full: the rest goes once it takes more.
    events.Poll.events |= G_IO_OUT;
  } else {
    ExitLost(events);
  }
}

gboolean Prepare(GSource* source, gint* timeout) {
  auto& events = *reinterpret_cast<TEventSource*>(source);
  *timeout = -1;
  // The leave can still be held from an earlier round, as GLib skips the check of sources with a
  // lower priority than one that is ready. Preparing again would register a second reader.
  if (events.Reading) return FALSE;
  // Events already read wait in the queue: dispatch them before reading more.
  if (wl_display_prepare_read(events.Display) != 0) return TRUE;
  events.Reading = true;
  Flush(events);
  return FALSE;
}

gboolean Check(GSource* source) {
  auto& events = *reinterpret_cast<TEventSource*>(source);
  const gushort revents = events.Poll.revents;
  if (events.Reading) {
    events.Reading = false;
    // A hang-up or error is read as well, so that the loss shows up as a failed read.
    if ((revents & (G_IO_IN | G_IO_HUP | G_IO_ERR)) != 0) {
      if (wl_display_read_events(events.Display) < 0) ExitLost(events);
    } else {
      wl_display_cancel_read(events.Display);
    }
  }
  if ((revents & G_IO_OUT) != 0) Flush(events);
  return (revents & G_IO_IN) != 0;
}

gboolean Dispatch(GSource* source, GSourceFunc, gpointer) {
  auto& events = *reinterpret_cast<TEventSource*>(source);
  if (wl_display_dispatch_pending(events.Display) < 0) ExitLost(events);
  return G_SOURCE_CONTINUE;
}

void Finalize(GSource* source) {
  auto& events = *reinterpret_cast<TEventSource*>(source);
  // Uses the display, which must therefore outlive the source.
  if (events.Reading) wl_display_cancel_read(events.Display);
  delete events.Name;
}

GSourceFuncs EventFuncs = {Prepare, Check, Dispatch, Finalize, nullptr, nullptr};

}  // namespace

GSource* WatchWaylandConnection(wl_display* display, const std::string& name) {
  GSource* source = g_source_new(&EventFuncs, sizeof(TEventSource));
  auto& events = *reinterpret_cast<TEventSource*>(source);
  events.Display = display;
  events.Name = new std::string(name);
  events.Reading = false;
  events.Poll.fd = wl_display_get_fd(display);
  events.Poll.events = G_IO_IN | G_IO_HUP | G_IO_ERR;
  g_source_add_poll(source, &events.Poll);
  // The error box's loop runs inside a handler of ours, and must still hear the compositor.
  g_source_set_can_recurse(source, TRUE);
  g_source_attach(source, nullptr);
  return source;
}
