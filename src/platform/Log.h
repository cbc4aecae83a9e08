#pragma once
// The diagnostic log. Lines go to stderr; tests and tools may redirect them through a sink.

#include <functional>
#include <string_view>

namespace crux::log {

enum class Level { Debug, Info, Warning, Error };

using Sink = std::function<void(Level, std::string_view)>;

// Lines under the minimum level are dropped before they reach the sink or stderr.
void Write(Level level, std::string_view message);
inline void Debug(std::string_view message) { Write(Level::Debug, message); }
inline void Info(std::string_view message) { Write(Level::Info, message); }
inline void Warning(std::string_view message) { Write(Level::Warning, message); }
inline void Error(std::string_view message) { Write(Level::Error, message); }

// Whether lines of a level are written, so a caller can skip building a line nobody reads. The
// minimum is Info, or Debug when the environment has CRUX_LOG=debug.
bool Enabled(Level level);
void SetMinLevel(Level level);

// Replaces where lines go; an empty sink restores stderr. Returns the previous sink.
Sink SetSink(Sink sink);

}  // namespace crux::log
