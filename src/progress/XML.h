#pragma once
// The owner of a scene's progress record. The first component that needs the record calls Load
// (once per scene: isLoaded stays true even when the load failed, so it is never retried); every
// change of the record is followed by Save.
//
// A progress file that cannot be used (unreadable, wrong key, malformed, breaking the record's
// rules) is moved aside as "<file>.damaged-<stamp>" with one log line, and the game goes on with
// the default catalogue, as on a first start.

#include <string>

#include "platform/Component.h"
#include "platform/Files.h"
#include "progress/RocksXML.h"

namespace crux {

// One per scene, on a scene object; tools and tests may also use it on its own.
class XML : public Behaviour<XML> {
 public:
  RocksXML rocksxml;
  bool isLoaded = false;

  // Replaces the record with the default catalogue, saves it and reads it back.
  void ReloadData();
  // Replace the whole entry at the id with `entry` (fields left out start at their defaults);
  // throw std::out_of_range when the array has no such index.
  void NewPeople(int peopleID, People entry);
  void NewRock(int rockID, Rocks entry);

  void Load();
  // Writes the whole record crash-safely. False (with a log line) when nothing was written; the
  // file then still holds the previous save.
  bool Save() { return Save({}); }
  // The same with a choice of durability: {.sync = false} skips the fsyncs.
  bool Save(files::WriteOptions options);
  // True when the latest Save wrote nothing: a command whose job was to write then fails.
  bool SaveFailed() const { return saveFailed; }

 private:
  void CheckPath();
  // Replaces the record with the file's when the file is usable; otherwise moves it aside (one
  // log line) and leaves the record as it was. False when the record was not replaced.
  bool ReadFile();

  std::string filePath;
  std::string xmlPath;
  bool saveFailed = false;
};

}  // namespace crux
