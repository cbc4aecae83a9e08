/*
 * Sends each message at or above the minimum level to one replaceable sink, or to stderr while no
 * sink is set. Write checks the level before taking the mutex, so a dropped message costs no lock.
 * SetSink takes the same mutex, so one thread cannot swap the sink while another is inside it.
 */
#include "platform/Log.h"

#include <cstdio>
#include <cstdlib>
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

// CRUX_LOG is read once, on first use; without exactly "debug" the level starts at Info.
Level& MinLevel() {
  static Level level = [] {
    const char* asked = std::getenv("CRUX_LOG");
    return asked && std::string_view(asked) == "debug" ? Level::Debug : Level::Info;
  }();
  return level;
}

const char* LevelName(Level level) {
  switch (level) {
    case Level::Debug: return "debug";
    case Level::Info: return "info";
    case Level::Warning: return "warning";
    case Level::Error: return "error";
  }
  return "?";
}

}  // namespace

bool Enabled(Level level) { return level >= MinLevel(); }
void SetMinLevel(Level level) { MinLevel() = level; }

void Write(Level level, std::string_view message) {
  if (!Enabled(level)) return;
  std::lock_guard lock(SinkMutex());
  if (const Sink& sink = CurrentSink()) {
    sink(level, message);
    return;
  }
  std::fprintf(stderr, "crux %s: %.*s\n", LevelName(level), static_cast<int>(message.size()), message.data());
}

// An empty sink brings back the stderr output.
Sink SetSink(Sink sink) {
  std::lock_guard lock(SinkMutex());
  Sink previous = std::move(CurrentSink());
  CurrentSink() = std::move(sink);
  return previous;
}

}  // namespace crux::log
