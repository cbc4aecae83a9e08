#pragma once
// Collects the log lines written while it lives, instead of printing them.

#include <string>
#include <vector>

#include "platform/Log.h"

namespace crux::testing {

class LogCapture {
 public:
  LogCapture() {
    previous_ = log::SetSink([this](log::Level, std::string_view line) { lines.emplace_back(line); });
  }
  ~LogCapture() { log::SetSink(std::move(previous_)); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<std::string> lines;

 private:
  log::Sink previous_;
};

}  // namespace crux::testing
