/*
 * Turns images and texts into draw commands. Populate chooses the shape for a graphic's rectangle
 * and passes it to UIDrawList, which appends the commands. Image shapes are cut in local space and
 * their points go through toScreen only when vertices are written, so slicing and filling need not
 * care about rotation. Text is not split into vertices here; its command carries the run together
 * with its transform.
 */
#include <algorithm>
#include <cmath>

#include "platform/UIDrawList.h"
#include "common/Math.h"
#include "platform/UIGraphic.h"

namespace crux::ui {

namespace {

Color Faded(Color c, float alpha) {
  c.a *= alpha;
  return c;
}

Vec2 MapInto(Vec2 p, const Rect& from, const Rect& to) {
  // A source without extent maps to the target's low edge instead of dividing by zero.
  const float u = from.width != 0 ? (p.x - from.x) / from.width : 0;
  const float v = from.height != 0 ? (p.y - from.y) / from.height : 0;
  return {to.x + u * to.width, to.y + v * to.height};
}

// The outline of a pie of `fill` of the rectangle, as a fan around its centre.
std::vector<Vec2> RadialFan(const Rect& rect, float fill, int origin, bool clockwise) {
  // Angles grow anticlockwise from the right with y upwards, so origins 0 to 3 start at the
  // bottom, right, top and left.
  const float startAngles[4] = {-kPi / 2, 0, kPi / 2, kPi};
  const float start = startAngles[std::clamp(origin, 0, 3)];
  const float sweep = fill * 2 * kPi * (clockwise ? -1.0f : 1.0f);
  const Vec2 centre = rect.center();
  auto onEdge = [&](float angle) {
    const float cs = std::cos(angle), sn = std::sin(angle);
    // Dividing by the larger component pushes the point from the unit circle out to a square,
    // which is then stretched to the rectangle. At 45 degrees both components become 1, which is
    // the corner whatever the proportions.
    const float m = std::max(std::fabs(cs), std::fabs(sn));
    return Vec2{centre.x + cs / m * rect.width * 0.5f, centre.y + sn / m * rect.height * 0.5f};
  };
  std::vector<Vec2> points{centre, onEdge(start)};
  // The rectangle's corners the sweep passes, so the outline follows its edges exactly.
  const float span = std::fabs(sweep);
  const float dir = sweep < 0 ? -1.0f : 1.0f;
  std::vector<float> corners;
  for (int k = 0; k < 4; ++k) {
    // Distance from the start to each corner going the sweep's way, in 0..2pi.
    const float corner = kPi / 4 + k * kPi / 2;
    float along = std::fmod((corner - start) * dir, 2 * kPi);
    // fmod keeps the sign, so negative distances are lifted by a full turn. Going clockwise from
    // the top, the upper right corner lies at pi/4 and the upper left at 7pi/4; a fill of 0.25
    // spans pi/2 and passes only the first.
    if (along < 0) along += 2 * kPi;
    if (along > 0 && along < span) corners.push_back(along);
  }
  // The corners were found in a fixed order, but the outline needs them in the order of the sweep
  // or it would cross itself.
  std::sort(corners.begin(), corners.end());
  for (float along : corners) points.push_back(onEdge(start + along * dir));
  points.push_back(onEdge(start + sweep));
  return points;
}

// Cuts [from, from + length) at the two edge widths, shrinking both alike when they overlap.
void Cuts(float from, float length, float low, float high, float out[4]) {
  const float sum = low + high;
  // For a length of 30 with edges 20 and 40, k is 0.5 and the cuts fall at 0, 10, 10 and 30,
  // leaving no middle.
  const float k = sum > length && sum > 0 ? length / sum : 1.0f;
  out[0] = from;
  out[1] = from + low * k;
  out[2] = from + length - high * k;
  out[3] = from + length;
}

void AddSliced(const DrawContext& context, UIDrawList& list, const Rect& r, const Sprite& sprite, Color c) {
  const Sprite::Border& b = sprite.border;
  const Rect& uv = sprite.uv;
  float xs[4], ys[4], us[4], vs[4];
  Cuts(r.x, r.width, b.left, b.right, xs);
  Cuts(r.y, r.height, b.bottom, b.top, ys);
  const float pw = sprite.pixelSize.x > 0 ? sprite.pixelSize.x : 1, ph = sprite.pixelSize.y > 0 ? sprite.pixelSize.y : 1;
  // Converts border pixels to texture coordinates: a 16 pixel border on a 64 pixel sprite with a
  // uv width of 0.5 takes 0.125. These are not shrunk along with the cuts, so tight corners are
  // squeezed rather than cropped.
  const float su = uv.width / pw, sv = uv.height / ph;
  us[0] = uv.x, us[1] = uv.x + b.left * su, us[2] = uv.x + uv.width - b.right * su, us[3] = uv.x + uv.width;
  vs[0] = uv.y, vs[1] = uv.y + b.bottom * sv, vs[2] = uv.y + uv.height - b.top * sv, vs[3] = uv.y + uv.height;
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      const Rect part{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
      // Drops the empty middle that overlapping borders leave, and the strips of borders set to
      // zero.
      if (part.width <= 0 || part.height <= 0) continue;
      list.AddQuad(context, part, {us[i], vs[j], us[i + 1] - us[i], vs[j + 1] - vs[j]}, sprite.texture, c);
    }
}

}  // namespace

// std::clamp would let NaN through, so it is turned into an empty fill first.
void Image::SetFillAmount(float amount) { fillAmount_ = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f); }

void Image::Populate(const DrawContext& context, UIDrawList& list) const {
  const Color c = Faded(color * tint(), context.alpha);
  const Rect& r = context.rect;
  const Rect uv = sprite.texture ? sprite.uv : Rect{0, 0, 1, 1};
  if (type == Type::Sliced && sprite.texture) {
    AddSliced(context, list, r, sprite, c);
    return;
  }
  // A sliced image without a texture is drawn as a plain quad. Full fills leave here too, so the
  // switch below only sees amounts strictly between 0 and 1.
  if (type == Type::Simple || type == Type::Sliced || fillAmount_ >= 1.0f) {
    list.AddQuad(context, r, uv, sprite.texture, c);
    return;
  }
  if (fillAmount_ <= 0.0f) return;
  switch (fillMethod) {
    case FillMethod::Horizontal: {
      Rect part = r;
      part.width = r.width * fillAmount_;
      if (fillOrigin == 1) part.x = r.x + r.width - part.width;
      Rect partUv = uv;
      // The texture is cut by the same share as the rectangle, so the picture is uncovered rather
      // than squeezed. At 0.25 from origin 1, a 200 wide image draws its last 50 units with the
      // last quarter of its uv.
      partUv.width = uv.width * fillAmount_;
      if (fillOrigin == 1) partUv.x = uv.x + uv.width - partUv.width;
      list.AddQuad(context, part, partUv, sprite.texture, c);
      return;
    }
    case FillMethod::Vertical: {
      Rect part = r;
      part.height = r.height * fillAmount_;
      // Origin 1 fills from the top downwards; other values start at the bottom.
      if (fillOrigin == 1) part.y = r.y + r.height - part.height;
      Rect partUv = uv;
      partUv.height = uv.height * fillAmount_;
      if (fillOrigin == 1) partUv.y = uv.y + uv.height - partUv.height;
      list.AddQuad(context, part, partUv, sprite.texture, c);
      return;
    }
    case FillMethod::Radial360:
      // The whole rectangle and uv are passed, because AddFan finds each point's texture
      // coordinate from its place in the full image.
      list.AddFan(context, RadialFan(r, fillAmount_, fillOrigin, fillClockwise), r, uv, sprite.texture, c);
      return;
  }
}

void Text::Populate(const DrawContext& context, UIDrawList& list) const {
  if (text.empty()) return;
  list.AddText(context, TextRun{.text = text,
                                .rect = context.rect,
                                .toScreen = context.toScreen,
                                .fontSize = fontSize,
                                .bestFit = resizeTextForBestFit,
                                .minSize = resizeTextMinSize,
                                .maxSize = resizeTextMaxSize,
                                .alignment = alignment,
                                .color = Faded(color * tint(), context.alpha),
                                .lineSpacing = lineSpacing,
                                .wrap = wrap});
}

namespace {

// Copies the clip, world placement and source into the command, so it can be drawn without the
// context.
UIDrawCommand Begin(const DrawContext& context, UIDrawCommand::Kind kind) {
  UIDrawCommand command;
  command.kind = kind;
  command.clipped = context.clipped;
  command.clip = context.clip;
  command.worldSpace = context.worldSpace;
  command.worldZ = context.worldZ;
  command.source = context.element;
  return command;
}

}  // namespace

void UIDrawList::AddQuad(const DrawContext& context, const Rect& rect, const Rect& uv, TextureRef texture,
                         Color color) {
  UIDrawCommand command = Begin(context, UIDrawCommand::Kind::Triangles);
  command.texture = texture;
  const Vec2 local[4] = {rect.min(), {rect.x + rect.width, rect.y}, rect.max(), {rect.x, rect.y + rect.height}};
  const Vec2 uvs[4] = {uv.min(), {uv.x + uv.width, uv.y}, uv.max(), {uv.x, uv.y + uv.height}};
  for (int i = 0; i < 4; ++i) command.vertices.push_back({context.toScreen.Apply(local[i]), uvs[i], color});
  // The corners run round the rectangle from its minimum, and the two triangles share the diagonal
  // from 0 to 2.
  command.indices = {0, 1, 2, 0, 2, 3};
  commands.push_back(std::move(command));
}

void UIDrawList::AddFan(const DrawContext& context, const std::vector<Vec2>& points, const Rect& rect, const Rect& uv,
                        TextureRef texture, Color color) {
  if (points.size() < 3) return;
  UIDrawCommand command = Begin(context, UIDrawCommand::Kind::Triangles);
  command.texture = texture;
  for (const Vec2& p : points) command.vertices.push_back({context.toScreen.Apply(p), MapInto(p, rect, uv), color});
  // Each triangle joins the first point to two neighbours, so four points give 0 1 2 and 0 2 3.
  // The outline must therefore be visible from its first point, as RadialFan's is from the centre.
  // Indices are 16 bits wide, ample for the seven points at most that RadialFan makes.
  for (std::size_t i = 1; i + 1 < points.size(); ++i) {
    command.indices.push_back(0);
    command.indices.push_back(static_cast<std::uint16_t>(i));
    command.indices.push_back(static_cast<std::uint16_t>(i + 1));
  }
  commands.push_back(std::move(command));
}

void UIDrawList::AddText(const DrawContext& context, TextRun run) {
  UIDrawCommand command = Begin(context, UIDrawCommand::Kind::Text);
  command.text = std::move(run);
  commands.push_back(std::move(command));
}

}  // namespace crux::ui
