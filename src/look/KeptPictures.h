#pragma once
// Pictures the game paints or films once and keeps as PNG files in the data directory, named by
// a key of everything they are made from (the inputs, a version of the painting, the program's
// own stamp), so a later start reads them instead of making them again and any change to what
// goes into one makes it afresh. A kept file that is damaged or of the wrong size is made again
// and replaced; a data directory that cannot be written only costs the next start the work.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/Image.h"

namespace crux {

// FNV-1a over what a picture is made from.
class PictureKey {
 public:
  PictureKey& Add(std::span<const std::uint8_t> bytes);
  PictureKey& Add(std::string_view text);
  PictureKey& Add(std::int64_t n);
  PictureKey& Add(float f);
  std::uint64_t value() const { return h_; }

 private:
  std::uint64_t h_ = 14695981039346656037ull;
};

// Where the picture of this kind ("card", "grain", "icon", "portrait", "rockpicture", "wall") and key is kept.
// The key takes in the program's stamp here, so every kind follows the build; the first call of
// a run on a data directory last used by another build clears that build's pictures away.
std::string KeptPicturePath(std::string_view kind, const PictureKey& key);

// The kept picture at `path` when it decodes to exactly `width` x `height`; none when there is
// none (quietly: a first start) or it is damaged (one log line naming it).
std::optional<gfx::Image> LoadKeptPicture(const std::string& path, int width, int height);

// Keeps `picture` at `path`; false when it could not be written (logged once a run).
bool KeepPicture(const std::string& path, const gfx::Image& picture);

// The kept picture of `kind` and `key` when there is one of `width` x `height`; else what `paint`
// paints, which is then kept for the next start.
gfx::Image KeptOrPainted(std::string_view kind, const PictureKey& key, int width, int height,
                         const std::function<gfx::Image()>& paint);

// The key of a small picture painted from a few numbers: its name, the versions of the painting
// it comes from (the painter's, and the caller's for the arguments the key does not name) and
// every number the key does name.
PictureKey IconKey(std::string_view name, std::initializer_list<std::int64_t> versions,
                   std::initializer_list<float> inputs);

// A start of a scene reads the kept pictures the start before it read, while for its first tens
// of milliseconds the main thread waits on the window and the GL driver's libraries: while one of
// these lives, a thread of its own reads and decodes the pictures the last start of `start` asked
// for (a list in the data directory), a few megabytes ahead at most, and `LoadKeptPicture` takes
// them from it; what it is not asked for is dropped. `End`, once the first frames are drawn (and
// the destructor, if not before), stops it and keeps this start's list for the next start. One at
// a time; what is read is the same either way, only sooner.
class KeptPictureReadAhead {
 public:
  explicit KeptPictureReadAhead(std::string_view start);
  ~KeptPictureReadAhead();
  KeptPictureReadAhead(const KeptPictureReadAhead&) = delete;
  KeptPictureReadAhead& operator=(const KeptPictureReadAhead&) = delete;
  void End();
  // Until the thread has read all it may (for tests).
  void WaitUntilRead();

 private:
  std::string listPath_;
  std::string listed_;  // the list as it was read
  bool ended_ = false;
};

// Removes the kept pictures of `kind` in the data directory that are none of `keep` (pictures of
// inputs or builds gone by): only regular files named as `KeptPicturePath` names that kind, never
// links, folders or anything else in the folder. Gives how many went.
int PruneKeptPictures(std::string_view kind, std::span<const std::string> keep);

}  // namespace crux
