#include "progress/ProgressFile.h"

#include "platform/Log.h"
#include "progress/ProgressCipher.h"
#include "progress/ProgressJson.h"
#include "progress/RecordRules.h"

namespace crux {

std::vector<std::uint8_t> EncodeProgressFile(const RocksXML& record) {
  return EncryptProgress(RecordToJson(record, JsonStyle::File));
}

ProgressRead ReadProgressFile(std::span<const std::uint8_t> bytes) {
  DecryptedProgress plain = DecryptProgress(bytes);
  if (!plain.ok) return {.problem = plain.error};
  std::string_view text = plain.text;
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  ParsedRecord parsed = RecordFromJson(text);
  if (!parsed.record) return {.problem = parsed.error};
  if (std::string problem = FindRecordProblem(*parsed.record); !problem.empty()) return {.problem = problem};
  return {.record = std::move(parsed.record)};
}

bool SaveProgressFile(const std::string& path, const RocksXML& record, files::WriteOptions options) {
  // Writing a record that breaks a rule would turn the next start into a damaged-file recovery
  // and throw the player's last good save away; keep that save instead.
  if (std::string problem = FindRecordProblem(record); !problem.empty()) {
    log::Error("progress not saved to " + path + ": the record is invalid (" + problem + ")");
    return false;
  }
  return files::WriteAtomic(path, EncodeProgressFile(record), options);
}

}  // namespace crux
