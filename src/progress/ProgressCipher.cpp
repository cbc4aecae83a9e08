/*
 * Turns the progress text into DES-CBC cipher bytes and back. Both directions build the key
 * schedule from the eight bytes of the key text and then hand that same array to Nettle as the
 * starting chaining block. Encryption pads first and encrypts in place; decryption checks the
 * length before it starts and the padding afterwards, and returns either failure as text.
 */
#include "progress/ProgressCipher.h"

#include <nettle/cbc.h>
#include <nettle/des.h>

#include <array>
#include <stdexcept>

namespace crux {
namespace {

using KeyBytes = std::array<std::uint8_t, DES_KEY_SIZE>;

KeyBytes KeyAndIv() {
  const std::string text = ProgressKeyText();
  // A wrong length is a build mistake, not a damaged file, so it throws instead of becoming a
  // decryption error.
  if (text.size() != DES_KEY_SIZE) throw std::logic_error("the progress key text must be 8 characters");
  KeyBytes key{};
  for (std::size_t i = 0; i < key.size(); ++i) key[i] = static_cast<std::uint8_t>(text[i]);
  return key;
}

des_ctx Schedule(const KeyBytes& key) {
  des_ctx ctx{};
  // Nettle answers 0 for DES's weak keys; the schedule is still made and such a key still works,
  // so the result only matters to whoever picks the key.
  des_set_key(&ctx, key.data());
  return ctx;
}

}  // namespace

std::string ProgressKeyText() { return std::string(CRUX_PROGRESS_KEY_HEAD) + CRUX_PROGRESS_KEY_TAIL; }

std::vector<std::uint8_t> EncryptProgress(std::string_view plain) {
  // For 13 bytes the remainder is 5, so three bytes of value 3 are added and the result is 16
  // long.
  const std::size_t pad = DES_BLOCK_SIZE - plain.size() % DES_BLOCK_SIZE;  // 1..8: a full block when aligned
  std::vector<std::uint8_t> bytes(plain.begin(), plain.end());
  bytes.insert(bytes.end(), pad, static_cast<std::uint8_t>(pad));
  // Nettle overwrites this array with the last cipher block, so the schedule is made before the
  // call and every call takes a new copy.
  KeyBytes iv = KeyAndIv();
  const des_ctx ctx = Schedule(iv);
  cbc_encrypt(&ctx, reinterpret_cast<nettle_cipher_func*>(des_encrypt), DES_BLOCK_SIZE, iv.data(), bytes.size(),
              bytes.data(), bytes.data());
  return bytes;
}

DecryptedProgress DecryptProgress(std::span<const std::uint8_t> cipher) {
  // Zero is a multiple of 8 and would pass the next test, leaving back() to read from an empty
  // vector.
  if (cipher.empty()) return {.error = "the file is empty"};
  if (cipher.size() % DES_BLOCK_SIZE != 0)
    return {.error = "the file is not a whole number of 8-byte cipher blocks (truncated?)"};
  std::vector<std::uint8_t> plain(cipher.size());
  KeyBytes iv = KeyAndIv();
  const des_ctx ctx = Schedule(iv);
  cbc_decrypt(&ctx, reinterpret_cast<nettle_cipher_func*>(des_decrypt), DES_BLOCK_SIZE, iv.data(), cipher.size(),
              plain.data(), cipher.data());
  const std::uint8_t pad = plain.back();
  bool padded = pad >= 1 && pad <= DES_BLOCK_SIZE;
  // With pad 3 on 16 bytes this compares indexes 13 to 15. A pad outside 1..8 is never subtracted,
  // and one inside cannot exceed the size, which is at least one block.
  for (std::size_t i = plain.size() - (padded ? pad : 0); padded && i < plain.size(); ++i) padded = plain[i] == pad;
  if (!padded) return {.error = "bad padding after decryption (wrong key, or not a progress file)"};
  plain.resize(plain.size() - pad);
  return {.ok = true, .text = std::string(plain.begin(), plain.end())};
}

}  // namespace crux
