// Makes the game's sound files (content/sounds) from code, and prints what each one measures,
// since a sound can be judged by its numbers as well as by ear:
//
//   build/release/tools/crux_make_sounds [DIR]     (default: the source tree's content/sounds)
//
// Every clip comes out the same on every run: the noise is seeded from the file's name. Files
// are named after the clip arrays that hold them (footsteps_1.ogg, jumpsW_2.ogg, ...).

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "Dsp.h"
#include "Impacts.h"
#include "Interface.h"
#include "Nature.h"
#include "OggWriter.h"
#include "Voices.h"

namespace {

using namespace crux::sounds;

bool failed = false;

void Report(const std::string& name, const Buffer& b) {
  const Measures m = Measure(b);
  std::printf("%-22s %6.2f s  peak %6.1f dB  rms %6.1f dB  centre %5.0f Hz  <300 Hz %3.0f%%  >3 kHz %3.0f%%\n",
              name.c_str(), m.seconds, m.peakDb, m.rmsDb, m.centroidHz, 100 * m.lowShare, 100 * m.highShare);
}

void Write(const std::string& dir, const std::string& name, const Buffer& b) {
  Report(name, b);
  if (!WriteOgg(dir + "/" + name + ".ogg", b, 1, kRate, 0.4f)) {
    std::fprintf(stderr, "crux_make_sounds: cannot write %s/%s.ogg\n", dir.c_str(), name.c_str());
    failed = true;
  }
}

// Each array's clips are made one after the other from one seed, named <array>_<n>.
template <typename Make>
void WriteSet(const std::string& dir, const std::string& array, Make make) {
  SeedFor(array);
  const std::vector<Buffer> clips = make();
  for (std::size_t i = 0; i < clips.size(); ++i) Write(dir, array + "_" + std::to_string(i + 1), clips[i]);
}

template <typename Make>
void WriteOne(const std::string& dir, const std::string& name, Make make) {
  SeedFor(name);
  Write(dir, name, make());
}

}  // namespace

int main(int argc, char** argv) {
  const std::string dir = argc > 1 ? argv[1] : std::string(CRUX_SOURCE_CONTENT_DIR) + "/sounds";
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);

  WriteSet(dir, "footsteps", Footsteps);
  for (const VoiceSet& set : VoiceSets()) {
    WriteSet(dir, "jumps" + set.suffix, [&] { return JumpVoices(set); });
    WriteSet(dir, "fallvoices" + set.suffix, [&] { return FallVoices(set); });
    WriteSet(dir, "hitvoices" + set.suffix, [&] { return HitVoices(set); });
  }
  WriteSet(dir, "bonescracks", BoneCracks);
  WriteSet(dir, "droppedstones", DroppedStones);
  WriteSet(dir, "bodyfalls", BodyFalls);
  WriteOne(dir, "waterIn", WaterIn);
  WriteOne(dir, "waterOut", WaterOut);
  WriteOne(dir, "click", Click);
  WriteOne(dir, "swipe", Swipe);
  WriteOne(dir, "bing", Bing);
  WriteOne(dir, "finish", Finish);
  WriteOne(dir, "winClip", WinJingle);
  WriteOne(dir, "loseClip", LoseJingle);
  WriteOne(dir, "dieClip", DieJingle);
  WriteOne(dir, "makePhoto", Shutter);
  WriteOne(dir, "getcoinSound", CoinsReceived);
  WriteOne(dir, "havecoinSound", CoinsReady);

  SeedFor("nature");
  const StereoBuffer nature = NatureLoop(24.0);
  Report("nature (left)", nature.left);
  Report("nature (right)", nature.right);
  const Measures left = Measure(nature.left);
  std::printf("%-22s loop seam jump %.4f (left)\n", "", left.edgeJump);
  std::vector<float> interleaved;
  for (std::size_t i = 0; i < nature.left.size(); ++i) {
    interleaved.push_back(nature.left[i]);
    interleaved.push_back(nature.right[i]);
  }
  if (!WriteOgg(dir + "/nature.ogg", interleaved, 2, kRate, 0.3f)) failed = true;
  return failed ? 1 : 0;
}
