// Progress file bytes through the reader the game's Load uses. The first byte picks the layer:
// odd means the rest is plain text to encrypt first, so mutations reach the JSON and the rules
// instead of dying in the padding check; even means the rest is the file's bytes as they stand.
// Whatever reads back must write and read back to the same text.

#include <cstdint>
#include <cstdlib>
#include <span>
#include <string_view>

#include "progress/ProgressCipher.h"
#include "progress/ProgressFile.h"
#include "progress/ProgressJson.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const bool plain = (data[0] & 1) != 0;
  std::span<const std::uint8_t> rest(data + 1, size - 1);
  std::vector<std::uint8_t> cipher =
      plain ? crux::EncryptProgress(std::string_view(reinterpret_cast<const char*>(rest.data()), rest.size()))
            : std::vector<std::uint8_t>(rest.begin(), rest.end());
  crux::ProgressRead read = crux::ReadProgressFile(cipher);
  if (!read.record) return 0;
  const std::string text = crux::RecordToJson(*read.record);
  crux::ProgressRead again = crux::ReadProgressFile(crux::EncodeProgressFile(*read.record));
  if (!again.record || crux::RecordToJson(*again.record) != text) std::abort();
  return 0;
}
