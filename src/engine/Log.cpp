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

// The advert SDK's thread writes lines too. Recursive: a sink may itself log.
std::recursive_mutex& SinkMutex() {
  static std::recursive_mutex mutex;
  return mutex;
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
  std::lock_guard lock(SinkMutex());
  if (const Sink& sink = CurrentSink()) {
    sink(level, message);
    return;
  }
  std::fprintf(stderr, "crux %s: %.*s\n", LevelName(level), static_cast<int>(message.size()), message.data());
}

Sink SetSink(Sink sink) {
  std::lock_guard lock(SinkMutex());
  Sink previous = std::move(CurrentSink());
  CurrentSink() = std::move(sink);
  return previous;
}

}  // namespace crux::log
