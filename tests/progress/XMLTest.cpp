/*
 * Drives XML through whole load and save cycles in a temporary data directory, from a first start
 * to damaged files and failed writes. Usually one XML saves and another loads, so that what is
 * compared has really passed through the file. ExpectDefaultCatalogue states what a first start
 * and a fallback must both yield, and kDamages supplies broken files made mostly from the plain
 * text of a good save. Order matters inside a test: ProgressDir and any prepared file come before
 * Load, and LogCapture comes after set-up whose log lines should not count.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "FileSizeLimit.h"
#include "ProgressTesting.h"
#include "progress/DefaultCatalogue.h"
#include "progress/ProgressFile.h"
#include "progress/XML.h"

namespace crux {
namespace {

using Json = nlohmann::ordered_json;
using testing::LogCapture;
using testing::ProgressDir;

// The design's tables of a new player, written out here rather than read from the game's own
// table, so that a slip in either shows.
struct CatalogueClimber {
  int unlockCost;
  // Expected for both health and maxhealth, since a new player's climbers start unhurt.
  float health;
  int healthRating, handsRating, bonesRating;
};
// In each row the three ratings lie between 0 and 4 and add up to 6, which helps to spot a typing
// slip. Row 0 costs nothing and is the climber unlocked from the start.
constexpr CatalogueClimber kNewPlayerClimbers[10] = {
    {0, 150, 2, 2, 2},   {100, 150, 3, 1, 2}, {150, 200, 3, 2, 1}, {150, 200, 1, 2, 3}, {200, 250, 4, 1, 1},
    {200, 250, 3, 0, 3}, {250, 200, 3, 3, 0}, {250, 200, 0, 3, 3}, {300, 100, 1, 1, 4}, {300, 100, 2, 1, 3},
};
struct CatalogueRock {
  int unlockCost;
  float rockHeight;
};
// Cost and height both rise with the index, and rock 0 is the free one that starts unlocked.
constexpr CatalogueRock kNewPlayerRocks[7] = {{0, 26.2f},   {100, 36.8f}, {150, 42.7f}, {200, 49.6f},
                                              {250, 56.8f}, {300, 65.3f}, {400, 77.7f}};

// The default catalogue as a new player gets it at kTestNow.
void ExpectDefaultCatalogue(const RocksXML& r) {
  EXPECT_EQ(r.coins, 100);
  EXPECT_EQ(r.newCoinTime, "01/01/2020 04:30:00");  // 23:30 on New Year's Eve + 5 h
  EXPECT_EQ(r.cracks, 0);
  // The sizes are asserted so that the loops below cannot index past the arrays. A failed ASSERT
  // leaves only this helper; the calling test carries on.
  ASSERT_EQ(r.people.size(), 10u);
  ASSERT_EQ(r.rocks.size(), 7u);
  for (std::size_t i = 0; i < 10; ++i) {
    const People& p = r.people[i];
    const CatalogueClimber& d = kNewPlayerClimbers[i];
    EXPECT_EQ(p.unlocked, i == 0) << i;
    EXPECT_EQ(p.unlockCost, d.unlockCost) << i;
    // Exact float comparison is right here: the same decimal literal gives the same float, and the
    // JSON text is required to read back to the identical value.
    EXPECT_EQ(p.health, d.health) << i;
    EXPECT_EQ(p.maxhealth, d.health) << i;
    EXPECT_EQ(p.hitTime, "") << i;
    EXPECT_FALSE(p.LHandBone || p.RHandBone || p.LFootBone || p.RFootBone) << i;
    EXPECT_EQ(std::tie(p.healthRating, p.handsRating, p.bonesRating),
              std::tie(d.healthRating, d.handsRating, d.bonesRating))
        << i;
  }
  for (std::size_t i = 0; i < 7; ++i) {
    const Rocks& k = r.rocks[i];
    EXPECT_EQ(k.unlocked, i == 0) << i;
    EXPECT_EQ(k.unlockCost, kNewPlayerRocks[i].unlockCost) << i;
    EXPECT_EQ(k.rockHeight, kNewPlayerRocks[i].rockHeight) << i;
    EXPECT_FALSE(k.newrecord) << i;
    EXPECT_EQ(k.recordHeight, 0.0f) << i;
    EXPECT_EQ(k.recordTime, 0.0f) << i;
  }
}

TEST(DefaultCatalogue, IsTheTableOfANewPlayer) {
  // Spot values straight from the design table, so a slip in the table itself shows.
  EXPECT_EQ(kDefaultClimbers[0].health, 150);
  // The spot values come from different rows and columns, including the last row of each table, so
  // a shifted row or swapped column is likely to show.
  EXPECT_EQ(kDefaultClimbers[4].health, 250);
  EXPECT_EQ(kDefaultClimbers[8].bonesRating, 4);
  EXPECT_EQ(kDefaultClimbers[9].unlockCost, 300);
  EXPECT_EQ(kDefaultRocks[0].rockHeight, 26.2f);
  EXPECT_EQ(kDefaultRocks[6].rockHeight, 77.7f);
  EXPECT_EQ(kDefaultRocks[6].unlockCost, 400);
}

TEST(XML, StartsEmptyAndUnloaded) {
  XML xml;
  EXPECT_FALSE(xml.isLoaded);
  EXPECT_EQ(xml.rocksxml.coins, 0);
  EXPECT_TRUE(xml.rocksxml.people.empty() && xml.rocksxml.rocks.empty());
}

TEST(XML, FirstStartWritesTheDefaultCatalogue) {
  ProgressDir dir;
  LogCapture log;
  XML xml;
  xml.Load();
  EXPECT_TRUE(xml.isLoaded);
  ExpectDefaultCatalogue(xml.rocksxml);
  // Reads the file directly instead of through a second XML, whose Load would create the catalogue
  // itself and so hide a first start that never saved.
  ProgressRead file = ReadProgressFile(*files::ReadAll(dir.File()));
  ASSERT_TRUE(file.record) << file.problem;
  ExpectDefaultCatalogue(*file.record);
  EXPECT_TRUE(log.lines.empty());
  // No temporary file may stay behind next to the finished one.
  EXPECT_FALSE(files::Exists(dir.File() + ".tmp"));
}

TEST(XML, LegacyFileIsDeletedAndTheCatalogueReplacesTheProgress) {
  ProgressDir dir;
  // 5000 coins differ from the catalogue's 100, so progress that wrongly survived the legacy file
  // would show.
  dir.SavePlayed(5000);
  ASSERT_TRUE(files::WriteAtomic(dir.Legacy(), std::string_view("<RocksXML>old</RocksXML>")));
  XML xml;
  xml.Load();
  EXPECT_FALSE(files::Exists(dir.Legacy()));
  ExpectDefaultCatalogue(xml.rocksxml);
  // The file must hold the catalogue as well as the memory, or the old 5000 coins would be back at
  // the next start.
  ExpectDefaultCatalogue(*ReadProgressFile(*files::ReadAll(dir.File())).record);
}

TEST(XML, UndeletableLegacyFileDoesNotWipeTheProgressAtEveryStart) {
  ProgressDir dir;
  dir.SavePlayed(5000);
  // A non-empty directory under the legacy name cannot be deleted, even by root.
  std::filesystem::create_directories(dir.Legacy() + "/inside");
  LogCapture log;
  XML xml;
  xml.Load();
  // The reset depends on the legacy file really going away. If it happened regardless, a file that
  // cannot be deleted would cost the player everything at each start.
  EXPECT_EQ(xml.rocksxml.coins, 5000);
  // The failed deletion is still reported, once.
  EXPECT_EQ(log.lines.size(), 1u);
}

// Every field with a value unlike the catalogue's, then saved and loaded by another component.
TEST(XML, EveryFieldRoundTrips) {
  ProgressDir dir;
  XML xml;
  xml.Load();
  // A reference into the first XML, so the values set through NewPeople and NewRock below are also
  // what the reloaded record is compared with.
  RocksXML& r = xml.rocksxml;
  r.coins = 123457;
  r.newCoinTime = "07/04/2019 16:05:09";
  r.cracks = 17;
  for (int i = 0; i < 10; ++i) {
    // Health is 37 % of this maximum, which keeps it between 0 and maxhealth; Save refuses a
    // record that would not load back.
    const float max = 100.5f + static_cast<float>(i) * 13.1f;
    // The four bone flags are the bits of i, so the ten climbers get ten different patterns: i = 5
    // sets LHandBone and LFootBone only. Two flags swapped in the file would therefore show. The
    // remainders by 5 keep the ratings within 0 to 4 and differ from one another within a climber.
    xml.NewPeople(i, {.unlocked = i % 2 == 0,
                      .unlockCost = 7 * i + 1,
                      .health = max * 0.37f,
                      .maxhealth = max,
                      .hitTime = "03/02/2020 09:0" + std::to_string(i) + ":03",
                      .LHandBone = (i & 1) != 0,
                      .RHandBone = (i & 2) != 0,
                      .LFootBone = (i & 4) != 0,
                      .RFootBone = (i & 8) != 0,
                      .healthRating = i % 5,
                      .handsRating = (i + 1) % 5,
                      .bonesRating = (i + 2) % 5});
  }
  for (int i = 0; i < 7; ++i) {
    // The record height below is a third of this, since a record above its rock counts as damage.
    // Division by 3 and by 7 gives floats without a short decimal form.
    const float height = 20.3f + static_cast<float>(i) * 9.7f;
    xml.NewRock(i, {.unlocked = i != 3,
                    .unlockCost = 50 * i + 3,
                    .rockHeight = height,
                    .newrecord = i % 2 == 1,
                    .recordHeight = height / 3.0f,
                    .recordTime = 61.37f + static_cast<float>(i) / 7.0f});
  }
  ASSERT_TRUE(xml.Save());

  // A fresh XML holds nothing, so whatever it has after Load came from the file.
  XML next;
  next.Load();
  const RocksXML& n = next.rocksxml;
  EXPECT_EQ(n.coins, 123457);
  EXPECT_EQ(n.newCoinTime, r.newCoinTime);
  EXPECT_EQ(n.cracks, 17);
  ASSERT_EQ(n.people.size(), 10u);
  ASSERT_EQ(n.rocks.size(), 7u);
  for (std::size_t i = 0; i < 10; ++i) {
    const People &a = r.people[i], &b = n.people[i];
    // std::tie compares the fields exactly, floats included, and a field added to People must be
    // added on both sides here to be covered.
    EXPECT_EQ(std::tie(a.unlocked, a.unlockCost, a.health, a.maxhealth, a.hitTime, a.LHandBone, a.RHandBone,
                       a.LFootBone, a.RFootBone, a.healthRating, a.handsRating, a.bonesRating),
              std::tie(b.unlocked, b.unlockCost, b.health, b.maxhealth, b.hitTime, b.LHandBone, b.RHandBone,
                       b.LFootBone, b.RFootBone, b.healthRating, b.handsRating, b.bonesRating))
        << "climber " << i;
  }
  for (std::size_t i = 0; i < 7; ++i) {
    const Rocks &a = r.rocks[i], &b = n.rocks[i];
    EXPECT_EQ(std::tie(a.unlocked, a.unlockCost, a.rockHeight, a.newrecord, a.recordHeight, a.recordTime),
              std::tie(b.unlocked, b.unlockCost, b.rockHeight, b.newrecord, b.recordHeight, b.recordTime))
        << "rock " << i;
  }
}

TEST(XML, NewPeopleReplacesTheWholeEntry) {
  ProgressDir dir;
  XML xml;
  xml.Load();
  // Fills each field with a value other than its default, so that anything left over from this
  // entry is visible after the next call.
  xml.NewPeople(3, {.unlocked = true,
                   .unlockCost = 11,
                   .health = 10,
                   .maxhealth = 20,
                   .hitTime = "03/02/2020 09:05:03",
                   .LHandBone = true,
                   .RHandBone = true,
                   .LFootBone = true,
                   .RFootBone = true,
                   .healthRating = 4,
                   .handsRating = 4,
                   .bonesRating = 4});
  // The fields not named here take the defaults of the struct, not the values of the entry being
  // replaced: hitTime becomes empty, the bones false and the ratings 0.
  xml.NewPeople(3, {.unlocked = false, .unlockCost = 0, .health = 1, .maxhealth = 2});
  const People& p = xml.rocksxml.people[3];
  EXPECT_EQ(std::tie(p.unlocked, p.unlockCost, p.health, p.maxhealth, p.hitTime, p.LHandBone, p.RHandBone, p.LFootBone,
                     p.RFootBone, p.healthRating, p.handsRating, p.bonesRating),
            std::make_tuple(false, 0, 1.0f, 2.0f, std::string(), false, false, false, false, 0, 0, 0));
  xml.NewRock(6, {.unlocked = true, .unlockCost = 1, .rockHeight = 5, .newrecord = true, .recordHeight = 5, .recordTime = 9});
  // Even unlocked falls back to false when it is left out.
  xml.NewRock(6, {.unlockCost = 2, .rockHeight = 8});
  const Rocks& k = xml.rocksxml.rocks[6];
  EXPECT_EQ(std::tie(k.unlocked, k.unlockCost, k.rockHeight, k.newrecord, k.recordHeight, k.recordTime),
            std::make_tuple(false, 2, 8.0f, false, 0.0f, 0.0f));
}

TEST(XML, NewPeopleAndNewRockOutsideTheArraysAreProgrammingErrors) {
  XML empty;  // before the arrays exist
  EXPECT_THROW(empty.NewPeople(0, {.unlocked = true, .health = 1, .maxhealth = 1}), std::out_of_range);
  EXPECT_THROW(empty.NewRock(0, {.unlocked = true, .rockHeight = 1}), std::out_of_range);
  ProgressDir dir;
  XML xml;
  xml.Load();
  // Valid ids are 0 to 9 for climbers and 0 to 6 for rocks; the loops try the nearest value on
  // each side.
  for (int id : {-1, 10})
    EXPECT_THROW(xml.NewPeople(id, {.unlocked = true, .health = 1, .maxhealth = 1}), std::out_of_range);
  for (int id : {-1, 7}) EXPECT_THROW(xml.NewRock(id, {.unlocked = true, .rockHeight = 1}), std::out_of_range);
}

// What a damaged file looks like, made from a good record's plain text.
struct Damage {
  const char* name;
  // Takes the plain JSON of a good save and returns the complete bytes to put on disk, so each
  // case decides for itself whether and how to encrypt.
  std::function<std::vector<std::uint8_t>(const std::string& plain)> bytes;
};

// Changes the parsed document and encrypts it again with the right key, so decryption and parsing
// succeed and the content alone is at fault. The ordered Json keeps the fields in their saved
// order.
std::vector<std::uint8_t> Edited(const std::string& plain, const std::function<void(Json&)>& edit) {
  Json doc = Json::parse(plain);
  edit(doc);
  return EncryptProgress(doc.dump());
}

// Works on the text because NaN cannot be written by dumping a Json value. It changes the first
// match, which for health is climber 0, and throws std::out_of_range when the searched text is
// absent.
std::vector<std::uint8_t> Replaced(std::string plain, const std::string& from, const std::string& to) {
  plain.replace(plain.find(from), from.size(), to);
  return EncryptProgress(plain);
}

// The cases run roughly from the outside in: length, padding, JSON syntax, array sizes, field
// values, and finally the guarded coins. They assume the default catalogue, for example 150.0 as
// the first health and 26.2 as the height of rock 0, which 26.3 just exceeds.
const Damage kDamages[] = {
    {"empty file", [](const std::string&) { return std::vector<std::uint8_t>(); }},
    {"truncated mid-block",
     [](const std::string& p) {
       auto b = EncryptProgress(p);
       // Encrypted text is a multiple of 8 bytes long, so dropping 5 leaves 3 bytes in the last
       // block.
       b.resize(b.size() - 5);
       return b;
     }},
    {"truncated at a block",
     [](const std::string& p) {
       auto b = EncryptProgress(p);
       // Halves the size and rounds down to whole blocks: 3000 bytes would become 1500, then 187 *
       // 8 = 1496. The length check passes, so the cut has to be noticed further in.
       b.resize(b.size() / 2 / 8 * 8);
       return b;
     }},
    {"garbage",
     [](const std::string&) {
       std::vector<std::uint8_t> b(256);
       // A repeatable pattern instead of random bytes. The cast wraps at 256, so i = 7 gives 270 -
       // 256 = 14, and 256 bytes make 32 whole blocks.
       for (std::size_t i = 0; i < b.size(); ++i) b[i] = static_cast<std::uint8_t>(i * 37 + 11);
       return b;
     }},
    {"wrong key", [](const std::string& p) { return testing::RawDesCbc(testing::Pkcs7(p), "7xkR0cKs"); }},
    {"bad padding",
     [](const std::string& p) {
       auto b = std::vector<std::uint8_t>(p.begin(), p.end());
       // Fills up to the next block with zeros, and adds eight of them when the text already ends
       // on a block. The last byte is then 0, which PKCS#7 never uses.
       b.resize((b.size() / 8 + 1) * 8, 0);
       return testing::RawDesCbc(b, ProgressKeyText());
     }},
    {"plain text, not encrypted", [](const std::string& p) { return std::vector<std::uint8_t>(p.begin(), p.end()); }},
    {"malformed JSON", [](const std::string& p) { return EncryptProgress(p.substr(0, p.size() - 1)); }},
    {"JSON array", [](const std::string&) { return EncryptProgress("[1,2,3]"); }},
    {"9 climbers", [](const std::string& p) { return Edited(p, [](Json& d) { d["people"].erase(9); }); }},
    {"11 climbers",
     [](const std::string& p) { return Edited(p, [](Json& d) { d["people"].push_back(d["people"][0]); }); }},
    {"6 rocks", [](const std::string& p) { return Edited(p, [](Json& d) { d["rocks"].erase(0); }); }},
    {"no rocks", [](const std::string& p) { return Edited(p, [](Json& d) { d.erase("rocks"); }); }},
    {"NaN health", [](const std::string& p) { return Replaced(p, R"("health":150.0)", R"("health":NaN)"); }},
    {"null health", [](const std::string& p) { return Replaced(p, R"("health":150.0)", R"("health":null)"); }},
    {"negative health", [](const std::string& p) { return Edited(p, [](Json& d) { d["people"][2]["health"] = -1; }); }},
    {"health above max",
     [](const std::string& p) { return Edited(p, [](Json& d) { d["people"][5]["health"] = 250.5; }); }},
    {"zero maxhealth",
     [](const std::string& p) {
       // Health goes to 0 as well, so it does not exceed the maximum and the zero maxhealth is the
       // only fault. The comma joins both assignments in one statement.
       return Edited(p, [](Json& d) { d["people"][5]["health"] = 0, d["people"][5]["maxhealth"] = 0; });
     }},
    {"rating 5", [](const std::string& p) { return Edited(p, [](Json& d) { d["people"][1]["handsRating"] = 5; }); }},
    {"rating -1", [](const std::string& p) { return Edited(p, [](Json& d) { d["people"][1]["bonesRating"] = -1; }); }},
    {"record above the rock",
     [](const std::string& p) { return Edited(p, [](Json& d) { d["rocks"][0]["recordHeight"] = 26.3; }); }},
    {"negative record time",
     [](const std::string& p) { return Edited(p, [](Json& d) { d["rocks"][4]["recordTime"] = -0.5; }); }},
    {"negative unlock cost",
     [](const std::string& p) { return Edited(p, [](Json& d) { d["rocks"][4]["unlockCost"] = -400; }); }},
    {"tampered guarded coins",
     [](const std::string& p) {
       // Key and masked value agree on 999999, but the check still belongs to the 100 coins of the
       // default record.
       return Edited(p, [](Json& d) {
         d["coins"]["masked"] = d["coins"]["key"].get<std::uint32_t>() ^ 999999u;  // knows the mask, not the check
       });
     }},
    {"plain coins", [](const std::string& p) { return Edited(p, [](Json& d) { d["coins"] = 100; }); }},
    {"negative coins",
     [](const std::string& p) {
       // A properly formed guarded value, with matching key, masked and check, so the negative
       // amount is the only thing to object to.
       const GuardedForm f = GuardedInt(-50).Form();
       return Edited(p, [&](Json& d) { d["coins"] = {{"key", f.key}, {"masked", f.masked}, {"check", f.check}}; });
     }},
};

TEST(XML, DamagedFileIsKeptAsideAndTheGameStartsFromTheCatalogue) {
  std::string plain;
  {
    // The inner scope removes this ProgressDir and restores its clock before the loop makes its
    // own; only the plain text is carried over.
    ProgressDir fresh;
    XML xml;
    xml.Load();
    plain = fresh.PlainText();
  }
  for (const Damage& damage : kDamages) {
    // Adds the case name to failures, also to those raised inside ExpectDefaultCatalogue, which
    // does not know the case.
    SCOPED_TRACE(damage.name);
    // A new directory per case, so that exactly one kept file can be expected each time.
    ProgressDir dir;
    const std::vector<std::uint8_t> bytes = damage.bytes(plain);
    dir.Write(bytes);
    LogCapture log;
    XML xml;
    xml.Load();
    EXPECT_TRUE(xml.isLoaded);
    ExpectDefaultCatalogue(xml.rocksxml);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("damaged"), std::string::npos) << log.lines[0];
    const auto aside = dir.KeptAside();
    // Asserted because aside[0] is read next.
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(files::ReadAll(aside[0]), bytes) << "the damaged file is kept as it was";
    EXPECT_EQ(dir.PlainText(), RecordToJson(xml.rocksxml)) << "the catalogue is saved in its place";
  }
}

TEST(XML, ByteOrderMarkedFileLoadsAsItIs) {
  ProgressDir dir;
  RocksXML saved;
  {
    XML xml;
    xml.Load();
    xml.rocksxml.coins = 4242;
    // 12.5 is exact in binary and lies below the 42.7 of rock 2, so Save accepts it.
    xml.rocksxml.rocks[2].recordHeight = 12.5f;
    ASSERT_TRUE(xml.Save());
  }
  // The old text is read and decrypted before the write begins. The mark goes inside the
  // encryption, in front of the JSON.
  dir.WritePlain("\xEF\xBB\xBF" + dir.PlainText());
  LogCapture log;
  XML xml;
  xml.Load();
  EXPECT_EQ(xml.rocksxml.coins, 4242);
  EXPECT_EQ(xml.rocksxml.rocks[2].recordHeight, 12.5f);
  // A byte-order mark is not damage: nothing is logged and no copy is set aside.
  EXPECT_TRUE(log.lines.empty());
  EXPECT_TRUE(dir.KeptAside().empty());
}

TEST(XML, SaveThatFailsPartWayLeavesThePreviousSaveLoadable) {
  ProgressDir dir;
  dir.SavePlayed(777);
  XML xml;
  xml.Load();
  xml.rocksxml.coins = 5;
  LogCapture log;
  {
    // The limit lasts for this block only, so the load below runs without it.
    testing::FileSizeLimit diskFull(100);  // the file is some 3 KB
    EXPECT_FALSE(xml.Save());
  }
  EXPECT_EQ(log.lines.size(), 1u);
  XML next;
  next.Load();
  // 777 is the previous save. 5 would mean the failed save got through, and 100 that the file was
  // lost and the catalogue took over.
  EXPECT_EQ(next.rocksxml.coins, 777);
  EXPECT_TRUE(dir.KeptAside().empty());
}

TEST(XML, FirstStartOnAFullDiskStillPlaysTheCatalogueOnce) {
  ProgressDir dir;
  LogCapture log;
  XML xml;
  {
    testing::FileSizeLimit diskFull(16);
    xml.Load();  // must come back: no load-save-load circle
  }
  EXPECT_TRUE(xml.isLoaded);
  // The game can be played from memory although nothing was stored, and the failure is reported a
  // single time.
  ExpectDefaultCatalogue(xml.rocksxml);
  // No partial file may remain under the real name, where the next start would take it for damaged
  // progress.
  EXPECT_FALSE(files::Exists(dir.File()));
  EXPECT_EQ(log.lines.size(), 1u);
}

// A scene's components load only while isLoaded is false; a failed load must not be retried.
TEST(XML, FailedLoadIsNotRetriedInTheSameScene) {
  ProgressDir dir;
  // Encrypted correctly, so it decrypts and fails only as JSON.
  dir.WritePlain("not a record");
  XML xml;
  LogCapture log;
  // Stands for three components sharing one XML. Load sets isLoaded even when it falls back to the
  // catalogue, so the second and third pass do nothing.
  for (int component = 0; component < 3; ++component)
    if (!xml.isLoaded) xml.Load();
  EXPECT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(dir.KeptAside().size(), 1u);
  ExpectDefaultCatalogue(xml.rocksxml);
}

TEST(XML, EachSceneLoadsWhatThePreviousOneSaved) {
  ProgressDir dir;
  XML menu;
  menu.Load();
  int coins = menu.rocksxml.coins;
  menu.rocksxml.coins = coins + 10;
  ASSERT_TRUE(menu.Save());
  XML climb;
  climb.Load();
  // The catalogue's 100 coins plus the 10 added by the first scene.
  EXPECT_EQ(climb.rocksxml.coins, 110);
  EXPECT_EQ(climb.rocksxml.newCoinTime, menu.rocksxml.newCoinTime);
}

TEST(XML, SavesInTheDataDirectory) {
  ProgressDir dir;
  XML xml;
  xml.Load();
  EXPECT_TRUE(files::Exists(files::DataPath() + "/progress.7rx"));
  // Ties the path to the temporary directory; without this the check above could pass on a file
  // somewhere else.
  EXPECT_EQ(files::DataPath(), dir.dir.path());
}

}  // namespace
}  // namespace crux
