// crux-sfx: makes every sound clip of the game from fixed seeds, so the files in content/sounds
// can be rebuilt and reviewed like code.
//
//   crux-sfx DIR            write every clip and sounds.json into DIR, print the figures
//   crux-sfx --figures DIR  print the figures of the clips already in DIR
//   crux-sfx --only FILE DIR   write one clip (and sounds.json)
//   crux-sfx --list         print what each clip is and which arrays list it

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "Analysis.h"
#include "Clips.h"
#include "Wav.h"

namespace {

using namespace crux::sfx;

int Usage() {
  std::cerr << "usage: crux-sfx [--figures | --only FILE] DIR | --list\n";
  return 2;
}

bool WriteIndex(const std::filesystem::path& dir, const std::vector<Clip>& clips) {
  nlohmann::ordered_json index = nlohmann::ordered_json::object();
  for (const auto& clip : clips)
    for (const auto& array : clip.arrays) index[array].push_back(clip.file);
  std::ofstream out(dir / "sounds.json", std::ios::trunc);
  out << index.dump(2) << "\n";
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 1 && args[0] == "--list") {
    std::cout << "| file | arrays | made from |\n| --- | --- | --- |\n";
    for (const auto& clip : Catalogue()) {
      std::string arrays;
      for (const auto& a : clip.arrays) arrays += (arrays.empty() ? "`" : ", `") + a + "`";
      std::cout << "| " << clip.file << " | " << arrays << " | " << clip.how << " |\n";
    }
    return 0;
  }
  bool figuresOnly = false;
  std::string only;
  if (!args.empty() && args[0] == "--figures") {
    figuresOnly = true;
    args.erase(args.begin());
  } else if (args.size() >= 2 && args[0] == "--only") {
    only = args[1];
    args.erase(args.begin(), args.begin() + 2);
  }
  if (args.size() != 1 || args[0].starts_with("--")) return Usage();
  const std::filesystem::path dir = args[0];
  std::error_code ec;
  if (!figuresOnly) std::filesystem::create_directories(dir, ec);
  if (ec) {
    std::cerr << "crux-sfx: cannot make " << dir << ": " << ec.message() << "\n";
    return 1;
  }

  const std::vector<Clip> clips = Catalogue();
  bool known = only.empty();
  std::string table = FiguresHeader();
  int failures = 0;
  for (const auto& clip : clips) {
    if (!only.empty() && clip.file != only) continue;
    known = true;
    const std::string path = (dir / clip.file).string();
    Buffer b;
    if (figuresOnly) {
      auto read = ReadWav(path);
      if (!read) {
        std::cerr << "crux-sfx: " << path << " is missing or not a 16-bit mono PCM WAV\n";
        ++failures;
        continue;
      }
      b = std::move(*read);
    } else {
      b = clip.make();
      Normalise(b, clip.loudnessDb);
      if (!clip.loop) {
        // Reverb and ring-outs leave long near-silent tails; they only cost bytes.
        TrimTail(b, -54.0, 0.02);
        Fade(b, 0.0005, 0.02);
      }
      if (!WriteWav(path, b)) {
        std::cerr << "crux-sfx: cannot write " << path << "\n";
        ++failures;
        continue;
      }
    }
    table += FiguresRow(clip.file, Analyse(b), clip.loop);
  }
  if (!known) {
    std::cerr << "crux-sfx: no clip is called " << only << "\n";
    return 2;
  }
  if (!figuresOnly && !WriteIndex(dir, clips)) {
    std::cerr << "crux-sfx: cannot write " << (dir / "sounds.json") << "\n";
    ++failures;
  }
  std::cout << table;
  return failures == 0 ? 0 : 1;
}
