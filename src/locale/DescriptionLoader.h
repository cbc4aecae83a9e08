#pragma once
// A label that shows the text of one description code in the current language, and shows it
// again whenever the language changes, on hidden panels too.

#include <string>

#include "locale/LocalizedLabel.h"
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/UIGraphic.h"

namespace crux {

class DescriptionLoader : public Behaviour<DescriptionLoader>, public LocalizedLabel {
 public:
  // The label it drives; when unset, the text label on its own object.
  Ref<ui::Text> currentText;
  std::string descriptionCode;
  bool upper = false;

  // The text last looked up, before upper-casing.
  const std::string& description() const { return description_; }

  // Looks the text up and shows it.
  void Init() override;

  void VisitRefs(RefVisitor& v) override { v(currentText); }

 protected:
  void Awake() override { FindOwnLabel(); }
  void Start() override { Init(); }

 private:
  void FindOwnLabel();
  std::string description_;
};

}  // namespace crux
