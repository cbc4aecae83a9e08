#pragma once
// The progress file's outer layer: DES in CBC mode with PKCS#7 padding, key and IV both the eight
// ASCII bytes of the key text. Standard enough that any DES tool opens the file.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace crux {

// The eight-character key text, joined at run time from the two pieces the build supplies.
std::string ProgressKeyText();

// Always a whole number of 8-byte blocks, 1 to 8 bytes longer than `plain`.
std::vector<std::uint8_t> EncryptProgress(std::string_view plain);

struct DecryptedProgress {
  bool ok = false;
  std::string text;   // the plain bytes when ok
  std::string error;  // why not, when not ok
};

// Fails (never throws) on an empty or partial block, or padding that is not PKCS#7: a truncated
// file, another file, or the wrong key.
DecryptedProgress DecryptProgress(std::span<const std::uint8_t> cipher);

}  // namespace crux
