#include "platform/Log.h"

#include <cstdio>
#include <mutex>
#include <string>

namespace crux::log {
namespace {

Sink& CurrentSink() {
  static Sink sink;
  return sink;
}

// Loader threads write too (the climb's sounds decode beside the rock's building).
std::recursive_mutex& Lock() {
  static std::recursive_mutex lock;
  return lock;
}

const char* LevelName(Level level) {
  switch (level) {
    case Level::Info: return "info";
    case Level::Warning: return "warning";
    case Level::Error: return "error";
  }
  return "?";
}

}  // namespace

void Write(Level level, std::string_view message) {
  const std::lock_guard hold(Lock());
  if (const Sink& sink = CurrentSink()) {
    sink(level, message);
    return;
  }
  std::fprintf(stderr, "crux %s: %.*s\n", LevelName(level), static_cast<int>(message.size()), message.data());
}

Sink SetSink(Sink sink) {
  const std::lock_guard hold(Lock());
  Sink previous = std::move(CurrentSink());
  CurrentSink() = std::move(sink);
  return previous;
}

}  // namespace crux::log
