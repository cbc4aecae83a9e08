// The shipped clips: every array the scenes fill from content/sounds/sounds.json has clips, and
// every clip is a PCM WAV that the game's loader takes, audible, unclipped, click-free at its
// ends and as loud as the rest of its array.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "platform/Audio.h"

namespace {

namespace fs = std::filesystem;

const fs::path kSounds = fs::path(CRUX_SOURCE_CONTENT_DIR) / "sounds";

struct Wav {
  std::string error;  // empty when the file is usable
  int rate = 0;
  std::vector<float> samples;
};

// Bytes are assembled low byte first, as RIFF stores them. The top byte is widened to unsigned
// before its shift, because a value of 128 or more would otherwise reach the sign bit of an int.
std::uint32_t Get32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t{p[3]} << 24); }
std::uint16_t Get16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

// Walks the RIFF chunks as the game's loader must: fmt before data, 16-bit PCM mono at a rate
// the mixer takes, no chunk running past the end.
Wav ParseWav(const std::vector<unsigned char>& bytes) {
  Wav wav;
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
    return {.error = "not a RIFF/WAVE file"};
  // The RIFF size leaves out the tag and the size field itself, hence the 8. A file cut anywhere
  // fails here, before its chunks are looked at.
  if (Get32(bytes.data() + 4) != bytes.size() - 8) return {.error = "RIFF size does not match the file"};
  bool haveFormat = false;
  // The condition guarantees that a whole 8-byte chunk header can be read. A shorter remainder
  // ends the walk.
  for (std::size_t at = 12; at + 8 <= bytes.size();) {
    const std::uint32_t size = Get32(bytes.data() + at + 4);
    const unsigned char* body = bytes.data() + at + 8;
    // Subtracting from the file size, rather than adding to the offset, cannot wrap: the loop
    // condition has already shown that at + 8 fits.
    if (size > bytes.size() - at - 8) return {.error = "chunk runs past the end"};
    if (std::memcmp(bytes.data() + at, "fmt ", 4) == 0) {
      if (size < 16) return {.error = "fmt chunk too short"};
      if (Get16(body) != 1) return {.error = "not PCM"};
      if (Get16(body + 2) != 1) return {.error = "not mono"};
      if (Get16(body + 14) != 16) return {.error = "not 16-bit"};
      wav.rate = static_cast<int>(Get32(body + 4));
      if (wav.rate != 22050 && wav.rate != 44100) return {.error = "rate is neither 22050 nor 44100 Hz"};
      // With one channel of 2-byte samples the byte rate is twice the sample rate, so 22050 Hz
      // needs 44100, and each block is 2 bytes.
      if (Get32(body + 8) != static_cast<std::uint32_t>(wav.rate) * 2 || Get16(body + 12) != 2)
        return {.error = "byte rate or block align inconsistent"};
      haveFormat = true;
    } else if (std::memcmp(bytes.data() + at, "data", 4) == 0) {
      if (!haveFormat) return {.error = "data before fmt"};
      if (size % 2 != 0) return {.error = "odd data size"};
      wav.samples.resize(size / 2);
      // The cast to a signed 16-bit value brings back negative samples before scaling, so results
      // run from -1 to just under 1: -32768 gives -1 and 16384 gives 0.5.
      for (std::size_t i = 0; i < wav.samples.size(); ++i)
        wav.samples[i] = static_cast<std::int16_t>(Get16(body + 2 * i)) / 32768.0f;
      return wav;
    }
    // Chunk bodies are padded to an even length, and the pad byte is not counted in the size. A
    // chunk of size 3 therefore moves the offset by 8 + 3 + 1 = 12.
    at += 8 + size + (size & 1);
  }
  return {.error = haveFormat ? "no data chunk" : "no fmt chunk"};
}

Wav LoadWav(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return {.error = "cannot open"};
  return ParseWav(std::vector<unsigned char>((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>()));
}

// Full scale is 0 dB and half of it about -6 dB. Silence gets a fixed -200 because the logarithm
// of zero is minus infinity, which would upset the differences taken between clips.
double Db(double gain) { return gain > 0 ? 20 * std::log10(gain) : -200.0; }

double PeakDb(const std::vector<float>& s) {
  float peak = 0;
  for (float x : s) peak = std::max(peak, std::fabs(x));
  return Db(peak);
}

double RmsDb(const std::vector<float>& s) {
  double sum = 0;
  for (float x : s) sum += double{x} * x;
  return Db(s.empty() ? 0 : std::sqrt(sum / s.size()));
}

// Loudness of a short sound: the loudest 50 ms, so a clip's silent tail does not count against it.
double LoudestDb(const std::vector<float>& s, int rate) {
  // The window is 1102 samples at 22050 Hz and 2205 at 44100 Hz; a clip shorter than that is
  // measured whole.
  const std::size_t w = std::min(s.size(), static_cast<std::size_t>(rate / 20));
  double sum = 0, best = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    sum += double{s[i]} * s[i];
    // The running sum drops the sample that has just left the window, so the cost stays linear in
    // the clip's length.
    if (i >= w) sum -= double{s[i - w]} * s[i - w];
    // Sums count only once the window is full. With w = 4 the first one considered is at i = 3.
    if (i + 1 >= w) best = std::max(best, sum);
  }
  // An empty clip has w = 0 and skips the loop; the lower bound of 1 then keeps the division valid
  // and the result is -200.
  return Db(std::sqrt(std::max(0.0, best) / std::max<std::size_t>(w, 1)));
}

// With exceptions off, a missing or malformed index comes back as a discarded value, which is not
// an object. Callers must therefore assert is_object() before using it.
nlohmann::json LoadIndex() {
  std::ifstream file(kSounds / "sounds.json");
  return nlohmann::json::parse(file, nullptr, /*allow_exceptions=*/false);
}

// --------------------------------------------------------------- the checker itself

std::vector<unsigned char> MakeWav(std::uint16_t format, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits,
                                   std::vector<std::int16_t> samples, bool extraChunk = false) {
  std::vector<unsigned char> out;
  auto put = [&](std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
  };
  auto tag = [&](const char* t) { out.insert(out.end(), t, t + 4); };
  tag("RIFF");
  // A placeholder for the RIFF size, overwritten at the end when the total length is known.
  put(0, 4);
  tag("WAVE");
  if (extraChunk) {
    tag("LIST");
    put(3, 4);
    out.insert(out.end(), {'a', 'b', 'c', 0});  // odd size, padded
  }
  tag("fmt ");
  put(16, 4);
  put(format, 2);
  put(channels, 2);
  put(rate, 4);
  // These two fields follow from the arguments, so a stereo or 8-bit file is consistent in itself
  // and is refused for its format alone.
  put(rate * channels * bits / 8, 4);
  put(channels * bits / 8, 2);
  put(bits, 2);
  tag("data");
  put(static_cast<std::uint32_t>(samples.size() * 2), 4);
  for (auto s : samples) put(static_cast<std::uint16_t>(s), 2);
  const std::uint32_t riff = static_cast<std::uint32_t>(out.size() - 8);
  std::memcpy(out.data() + 4, &riff, 4);
  return out;
}

TEST(SoundsCheck, ReadsGoodFilesAndNamesWhatIsWrongWithBadOnes) {
  const std::vector<std::int16_t> pcm = {0, 1000, -1000, 0};
  auto truncated = MakeWav(1, 1, 22050, 16, pcm);
  // The header still holds the old size, so the mismatch is reported rather than the data chunk
  // running past the end.
  truncated.resize(truncated.size() - 3);
  auto dataFirst = MakeWav(1, 1, 22050, 16, pcm);
  // The first chunk name is at 12 and, after an 8-byte header and 16 bytes of format, the second
  // is at 36. Swapping just the names leaves both sizes valid, so order is the only thing wrong.
  std::swap_ranges(dataFirst.begin() + 12, dataFirst.begin() + 16, dataFirst.begin() + 36);  // rename chunks
  struct Case {
    const char* name;
    std::vector<unsigned char> bytes;
    const char* error;
  } cases[] = {
      {"plain", MakeWav(1, 1, 22050, 16, pcm), ""},
      {"with a padded extra chunk", MakeWav(1, 1, 44100, 16, pcm, true), ""},
      {"float samples", MakeWav(3, 1, 22050, 16, pcm), "not PCM"},
      {"stereo", MakeWav(1, 2, 22050, 16, pcm), "not mono"},
      {"8-bit", MakeWav(1, 1, 22050, 8, pcm), "not 16-bit"},
      {"48 kHz", MakeWav(1, 1, 48000, 16, pcm), "rate is neither 22050 nor 44100 Hz"},
      {"cut short", truncated, "RIFF size does not match the file"},
      {"data before fmt", dataFirst, "data before fmt"},
      {"empty", {}, "not a RIFF/WAVE file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Wav wav = ParseWav(c.bytes);
    EXPECT_EQ(wav.error, c.error);
    if (wav.error.empty()) {
      EXPECT_EQ(wav.samples.size(), pcm.size());
    }
  }
}

// --------------------------------------------------------------- the shipped clips

TEST(Sounds, IndexHasEveryArrayTheScenesFill) {
  const nlohmann::json index = LoadIndex();
  ASSERT_TRUE(index.is_object()) << "content/sounds/sounds.json is missing or not a JSON object";
  const char* needed[] = {// the climber, its three voice sets and the water
                          "footsteps", "jumps", "bodyfalls", "fallvoices", "hitvoices", "bonescracks", "droppedstones",
                          "jumpsW", "hitvoicesW", "fallvoicesW", "jumpsZ", "hitvoicesZ", "fallvoicesZ", "waterIn",
                          "waterOut",
                          // the climb screens
                          "click", "loseClip", "winClip", "dieClip", "makePhoto", "swipe", "bing", "finish", "nature",
                          // the main menu and its ragdoll
                          "stonedrops", "bodydrops", "getcoinSound", "havecoinSound"};
  for (const char* array : needed) {
    SCOPED_TRACE(array);
    // This has to stop the test when the key is absent, because operator[] on a const JSON object
    // requires the key to exist.
    ASSERT_TRUE(index.contains(array));
    ASSERT_TRUE(index[array].is_array());
    EXPECT_FALSE(index[array].empty());
    for (const auto& file : index[array]) EXPECT_TRUE(file.is_string());
  }
}

TEST(Sounds, EveryListedClipIsLoadableAudibleAndClean) {
  // Capturing starts before the first clip is loaded, so that the check at the end covers whatever
  // the loader logs for the whole set.
  crux::testing::LogCapture log;
  const nlohmann::json index = LoadIndex();
  ASSERT_TRUE(index.is_object());
  for (const auto& [array, files] : index.items()) {
    std::vector<double> loudness;
    for (const auto& name : files) {
      const std::string file = name.get<std::string>();
      SCOPED_TRACE(array + ": " + file);
      const Wav wav = LoadWav(kSounds / file);
      // A failed parse leaves the rate at 0 and no samples, so the test must stop before it
      // divides by one and reads the ends of the other.
      ASSERT_EQ(wav.error, "");
      const double seconds = static_cast<double>(wav.samples.size()) / wav.rate;
      // And the game's own loader takes it as it stands.
      const crux::AudioClip clip = crux::AudioClip::Load((kSounds / file).string());
      ASSERT_FALSE(clip.Empty());
      EXPECT_NEAR(clip.Length(), seconds, 0.01);
      EXPECT_GT(seconds, 0.02);
      EXPECT_LE(seconds, 30.0);
      EXPECT_GT(RmsDb(wav.samples), -45.0) << "silent or nearly so";
      // -1 dB allows a peak of about 0.89 of full scale.
      EXPECT_LE(PeakDb(wav.samples), -1.0) << "no headroom: clips at full volume would distort";
      const double first = std::fabs(wav.samples.front()), last = std::fabs(wav.samples.back());
      if (array == "nature") {
        // A loop joins its end to its start: the step there must look like any other step.
        double steps = 0;
        for (std::size_t i = 1; i < wav.samples.size(); ++i) steps += std::fabs(wav.samples[i] - wav.samples[i - 1]);
        // N samples have N - 1 steps between them. The seam may be up to four times the average
        // step.
        const double meanStep = steps / (wav.samples.size() - 1);
        EXPECT_LT(std::fabs(wav.samples.front() - wav.samples.back()), 4 * meanStep);
      } else {
        // -50 dB is about 0.003 of full scale, roughly 103 in 16-bit units, and the larger of the
        // two ends has to stay below it.
        EXPECT_LT(Db(std::max(first, last)), -50.0) << "starts or stops on a step: it would click";
      }
      loudness.push_back(LoudestDb(wav.samples, wav.rate));
    }
    // A spread needs at least two clips. The limit of 1.5 dB lets the loudest have about 1.19
    // times the amplitude of the quietest.
    if (loudness.size() > 1) {
      const auto [quiet, loud] = std::minmax_element(loudness.begin(), loudness.end());
      EXPECT_LT(*loud - *quiet, 1.5) << array << ": a random pick from one array must not jump in loudness";
    }
  }
  EXPECT_TRUE(log.lines.empty());
}

TEST(Sounds, FolderHoldsOnlyListedClipsAndStaysSmall) {
  const nlohmann::json index = LoadIndex();
  ASSERT_TRUE(index.is_object());
  // A set, because one clip may serve several arrays.
  std::set<std::string> listed;
  for (const auto& [array, files] : index.items())
    for (const auto& file : files) listed.insert(file.get<std::string>());
  std::uintmax_t bytes = 0;
  for (const auto& entry : fs::directory_iterator(kSounds)) {
    if (entry.path().extension() != ".wav") continue;
    // The comparison uses the bare file name, so an index entry with a folder in it would not
    // match.
    EXPECT_TRUE(listed.contains(entry.path().filename().string())) << entry.path() << " is in no array";
    bytes += entry.file_size();
  }
  // The limit is 3 MiB for all the clips together, counted from file sizes on disk.
  EXPECT_LT(bytes, 3u * 1024 * 1024);
}

}  // namespace
