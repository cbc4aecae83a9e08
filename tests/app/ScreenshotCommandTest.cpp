#include <gtest/gtest.h>

#include "CommandOutput.h"
#include "TempDataDir.h"
#include "engine/gfx/Png.h"
#include "platform/Files.h"

namespace crux::app {
namespace {

using crux::testing::TempDataDir;

int Crux(std::vector<std::string> args, std::string* err = nullptr) {
  crux::testing::CommandOutput run = crux::testing::Crux(std::move(args));
  if (err) *err = std::move(run.err);
  return run.code;
}

// The showcase at a small size: the picture has that size and shows the sky at the edges, the
// rock beside the climber and light text on the HUD's dark band at the top.
TEST(ScreenshotCommand, WritesThePictureAPlayerWouldSee) {
  TempDataDir dir;
  std::string file = dir / "shot.png";
  std::string err;
  int code = Crux({"--screenshot", file, "--frames", "3", "--size", "270x480", "--lang", "RU"}, &err);
  if (code == 1 && err.find("no OpenGL ES") != std::string::npos) GTEST_SKIP() << err;
  ASSERT_EQ(code, 0) << err;
  auto image = engine::gfx::LoadPng(file);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width, 270);
  EXPECT_EQ(image->height, 480);
  const std::uint8_t* sky = image->Pixel(3, 200);
  EXPECT_GT(sky[2], sky[0]) << "blue sky beside the rock";
  const std::uint8_t* rock = image->Pixel(60, 200);
  EXPECT_GT(rock[0], rock[2]) << "warm rock beside the climber";
  int bright = 0;
  for (int y = 0; y < 55; ++y)
    for (int x = 0; x < 270; ++x) bright += image->Pixel(x, y)[1] > 200;
  EXPECT_GT(bright, 50) << "the HUD's labels";
}

TEST(ScreenshotCommand, RefusesABadCommandLineAndWritesNothing) {
  TempDataDir dir;
  std::string file = dir / "shot.png";
  const std::vector<std::string> cases[] = {
      {"--screenshot"},
      {"--screenshot", file, "--size", "540"},
      {"--screenshot", file, "--size", "0x960"},
      {"--screenshot", file, "--frames", "0"},
      {"--screenshot", file, "--frames", "many"},
      {"--screenshot", file, "--lang", "en"},
      {"--screenshot", file, "--scene", "NoSuchScene"},
      {"--screenshot", file, "--bogus"},
  };
  for (const auto& args : cases) {
    std::string err;
    EXPECT_EQ(Crux(args, &err), 2) << args.back();
    EXPECT_FALSE(err.empty());
    EXPECT_FALSE(files::Exists(file)) << args.back();
  }
}

// The same scene in the window host, for a few frames (offscreen here).
TEST(ShowcaseCommand, RunsItsFramesAndRefusesBadArguments) {
  std::string err;
  int code = Crux({"showcase", "--frames", "3", "--lang", "CN"}, &err);
  if (code == 1) GTEST_SKIP() << err;
  EXPECT_EQ(code, 0) << err;
  EXPECT_EQ(Crux({"showcase", "--lang", "XX"}), 2);
  EXPECT_EQ(Crux({"showcase", "--frames", "-1"}), 2);
}

}  // namespace
}  // namespace crux::app

namespace crux::app {
namespace {

// A climb panel over the climb, rendered in a data directory of its own: the player's progress
// and share picture stay as they were.
TEST(ScreenshotCommand, APanelShowsOverTheClimbWithoutTouchingThePlayersFiles) {
  TempDataDir dir;
  const std::string file = dir / "end.png";
  std::string err;
  int code = Crux({"--screenshot", file, "--scene", "Rock1", "--panel", "end-win", "--size", "270x480", "--frames",
                   "20", "--lang", "DE"},
                  &err);
  if (code == 1 && err.find("no OpenGL ES") != std::string::npos) GTEST_SKIP() << err;
  ASSERT_EQ(code, 0) << err;
  auto image = engine::gfx::LoadPng(file);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width, 270);
  EXPECT_FALSE(files::Exists(dir / "progress.7rx"));
  EXPECT_FALSE(files::Exists(dir / "share.png"));

  err.clear();
  EXPECT_EQ(Crux({"--screenshot", file, "--scene", "Rock1", "--panel", "nope"}, &err), 2);
  EXPECT_NE(err.find("end-lose"), std::string::npos) << "the known panels are listed: " << err;
}

}  // namespace
}  // namespace crux::app
