#include "look/KeptPictures.h"

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/Files.h"
#include "platform/Log.h"

namespace crux {

namespace {

// A kept picture is at most a wall's picture; anything much larger is not one of ours.
constexpr std::size_t kMaxKeptBytes = 32u << 20;

// Every kind of kept picture: the ones a build that is gone left behind can all be found.
constexpr std::string_view kKinds[] = {"card", "grain", "icon", "portrait", "rockpicture", "wall"};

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

// `kind`-<16 hex digits>.png: a name `KeptPicturePath` gives (any kind when `kind` is empty).
bool IsKeptPictureName(std::string_view name, std::string_view kind) {
  constexpr std::string_view tail = ".png";
  const std::size_t dash = name.find('-');
  if (dash == std::string_view::npos || name.size() != dash + 1 + 16 + tail.size() || !name.ends_with(tail)) return false;
  const std::string_view named = name.substr(0, dash);
  if (kind.empty() ? std::find(std::begin(kKinds), std::end(kKinds), named) == std::end(kKinds) : named != kind)
    return false;
  const std::string_view hex = name.substr(dash + 1, 16);
  return std::all_of(hex.begin(), hex.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// ---- reading ahead

// Decoded pictures waiting to be asked for: the wall's two and a few cards.
constexpr std::size_t kAheadBytes = 8u << 20;
constexpr std::size_t kMaxAheadListBytes = 256u << 10;

struct AheadSlot {
  enum class State { Waiting, Reading, Read, Taken };
  std::string path;
  State state = State::Waiting;
  std::optional<gfx::Image> picture;
  bool undecodable = false;  // read whole but no PNG (and logged)
};

struct ReadAhead {
  std::mutex mutex;
  std::condition_variable changed;
  bool active = false;
  bool stop = false;
  std::vector<AheadSlot> slots;  // fixed while the thread runs
  std::size_t held = 0;          // bytes of pictures read and not yet asked for
  std::vector<std::string> asked;
  std::thread thread;
};
ReadAhead& Ahead() {
  static ReadAhead ahead;
  return ahead;
}

void ReadAheadLoop(ReadAhead& a) {
  std::unique_lock lock(a.mutex);
  for (AheadSlot& slot : a.slots) {
    a.changed.wait(lock, [&a] { return a.stop || a.held < kAheadBytes; });
    if (a.stop) return;
    if (slot.state != AheadSlot::State::Waiting) continue;
    slot.state = AheadSlot::State::Reading;
    const std::string path = slot.path;
    lock.unlock();
    // A file that cannot be read is left to the main thread, which says why.
    files::FileRead read = files::ReadFile(path, kMaxKeptBytes);
    std::optional<gfx::Image> picture = read.bytes ? gfx::DecodePng(*read.bytes, path) : std::nullopt;
    lock.lock();
    slot.undecodable = read.bytes && !picture;
    if (picture) a.held += picture->rgba.size();
    slot.picture = std::move(picture);
    slot.state = AheadSlot::State::Read;
    a.changed.notify_all();
  }
}

// What the read-ahead made of `path`: none when it did not read it (the caller reads it); else
// the picture, or none inside when the file did not decode (said already).
std::optional<std::optional<gfx::Image>> TakeReadAhead(const std::string& path) {
  ReadAhead& a = Ahead();
  std::unique_lock lock(a.mutex);
  if (!a.active) return std::nullopt;
  a.asked.push_back(path);
  auto slot = std::find_if(a.slots.begin(), a.slots.end(),
                           [&](const AheadSlot& s) { return s.path == path && s.state != AheadSlot::State::Taken; });
  if (slot == a.slots.end()) return std::nullopt;
  const AheadSlot::State was = slot->state;
  if (was == AheadSlot::State::Reading)
    a.changed.wait(lock, [&] { return slot->state == AheadSlot::State::Read; });
  slot->state = AheadSlot::State::Taken;
  if (was == AheadSlot::State::Waiting) return std::nullopt;
  std::optional<gfx::Image> picture = std::move(slot->picture);
  slot->picture.reset();
  if (picture) {
    a.held -= picture->rgba.size();
    a.changed.notify_all();
    return std::optional<std::optional<gfx::Image>>(std::move(picture));
  }
  if (slot->undecodable) return std::optional<std::optional<gfx::Image>>(std::optional<gfx::Image>{});
  return std::nullopt;
}

// A picture kept anew is no longer the one read ahead.
void ForgetReadAhead(const std::string& path) {
  ReadAhead& a = Ahead();
  std::unique_lock lock(a.mutex);
  for (AheadSlot& slot : a.slots) {
    if (slot.path != path || slot.state == AheadSlot::State::Taken) continue;
    if (slot.state == AheadSlot::State::Reading)
      a.changed.wait(lock, [&] { return slot.state == AheadSlot::State::Read; });
    if (slot.picture) a.held -= slot.picture->rgba.size();
    slot.picture.reset();
    slot.state = AheadSlot::State::Taken;
    a.changed.notify_all();
  }
}

}  // namespace

KeptPictureReadAhead::KeptPictureReadAhead(std::string_view start) {
  const std::string dir = files::DataPath();
  ReadAhead& a = Ahead();
  std::lock_guard lock(a.mutex);
  if (a.active) throw std::logic_error("a second read-ahead of kept pictures");
  if (dir.empty()) {
    ended_ = true;
    return;
  }
  // Named by a key of the start, which may come from the command line.
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(PictureKey().Add(start).value()));
  listPath_ = dir + "/kept-pictures-ahead-" + hex;
  listed_ = files::ReadText(listPath_, kMaxAheadListBytes).value_or("");
  a.slots.clear();
  bool strange = false;
  for (std::size_t at = 0; at < listed_.size();) {
    std::size_t end = listed_.find('\n', at);
    if (end == std::string::npos) end = listed_.size();
    const std::string_view name = std::string_view(listed_).substr(at, end - at);
    if (IsKeptPictureName(name, {}))
      a.slots.push_back({.path = dir + "/" + std::string(name)});
    else
      strange = true;
    at = end + 1;
  }
  // Only a list for speed: it is made again below.
  if (strange) log::Warning(listPath_ + ": lines that name no kept picture; they are passed over");
  a.active = true;
  a.stop = false;
  a.held = 0;
  a.asked.clear();
  if (!a.slots.empty()) a.thread = std::thread(ReadAheadLoop, std::ref(a));
}

KeptPictureReadAhead::~KeptPictureReadAhead() { End(); }

void KeptPictureReadAhead::WaitUntilRead() {
  ReadAhead& a = Ahead();
  std::unique_lock lock(a.mutex);
  a.changed.wait(lock, [&a] {
    return a.stop || a.held >= kAheadBytes ||
           std::none_of(a.slots.begin(), a.slots.end(), [](const AheadSlot& s) {
             return s.state == AheadSlot::State::Waiting || s.state == AheadSlot::State::Reading;
           });
  });
}

void KeptPictureReadAhead::End() {
  if (ended_) return;
  ended_ = true;
  ReadAhead& a = Ahead();
  {
    std::lock_guard lock(a.mutex);
    a.stop = true;
  }
  a.changed.notify_all();
  if (a.thread.joinable()) a.thread.join();
  std::vector<std::string> asked;
  {
    std::lock_guard lock(a.mutex);
    asked = std::move(a.asked);
    a.asked.clear();
    a.slots.clear();
    a.held = 0;
    a.active = false;
  }
  const std::string dir = listPath_.substr(0, listPath_.rfind('/') + 1);
  std::string list;
  std::set<std::string> named;
  for (const std::string& path : asked) {
    if (!path.starts_with(dir) || !IsKeptPictureName(std::string_view(path).substr(dir.size()), {})) continue;
    if (named.insert(path).second) list += path.substr(dir.size()) + "\n";
  }
  if (list != listed_) files::WriteAtomic(listPath_, list, {.sync = false});
}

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
  std::optional<gfx::Image> picture;
  if (std::optional<std::optional<gfx::Image>> ahead = TakeReadAhead(path)) {
    picture = std::move(*ahead);
  } else {
    const files::FileRead read = files::ReadFile(path, kMaxKeptBytes);
    if (!read.bytes) {
      if (!read.missing) log::Warning(path + ": " + read.problem + "; making the picture again");
      return std::nullopt;
    }
    picture = gfx::DecodePng(*read.bytes, path);
  }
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
  ForgetReadAhead(path);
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
  auto ours = [&](const std::string& name) { return IsKeptPictureName(name, kind); };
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
