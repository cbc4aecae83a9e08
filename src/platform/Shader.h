#pragma once
// Shader programs by name: "lit" is content/shaders/lit.vert with lit.frag, GLSL ES 3.00.
//
// Uniforms a shader may declare and the renderer fills:
//   mat4 _ObjectToWorld, _MatrixVP, _MatrixV; mat3 _NormalMatrix; vec4 _ScreenParams (w, h, 1/w, 1/h)
//   vec3 _LightDir (towards the light, world), vec4 _LightColor, _AmbientColor, _RimColor
//   vec3 _CameraPos; mat4 _Bones[32] with attributes a_boneIndex/a_boneWeight (skinned variant)
// Attributes: a_position (vec3), a_normal (vec3), a_uv (vec2), a_color (vec4).
// Every other uniform is a material property by the same name ("_Color", "_MainTex", "_TimeX"...).

#include "platform/Texture.h"

namespace crux::gfx {

using ShaderId = Handle<struct ShaderTag>;

// Skinned variants compile the same source with SKINNED defined.
inline constexpr int kMaxBones = 32;

}  // namespace crux::gfx
