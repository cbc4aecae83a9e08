// The rocks' pictures: filmed from each rock's real scene where something renders, kept in the
// data directory under the rock file's bytes, filmed again when the kept file is no good, and
// painted where nothing renders.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "MenuKit.h"
#include "engine/host/WindowHost.h"
#include "menu/RockStudio.h"
#include "platform/Files.h"
#include "platform/Image.h"
#include "rock/RockFile.h"

namespace crux {
namespace {

std::vector<std::uint8_t> RockBytes(int id) { return files::ReadAll(RockPath(id)).value(); }

int KeptPictures(const std::string& dir) {
  int n = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    if (entry.path().filename().string().starts_with("rockpicture-")) ++n;
  return n;
}

TEST(MenuRockPictures, TheKeepFollowsTheRockFilesBytes) {
  testing::TempDataDir dir;
  std::vector<std::uint8_t> bytes = RockBytes(0);
  const std::string path = RockPicturePath(bytes);
  EXPECT_TRUE(path.starts_with(dir.path() + "/")) << path;
  EXPECT_EQ(RockPicturePath(std::vector<std::uint8_t>(bytes)), path);
  bytes[bytes.size() / 2] ^= 1;
  EXPECT_NE(RockPicturePath(bytes), path);
  EXPECT_NE(RockPicturePath(RockBytes(1)), path);
}

TEST(MenuRockPictures, OnlyAPictureOfTheCardsSizeIsTakenFromTheKeep) {
  testing::TempDataDir dir;
  auto picture = [](int w, int h) {
    gfx::Image image{.width = w, .height = h, .rgba = std::vector<std::uint8_t>(std::size_t(w) * h * 4, 200)};
    return gfx::EncodePng(image).value();
  };
  const std::vector<std::uint8_t> truncated = [&] {
    auto png = picture(kRockPictureWidth, kRockPictureHeight);
    png.resize(png.size() / 2);
    return png;
  }();
  const struct {
    const char* what;
    std::vector<std::uint8_t> bytes;
    bool taken;
  } cases[] = {
      {"sound", picture(kRockPictureWidth, kRockPictureHeight), true},
      {"wrong size", picture(kRockPictureWidth, kRockPictureHeight + 1), false},
      {"truncated", truncated, false},
      {"not a picture", {'{', '}', '\n'}, false},
      {"empty", {}, false},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(files::WriteAtomic(dir / "keep.png", c.bytes)) << c.what;
    const std::optional<gfx::Image> got = LoadRockPicture(dir / "keep.png");
    EXPECT_EQ(got.has_value(), c.taken) << c.what;
    if (got) {
      EXPECT_EQ(got->rgba.size(), std::size_t(kRockPictureWidth) * kRockPictureHeight * 4);
    }
  }
  EXPECT_FALSE(LoadRockPicture(dir / "missing.png"));
}

// With graphics: the first start films all seven, a rock a frame after the first frames, and
// keeps them; a later start films only the ones whose kept file was damaged, and one after that
// films none.
TEST(MenuRockPictures, EachRockIsFilmedOnceAndADamagedKeepIsFilmedAgain) {
  testing::TempDataDir dir;
  auto host = testing::MenuWindowHost();
  if (!host) GTEST_SKIP() << "no OpenGL ES 3.0 context";
  auto start = [&] {
    host->engine().scenes().LoadScene(kMainMenuScene);
    host->RunFrame(false);
    host->RunFrame(false);
    GameObject* studio = host->engine().Find("RockStudio");
    EXPECT_EQ(studio ? studio->GetComponent<RockStudio>()->taken() : -1, 0) << "the first frames wait for none";
    for (int f = 0; f < kRockFileCount; ++f) host->RunFrame(false);
    const int taken = studio ? studio->GetComponent<RockStudio>()->taken() : -1;
    MainMenu& menu = *host->engine().FindObjectsOfType<MainMenu>(false).front();
    EXPECT_EQ(menu.rocksIcons.size(), std::size_t(kRockFileCount));
    for (const ui::Sprite& icon : menu.rocksIcons) {
      const auto size = host->graphics().GetTextureSize(icon.texture);
      EXPECT_TRUE(size && size->width == kRockPictureWidth && size->height == kRockPictureHeight);
    }
    return taken;
  };
  EXPECT_EQ(start(), kRockFileCount);
  EXPECT_EQ(KeptPictures(dir.path()), kRockFileCount);
  for (int id = 0; id < kRockFileCount; ++id)
    EXPECT_TRUE(LoadRockPicture(RockPicturePath(RockBytes(id)))) << id;

  const std::string damaged = RockPicturePath(RockBytes(2)), small = RockPicturePath(RockBytes(5));
  ASSERT_TRUE(files::WriteAtomic(damaged, std::string_view("\x89PNG broken")));
  gfx::Image tiny{.width = 4, .height = 4, .rgba = std::vector<std::uint8_t>(64, 9)};
  ASSERT_TRUE(files::WriteAtomic(small, gfx::EncodePng(tiny).value()));
  // A picture of a rock file as it was before goes when the new ones are kept.
  const std::string stale = dir / "rockpicture-0123456789abcdef.png";
  ASSERT_TRUE(files::WriteAtomic(stale, gfx::EncodePng(tiny).value()));
  EXPECT_EQ(start(), 2);
  EXPECT_FALSE(files::Exists(stale));
  EXPECT_EQ(KeptPictures(dir.path()), kRockFileCount);
  EXPECT_TRUE(LoadRockPicture(damaged));
  EXPECT_TRUE(LoadRockPicture(small));
  EXPECT_EQ(start(), 0);
  host->RunFrame(false);
  EXPECT_EQ(host->engine().Find("RockStudioSet"), nullptr);
  EXPECT_EQ(host->engine().Find("RockStudioCamera"), nullptr);

  // Opening the roster before the studio is through films the rest at once and hands out the
  // kept ones: no card shows a painted picture or none.
  for (int id : {1, 4, 6}) ASSERT_TRUE(files::Delete(RockPicturePath(RockBytes(id))));
  host->engine().scenes().LoadScene(kMainMenuScene);
  host->RunFrame(false);
  MainMenu& menu = *host->engine().FindObjectsOfType<MainMenu>(false).front();
  RockStudio& studio = *host->engine().Find("RockStudio")->GetComponent<RockStudio>();
  EXPECT_EQ(studio.taken(), 0);
  menu.OpenRocks();
  EXPECT_EQ(studio.taken(), 3);
  EXPECT_TRUE(studio.done());
  // And the kept ones, still on their way to the GPU, come with them.
  for (const ui::Sprite& icon : menu.rocksIcons) {
    const auto size = host->graphics().GetTextureSize(icon.texture);
    EXPECT_TRUE(size && size->width == kRockPictureWidth && size->height == kRockPictureHeight);
  }
  for (int id : {1, 4, 6}) EXPECT_TRUE(LoadRockPicture(RockPicturePath(RockBytes(id)))) << id;
  host->RunFrame(false);
  EXPECT_EQ(host->engine().Find("RockStudioSet"), nullptr);
  EXPECT_EQ(host->engine().Find("RockStudioCamera"), nullptr);
  host->engine().scenes().UnloadAll();
  Locale::ResetForTests();
}

// Where nothing renders the cards keep their painted pictures and nothing is filmed or kept.
TEST(MenuRockPictures, HeadlessKeepsThePaintedPictures) {
  testing::TempDataDir dir;
  {
    testing::MenuRun run;
    EXPECT_EQ(run.menu().rocksIcons.size(), std::size_t(kRockFileCount));
    EXPECT_EQ(run.engine().Find("RockStudio"), nullptr);
  }
  EXPECT_EQ(KeptPictures(dir.path()), 0);
}

}  // namespace
}  // namespace crux
