#include <gtest/gtest.h>

#include "LocaleFixture.h"
#include "locale/DescriptionLoader.h"
#include "locale/Locale.h"
#include "platform/UI.h"

namespace crux {
namespace {

using testing::LocaleTest;

DescriptionsData Document() {
  return {.descriptions = {
              {"rockName3", {{"EN", "Red wall"}, {"RU", "Красная стена"}, {"DE", "Rote Wand"}}},
              {"play", {{"EN", "Play"}, {"RU", "Играть"}}},
          }};
}

class DescriptionLoaderTest : public LocaleTest {
 protected:
  void SetUp() override {
    LocaleTest::SetUp();
    Locale::LoadLocalDescriptionData(Document());
    Locale::SetLocale(Lang::EN);
  }
  void Frame() { canvas.Update({.deltaTime = 1.0f / 30, .unscaledDeltaTime = 1.0f / 30}); }
  // A label with a loader on the same element.
  DescriptionLoader& Label(ui::Element& parent, const char* code, bool upper = false) {
    ui::Element& e = parent.AddChild(code);
    e.Add<ui::Text>();
    auto& loader = e.Add<DescriptionLoader>();
    loader.descriptionCode = code;
    loader.upper = upper;
    return loader;
  }

  ui::Canvas canvas;
};

TEST_F(DescriptionLoaderTest, ShowsTheCurrentLanguageAtItsFirstFrame) {
  DescriptionLoader& name = Label(canvas.root(), "rockName3", /*upper=*/true);
  ui::Text* text = name.currentText.Get();
  ASSERT_NE(text, nullptr) << "takes the label on its own element";
  EXPECT_EQ(text->text, "");  // nothing before its first frame
  Frame();
  EXPECT_EQ(text->text, "RED WALL");
  EXPECT_EQ(name.description(), "Red wall") << "kept in the document's own case";
}

TEST_F(DescriptionLoaderTest, ReloadLangRefreshesLabelsOnHiddenPanelsToo) {
  ui::Element& settings = canvas.root().AddChild("settingsPanel");
  DescriptionLoader& hidden = Label(settings, "play");
  DescriptionLoader& shown = Label(canvas.root(), "rockName3");
  Frame();
  settings.SetActive(false);
  Locale::ReloadLang(Lang::RU);
  EXPECT_EQ(shown.currentText->text, "Красная стена");
  EXPECT_EQ(hidden.currentText->text, "Играть");
  // A panel that has never been shown speaks the new language too.
  ui::Element& later = canvas.root().AddChild("later");
  later.SetActive(false);
  DescriptionLoader& never = Label(later, "rockName3");
  Locale::ReloadLang(Lang::DE);
  EXPECT_EQ(never.currentText->text, "Rote Wand");
  EXPECT_EQ(hidden.currentText->text, "play") << "no German text: the code shows";
}

TEST_F(DescriptionLoaderTest, DrivesAnotherLabelAndSurvivesItsLoss) {
  ui::Element& caption = canvas.root().AddChild("caption");
  ui::Text& text = caption.Add<ui::Text>();
  ui::Element& holder = canvas.root().AddChild("holder");
  auto& loader = holder.Add<DescriptionLoader>();
  loader.descriptionCode = "play";
  loader.currentText = ui::RefOf(text);
  Frame();
  EXPECT_EQ(text.text, "Play");
  caption.Destroy();
  Frame();
  Locale::ReloadLang(Lang::RU);  // the label is gone: nothing to show, nothing breaks
  EXPECT_EQ(loader.description(), "Играть");
  // A destroyed loader leaves the refresh list once it is released.
  const std::size_t before = LocalizedLabel::RegisteredCount();
  holder.Destroy();
  Frame();
  EXPECT_EQ(LocalizedLabel::RegisteredCount(), before - 1);
  Locale::ReloadLang(Lang::EN);
}

}  // namespace
}  // namespace crux
