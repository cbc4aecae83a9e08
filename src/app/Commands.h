#pragma once
// The command line of the crux program. Each command lives in its own file and is listed once
// in Commands.cpp.

#include <string>
#include <string_view>
#include <vector>

#include "app/Args.h"

namespace crux::app {

struct Command {
  const char* name;
  const char* usage;  // one line, shown by --help
  int (*run)(Args& args);
};

// Every command, in the order --help lists them.
const std::vector<Command>& AllCommands();

// The whole command line: global options (--data-dir), then a command (the game itself when
// none is named). Returns the process exit code: 0 success, 1 failure, 2 a bad command line.
int RunCommandLine(const std::vector<std::string>& argv);

// Prints "crux: <message>" to stderr and returns 2: the one way commands refuse a command line.
int UsageError(const std::string& message);
// The same, followed by the named command's usage line: for combinations the command does not take.
int UsageError(const std::string& message, std::string_view command);

// The game in a window; the command used when none is named.
int RunGame(Args& args);
// crux progress show | decrypt FILE (ProgressCommand.cpp).
int RunProgress(Args& args);

// crux --screenshot FILE ... (ScreenshotCommand.cpp) and crux showcase (ShowcaseCommand.cpp).
int RunScreenshot(Args& args);
int RunShowcase(Args& args);
// crux run (RunCommand.cpp) and crux bot (BotCommand.cpp): headless climbs.
int RunClimbReplay(Args& args);
int RunClimbBot(Args& args);

}  // namespace crux::app
