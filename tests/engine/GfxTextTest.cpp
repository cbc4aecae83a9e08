#include <gtest/gtest.h>

#include <cstdio>
#include <nlohmann/json.hpp>

#include "GfxFixture.h"
#include "LogCapture.h"
#include "engine/gfx/FontAtlas.h"
#include "engine/gfx/NullGraphics.h"
#include "engine/gfx/TextLayout.h"
#include "platform/Files.h"

namespace crux::testing {
namespace {

using namespace crux::gfx;
using engine::gfx::FontAtlas;
using engine::gfx::LayoutText;

// One sentence per language the game ships, with each language's own letters.
const std::pair<const char*, const char*> kSamples[] = {
    {"EN", "Climb to the top of the rock!"},
    {"RU", "Доберись до вершины скалы! Ёж, щука, ъ"},
    {"DE", "Klettere bis zum Gipfel! Größe, Füße, Ärger"},
    {"FR", "Grimpe jusqu'au sommet ! Élève, garçon, œuvre"},
    {"IT", "Arrampicati fino alla cima! Perché è più"},
    {"ES", "¡Escala hasta la cima! ¿Año? Niño, canción"},
    {"PT", "Escale até o topo! Ação, coração, você"},
    {"CN", "爬到岩石的顶端！生命值，金币，骨折。"},
};

// Every glyph one unit wide per pixel of size; lines 1.25 tall: exact arithmetic for layout.
class Monospace final : public engine::gfx::FontMetrics {
 public:
  float Advance(char32_t) const override { return 0.5f; }
  float Kerning(char32_t, char32_t) const override { return 0; }
  float Ascent() const override { return 1; }
  float LineSkip() const override { return 1.25f; }
};

std::vector<std::u32string> Lines(const TextLayout& layout) {
  std::vector<std::u32string> lines;
  float baseline = 1e9f;
  for (const PlacedGlyph& g : layout.glyphs) {
    if (g.baseline != baseline) lines.emplace_back(), baseline = g.baseline;
    lines.back().push_back(g.codepoint);
  }
  return lines;
}

TEST(GfxTextLayoutTest, WordsWrapAtSpacesAndChineseAnywhere) {
  Monospace m;
  TextStyle style{.fontSize = 10};  // 5 pixels a glyph
  struct Case {
    std::u32string text;
    float width;
    std::vector<std::u32string> lines;
  } cases[] = {
      {U"climb the rock", 50, {U"climb the", U"rock"}},
      {U"climb   the rock", 30, {U"climb", U"the", U"rock"}},  // spaces at a wrap vanish
      {U"unbreakable", 30, {U"unbrea", U"kable"}},             // a word wider than the line
      {U"爬到岩石的顶端", 20, {U"爬到岩石", U"的顶端"}},
      {U"爬到岩石，顶端", 20, {U"爬到岩", U"石，顶端"}},  // no comma at a line's start
      {U"two\nlines", 100, {U"two", U"lines"}},
      {U"Win Win", 1000, {U"Win Win"}},
  };
  for (const Case& c : cases) {
    TextLayout layout = LayoutText(c.text, style, {0, 0, c.width, 200}, m);
    EXPECT_EQ(Lines(layout), c.lines) << "width " << c.width;
    EXPECT_EQ(layout.lineCount, static_cast<int>(c.lines.size()));
  }
  style.wrap = false;
  EXPECT_EQ(LayoutText(U"climb the rock", style, {0, 0, 20, 200}, m).lineCount, 1);
  EXPECT_EQ(LayoutText(U"", style, {0, 0, 20, 200}, m).lineCount, 0);
  EXPECT_EQ(LayoutText(U"a\n", style, {0, 0, 20, 200}, m).lineCount, 2);
}

TEST(GfxTextLayoutTest, AnchorsPlaceTheBlockInTheRectangle) {
  Monospace m;
  // "ab" at size 10: 10 wide, one line 12.5 tall, baseline 10 below the line's top.
  const TextRect rect{100, 200, 50, 40};
  struct Case {
    TextAnchor anchor;
    float x, baseline;
  } cases[] = {
      {TextAnchor::UpperLeft, 100, 230},        {TextAnchor::UpperCenter, 120, 230},
      {TextAnchor::UpperRight, 140, 230},       {TextAnchor::MiddleLeft, 100, 216.25f},
      {TextAnchor::MiddleCenter, 120, 216.25f}, {TextAnchor::MiddleRight, 140, 216.25f},
      {TextAnchor::LowerLeft, 100, 202.5f},     {TextAnchor::LowerCenter, 120, 202.5f},
      {TextAnchor::LowerRight, 140, 202.5f},
  };
  for (const Case& c : cases) {
    TextLayout layout = LayoutText(U"ab", {.fontSize = 10, .anchor = c.anchor}, rect, m);
    ASSERT_EQ(layout.glyphs.size(), 2u);
    EXPECT_FLOAT_EQ(layout.glyphs[0].x, c.x) << static_cast<int>(c.anchor);
    EXPECT_FLOAT_EQ(layout.glyphs[0].baseline, c.baseline) << static_cast<int>(c.anchor);
  }
}

TEST(GfxTextLayoutTest, BestFitPicksTheLargestSizeThatFits) {
  Monospace m;
  struct Case {
    std::u32string text;
    TextRect rect;
    int minSize, maxSize, expected;
  } cases[] = {
      {U"HEIGHT", {0, 0, 60, 100}, 10, 40, 20},          // width bound: a word is never split to fit
      {U"HEIGHT", {0, 0, 600, 25}, 10, 40, 20},          // height bound: one line of 1.25
      {U"HEIGHT", {0, 0, 6000, 6000}, 10, 40, 40},       // the maximum
      {U"HEIGHT AND TIME", {0, 0, 60, 60}, 10, 40, 16},  // three lines of 20
      {U"爬到岩石的顶端", {0, 0, 70, 100}, 10, 40, 35},  // 4 + 3 on two lines
  };
  for (const Case& c : cases) {
    TextStyle style{.bestFit = true, .minSize = c.minSize, .maxSize = c.maxSize};
    TextLayout layout = LayoutText(c.text, style, c.rect, m);
    EXPECT_EQ(layout.fontSize, c.expected);
    EXPECT_TRUE(layout.fits);
    // Not a bisection accident: one size more does not fit even when best fit starts near it.
    if (c.expected < c.maxSize) {
      style.minSize = c.expected - 1;
      style.maxSize = c.expected + 1;
      EXPECT_EQ(LayoutText(c.text, style, c.rect, m).fontSize, c.expected);
    }
  }
  // Nothing fits: the smallest size, reported as not fitting.
  TextLayout tiny = LayoutText(U"HEIGHT", {.bestFit = true, .minSize = 10, .maxSize = 40}, {0, 0, 5, 5}, m);
  EXPECT_EQ(tiny.fontSize, 10);
  EXPECT_FALSE(tiny.fits);
}

TEST(GfxTextLayoutTest, MalformedUtf8ReadsAsReplacementCharacters) {
  EXPECT_EQ(DecodeUtf8("a\xff"
                       "b"),
            U"a\ufffdb");
  EXPECT_EQ(DecodeUtf8("\xe7\x88"), U"\ufffd\ufffd");            // cut short
  EXPECT_EQ(DecodeUtf8("\xc0\xaf"), U"\ufffd\ufffd");            // overlong
  EXPECT_EQ(DecodeUtf8("\xed\xa0\x80"), U"\ufffd\ufffd\ufffd");  // a surrogate
  EXPECT_EQ(DecodeUtf8("爬Ё"), U"爬Ё");
}

// The font itself, without a GPU.
class GfxFontTest : public ::testing::Test {
 protected:
  void SetUp() override {
    text = FontAtlas::Create(null);
    ASSERT_TRUE(text) << "the font (fonts-wqy-microhei) is missing";
  }
  engine::gfx::NullGraphics null;
  std::unique_ptr<FontAtlas> text;
};

TEST_F(GfxFontTest, FontconfigFindsTheOneFontForEveryLanguage) {
  engine::gfx::FontFile file = engine::gfx::FindFont({});
  EXPECT_NE(file.path.find("wqy-microhei"), std::string::npos) << file.path;
  for (auto [lang, sample] : kSamples) EXPECT_TRUE(text->MissingGlyphs(sample).empty()) << lang;
  EXPECT_EQ(text->MissingGlyphs("ok \U0001F9D7\n\t"), std::vector<char32_t>{U'\U0001F9D7'})
      << "a code point the font lacks is reported; controls are not";
}

// The usual file is taken as it is only when its first face is the family asked for; otherwise
// fontconfig says which file and face.
TEST_F(GfxFontTest, TheUsualFileIsTakenOnlyWhenItsFirstFaceIsTheFamily) {
  const struct {
    const char* what;
    engine::gfx::FontDef def;
    int index;
  } cases[] = {
      {"the game's font", {}, 0},
      {"the collection's second face", {.family = "WenQuanYi Micro Hei Mono"}, 1},
      {"no file at the usual path", {.fallbackPath = "/nonexistent/wqy.ttc"}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const engine::gfx::FontFile file = engine::gfx::FindFont(c.def);
    EXPECT_NE(file.path.find("wqy-microhei.ttc"), std::string::npos) << file.path;
    EXPECT_EQ(file.index, c.index);
  }
}

TEST_F(GfxFontTest, EveryTextOfTheDescriptionsDocumentIsInTheFont) {
  std::string path = files::ContentPath() + "/Langbase.json";
  auto document = files::ReadText(path);
  if (!document) GTEST_SKIP() << path << " is not there yet; the sample sentences are checked instead";
  auto json = nlohmann::json::parse(*document, nullptr, false);
  ASSERT_FALSE(json.is_discarded()) << path << " is not JSON";
  int texts = 0;
  for (const auto& description : json.at("descriptions"))
    for (const auto& item : description.at("descriptionItems")) {
      std::string s = item.at("descriptionItem").get<std::string>();
      ++texts;
      auto missing = text->MissingGlyphs(s);
      EXPECT_TRUE(missing.empty()) << description.at("descriptionCode") << " " << item.at("language") << ": U+"
                                   << std::hex << (missing.empty() ? 0u : static_cast<unsigned>(missing[0]));
    }
  EXPECT_GT(texts, 0);
}

TEST_F(GfxFontTest, AChangingLabelRasterisesOnlyGlyphsItHasNotDrawn) {
  TextLabel timer;
  TextStyle style{.fontSize = 40};
  timer.Set("00:00.00", style, {0, 0, 300, 60});
  timer.Update(*text);
  auto clock = [](int minutes, int seconds, int hundredths) {
    char t[16];
    std::snprintf(t, sizeof t, "%02d:%02d.%02d", minutes % 100, seconds % 60, hundredths % 100);
    return std::string(t);
  };
  for (int digit = 0; digit < 10; ++digit) {
    timer.Set(clock(digit, digit * 11 % 60, digit * 11), style, {0, 0, 300, 60});
    timer.Update(*text);
  }
  std::uint64_t afterAllDigits = text->RasterisedGlyphs();
  for (int frame = 0; frame < 100; ++frame) {
    timer.Set(clock(frame / 60, frame % 60, frame * 3), style, {0, 0, 300, 60});
    timer.Update(*text);
  }
  EXPECT_EQ(text->RasterisedGlyphs(), afterAllDigits);
  EXPECT_EQ(timer.mesh().vertices.size(), 4u * 8) << "one quad per glyph";
}

// Labels drawn on the GPU: ink inside the label's rectangle, none outside.
class GfxTextRenderTest : public GfxTest {};

TEST_F(GfxTextRenderTest, ALabelInEachLanguageInksItsRectangle) {
  auto text = FontAtlas::Create(g());
  ASSERT_TRUE(text);
  ShaderId ui = g().FindShader("unlit");
  ASSERT_TRUE(ui);
  const int w = 320, h = 80;
  RenderTextureId target = g().CreateRenderTexture({.width = w, .height = h});
  const TextRect rect{40, 20, 240, 40};
  for (auto [lang, sample] : kSamples) {
    TextLabel label;
    label.Set(sample,
              {.bestFit = true,
               .minSize = 8,
               .maxSize = 30,
               .anchor = TextAnchor::MiddleCenter,
               .color = {1, 1, 0, 1},
               .wrap = false},
              rect);
    Material m(ui);
    m.set_mainTexture(label.Update(*text));
    m.MakeTransparent();
    m.cull = CullMode::None;
    DrawList list;
    list.Add({.mesh = &label.mesh(), .material = &m});
    CameraView view = CameraView::ScreenSpace(w, h);
    view.clear = ClearFlags::ColorAndDepth;
    view.clearColor = {0, 0, 0, 1};
    g().Render(view, list, {target});
    auto image = g().ReadPixels({target});
    ASSERT_TRUE(image);
    int inside = 0, outside = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        // Image rows run from the top; the rectangle's y from the bottom.
        bool in = x >= rect.x && x < rect.x + rect.width && (h - 1 - y) >= rect.y && (h - 1 - y) < rect.y + rect.height;
        bool ink = image->Pixel(x, y)[0] > 64;
        (in ? inside : outside) += ink;
        if (ink) {
          EXPECT_LT(image->Pixel(x, y)[2], 64) << "yellow ink";
        }
      }
    EXPECT_GT(inside, 200) << lang;
    EXPECT_EQ(outside, 0) << lang;
    EXPECT_TRUE(label.layout().fits) << lang;
  }
  g().DestroyRenderTexture(target);
}

}  // namespace
}  // namespace crux::testing

namespace crux::testing {
namespace {

// A small atlas fills up: it starts over, the label that overflowed it is still whole, and the
// labels built before see the new generation and build again. A label with more ink than an
// empty atlas holds is drawn as far as it fits, with a log line.
TEST(GfxAtlasTest, AFullAtlasStartsOverAndLabelsBuildAgain) {
  engine::gfx::NullGraphics null;
  auto text = engine::gfx::FontAtlas::Create(null, {.atlasSize = 128, .firstAtlasSize = 128});
  ASSERT_TRUE(text);
  const TextStyle style{.fontSize = 30};  // about 16 glyphs fill the atlas
  TextLabel first, second;
  first.Set("爬到岩石的顶", style, {0, 0, 1000, 100});
  first.Update(*text);
  std::uint64_t generation = text->AtlasGeneration();
  second.Set("金币骨折高度时间握力暂停", style, {0, 0, 1000, 100});
  second.Update(*text);
  EXPECT_NE(text->AtlasGeneration(), generation) << "the second label did not fit beside the first";
  EXPECT_EQ(second.mesh().vertices.size(), 4u * 12);
  first.Update(*text);
  EXPECT_EQ(first.mesh().vertices.size(), 4u * 6);

  LogCapture log;
  TextLabel huge;
  std::string many;
  for (char32_t cp = 0x4e00; cp < 0x4e00 + 40; ++cp)  // forty different ideographs
    many += std::string{static_cast<char>(0xe0 | (cp >> 12)), static_cast<char>(0x80 | ((cp >> 6) & 0x3f)),
                        static_cast<char>(0x80 | (cp & 0x3f))};
  huge.Set(many, style, {0, 0, 100000, 100});
  huge.Update(*text);
  EXPECT_LT(huge.mesh().vertices.size(), 4u * 40);
  EXPECT_GT(huge.mesh().vertices.size(), 0u);
  EXPECT_EQ(log.lines.size(), 1u);
}

// The atlas starts small and doubles as text fills it. Labels built earlier in the frame of a
// growth still point at the texture before it, so it lives on until the next growth; when the
// atlas is as large as it may be, it starts over instead.
TEST(GfxAtlasTest, AFullAtlasGrowsAndTheOldTextureOutlivesTheFrame) {
  engine::gfx::NullGraphics null;
  auto text = engine::gfx::FontAtlas::Create(null, {.atlasSize = 256, .firstAtlasSize = 64});
  ASSERT_TRUE(text);
  const TextStyle style{.fontSize = 30};
  auto size = [&] { return null.GetTextureSize(text->Atlas())->width; };
  EXPECT_EQ(size(), 64);
  TextLabel first, second;
  first.Set("爬到岩石", style, {0, 0, 1000, 100});
  const TextureId before = first.Update(*text);
  second.Set("金币骨折高度时间握力暂停", style, {0, 0, 1000, 100});
  const TextureId after = second.Update(*text);
  EXPECT_NE(after, before);
  EXPECT_GT(size(), 64);
  EXPECT_EQ(second.mesh().vertices.size(), 4u * 12);
  EXPECT_TRUE(null.GetTextureSize(before)) << "the label built before the growth draws from a live texture";
  EXPECT_EQ(first.Update(*text), after) << "and builds again on the new one";
  EXPECT_EQ(first.mesh().vertices.size(), 4u * 4);

  TextLabel more;
  std::string many;
  for (char32_t cp = 0x4e00; cp < 0x4e00 + 60; ++cp)
    many += std::string{static_cast<char>(0xe0 | (cp >> 12)), static_cast<char>(0x80 | ((cp >> 6) & 0x3f)),
                        static_cast<char>(0x80 | (cp & 0x3f))};
  more.Set(many.substr(0, 3 * 30), style, {0, 0, 100000, 100});
  more.Update(*text);
  more.Set(many.substr(3 * 30), style, {0, 0, 100000, 100});
  more.Update(*text);
  EXPECT_EQ(size(), 256) << "never past the largest size";
  EXPECT_EQ(more.mesh().vertices.size(), 4u * 30);
}

}  // namespace
}  // namespace crux::testing
