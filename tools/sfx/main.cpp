// crux-sfx: makes every sound clip of the game from fixed seeds, so the files in content/sounds
// can be rebuilt and reviewed like code.
//
//   crux-sfx DIR               write every clip and sounds.json into DIR, print the figures
//   crux-sfx --only FILE DIR   write one clip (and sounds.json)
//   crux-sfx --figures DIR     print the figures of the clips already in DIR
//   crux-sfx --verify DIR      check that DIR holds what this generator makes
//   crux-sfx --list            print what each clip is and which arrays list it

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "Analysis.h"
#include "Clips.h"
#include "Wav.h"

namespace {

using namespace crux::sfx;
namespace fs = std::filesystem;

int Usage() {
  std::cerr << "usage: crux-sfx [--only FILE | --figures | --verify] DIR, or crux-sfx --list\n";
  return 2;
}

// The one path from a clip's recipe to its samples, shared by writing and verifying.
Buffer Render(const Clip& clip) {
  Buffer b = clip.make();
  Normalise(b, clip.loudnessDb);
  if (!clip.loop) {
    // Reverb and ring-outs leave long near-silent tails; they only cost bytes.
    TrimTail(b, -54.0, 0.02);
    Fade(b, 0.0005, 0.02);
  }
  // The game resamples every clip to its mix rate; keep room for the peaks that brings out.
  LimitTruePeak(b, -1.5);
  return b;
}

std::string IndexText(const std::vector<Clip>& clips) {
  nlohmann::ordered_json index = nlohmann::ordered_json::object();
  for (const auto& clip : clips)
    for (const auto& array : clip.arrays) index[array].push_back(clip.file);
  return index.dump(2) + "\n";
}

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Another compiler or C library may round a transcendental differently in the last bit; a
// sample or two of 1-LSB noise is not a different clip.
bool SameClip(const Buffer& made, const Buffer& file, std::string& why) {
  if (made.size() != file.size()) {
    why = std::to_string(file.size()) + " samples where the generator makes " + std::to_string(made.size());
    return false;
  }
  long worst = 0;
  for (std::size_t i = 0; i < made.size(); ++i) {
    const long a = std::lround(std::fmax(-1.0, std::fmin(1.0, made[i])) * 32767.0);
    const long b = std::lround(file[i] * 32768.0);
    worst = std::max(worst, std::labs(a - b));
  }
  if (worst > 2) {
    why = "samples differ by up to " + std::to_string(worst) + " steps";
    return false;
  }
  return true;
}

int List(const std::vector<Clip>& clips) {
  std::cout << "| file | arrays | made from |\n| --- | --- | --- |\n";
  for (const auto& clip : clips) {
    std::string arrays;
    for (const auto& a : clip.arrays) arrays += (arrays.empty() ? "`" : ", `") + a + "`";
    std::cout << "| " << clip.file << " | " << arrays << " | " << clip.how << " |\n";
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const std::vector<Clip> clips = Catalogue();
  if (args.size() == 1 && args[0] == "--list") return List(clips);

  enum class Mode { kWrite, kFigures, kVerify } mode = Mode::kWrite;
  std::string only;
  std::size_t at = 0;
  if (args.size() == 2 && args[0] == "--figures") {
    mode = Mode::kFigures;
    at = 1;
  } else if (args.size() == 2 && args[0] == "--verify") {
    mode = Mode::kVerify;
    at = 1;
  } else if (args.size() == 3 && args[0] == "--only") {
    only = args[1];
    at = 2;
  } else if (args.size() != 1) {
    return Usage();
  }
  if (args[at].starts_with("--")) return Usage();
  const fs::path dir = args[at];
  if (!only.empty() && std::none_of(clips.begin(), clips.end(), [&](const Clip& c) { return c.file == only; })) {
    std::cerr << "crux-sfx: no clip is called " << only << "\n";
    return 2;
  }
  if (mode == Mode::kWrite) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
      std::cerr << "crux-sfx: cannot make " << dir << ": " << ec.message() << "\n";
      return 1;
    }
  }

  std::string table = FiguresHeader();
  int failures = 0, checked = 0;
  for (const auto& clip : clips) {
    if (!only.empty() && clip.file != only) continue;
    const std::string path = (dir / clip.file).string();
    Buffer b;
    if (mode == Mode::kWrite) {
      b = Render(clip);
      if (!WriteWav(path, b)) {
        std::cerr << "crux-sfx: cannot write " << path << "\n";
        ++failures;
        continue;
      }
      // Figures of the file as written, so they match what --figures reports later.
      if (auto written = ReadWav(path)) b = std::move(*written);
    } else {
      auto read = ReadWav(path);
      if (!read) {
        std::cerr << "crux-sfx: " << path << " is missing or not a 16-bit mono PCM WAV\n";
        ++failures;
        continue;
      }
      b = std::move(*read);
      if (mode == Mode::kVerify) {
        std::string why;
        ++checked;
        if (!SameClip(Render(clip), b, why)) {
          std::cerr << "crux-sfx: " << path << " is not what the generator makes (" << why << "); run crux-sfx "
                    << dir.string() << "\n";
          ++failures;
        }
        continue;
      }
    }
    table += FiguresRow(clip.file, Analyse(b), clip.loop);
  }

  const fs::path index = dir / "sounds.json";
  if (mode == Mode::kWrite) {
    std::ofstream out(index, std::ios::trunc);
    out << IndexText(clips);
    if (!out) {
      std::cerr << "crux-sfx: cannot write " << index << "\n";
      ++failures;
    }
  } else if (mode == Mode::kVerify) {
    ++checked;
    if (ReadText(index) != IndexText(clips)) {
      std::cerr << "crux-sfx: " << index << " does not list the clips the generator makes\n";
      ++failures;
    }
  }
  if (mode == Mode::kVerify)
    std::cout << "crux-sfx verify: " << (checked - failures) << " passed, " << failures << " failed\n";
  else
    std::cout << table;
  return failures == 0 ? 0 : 1;
}
