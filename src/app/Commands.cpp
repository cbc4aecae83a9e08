/*
 * Holds the table of commands and picks the one to run. RunCommandLine first takes the global
 * options out of the arguments, then looks for a command named like an option, then for a leading
 * word, and falls back to the first table entry. The chosen command gets the same Args, less what
 * was taken here, and its return value becomes the exit code. Help and usage errors print from the
 * same table, so a new row shows up in both.
 */
#include "app/Commands.h"

#include <cstdio>

#include "common/QuotedInput.h"
#include "platform/Files.h"

namespace crux::app {

const std::vector<Command>& AllCommands() {
  // The first row must stay the game, because RunCommandLine uses the front entry when no command
  // is named.
  static const std::vector<Command> commands = {
      {"play",
       "crux [play] [--rock R] [--climber C] [--frames N] [--lang CODE] [--events] [--autopilot [--seed S]] "
        "[--ads on|off] [--data-dir DIR]   start the game in the main menu, or with --rock or --climber straight on "
       "rock R (0 to 6, the scenes Rock1 to Rock7; default 0) as climber C (0 to 9, default 0); --events prints each "
       "scene change, the stick's place (again whenever a resize moves it), then the climb's events as JSON lines as they happen, and a controls line "
       "(each pressable button and slider with its window rectangle) whenever they change; --autopilot plays a "
       "climb in the window (the mouse is ignored); --seed seeds the run; --ads off: no adverts, not even the "
       "desktop's stand-in cards; Escape goes back; close the window to quit",
       RunGame},
      {"progress",
       "crux progress show [--data-dir DIR] | decrypt FILE   the record as the game loads it (coins as a "
       "plain number) | a progress file's plain text",
       RunProgress},
      {"--screenshot",
       "crux --screenshot FILE [--frames N] [--size WxH] [--scene NAME] [--camera-y Y] [--panel NAME] [--lang CODE]   "
       "render N frames offscreen (default 30, 540x960; the camera at height Y) and write the last one as a PNG; "
       "--panel opens a panel of the scene first (MainMenu: people, rocks, settings, award, records, exit; climbs: "
       "tutorial, pause, settings, lose, end-win, end-die, end-lose, loading, crack-foot, crack-hand), with plausible "
       "values and in a data directory of its own",
       RunScreenshot},
      {"showcase", "crux showcase [--frames N] [--lang CODE]   the renderer's showcase scene in a window", RunShowcase},
      {"run",
       "crux run --rock R --seed S --inputs FILE [--climber C] [--time-limit SECONDS] [--record FILE]   replay a stick "
       "script headless and print the climb's events as JSON lines, then the summary",
       RunClimbReplay},
      {"bot",
       "crux bot --rock R --seed S [--climber C] [--time-limit SECONDS] [--record FILE] [--random-aim|--novice]   let "
       "the autopilot climb headless and print the run's summary as one JSON line; --random-aim: each jump aimed at "
       "random among the moves it sees, as a careless player climbs; --novice: as a new player climbs, pulling roughly "
       "down, half to fully, at a human pace",
       RunClimbBot},
  };
  return commands;
}

int UsageError(const std::string& message) {
  std::fprintf(stderr, "crux: %s (crux --help lists the commands)\n", message.c_str());
  return 2;
}

// A name that is not in the table falls back to the general message.
int UsageError(const std::string& message, std::string_view command) {
  for (const Command& c : AllCommands())
    if (c.name == command) {
      std::fprintf(stderr, "crux: %s\nusage: %s\n", message.c_str(), c.usage);
      return 2;
    }
  return UsageError(message);
}

namespace {

void PrintHelp() {
  std::printf("usage:\n");
  for (const Command& c : AllCommands()) std::printf("  %s\n", c.usage);
  std::printf(
      "global options:\n"
      "  --data-dir DIR   keep every file the game writes under DIR (also CRUX_DATA_DIR)\n");
}

}  // namespace

int RunCommandLine(const std::vector<std::string>& argv) {
  // Drops the program's name; an empty argv has none, and stepping past its end would be
  // undefined.
  Args args(std::vector<std::string>(argv.begin() + (argv.empty() ? 0 : 1), argv.end()));
  if (args.TakeFlag("--help") || args.TakeFlag("-h")) {
    PrintHelp();
    return 0;
  }
  if (auto dir = args.TakeOption("--data-dir")) {
    if (dir->empty()) return UsageError("--data-dir needs a directory");
    // Set before any command runs, so that the command already finds the override in place.
    files::SetDataDirOverride(*dir);
  }
  // At this point Problem also complains of words the command has yet to take, so only this one
  // message counts. It must match the text TakeOption builds for a missing value.
  if (std::string problem = args.Problem(); problem == "--data-dir needs a value") return UsageError(problem);

  // The first word names the command; with none (only options) the game itself runs. A command
  // named like an option ("--screenshot FILE") runs when its option is given anywhere.
  const Command* command = &AllCommands().front();
  // Searches argv but removes nothing from args, so the command can still take its own option and
  // value. This comes before the word lookup: "crux bot --screenshot FILE" takes the screenshot.
  for (const Command& c : AllCommands())
    if (c.name[0] == '-')
      for (std::size_t i = 1; i < argv.size(); ++i)
        if (argv[i] == c.name || argv[i].rfind(std::string(c.name) + "=", 0) == 0) return c.run(args);
  // Only a leading word is a command: in "crux --frames 5 bot" the front is an option, so the game
  // is chosen.
  if (auto first = args.TakeWord()) {
    command = nullptr;
    for (const Command& c : AllCommands())
      if (*first == c.name) command = &c;
    if (!command) return UsageError("unknown command " + QuotedInput(*first));
  }
  return command->run(args);
}

}  // namespace crux::app
