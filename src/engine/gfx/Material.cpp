/*
 * Typed reads of a material's named properties, plus a switch to blended drawing. A name that is
 * absent or holds another type reads as zero or a default id, so a caller cannot tell it from a
 * stored zero.
 */
#include "platform/Material.h"

namespace crux::gfx {

float Material::GetFloat(const std::string& name) const {
  auto it = properties_.find(name);
  if (it == properties_.end()) return 0;
  if (const float* f = std::get_if<float>(&it->second)) return *f;
  return 0;
}

Vec4 Material::GetVector(const std::string& name) const {
  auto it = properties_.find(name);
  if (it == properties_.end()) return {};
  if (const Vec4* v = std::get_if<Vec4>(&it->second)) return *v;
  return {};
}

Color Material::GetColor(const std::string& name) const {
  // Colours are read from Vec4 entries, x to w becoming r to a.
  Vec4 v = GetVector(name);
  return {v.x, v.y, v.z, v.w};
}

TextureId Material::GetTexture(const std::string& name) const {
  auto it = properties_.find(name);
  if (it == properties_.end()) return {};
  if (const TextureId* t = std::get_if<TextureId>(&it->second)) return *t;
  return {};
}

void Material::MakeTransparent(BlendMode mode) {
  blend = mode;
  // A blended surface that wrote depth would hide whatever is drawn behind it afterwards.
  depthWrite = false;
  renderQueue = queue::kTransparent;
}

}  // namespace crux::gfx
