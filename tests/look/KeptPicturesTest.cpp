// Pictures kept in the data directory: a sound keep is read back as it was written; anything
// else at its path (damaged, cut short, of another size, not a picture, a folder) is refused with
// one line and made again; a folder that cannot be written is said once and costs only the work.

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "LogCapture.h"
#include "TempDataDir.h"
#include "look/KeptPictures.h"
#include "platform/Files.h"

namespace crux {
namespace {

gfx::Image Picture(int w, int h, std::uint8_t seed = 0) {
  gfx::Image image{.width = w, .height = h, .rgba = std::vector<std::uint8_t>(std::size_t(w) * h * 4)};
  for (std::size_t i = 0; i < image.rgba.size(); ++i) image.rgba[i] = static_cast<std::uint8_t>(i * 7 + seed);
  return image;
}

TEST(KeptPictures, TheKeyNamesEverythingThePictureIsMadeOf) {
  testing::TempDataDir dir;
  const std::string path = KeptPicturePath("wall", PictureKey().Add(std::int64_t{3}).Add(0.5f).Add("abc"));
  EXPECT_TRUE(path.starts_with(dir.path() + "/wall-")) << path;
  EXPECT_TRUE(path.ends_with(".png")) << path;
  EXPECT_EQ(KeptPicturePath("wall", PictureKey().Add(std::int64_t{3}).Add(0.5f).Add("abc")), path);
  const std::string others[] = {
      KeptPicturePath("portrait", PictureKey().Add(std::int64_t{3}).Add(0.5f).Add("abc")),
      KeptPicturePath("wall", PictureKey().Add(std::int64_t{4}).Add(0.5f).Add("abc")),
      KeptPicturePath("wall", PictureKey().Add(std::int64_t{3}).Add(0.25f).Add("abc")),
      KeptPicturePath("wall", PictureKey().Add(std::int64_t{3}).Add(0.5f).Add("abd")),
      // Where one input ends and the next begins counts too.
      KeptPicturePath("wall", PictureKey().Add(std::int64_t{3}).Add(0.5f).Add("ab").Add("c")),
  };
  for (const std::string& other : others) EXPECT_NE(other, path);
}

// A start paints an icon once; later starts read it back, until anything in its key changes.
TEST(KeptPictures, AnIconIsPaintedOnceForEachKey) {
  testing::TempDataDir dir;
  int painted = 0;
  auto paint = [&] {
    ++painted;
    return Picture(6, 4, 9);
  };
  const PictureKey ring = IconKey("ring", {1, 1}, {130, 16});
  const gfx::Image first = KeptOrPainted("icon", ring, 6, 4, paint);
  const gfx::Image again = KeptOrPainted("icon", ring, 6, 4, paint);
  EXPECT_EQ(painted, 1);
  EXPECT_EQ(again.rgba, first.rgba);
  const PictureKey changed[] = {IconKey("hand", {1, 1}, {130, 16}), IconKey("ring", {2, 1}, {130, 16}),
                                IconKey("ring", {1, 2}, {130, 16}), IconKey("ring", {1, 1}, {130, 17}),
                                IconKey("ring", {1, 1}, {130})};
  for (const PictureKey& key : changed) EXPECT_NE(key.value(), ring.value());
  // A kept copy of another size is painted again.
  KeptOrPainted("icon", ring, 4, 6, [] { return Picture(4, 6); });
  KeptOrPainted("icon", ring, 6, 4, paint);
  EXPECT_EQ(painted, 2);
}

TEST(KeptPictures, OnlyASoundPictureOfTheAskedSizeIsTaken) {
  testing::TempDataDir dir;
  const std::string path = dir / "keep.png";
  const gfx::Image sound = Picture(24, 16);
  std::vector<std::uint8_t> truncated = gfx::EncodePng(sound).value();
  truncated.resize(truncated.size() / 2);
  std::vector<std::uint8_t> flipped = gfx::EncodePng(sound).value();
  flipped[flipped.size() / 2] ^= 0x5a;
  const struct {
    const char* what;
    std::vector<std::uint8_t> bytes;
    bool taken;
  } cases[] = {
      {"sound", gfx::EncodePng(sound).value(), true},
      {"another size", gfx::EncodePng(Picture(24, 17)).value(), false},
      {"cut short", truncated, false},
      {"damaged inside", flipped, false},
      {"not a picture", {'{', '}', '\n'}, false},
      {"empty", {}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(files::WriteAtomic(path, c.bytes));
    testing::LogCapture log;
    const std::optional<gfx::Image> got = LoadKeptPicture(path, 24, 16);
    ASSERT_EQ(got.has_value(), c.taken);
    if (got) {
      EXPECT_EQ(got->rgba, sound.rgba);
      EXPECT_TRUE(log.lines.empty());
    } else {
      EXPECT_EQ(log.lines.size(), 1u);
    }
  }
  testing::LogCapture log;
  EXPECT_FALSE(LoadKeptPicture(dir / "missing.png", 24, 16));
  EXPECT_TRUE(log.lines.empty()) << "a first start is no fault";
  std::filesystem::create_directory(dir / "folder.png");
  EXPECT_FALSE(LoadKeptPicture(dir / "folder.png", 24, 16));
  EXPECT_EQ(log.lines.size(), 1u);
}

TEST(KeptPictures, AKeepReplacesWhatWasThereAndAnUnwritableFolderIsToldOnce) {
  testing::TempDataDir dir;
  const std::string path = KeptPicturePath("card", PictureKey().Add("x"));
  ASSERT_TRUE(files::WriteAtomic(path, std::string_view("\x89PNG broken")));
  EXPECT_TRUE(KeepPicture(path, Picture(8, 8, 1)));
  EXPECT_EQ(LoadKeptPicture(path, 8, 8).value().rgba, Picture(8, 8, 1).rgba);

  // A folder no one may write in, not even root.
  files::SetDataDirOverride("/proc/self");
  testing::LogCapture log;
  for (int i = 0; i < 3; ++i) {
    const std::string blocked = KeptPicturePath("card", PictureKey().Add(std::int64_t{i}));
    EXPECT_FALSE(KeepPicture(blocked, Picture(8, 8)));
    EXPECT_FALSE(LoadKeptPicture(blocked, 8, 8));
  }
  std::size_t told = 0;
  for (const std::string& line : log.lines) told += line.find("cannot keep pictures") != std::string::npos;
  EXPECT_EQ(told, 1u);
  // The write's own failure and the line that says what it means, then quiet.
  EXPECT_LE(log.lines.size(), 2u);
}

// Only stale pictures of the kind asked go: the current ones, other kinds, look-alike names, other
// files, a folder and a link of a picture's name (and what it points to) all stay.
TEST(KeptPictures, PruningTakesOnlyStalePicturesOfTheKind) {
  testing::TempDataDir outside;
  testing::TempDataDir dir;
  namespace fs = std::filesystem;
  const std::string current = KeptPicturePath("rockpicture", PictureKey().Add("now"));
  const struct {
    std::string path;
    bool stays;
  } kept[] = {
      {current, true},
      {dir / "rockpicture-0123456789abcdef.png", false},
      {dir / "rockpicture-fedcba9876543210.png", false},
      {dir / "wall-0123456789abcdef.png", true},
      {dir / "rockpicture-0123456789ABCDEF.png", true},
      {dir / "rockpicture-0123456789abcde.png", true},
      {dir / "rockpicture-0123456789abcdeg.png", true},
      {dir / "rockpicture-0123456789abcdef.png.tmp", true},
      {dir / "xrockpicture-0123456789abcdef.png", true},
      {dir / "progress.7rx", true},
  };
  for (const auto& k : kept) ASSERT_TRUE(files::WriteAtomic(k.path, std::string_view("x"))) << k.path;
  fs::create_directory(dir / "rockpicture-1111111111111111.png");
  const std::string target = outside / "rockpicture-2222222222222222.png";
  ASSERT_TRUE(files::WriteAtomic(target, std::string_view("x")));
  fs::create_symlink(target, dir / "rockpicture-2222222222222222.png");

  const std::string keep[] = {current};
  EXPECT_EQ(PruneKeptPictures("rockpicture", keep), 2);
  for (const auto& k : kept) EXPECT_EQ(fs::exists(k.path), k.stays) << k.path;
  EXPECT_TRUE(fs::is_directory(dir / "rockpicture-1111111111111111.png"));
  EXPECT_TRUE(fs::is_symlink(dir / "rockpicture-2222222222222222.png"));
  EXPECT_TRUE(fs::exists(target));
  EXPECT_EQ(PruneKeptPictures("", keep), 0) << "no kind: nothing";
}

// A data directory last used by another build: its pictures, which this build would never read,
// go at the first look; the player's own files stay; the first picture kept marks the folder as
// this build's.
TEST(KeptPictures, PicturesOfAnotherBuildGoAtTheFirstLook) {
  testing::TempDataDir dir;
  namespace fs = std::filesystem;
  ASSERT_TRUE(files::WriteAtomic(dir / "kept-pictures-build", std::string_view("an older build")));
  const std::string old[] = {dir / "wall-0123456789abcdef.png", dir / "card-fedcba9876543210.png",
                             dir / "portrait-1111111111111111.png", dir / "rockpicture-2222222222222222.png"};
  for (const std::string& path : old) ASSERT_TRUE(files::WriteAtomic(path, std::string_view("x")));
  ASSERT_TRUE(files::WriteAtomic(dir / "progress.7rx", std::string_view("x")));
  const std::string path = KeptPicturePath("wall", PictureKey().Add("now"));
  for (const std::string& p : old) EXPECT_FALSE(fs::exists(p)) << p;
  EXPECT_TRUE(fs::exists(dir / "progress.7rx"));
  ASSERT_TRUE(KeepPicture(path, Picture(4, 4)));
  EXPECT_EQ(files::ReadText(dir / "kept-pictures-build"), files::ProgramStamp());
  // Within the run, later looks take nothing.
  ASSERT_TRUE(files::WriteAtomic(old[1], std::string_view("x")));
  KeptPicturePath("card", PictureKey().Add("later"));
  EXPECT_TRUE(fs::exists(old[1]));
  EXPECT_THROW(KeptPicturePath("unlisted", PictureKey()), std::logic_error);
}

// The next start of the same build: the folder is marked as its own, and every picture it kept
// (walls of every rock, portraits of every climber) stays to be read again, not painted afresh.
TEST(KeptPictures, TheSameBuildsNextStartKeepsEveryPicture) {
  namespace fs = std::filesystem;
  std::vector<std::string> names;
  {
    testing::TempDataDir first;  // only to learn the names this build gives
    for (const auto& [kind, n] : {std::pair{"wall", 0}, std::pair{"wall", 5}, std::pair{"portrait", 3}})
      names.push_back(fs::path(KeptPicturePath(kind, PictureKey().Add(std::int64_t{n}))).filename().string());
  }
  testing::TempDataDir dir;
  ASSERT_TRUE(files::WriteAtomic(dir / "kept-pictures-build", files::ProgramStamp()));
  for (const std::string& name : names) ASSERT_TRUE(KeepPicture(dir / name, Picture(4, 4)));
  // The start's first look at the folder.
  EXPECT_EQ(fs::path(KeptPicturePath("wall", PictureKey().Add(std::int64_t{0}))).filename(), names[0]);
  for (const std::string& name : names) EXPECT_TRUE(fs::exists(dir / name)) << name;
}

// A start reads ahead what the start of the same scene before it asked for, and hands out the
// same pictures: taken from the read-ahead even once the file is gone, a picture kept anew during
// the start as it is now, and anything not on the list read as ever.
TEST(KeptPictures, AStartReadsAheadWhatTheLastStartOfItsSceneAskedFor) {
  testing::TempDataDir dir;
  namespace fs = std::filesystem;
  const std::string a = KeptPicturePath("card", PictureKey().Add("a"));
  const std::string b = KeptPicturePath("icon", PictureKey().Add("b"));
  const std::string c = KeptPicturePath("wall", PictureKey().Add("c"));
  for (const auto& [path, seed] : {std::pair{a, 1}, std::pair{b, 2}, std::pair{c, 3}})
    ASSERT_TRUE(KeepPicture(path, Picture(8, 6, static_cast<std::uint8_t>(seed))));
  {
    KeptPictureReadAhead first("Rock1");
    EXPECT_TRUE(LoadKeptPicture(a, 8, 6));
    EXPECT_TRUE(LoadKeptPicture(b, 8, 6));
    EXPECT_FALSE(LoadKeptPicture(KeptPicturePath("card", PictureKey().Add("none")), 8, 6));
  }
  {
    KeptPictureReadAhead next("Rock1");
    next.WaitUntilRead();
    ASSERT_TRUE(fs::remove(a));
    ASSERT_TRUE(KeepPicture(b, Picture(8, 6, 20)));
    const std::optional<gfx::Image> gotA = LoadKeptPicture(a, 8, 6), gotB = LoadKeptPicture(b, 8, 6);
    ASSERT_TRUE(gotA && gotB);
    EXPECT_EQ(gotA->rgba, Picture(8, 6, 1).rgba);
    EXPECT_EQ(gotB->rgba, Picture(8, 6, 20).rgba);
    EXPECT_EQ(LoadKeptPicture(c, 8, 6)->rgba, Picture(8, 6, 3).rgba);
    next.End();
    // Asked for once, then gone.
    EXPECT_FALSE(LoadKeptPicture(a, 8, 6));
  }
  {
    ASSERT_TRUE(KeepPicture(a, Picture(8, 6, 1)));
    KeptPictureReadAhead other("MainMenu");
    other.WaitUntilRead();
    ASSERT_TRUE(fs::remove(a));
    EXPECT_FALSE(LoadKeptPicture(a, 8, 6)) << "another scene's start read nothing ahead";
  }
}

// What goes wrong reads as it would without the read-ahead: a damaged keep is told once, not
// twice; a damaged list, or one naming files that are not kept pictures (outside the folder
// too), is told once, passed over and made again from what the start asks for.
TEST(KeptPictures, ADamagedKeepOrListIsToldOnceAndMadeAgain) {
  testing::TempDataDir dir;
  const std::string a = KeptPicturePath("card", PictureKey().Add("a"));
  ASSERT_TRUE(KeepPicture(a, Picture(8, 6)));
  { KeptPictureReadAhead first("Rock1"); LoadKeptPicture(a, 8, 6); }
  ASSERT_TRUE(files::WriteAtomic(a, std::string_view("not a picture")));
  {
    testing::LogCapture log;
    KeptPictureReadAhead next("Rock1");
    next.WaitUntilRead();
    EXPECT_FALSE(LoadKeptPicture(a, 8, 6));
    EXPECT_EQ(log.lines.size(), 1u);
  }
  std::string list;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    if (entry.path().filename().string().starts_with("kept-pictures-ahead-")) list = entry.path().string();
  ASSERT_FALSE(list.empty());
  ASSERT_TRUE(files::WriteAtomic(list, std::string_view("../progress.7rx\ncard-zz.png\n\x01\x02\n")));
  ASSERT_TRUE(KeepPicture(a, Picture(8, 6)));
  {
    testing::LogCapture log;
    KeptPictureReadAhead next("Rock1");
    next.WaitUntilRead();
    EXPECT_TRUE(LoadKeptPicture(a, 8, 6));
    EXPECT_EQ(log.lines.size(), 1u);
  }
  EXPECT_EQ(files::ReadText(list), std::filesystem::path(a).filename().string() + "\n");
}

}  // namespace
}  // namespace crux
