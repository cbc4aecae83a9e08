#pragma once
// Reading the descriptions document.
//
// A broken document never stops the game: text that is not JSON, or whose top level is not an
// object with a "descriptions" array, gives an empty table; an entry or item of the wrong shape
// is skipped and the rest is kept. Either way one warning line names the document and the first
// problems. Unknown keys are ignored. A description without a usable "descriptionItems" array
// is kept with no texts (its labels show the code); one without a "descriptionCode" string is
// dropped, since nothing could look it up.

#include <string_view>

#include "locale/DescriptionsData.h"

namespace crux {

// `source` names the document in the log line.
DescriptionsData ParseDescriptions(std::string_view jsonText, std::string_view source);

// Reads and parses the text resource `name` ("Langbase"); an empty record when it is missing.
DescriptionsData LoadDescriptionsResource(std::string_view name);

}  // namespace crux
