/*
 * Takes arguments out of one shared list, so what a command did not ask for is still there for
 * Problem to report. Named options should be taken before positionals, since TakePositional cannot
 * tell an option's value from a free-standing word.
 */
#include "app/Args.h"

#include <charconv>

#include "common/QuotedInput.h"

namespace crux::app {

std::optional<std::string> Args::TakeOption(const std::string& name) {
  for (std::size_t i = 0; i < args_.size(); ++i) {
    const std::string& a = args_[i];
    if (a == name) {
      if (i + 1 >= args_.size()) {
        // Only the first error is kept. The caller gets nullopt, just as for an absent option, and
        // Problem tells the two apart.
        if (error_.empty()) error_ = name + " needs a value";
        args_.erase(args_.begin() + static_cast<long>(i));
        return std::nullopt;
      }
      std::string value = args_[i + 1];
      args_.erase(args_.begin() + static_cast<long>(i), args_.begin() + static_cast<long>(i) + 2);
      return value;
    }
    if (a.rfind(name + "=", 0) == 0) {
      std::string value = a.substr(name.size() + 1);
      args_.erase(args_.begin() + static_cast<long>(i));
      return value;
    }
  }
  return std::nullopt;
}

bool Args::TakeFlag(const std::string& name) {
  for (std::size_t i = 0; i < args_.size(); ++i) {
    if (args_[i] == name) {
      args_.erase(args_.begin() + static_cast<long>(i));
      return true;
    }
  }
  return false;
}

std::optional<std::string> Args::TakePositional() {
  for (std::size_t i = 0; i < args_.size(); ++i) {
    // A lone "-" and an empty string count as positionals.
    if (args_[i].empty() || args_[i][0] != '-' || args_[i] == "-") {
      std::string value = args_[i];
      args_.erase(args_.begin() + static_cast<long>(i));
      return value;
    }
  }
  return std::nullopt;
}

std::optional<std::string> Args::TakeWord() {
  // Looks at the front only: an option there means no word, even if one follows.
  if (args_.empty() || args_.front().empty() || args_.front()[0] == '-') return std::nullopt;
  std::string value = args_.front();
  args_.erase(args_.begin());
  return value;
}

std::string Args::Problem() const {
  if (!error_.empty()) return error_;
  if (!args_.empty()) return "unexpected argument " + QuotedInput(args_.front());
  return {};
}

std::optional<long long> ParseInteger(const std::string& text, long long lo, long long hi) {
  long long value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be used up: "12x" stops at the x and is refused, as is an empty string.
  if (ec != std::errc() || end != text.data() + text.size() || value < lo || value > hi) return std::nullopt;
  return value;
}

}  // namespace crux::app
