#pragma once
// What `crux run` and `crux bot` share: the climb's options and where the run keeps its files.

#include <cstdint>
#include <optional>
#include <string>

#include "app/Args.h"

namespace crux {
struct StickScript;
}

namespace crux::app {

struct ClimbOptions {
  int rockID = 0;
  int peopleID = 0;
  std::uint64_t seed = 0;
  std::optional<float> timeLimit;
  std::optional<std::string> record;
  std::string dataDir;  // empty: a temporary one
};

// Takes --rock, --seed, --climber, --time-limit and --record; on a bad value, the message for
// UsageError.
std::optional<ClimbOptions> TakeClimbOptions(Args& args, std::string& problem);

// Writes the fed stick events to --record's file; false, with a message on stderr, when it fails.
bool WriteRecord(const ClimbOptions& options, const StickScript& fed);

}  // namespace crux::app
