#pragma once
// The progress file as a whole: the record's JSON text, UTF-8 without byte-order mark, encrypted.
// No header, no version: the file is the cipher text and nothing else.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/Files.h"
#include "progress/RocksXML.h"

namespace crux {

// Far beyond any record the game writes (a few kilobytes): a larger file is refused unread.
inline constexpr std::size_t kMaxProgressFileBytes = 1024 * 1024;

std::vector<std::uint8_t> EncodeProgressFile(const RocksXML& record);

struct ProgressRead {
  std::optional<RocksXML> record;
  std::string problem;  // why the bytes are not a usable progress file, when there is no record
};

// Decrypt, skip a byte-order mark if there is one, parse, check the record's rules. Never throws.
ProgressRead ReadProgressFile(std::span<const std::uint8_t> bytes);

// Writes the file crash-safely. False, with a log line, when the record breaks a rule (it would
// not load back) or the write fails; the file then keeps its previous content.
bool SaveProgressFile(const std::string& path, const RocksXML& record, files::WriteOptions options = {});

}  // namespace crux
