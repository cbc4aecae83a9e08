#include <cstdio>

#include "app/Commands.h"

namespace crux::app {

int RunGame(Args& args) {
  if (std::string problem = args.Problem(); !problem.empty()) return UsageError(problem);
  std::fprintf(stderr, "crux: the game window is not built yet; try crux --help\n");
  return 1;
}

}  // namespace crux::app
