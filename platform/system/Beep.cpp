// The beep and its replaceable sink.
#include "platform/system/Beep.h"

#include <cstdio>

namespace kestrawn::platform {

namespace {

// Being a function-local static, the sink is ready on first use, even during static
// initialisation.
std::function<void(int)>& Sink() {
  static std::function<void(int)> sink = [](int) {
    std::fputc('\a', stderr);
    std::fflush(stderr);
  };
  return sink;
}

}  // namespace

void MessageBeep(int kind) {
  // An empty sink means silence; calling it would throw std::bad_function_call.
  if (Sink()) Sink()(kind);
}

std::function<void(int)> SetBeepSink(std::function<void(int)> sink) {
  std::function<void(int)> old = std::move(Sink());
  Sink() = std::move(sink);
  return old;
}

}  // namespace kestrawn::platform
