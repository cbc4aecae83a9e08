// crux-save-storm DATA_DIR [SAVES]: opens the data folder as the game does (its lock, then the
// progress record), then counts one crack after another, saving after each exactly as a climb
// does, and prints each count once its save has returned. Whatever count was printed last
// before a kill is what the file must hold afterwards, or the one after it.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/Files.h"
#include "progress/XML.h"

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: crux-save-storm DATA_DIR [SAVES]\n");
    return 2;
  }
  crux::files::SetDataDirOverride(argv[1]);
  const long saves = argc == 3 ? std::strtol(argv[2], nullptr, 10) : -1;
  std::string problem;
  auto lock = crux::files::DataDirLock::Take(crux::files::DataPath(), problem);
  if (!lock) {
    std::fprintf(stderr, "crux-save-storm: %s\n", problem.c_str());
    return 1;
  }
  crux::XML xml;
  xml.Load();
  for (long n = 0; saves < 0 || n < saves; ++n) {
    crux::CountCrack(xml.rocksxml);
    if (!xml.Save()) return 1;
    std::printf("%d\n", xml.rocksxml.cracks);
    std::fflush(stdout);
  }
  return 0;
}
