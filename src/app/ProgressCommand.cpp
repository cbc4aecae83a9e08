// crux progress show | decrypt FILE: look into the progress file without the game.

#include <cstdio>
#include <string>

#include "app/Commands.h"
#include "common/QuotedInput.h"
#include "platform/Files.h"
#include "progress/ProgressCipher.h"
#include "progress/ProgressFile.h"
#include "progress/ProgressJson.h"
#include "progress/XML.h"

namespace crux::app {
namespace {

// Loads exactly as a scene start does, so a missing file is created and a damaged one set aside.
int Show(Args& args) {
  if (std::string problem = args.Problem(); !problem.empty()) return UsageError(problem);
  std::string lockProblem;
  auto lock = files::DataDirLock::Take(files::DataPath(), lockProblem);
  if (!lock) {
    std::fprintf(stderr, "crux: %s\n", lockProblem.c_str());
    return 1;
  }
  XML xml;
  xml.Load();
  std::printf("%s\n", RecordToJson(xml.rocksxml, JsonStyle::Display).c_str());
  std::fflush(stdout);
  // The record shown is only in memory: the next start would not find it.
  if (xml.SaveFailed()) {
    std::fprintf(stderr, "crux: the progress could not be saved in %s\n", QuotedInput(files::DataPath(), 4096).c_str());
    return 1;
  }
  return 0;
}

int Decrypt(Args& args) {
  auto path = args.TakePositional();
  if (!path) return UsageError("progress decrypt needs a FILE");
  if (std::string problem = args.Problem(); !problem.empty()) return UsageError(problem);
  const std::string shown = QuotedInput(*path, 4096);
  files::FileRead file = files::ReadFile(*path, kMaxProgressFileBytes);
  if (!file.bytes) {
    std::fprintf(stderr, "crux: %s: %s\n", shown.c_str(), file.problem.c_str());
    return 1;
  }
  DecryptedProgress plain = DecryptProgress(*file.bytes);
  if (!plain.ok) {
    std::fprintf(stderr, "crux: %s: cannot decrypt: %s\n", shown.c_str(), plain.error.c_str());
    return 1;
  }
  std::fwrite(plain.text.data(), 1, plain.text.size(), stdout);
  std::fflush(stdout);
  return 0;
}

}  // namespace

int RunProgress(Args& args) {
  auto action = args.TakeWord();
  if (!action) return UsageError("progress needs 'show' or 'decrypt FILE'");
  if (*action == "show") return Show(args);
  if (*action == "decrypt") return Decrypt(args);
  return UsageError("unknown progress action " + QuotedInput(*action));
}

}  // namespace crux::app
