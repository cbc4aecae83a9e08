#pragma once
// Shared by the progress tests: a temporary data directory with a fixed wall clock, and ways to
// write progress files by hand.

#include <gtest/gtest.h>
#include <nettle/cbc.h>
#include <nettle/des.h>

#include <filesystem>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "TempDataDir.h"
#include "common/DateTime.h"
#include "platform/Files.h"
#include "progress/ProgressCipher.h"
#include "progress/ProgressJson.h"
#include "progress/XML.h"

namespace crux::testing {

inline constexpr DateTime kTestNow{2019, 12, 31, 23, 30, 0};

class ProgressDir {
 public:
  ProgressDir() {
    previous_ = SetWallClock([] { return kTestNow; });
  }
  ~ProgressDir() { SetWallClock(std::move(previous_)); }

  std::string File() const { return dir / "progress.7rx"; }
  std::string Legacy() const { return dir / "progress.7r"; }

  // A player who has played a while: the catalogue with another coin balance, saved.
  void SavePlayed(int coins) const {
    XML played;
    played.Load();
    played.rocksxml.coins = coins;
    ASSERT_TRUE(played.Save());
  }

  void Write(const std::vector<std::uint8_t>& bytes) const { ASSERT_TRUE(files::WriteAtomic(File(), bytes)); }
  void WritePlain(const std::string& text) const { Write(EncryptProgress(text)); }

  // The plain text of the progress file, or "" when it does not decrypt.
  std::string PlainText() const {
    auto bytes = files::ReadAll(File());
    return bytes ? DecryptProgress(*bytes).text : std::string();
  }

  // Every "<file>.damaged-*" beside the progress file.
  std::vector<std::string> KeptAside() const {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
      if (entry.path().filename().string().starts_with("progress.7rx.damaged-")) found.push_back(entry.path());
    return found;
  }

  TempDataDir dir;

 private:
  WallClock previous_;
};

// DES-CBC with the given key as key and IV, no padding added: for files the game would never write.
inline std::vector<std::uint8_t> RawDesCbc(std::vector<std::uint8_t> bytes, const std::string& key) {
  des_ctx ctx{};
  des_set_key(&ctx, reinterpret_cast<const std::uint8_t*>(key.data()));
  std::vector<std::uint8_t> iv(key.begin(), key.end());
  cbc_encrypt(&ctx, reinterpret_cast<nettle_cipher_func*>(des_encrypt), DES_BLOCK_SIZE, iv.data(), bytes.size(),
              bytes.data(), bytes.data());
  return bytes;
}

inline std::vector<std::uint8_t> Pkcs7(const std::string& text) {
  std::vector<std::uint8_t> bytes(text.begin(), text.end());
  const std::size_t pad = 8 - bytes.size() % 8;
  bytes.insert(bytes.end(), pad, static_cast<std::uint8_t>(pad));
  return bytes;
}

}  // namespace crux::testing
