#include "platform/Backend.h"

#include <string>

#include "platform/SysUtils.h"

namespace {

// Never destroyed: components may still stop timers while the program exits.
TBackend* Current = nullptr;

}  // namespace

TBackend& Backend() {
  if (Current == nullptr) Current = CreateBackend().release();
  return *Current;
}

void RequireClass(std::string_view className) {
  if (Backend().ShowsClass(className)) return;
  std::unique_ptr<TBackend> full = Current->FullBackend();
  if (full == nullptr || !full->ShowsClass(className))
    throw Exception("No backend of this program shows a " + std::string(className));
  delete Current;
  Current = full.release();
}
