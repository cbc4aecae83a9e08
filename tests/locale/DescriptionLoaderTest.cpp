/*
 * Checks that DescriptionLoader puts the text for its code into a label and keeps it up to date
 * when the language changes. The fixture loads a small table, picks English and opens a scene with
 * an empty canvas; each test adds labels and runs frames. A loader fills its label at its first
 * frame, and after that Locale::ReloadLang reaches it through a shared list of registered labels,
 * even when its panel is hidden.
 */
#include <gtest/gtest.h>

#include "LocaleFixture.h"
#include "engine/host/HeadlessHost.h"
#include "locale/DescriptionLoader.h"
#include "locale/Locale.h"
#include "platform/Engine.h"
#include "platform/UI.h"

namespace crux {
namespace {

using testing::LocaleTest;

// The second entry has no German text on purpose, to show the fallback to the code.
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
    // The table and the language are in place before the scene loads, so a loader finds its text
    // at its first frame.
    Locale::LoadLocalDescriptionData(Document());
    Locale::SetLocale(Lang::EN);
    host.engine().scenes().Register("Menu", [this](Scene& scene) {
      canvas = &scene.CreateObject("Canvas");
      canvas->AddComponent<ui::Canvas>();
    });
    host.engine().scenes().LoadScene("Menu");
    host.RunFrame();
  }
  void Frame() { host.RunFrame(); }
  // A label with a loader on the same object.
  DescriptionLoader& Label(GameObject& parent, const char* code, bool upper = false) {
    GameObject& e = ui::AddElement(parent, code);
    e.AddComponent<ui::Text>();
    auto& loader = e.AddComponent<DescriptionLoader>();
    // Setting the code after the component is added is early enough, because the label is not
    // filled before the next frame.
    loader.descriptionCode = code;
    loader.upper = upper;
    return loader;
  }

  engine::HeadlessHost host;
  GameObject* canvas = nullptr;
};

TEST_F(DescriptionLoaderTest, ShowsTheCurrentLanguageAtItsFirstFrame) {
  DescriptionLoader& name = Label(*canvas, "rockName3", /*upper=*/true);
  ui::Text* text = name.currentText.Get();
  ASSERT_NE(text, nullptr) << "takes the label on its own element";
  EXPECT_EQ(text->text, "");  // nothing before its first frame
  Frame();
  EXPECT_EQ(text->text, "RED WALL");
  // Upper case is applied to what the label shows; the loader's own description stays as written.
  EXPECT_EQ(name.description(), "Red wall") << "kept in the document's own case";
}

TEST_F(DescriptionLoaderTest, ReloadLangRefreshesLabelsOnHiddenPanelsToo) {
  GameObject& settings = ui::AddElement(*canvas, "settingsPanel");
  DescriptionLoader& hidden = Label(settings, "play");
  DescriptionLoader& shown = Label(*canvas, "rockName3");
  // Both loaders get their first frame here, so the panel hidden next holds one that has already
  // started.
  Frame();
  settings.SetActive(false);
  Locale::ReloadLang(Lang::RU);
  EXPECT_EQ(shown.currentText->text, "Красная стена");
  EXPECT_EQ(hidden.currentText->text, "Играть");
  // A panel that has never been shown speaks the new language too.
  GameObject& later = ui::AddElement(*canvas, "later");
  // Hidden before the label is added, so that loader never gets a frame and can learn of the
  // language through ReloadLang alone.
  later.SetActive(false);
  DescriptionLoader& never = Label(later, "rockName3");
  Locale::ReloadLang(Lang::DE);
  EXPECT_EQ(never.currentText->text, "Rote Wand");
  EXPECT_EQ(hidden.currentText->text, "play") << "no German text: the code shows";
}

TEST_F(DescriptionLoaderTest, DrivesAnotherLabelAndSurvivesItsLoss) {
  GameObject& caption = ui::AddElement(*canvas, "caption");
  ui::Text& text = caption.AddComponent<ui::Text>();
  GameObject& holder = ui::AddElement(*canvas, "holder");
  auto& loader = holder.AddComponent<DescriptionLoader>();
  loader.descriptionCode = "play";
  // The holder has no label of its own, so the loader is pointed at the caption's.
  loader.currentText = text;
  Frame();
  EXPECT_EQ(text.text, "Play");
  // The caption is gone once the next frame has run, and the reference to its text must not be
  // used from there on. The loader stays, and still updates its description.
  host.engine().Destroy(caption);
  Frame();
  Locale::ReloadLang(Lang::RU);  // the label is gone: nothing to show, nothing breaks
  EXPECT_EQ(loader.description(), "Играть");
  // A destroyed loader leaves the refresh list once it is released.
  const std::size_t before = LocalizedLabel::RegisteredCount();
  host.engine().Destroy(holder);
  // The count drops when the destroyed object is released, which takes a frame.
  Frame();
  EXPECT_EQ(LocalizedLabel::RegisteredCount(), before - 1);
  // Goes through the list once more, now without the destroyed loader.
  Locale::ReloadLang(Lang::EN);
}

}  // namespace
}  // namespace crux
