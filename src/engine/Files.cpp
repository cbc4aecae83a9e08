#include "platform/Files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/Log.h"

namespace fs = std::filesystem;

namespace crux::files {
namespace {

std::string& OverrideSlot() {
  static std::string dir;
  return dir;
}

std::string EnsureDirectory(const fs::path& dir) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) log::Warning("cannot create directory " + dir.string() + ": " + ec.message());
  std::string text = dir.lexically_normal().string();
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  return text;
}

// The XDG base directory for `variable`, or ~/`fallback` (a relative XDG value is ignored, as
// the standard asks).
fs::path XdgBase(const char* variable, const char* fallback) {
  if (const char* value = std::getenv(variable); value && value[0] == '/') return value;
  if (const char* home = std::getenv("HOME"); home && home[0]) return fs::path(home) / fallback;
  return fs::temp_directory_path() / fallback;
}

std::string OverrideOr(const char* variable, const char* fallback) {
  if (std::string dir = DataDirOverride(); !dir.empty()) return EnsureDirectory(dir);
  return EnsureDirectory(XdgBase(variable, fallback) / "crux");
}

bool SyncDirectory(const fs::path& dir) {
  int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return false;
  bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

}  // namespace

Platform CurrentPlatform() { return Platform::Other; }

void SetDataDirOverride(const std::string& dir) { OverrideSlot() = dir; }

std::string DataDirOverride() {
  if (!OverrideSlot().empty()) return OverrideSlot();
  if (const char* env = std::getenv("CRUX_DATA_DIR"); env && env[0]) return env;
  return {};
}

std::string DataPath() { return OverrideOr("XDG_DATA_HOME", ".local/share"); }
std::string PersistentDataPath() { return DataPath(); }
std::string ConfigPath() { return OverrideOr("XDG_CONFIG_HOME", ".config"); }

std::string ContentPath() {
  if (const char* env = std::getenv("CRUX_CONTENT_DIR"); env && env[0]) return env;
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    for (const fs::path& candidate : {exe.parent_path() / "../share/crux/content", exe.parent_path() / "content"}) {
      if (fs::exists(candidate / "Langbase.json", ec))
        return candidate.lexically_normal().string();
    }
  }
  return CRUX_SOURCE_CONTENT_DIR;
}

bool Exists(const std::string& path) {
  std::error_code ec;
  return fs::exists(path, ec);
}

bool Delete(const std::string& path) {
  std::error_code ec;
  fs::remove(path, ec);
  return !fs::exists(path, ec);
}

std::optional<std::vector<std::uint8_t>> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) return std::nullopt;
  return bytes;
}

std::optional<std::string> ReadText(const std::string& path) {
  auto bytes = ReadAll(path);
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

bool WriteAtomic(const std::string& path, std::span<const std::uint8_t> bytes, WriteOptions options) {
  const fs::path target(path);
  const std::string temp = path + ".tmp";
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    log::Error("cannot write " + temp + ": " + std::strerror(errno));
    return false;
  }
  const std::uint8_t* data = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = ::write(fd, data, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      log::Error("cannot write " + temp + ": " + std::strerror(errno));
      ::close(fd);
      ::unlink(temp.c_str());
      return false;
    }
    data += n;
    left -= static_cast<std::size_t>(n);
  }
  if (options.sync && ::fsync(fd) != 0) {
    log::Error("cannot sync " + temp + ": " + std::strerror(errno));
    ::close(fd);
    ::unlink(temp.c_str());
    return false;
  }
  if (::close(fd) != 0) {
    log::Error("cannot close " + temp + ": " + std::strerror(errno));
    ::unlink(temp.c_str());
    return false;
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    log::Error("cannot replace " + path + ": " + std::strerror(errno));
    ::unlink(temp.c_str());
    return false;
  }
  if (options.sync) SyncDirectory(target.parent_path());
  return true;
}

bool WriteAtomic(const std::string& path, std::string_view text, WriteOptions options) {
  return WriteAtomic(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), options);
}

std::string KeepAside(const std::string& path) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  std::string aside = path + ".damaged-" + stamp;
  // Never overwrite an earlier kept copy: two damaged files within one second get a suffix.
  for (int n = 1; Exists(aside); ++n) aside = path + ".damaged-" + stamp + "-" + std::to_string(n);
  if (::rename(path.c_str(), aside.c_str()) != 0) {
    log::Error("cannot move damaged " + path + " aside: " + std::strerror(errno));
    return {};
  }
  return aside;
}

}  // namespace crux::files
