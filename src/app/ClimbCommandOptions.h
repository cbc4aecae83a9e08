#pragma once
// What `crux run` and `crux bot` share: the climb's options and where the run keeps its files.

#include <cstdint>
#include <optional>
#include <string>

#include "app/Args.h"
#include "session/ClimbSession.h"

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

// The session either command runs: the options' rock, climber, seed and data folder on the
// game's climb scenes, driven by `driver`, for the time limit given or else `defaultLimit`.
ClimbSessionDef SessionFor(const ClimbOptions& options, StickDriver& driver, float defaultLimit);

// The end of either command: the summary line on stdout and the fed stick events to --record's
// file, or why the run could not start on stderr; returns the exit code.
int FinishClimb(const ClimbOptions& options, const ClimbSessionResult& result);

}  // namespace crux::app
