// crux progress show | decrypt FILE: look into the progress file without the game.

#include <cstdio>
#include <string>

#include "app/Commands.h"
#include "platform/Files.h"
#include "progress/ProgressCipher.h"
#include "progress/ProgressJson.h"
#include "progress/XML.h"

namespace crux::app {
namespace {

// Loads exactly as a scene start does, so a missing file is created and a damaged one set aside.
int Show(Args& args) {
  if (std::string problem = args.Problem(); !problem.empty()) return UsageError(problem);
  XML xml;
  xml.Load();
  std::printf("%s\n", RecordToJson(xml.rocksxml, JsonStyle::Display).c_str());
  return 0;
}

int Decrypt(Args& args) {
  auto path = args.TakePositional();
  if (!path) return UsageError("progress decrypt needs a FILE");
  if (std::string problem = args.Problem(); !problem.empty()) return UsageError(problem);
  if (!files::Exists(*path)) {
    std::fprintf(stderr, "crux: %s: no such file\n", path->c_str());
    return 1;
  }
  auto bytes = files::ReadAll(*path);
  if (!bytes) {
    std::fprintf(stderr, "crux: %s: cannot be read\n", path->c_str());
    return 1;
  }
  DecryptedProgress plain = DecryptProgress(*bytes);
  if (!plain.ok) {
    std::fprintf(stderr, "crux: %s: cannot decrypt: %s\n", path->c_str(), plain.error.c_str());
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
  return UsageError("unknown progress action '" + *action + "'");
}

}  // namespace crux::app
