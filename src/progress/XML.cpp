#include "progress/XML.h"

#include <stdexcept>
#include <utility>

#include "common/DateTime.h"
#include "platform/Log.h"
#include "progress/DefaultCatalogue.h"
#include "progress/ProgressFile.h"

namespace crux {
namespace {

template <typename Entry>
Entry& Slot(std::vector<Entry>& entries, int id, const char* what) {
  if (id < 0 || static_cast<std::size_t>(id) >= entries.size())
    throw std::out_of_range(std::string(what) + " id " + std::to_string(id) + " is outside the record's " +
                            std::to_string(entries.size()) + " entries");
  return entries[static_cast<std::size_t>(id)];
}

}  // namespace

void XML::ReloadData() {
  rocksxml = RocksXML{};
  rocksxml.coins = kStartCoins;
  rocksxml.newCoinTime = FormatDateTime(AddSeconds(Now(), kFirstFreeCoinsSeconds));
  rocksxml.cracks = 0;
  rocksxml.people.assign(kPeopleCount, People{});
  for (std::size_t id = 0; id < kPeopleCount; ++id) {
    const DefaultClimber& c = kDefaultClimbers[id];
    NewPeople(static_cast<int>(id), {.unlocked = c.unlocked,
                                     .unlockCost = c.unlockCost,
                                     .health = c.health,
                                     .maxhealth = c.health,
                                     .healthRating = c.healthRating,
                                     .handsRating = c.handsRating,
                                     .bonesRating = c.bonesRating});
  }
  rocksxml.rocks.assign(kRocksCount, Rocks{});
  for (std::size_t id = 0; id < kRocksCount; ++id) {
    const DefaultRock& r = kDefaultRocks[id];
    NewRock(static_cast<int>(id), {.unlocked = r.unlocked, .unlockCost = r.unlockCost, .rockHeight = r.rockHeight});
  }
  // Read back what was written, so the record in memory is the file's. When the write failed
  // there is nothing to read and the catalogue in memory stands; going through Load here would
  // find no file and start over for ever.
  if (Save()) ReadFile();
}

void XML::NewPeople(int peopleID, People entry) { Slot(rocksxml.people, peopleID, "climber") = std::move(entry); }

void XML::NewRock(int rockID, Rocks entry) { Slot(rocksxml.rocks, rockID, "rock") = entry; }

void XML::Load() {
  if (filePath.empty()) CheckPath();
  isLoaded = true;  // first, so a load that fails is not tried again in this scene
  if (files::Exists(xmlPath)) {
    // An old version's file means its progress is gone: start fresh. Only once it is really
    // gone, though; an undeletable one would otherwise wipe the progress at every scene start.
    if (files::Delete(xmlPath)) {
      ReloadData();
      return;
    }
    log::Error("cannot delete the legacy progress file " + xmlPath + "; keeping the current progress");
  }
  if (!files::Exists(filePath) || !ReadFile()) ReloadData();
}

bool XML::Save(files::WriteOptions options) {
  if (filePath.empty()) CheckPath();
  saveFailed = !SaveProgressFile(filePath, rocksxml, options);
  return !saveFailed;
}

void XML::CheckPath() {
  const files::Platform platform = files::CurrentPlatform();
  const bool phone = platform == files::Platform::Android || platform == files::Platform::IPhone;
  const std::string directory = phone ? files::PersistentDataPath() : files::DataPath();
  filePath = directory + "/progress.7rx";
  xmlPath = directory + "/progress.7r";
}

bool XML::ReadFile() {
  files::FileRead file = files::ReadFile(filePath, kMaxProgressFileBytes);
  ProgressRead read = file.bytes ? ReadProgressFile(*file.bytes) : ProgressRead{.problem = "it " + file.problem};
  if (read.record) {
    rocksxml = std::move(*read.record);
    return true;
  }
  const std::string aside = files::KeepAside(filePath);
  log::Warning("progress file " + filePath + " is damaged (" + read.problem + "); " +
               (aside.empty() ? "could not move it aside" : "kept it as " + aside) +
               "; starting from the default catalogue");
  return false;
}

}  // namespace crux
