// Sharing a picture. On the phone the share sheet, through the Java bridge (SendIntent.h). On the
// desktop there is no share sheet: the picture is copied where the player keeps pictures. The
// pictures folder comes from xdg-user-dir, run directly (no shell, a fixed argument list) so
// nothing in the environment can change what runs beyond PATH's lookup.
#include "platform/Share.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "common/DateTime.h"
#include "platform/Files.h"
#include "platform/Log.h"

#ifdef __ANDROID__
#include "engine/java/JniBridge.h"
#include "engine/java/SendIntent.h"
#endif

extern char** environ;

namespace crux::share {
namespace {

// The first line xdg-user-dir prints, or empty when it cannot run.
std::string RunXdgUserDir() {
  int pipeFds[2];
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  char program[] = "xdg-user-dir";
  char which[] = "PICTURES";
  char* argv[] = {program, which, nullptr};
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, program, &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeFds[1]);
  std::string out;
  if (spawned == 0) {
    char buffer[512];
    ssize_t n = 0;
    // A folder name is short; more than a few kilobytes is not an answer.
    while (out.size() < 4096 && (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0) out.append(buffer, std::size_t(n));
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) out.clear();
  }
  ::close(pipeFds[0]);
  if (const auto end = out.find('\n'); end != std::string::npos) out.resize(end);
  return out;
}

std::string Stamp(const DateTime& t) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d%02d%02d-%02d%02d%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
  return text;
}

}  // namespace

std::string PicturesDir() {
  std::error_code ec;
  const std::string xdg = RunXdgUserDir();
  // xdg-user-dir answers the home directory itself when no pictures folder is configured.
  const char* home = std::getenv("HOME");
  if (!xdg.empty() && xdg.front() == '/' && std::filesystem::is_directory(xdg, ec) && (!home || xdg != home))
    return xdg;
  if (!home || !*home) return {};
  const std::filesystem::path pictures = std::filesystem::path(home) / "Pictures";
  std::filesystem::create_directories(pictures, ec);
  return std::filesystem::is_directory(pictures, ec) ? pictures.string() : std::string();
}

std::string CopyToPictures(const std::string& source, const std::string& folder, const std::string& stamp) {
  const auto bytes = files::ReadAll(source);
  if (!bytes) {
    log::Warning("Share: no picture to copy at " + source);
    return {};
  }
  const std::filesystem::path dir(folder);
  std::filesystem::path target = dir / ("crux-" + stamp + ".png");
  for (int n = 2; files::Exists(target.string()) && n < 1000; ++n)
    target = dir / ("crux-" + stamp + "-" + std::to_string(n) + ".png");
  if (!files::WriteAtomic(target.string(), *bytes)) return {};
  return target.string();
}

ShareResult ShareImage(const ShareRequest& request) {
#ifdef __ANDROID__
  std::string problem;
  const auto bridge = engine::JniBridge::Create(&problem);
  if (!bridge) {
    log::Warning("Share: no Java to reach the share sheet: " + problem);
    return {};
  }
  return engine::ShareBySendIntent(*bridge, request);
#else
  const std::string folder = PicturesDir();
  if (folder.empty()) {
    log::Warning("Share: no pictures folder to copy the picture to");
    return {};
  }
  std::string saved = CopyToPictures(request.path, folder, Stamp(Now()));
  return {.ok = !saved.empty(), .savedTo = std::move(saved)};
#endif
}

}  // namespace crux::share
