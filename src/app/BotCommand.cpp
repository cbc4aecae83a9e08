// crux bot: the autopilot climbs headless, through the stick alone, and the run's summary is
// printed as one JSON line. --record writes its stick events for `crux run` to replay;
// --random-aim makes it the careless climber, each jump aimed at random among the moves it sees;
// --novice a new player, pulling roughly down, as hard as the moment takes them, at a human pace.

#include <cstdio>

#include "app/ClimbCommandOptions.h"
#include "app/Commands.h"
#include "session/Autopilot.h"
#include "session/ClimbSession.h"

namespace crux::app {

int RunClimbBot(Args& args) {
  std::string problem;
  const bool randomAim = args.TakeFlag("--random-aim");
  const bool novice = args.TakeFlag("--novice");
  auto o = TakeClimbOptions(args, problem);
  if (!o) return UsageError(problem, "bot");
  if (randomAim && novice) return UsageError("--random-aim and --novice are two different players: choose one", "bot");
  Autopilot pilot({.randomAim = randomAim, .novice = novice}, o->seed);
  const ClimbSessionResult r = RunClimbSession(SessionFor(*o, pilot, kDefaultTimeLimit));
  return FinishClimb(*o, r);
}

}  // namespace crux::app
