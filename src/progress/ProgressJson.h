#pragma once
// The progress record as JSON text: keys in the record's declaration order, floats as the
// shortest decimal that reads back to the same single-precision value (26.2, not
// 26.200000762939453), the coin balance in the guarded number's own form {"key","masked","check"}.

#include <optional>
#include <string>
#include <string_view>

#include "progress/RocksXML.h"

namespace crux {

enum class JsonStyle {
  File,     // compact, coins in guarded form: what the progress file holds
  Display,  // indented, coins as the plain number: for people reading it
};

std::string RecordToJson(const RocksXML& record, JsonStyle style = JsonStyle::File);

struct ParsedRecord {
  std::optional<RocksXML> record;
  std::string error;  // the first problem found, naming the field, when there is no record
};

// Reads the File form. Every key must be there with the right type; unknown keys are ignored.
// Checks the shape only; the record's rules are checked by FindRecordProblem.
ParsedRecord RecordFromJson(std::string_view text);

}  // namespace crux
