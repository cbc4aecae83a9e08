#include "look/KeptPictures.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Files.h"
#include "platform/Log.h"

namespace crux {

namespace {

// A kept picture is at most a wall's picture; anything much larger is not one of ours.
constexpr std::size_t kMaxKeptBytes = 32u << 20;

// Every kind of kept picture: the ones a build that is gone left behind can all be found.
constexpr std::string_view kKinds[] = {"card", "icon", "portrait", "rockpicture", "wall"};

// Pictures kept by another build are never read by this one (their keys hold that build's stamp):
// the first time a run keeps pictures in a folder where another build did, they go.
// The folder's mark of the build whose pictures it holds, written with the first picture kept.
struct BuildMarks {
  std::mutex mutex;
  std::set<std::string> checked;  // folders looked at this run
  std::set<std::string> due;      // folders whose mark is still to be written
};
BuildMarks& Marks() {
  static BuildMarks marks;
  return marks;
}
std::string MarkPath(const std::string& dir) { return dir + "/kept-pictures-build"; }

void ForgetOtherBuilds(const std::string& dir) {
  BuildMarks& marks = Marks();
  std::lock_guard lock(marks.mutex);
  if (!marks.checked.insert(dir).second) return;
  if (files::ReadText(MarkPath(dir), 4096) == files::ProgramStamp()) return;
  for (std::string_view kind : kKinds) PruneKeptPictures(kind, {});
  marks.due.insert(dir);
}

void MarkBuild(const std::string& dir) {
  BuildMarks& marks = Marks();
  std::lock_guard lock(marks.mutex);
  if (marks.due.erase(dir)) files::WriteAtomic(MarkPath(dir), files::ProgramStamp(), {.sync = false});
}

}  // namespace

PictureKey& PictureKey::Add(std::span<const std::uint8_t> bytes) {
  for (std::uint8_t byte : bytes) h_ = (h_ ^ byte) * 1099511628211ull;
  // The length too, so ("ab", "c") and ("a", "bc") differ.
  h_ = (h_ ^ static_cast<std::uint64_t>(bytes.size())) * 1099511628211ull;
  return *this;
}

PictureKey& PictureKey::Add(std::string_view text) {
  return Add(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

PictureKey& PictureKey::Add(std::int64_t n) {
  std::uint8_t bytes[sizeof n];
  std::memcpy(bytes, &n, sizeof n);
  return Add(std::span<const std::uint8_t>(bytes));
}

PictureKey& PictureKey::Add(float f) {
  std::uint8_t bytes[sizeof f];
  std::memcpy(bytes, &f, sizeof f);
  return Add(std::span<const std::uint8_t>(bytes));
}

std::string KeptPicturePath(std::string_view kind, const PictureKey& key) {
  if (std::find(std::begin(kKinds), std::end(kKinds), kind) == std::end(kKinds))
    throw std::logic_error("kept pictures of an unlisted kind: " + std::string(kind));
  ForgetOtherBuilds(files::DataPath());
  PictureKey stamped = key;
  stamped.Add(files::ProgramStamp());
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(stamped.value()));
  return files::DataPath() + "/" + std::string(kind) + "-" + hex + ".png";
}

std::optional<gfx::Image> LoadKeptPicture(const std::string& path, int width, int height) {
  const files::FileRead read = files::ReadFile(path, kMaxKeptBytes);
  if (!read.bytes) {
    if (!read.missing) log::Warning(path + ": " + read.problem + "; making the picture again");
    return std::nullopt;
  }
  std::optional<gfx::Image> picture = gfx::DecodePng(*read.bytes, path);
  if (picture && (picture->width != width || picture->height != height)) {
    log::Warning(path + ": a kept picture of the wrong size; making it again");
    return std::nullopt;
  }
  return picture;
}

bool KeepPicture(const std::string& path, const gfx::Image& picture) {
  // Once a write into a folder has failed it is taken as unwritable for the run: one complaint,
  // not one a picture.
  static std::mutex mutex;
  static std::set<std::string> unwritable;
  const std::string folder = files::DataPath();
  {
    std::lock_guard lock(mutex);
    if (unwritable.contains(folder)) return false;
  }
  // Read back on every start: stored without deflate, several times quicker to read.
  const std::optional<std::vector<std::uint8_t>> png = gfx::EncodePng(picture, gfx::PngPacking::Quick);
  // Lost on a power cut at worst, and then made again: no sync.
  if (png && files::WriteAtomic(path, *png, {.sync = false})) {
    MarkBuild(folder);
    return true;
  }
  std::lock_guard lock(mutex);
  if (unwritable.insert(folder).second)
    log::Warning("cannot keep pictures in " + folder + "; they are made afresh each start");
  return false;
}

int PruneKeptPictures(std::string_view kind, std::span<const std::string> keep) {
  const std::string dir = files::DataPath();
  if (dir.empty() || kind.empty()) return 0;
  namespace fs = std::filesystem;
  const std::string head = std::string(kind) + "-";
  constexpr std::string_view tail = ".png";
  auto ours = [&](const std::string& name) {
    if (name.size() != head.size() + 16 + tail.size() || !name.starts_with(head) || !name.ends_with(tail))
      return false;
    return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(head.size()),
                       name.end() - static_cast<std::ptrdiff_t>(tail.size()),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
  };
  std::vector<std::string> stale;
  std::error_code failed;
  for (fs::directory_iterator it(dir, failed), end; !failed && it != end; it.increment(failed)) {
    const std::string name = it->path().filename().string();
    const std::string path = dir + "/" + name;
    // A link or a folder of that name is not one of ours, whatever it is called.
    std::error_code unread;
    if (!ours(name) || it->symlink_status(unread).type() != fs::file_type::regular) continue;
    if (std::find(keep.begin(), keep.end(), path) == keep.end()) stale.push_back(path);
  }
  int gone = 0;
  for (const std::string& path : stale) gone += files::Delete(path) ? 1 : 0;
  return gone;
}

gfx::Image KeptOrPainted(std::string_view kind, const PictureKey& key, int width, int height,
                         const std::function<gfx::Image()>& paint) {
  const std::string path = KeptPicturePath(kind, key);
  if (std::optional<gfx::Image> kept = LoadKeptPicture(path, width, height)) return std::move(*kept);
  gfx::Image picture = paint();
  KeepPicture(path, picture);
  return picture;
}

PictureKey IconKey(std::string_view name, std::initializer_list<std::int64_t> versions,
                   std::initializer_list<float> inputs) {
  PictureKey key;
  key.Add(name);
  for (std::int64_t v : versions) key.Add(v);
  for (float f : inputs) key.Add(f);
  return key;
}

}  // namespace crux
