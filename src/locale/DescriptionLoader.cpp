#include "locale/DescriptionLoader.h"

#include "platform/UIElement.h"

namespace crux {

void DescriptionLoader::FindOwnLabel() {
  if (currentText) return;
  if (ui::Text* own = element().Get<ui::Text>()) currentText = ui::RefOf(*own);
}

void DescriptionLoader::Init() {
  FindOwnLabel();
  const LabelText text = LookUpLabelText(descriptionCode, upper);
  description_ = text.description;
  if (ui::Text* label = currentText.Get()) label->text = text.shown;
}

}  // namespace crux
