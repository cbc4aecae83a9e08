#pragma once
// Where the game keeps its files, and whole-file reads and writes.
//
// Every file the game writes (progress, legacy check, share picture, preferences) lives under
// the data directory or the config directory. `SetDataDirOverride` (the --data-dir option, or the
// CRUX_DATA_DIR environment variable) puts all of them under one directory instead.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace crux::files {

enum class Platform { Android, IPhone, Other };

// The platform the game runs on; always Other on the desktop.
Platform CurrentPlatform();

// An empty path clears the override.
void SetDataDirOverride(const std::string& dir);
// The directory every file goes under instead of the standard ones: the override when set, else
// CRUX_DATA_DIR when set and not empty, else empty. Neither created nor normalised here.
std::string DataDirOverride();

// The application's data directory: $XDG_DATA_HOME/crux, default ~/.local/share/crux, or the
// override. Created when missing. No trailing slash.
std::string DataPath();
// On phones the persistent data directory differs from the data directory; here they are one.
std::string PersistentDataPath();
// Where the preference store lives: $XDG_CONFIG_HOME/crux, default ~/.config/crux, or the override.
std::string ConfigPath();

// The content directory (descriptions document, rocks, sounds, shaders): CRUX_CONTENT_DIR when
// set, else content/ beside the executable's share folder, else the source tree's content/.
std::string ContentPath();
// A mark of the program file the game runs from (its size and time), which changes with every
// build: pictures the game paints and keeps are made again once after an update.
std::string ProgramStamp();

bool Exists(const std::string& path);
// Removes a file; true when it is gone afterwards.
bool Delete(const std::string& path);

inline constexpr std::size_t kNoSizeLimit = std::numeric_limits<std::size_t>::max();

struct FileRead {
  std::optional<std::vector<std::uint8_t>> bytes;  // the whole file, when it could be read
  std::string problem;   // why not: "no such file", "is a directory", "is larger than 1 MB", ...
  bool missing = false;  // nothing at all at the path (a fresh start, not damage)
};

// Reads a whole regular file of at most `maxBytes`. Never throws and never blocks on a pipe or
// a device: anything that is not a readable regular file comes back with the reason.
FileRead ReadFile(const std::string& path, std::size_t maxBytes = kNoSizeLimit);
// The same without the reason: nullopt on any failure.
std::optional<std::vector<std::uint8_t>> ReadAll(const std::string& path, std::size_t maxBytes = kNoSizeLimit);
std::optional<std::string> ReadText(const std::string& path, std::size_t maxBytes = kNoSizeLimit);
// "1 MB", "64 MB", "512 bytes": a size limit as messages quote it.
std::string SizeText(std::size_t bytes);

struct WriteOptions {
  // fsync the file and its directory, so the new content survives a power cut.
  bool sync = true;
};

// Writes the whole file crash-safely: into a temporary file of its own beside it (a fresh name,
// created exclusively, so two writers never share one and a link planted there is never
// followed), flushed (and synced), then renamed over the old one. Either the old or the new
// content is there afterwards, never a mix. Returns false, with one log line, when any step
// fails; the old file is then untouched.
bool WriteAtomic(const std::string& path, std::span<const std::uint8_t> bytes, WriteOptions options = {});
bool WriteAtomic(const std::string& path, std::string_view text, WriteOptions options = {});

// Moves a damaged file aside as "<path>.damaged-<yyyyMMdd-HHmmss>" so its data can still be
// recovered, and returns the new name (empty when the move failed).
// A directory in the way moves aside the same way.
std::string KeepAside(const std::string& path);

// An advisory lock on a data directory, held while one copy of the game uses it: a second copy
// on the same directory is turned away rather than racing the first for the same files. Taking
// it also clears temporaries a killed copy left behind, which nobody else can be writing then.
class DataDirLock {
 public:
  // nullopt, with `problem` set ("another copy of the game is using DIR"), when it is held
  // elsewhere or the directory cannot be opened.
  static std::optional<DataDirLock> Take(const std::string& dir, std::string& problem);
  DataDirLock(DataDirLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  DataDirLock& operator=(DataDirLock&& other) noexcept;
  DataDirLock(const DataDirLock&) = delete;
  DataDirLock& operator=(const DataDirLock&) = delete;
  ~DataDirLock();

 private:
  explicit DataDirLock(int fd) : fd_(fd) {}
  int fd_ = -1;
};

}  // namespace crux::files
