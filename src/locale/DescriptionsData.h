#pragma once
// The records of the descriptions document. Their field names are the document's JSON keys:
//   {"descriptions": [{"descriptionCode": "winHeader",
//                      "descriptionItems": [{"language": "EN", "descriptionItem": "You win!"}, ...]},
//                     ...]}

#include <string>
#include <vector>

namespace crux {

struct DescriptionItem {
  std::string language;         // a language code such as "EN"
  std::string descriptionItem;  // the text in that language; may hold line breaks
};

struct Description {
  std::string descriptionCode;
  std::vector<DescriptionItem> descriptionItems;
};

struct DescriptionsData {
  std::vector<Description> descriptions;
};

}  // namespace crux
