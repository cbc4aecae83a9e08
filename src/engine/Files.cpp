#include "platform/Files.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>

#include "common/DateTime.h"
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

// Distinct enough that clearing leftovers never touches a file of anyone else's.
constexpr std::string_view kTemporaryMark = ".crux-tmp-";
constexpr std::size_t kTemporarySuffix = 8;

// A temporary of its own beside `path`: "<path>.crux-tmp-XXXXXXXX", created exclusively so that a
// second writer, a stale file or a planted link at that name is never opened, only skipped.
int CreateTemporary(const std::string& path, std::string& temp) {
  thread_local std::mt19937_64 engine{std::random_device{}()};
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp = path;
    temp += kTemporaryMark;
    for (std::size_t i = 0; i < kTemporarySuffix; ++i) temp += kLetters[engine() % (sizeof kLetters - 1)];
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

bool IsTemporaryName(const std::string& name) {
  const std::size_t at = name.rfind(kTemporaryMark);
  return at != std::string::npos && at > 0 && name.size() == at + kTemporaryMark.size() + kTemporarySuffix;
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

std::string ProgramStamp() {
  static const std::string stamp = [] {
    // The file holding this code: the executable on the desktop, the game's library on phones.
    // (For the executable itself dladdr may give the name it was started by, so /proc names it.)
    Dl_info info{};
    const bool named = dladdr(reinterpret_cast<void*>(&ProgramStamp), &info) && info.dli_fname && info.dli_fname[0] == '/';
    struct stat st{};
    if (stat(named ? info.dli_fname : "/proc/self/exe", &st) != 0) return std::string("unknown");
    return std::to_string(st.st_size) + "-" + std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec);
  }();
  return stamp;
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

std::string SizeText(std::size_t bytes) {
  constexpr std::size_t kMB = 1024 * 1024;
  if (bytes >= kMB && bytes % kMB == 0) return std::to_string(bytes / kMB) + " MB";
  return std::to_string(bytes) + " bytes";
}

FileRead ReadFile(const std::string& path, std::size_t maxBytes) {
  // Non-blocking, so a pipe or a device planted at the path cannot hang the game at open.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    const int err = errno;
    return {.problem = err == ENOENT ? "no such file" : std::strerror(err), .missing = err == ENOENT};
  }
  auto fail = [fd](std::string why) {
    ::close(fd);
    return FileRead{.problem = std::move(why)};
  };
  struct stat st {};
  if (::fstat(fd, &st) != 0) return fail(std::strerror(errno));
  if (S_ISDIR(st.st_mode)) return fail("is a directory");
  if (!S_ISREG(st.st_mode)) return fail("is not a regular file");
  if (static_cast<std::uint64_t>(st.st_size) > maxBytes) return fail("is larger than " + SizeText(maxBytes));
  // One byte more than stated, so the end shows without growing the buffer.
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(st.st_size) + 1);
  std::size_t used = 0;
  // Read to the end rather than to the size fstat gave: the file may grow meanwhile, and some
  // (under /proc) report 0. The limit holds either way.
  for (;;) {
    if (used == bytes.size()) {
      if (used > maxBytes) return fail("is larger than " + SizeText(maxBytes));
      bytes.resize(std::max<std::size_t>(used * 2, used + 4096));
    }
    const ssize_t n = ::read(fd, bytes.data() + used, bytes.size() - used);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return fail(std::strerror(errno));
    if (n == 0) break;
    used += static_cast<std::size_t>(n);
  }
  ::close(fd);
  if (used > maxBytes) return {.problem = "is larger than " + SizeText(maxBytes)};
  bytes.resize(used);
  return {.bytes = std::move(bytes)};
}

std::optional<std::vector<std::uint8_t>> ReadAll(const std::string& path, std::size_t maxBytes) {
  return ReadFile(path, maxBytes).bytes;
}

std::optional<std::string> ReadText(const std::string& path, std::size_t maxBytes) {
  auto bytes = ReadAll(path, maxBytes);
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

bool WriteAtomic(const std::string& path, std::span<const std::uint8_t> bytes, WriteOptions options) {
  const fs::path target(path);
  std::string temp;
  const int fd = CreateTemporary(path, temp);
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
  // The game's own clock, so the stamp stays in the years a date text can hold whatever the
  // system clock says.
  const DateTime now = ClampDateTime(Now());
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", now.year, now.month, now.day, now.hour, now.minute,
                now.second);
  std::string aside = path + ".damaged-" + stamp;
  // Never overwrite an earlier kept copy: two damaged files within one second get a suffix.
  for (int n = 1; Exists(aside); ++n) aside = path + ".damaged-" + stamp + "-" + std::to_string(n);
  if (::rename(path.c_str(), aside.c_str()) != 0) {
    log::Error("cannot move damaged " + path + " aside: " + std::strerror(errno));
    return {};
  }
  return aside;
}

std::optional<DataDirLock> DataDirLock::Take(const std::string& dir, std::string& problem) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    problem = "cannot open the data directory " + dir + ": " + std::strerror(errno);
    return std::nullopt;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int err = errno;
    ::close(fd);
    problem = err == EWOULDBLOCK ? "another copy of the game is using " + dir + "; close it first"
                                 : "cannot lock the data directory " + dir + ": " + std::strerror(err);
    return std::nullopt;
  }
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code entryError;
    if (it->is_regular_file(entryError) && !it->is_symlink(entryError) &&
        IsTemporaryName(it->path().filename().string()))
      fs::remove(it->path(), entryError);
  }
  return DataDirLock(fd);
}

DataDirLock& DataDirLock::operator=(DataDirLock&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

DataDirLock::~DataDirLock() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace crux::files
