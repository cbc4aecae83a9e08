// A climb scene through the screenshot command, at the start and at a chosen camera height.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "TempDataDir.h"
#include "app/Commands.h"
#include "engine/gfx/Png.h"
#include "platform/Files.h"
#include "rock/RockFile.h"

namespace crux {
namespace {

int Crux(std::vector<std::string> args, std::string* err = nullptr) {
  args.insert(args.begin(), "crux");
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  int code = app::RunCommandLine(args);
  std::fflush(stdout);
  std::fflush(stderr);
  ::testing::internal::GetCapturedStdout();
  std::string e = ::testing::internal::GetCapturedStderr();
  if (err) *err = e;
  return code;
}

// Rock 1 from the top: the golden cup shows a little above the middle, the sky above it.
TEST(RockScreenshot, TheCameraHeightShowsTheSummit) {
  testing::TempDataDir dir;
  const std::string file = dir / "top.png";
  std::string err;
  int code = Crux(
      {"--screenshot", file, "--scene", "Rock1", "--size", "270x480", "--frames", "2", "--camera-y", "22.6"}, &err);
  if (code == 1 && err.find("no OpenGL ES") != std::string::npos) GTEST_SKIP() << err;
  ASSERT_EQ(code, 0) << err;
  auto image = engine::gfx::LoadPng(file);
  ASSERT_TRUE(image);
  ASSERT_EQ(image->width, 270);
  // 480 pixels show 10.5 m: the cup, 26.2 m over the start's soles (which stand 1.91 m below 0),
  // stands 1.7 m above the middle, about 78 pixels, beside the chimney's mouth, left of the middle.
  RockLoad rock = LoadRock(0);
  ASSERT_TRUE(rock) << rock.error;
  const int cupX = 135 + static_cast<int>(std::lround(rock.rock->cup.x * 480 / 10.5f));
  int gold = 0;
  for (int y = 120; y < 170; ++y)
    for (int x = cupX - 25; x < cupX + 25; ++x) {
      const std::uint8_t* p = image->Pixel(x, y);
      gold += p[0] > 180 && p[1] > 120 && p[2] < 110;
    }
  EXPECT_GT(gold, 20) << "the cup";
  const std::uint8_t* sky = image->Pixel(135, 5);
  EXPECT_GT(sky[2], sky[0]) << "blue sky over the summit";
}

TEST(RockScreenshot, ABadCameraHeightIsRefused) {
  testing::TempDataDir dir;
  const std::string file = dir / "shot.png";
  for (const char* y : {"high", "", "1e9", "nan", "3m"}) {
    std::string err;
    EXPECT_EQ(Crux({"--screenshot", file, "--scene", "Rock1", "--camera-y", y}, &err), 2) << y;
    EXPECT_NE(err.find("--camera-y"), std::string::npos) << y << ": " << err;
    EXPECT_FALSE(files::Exists(file));
  }
}

}  // namespace
}  // namespace crux
