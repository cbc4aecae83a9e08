#pragma once
// Labels that show a description and must show it again when the language changes.
//
// Every object of a class derived from LocalizedLabel is registered from construction to
// destruction, whether its panel is shown or not, so a language switch reaches labels on hidden
// panels too and a panel opened later already speaks the new language.

#include <cstddef>
#include <string>

namespace crux {

class LocalizedLabel {
 public:
  LocalizedLabel();
  LocalizedLabel(const LocalizedLabel&);
  LocalizedLabel& operator=(const LocalizedLabel&) { return *this; }
  virtual ~LocalizedLabel();

  // Looks the text up again and shows it.
  virtual void Init() = 0;

  // Calls Init on every label alive now, in the order they were made. A label made during the
  // pass is left for the next one; a label destroyed during it is skipped.
  static void InitAll();
  static std::size_t RegisteredCount();

 private:
  // Tells a label from a later one made at the same address during a refresh pass.
  unsigned long long serial_;
};

// What a label shows for a code: `description` in the document's own case (the label keeps it
// for others to read) and `shown`, upper-cased when the label asks for capitals.
struct LabelText {
  std::string description;
  std::string shown;
};
LabelText LookUpLabelText(const std::string& descriptionCode, bool upper);

}  // namespace crux
