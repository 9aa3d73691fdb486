#include "platform/linux/Toolkit.h"

#include <dlfcn.h>

#include <string>

#include "platform/SysUtils.h"

namespace {

[[noreturn]] void CannotLoad() {
  const char* reason = dlerror();
  throw Exception(std::string("Cannot load the dialog toolkit: ") + (reason != nullptr ? reason : "unknown reason"));
}

}  // namespace

// The module is found where the program's own run path says (the build's module folder, or
// the installed private library folder). It is never closed: GTK cannot be unloaded.
std::unique_ptr<TToolkit> LoadToolkit(bool guest, bool onWayland) {
  void* module = dlopen("glimmerdust-gtk.so", RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr) CannotLoad();
  using TCreate = TToolkit* (*)(bool, bool);
  auto create = reinterpret_cast<TCreate>(dlsym(module, "GlimmerdustCreateToolkit"));
  if (create == nullptr) CannotLoad();
  std::unique_ptr<TToolkit> toolkit(create(guest, onWayland));
  toolkit->Initialize();
  return toolkit;
}
