#pragma once
// A small argument reader for the command line: options are taken out by name, whatever their
// place, and whatever is left over is an error the command reports.

#include <optional>
#include <string>
#include <vector>

namespace crux::app {

class Args {
 public:
  explicit Args(std::vector<std::string> args) : args_(std::move(args)) {}

  // "--name VALUE" or "--name=VALUE". A name given without its value is recorded as an error.
  std::optional<std::string> TakeOption(const std::string& name);
  // "--name" alone.
  bool TakeFlag(const std::string& name);
  // The first argument that is not an option, if any.
  std::optional<std::string> TakePositional();

  // Whatever was not taken, and errors met while taking. Empty when the command line was sound.
  // The first argument left, when it is not an option (a command's name).
  std::optional<std::string> TakeWord();

  std::string Problem() const;
  bool Empty() const { return args_.empty(); }

 private:
  std::vector<std::string> args_;
  std::string error_;
};

// Parses a whole decimal number within [lo, hi]; nullopt for anything else.
std::optional<long long> ParseInteger(const std::string& text, long long lo, long long hi);

}  // namespace crux::app
