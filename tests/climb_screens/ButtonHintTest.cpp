// The small line under a button's caption ("Full health after a short ad") on the real climb
// screens, laid out by the game's font: in every language its letters keep clear of the button's
// rim instead of sitting on its lower edge.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "LabelLayout.h"
#include "ScreensFixture.h"
#include "engine/gfx/FontAtlas.h"
#include "engine/gfx/NullGraphics.h"
#include "locale/DescriptionsJson.h"
#include "locale/Locale.h"

namespace crux::testing {
namespace {

// Canvas units from the bottom of the button's face to the lowest line of its hint.
float HintClearance(const gfx::TextSystem& font, const GameObject& button) {
  const GameObject* face = nullptr;
  const ui::Text* hint = nullptr;
  for (const ui::Text* t : button.GetComponentsInChildren<ui::Text>(true))
    if (t->gameObject().name() == "Hint") hint = t;
  if (!hint) return NAN;
  face = &hint->transform().parent()->gameObject();
  const ui::RectTransform& h = ui::RectOf(hint->gameObject());
  const ui::RectTransform& f = *face->GetComponent<ui::RectTransform>();
  const ui::Rect r = h.localRect();
  const float scale = std::fabs(h.LocalToScreen({0, 1}).y - h.LocalToScreen({0, 0}).y);
  const float rectAbove = (h.LocalToScreen(r.min()).y - f.LocalToScreen(f.localRect().min()).y) / scale;
  const gfx::TextLayout layout = LayOutLabel(font, *hint);
  // Centred in its rectangle: what the block leaves free splits above and below it.
  return rectAbove + (r.height - layout.height) * 0.5f;
}

TEST(ButtonHints, KeepClearOfTheButtonsRimInEveryLanguage) {
  engine::gfx::NullGraphics graphics;
  const std::unique_ptr<engine::gfx::FontAtlas> font = engine::gfx::FontAtlas::Create(graphics);
  if (!font) GTEST_SKIP() << "no game font on this machine";
  Locale::LoadLocalDescriptionData(LoadDescriptionsResource("Langbase"));
  for (int l = 0; l <= static_cast<int>(Lang::CN); ++l) {
    Locale::SetLocale(static_cast<Lang>(l));
    SCOPED_TRACE(LangCode(static_cast<Lang>(l)));
    struct Case {
      const char* button;
      void (*open)(UI&);
    };
    const Case cases[] = {{"PauseRestart", [](UI& u) { u.OpenPause(); }},
                          {"LoseAskRestart", [](UI& u) { u.OpenLoseAsk(); }},
                          {"EndContinue", [](UI& u) { u.OpenEnd(kOutcomeDie); }}};
    for (const Case& c : cases) {
      Screens s;
      c.open(s.ui());
      s.host.RunFrame();  // the panel's labels take their texts
      const GameObject* button = nullptr;
      for (ui::Button* b : s.engine().FindObjectsOfType<ui::Button>())
        if (b->gameObject().name() == c.button) button = &b->gameObject();
      ASSERT_NE(button, nullptr) << c.button;
      EXPECT_GE(HintClearance(*font, *button), 12) << c.button;
    }
  }
  Locale::SetLocale(Lang::EN);
}

}  // namespace
}  // namespace crux::testing
