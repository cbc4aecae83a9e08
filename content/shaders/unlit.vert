#version 300 es
// Sprites, UI and text: texture times colour, no light. Skinned meshes (SKINNED) work too.
precision highp float;

in vec3 a_position;
in vec2 a_uv;
in vec4 a_color;
#ifdef SKINNED
in vec4 a_boneIndex;
in vec4 a_boneWeight;
uniform mat4 _Bones[32];
#endif

uniform mat4 _ObjectToWorld;
uniform mat4 _MatrixVP;

out vec2 v_uv;
out vec4 v_color;

void main() {
  v_uv = a_uv;
  v_color = a_color;
#ifdef SKINNED
  mat4 skin = _Bones[int(a_boneIndex.x)] * a_boneWeight.x + _Bones[int(a_boneIndex.y)] * a_boneWeight.y +
              _Bones[int(a_boneIndex.z)] * a_boneWeight.z + _Bones[int(a_boneIndex.w)] * a_boneWeight.w;
  gl_Position = _MatrixVP * (skin * vec4(a_position, 1.0));
#else
  gl_Position = _MatrixVP * (_ObjectToWorld * vec4(a_position, 1.0));
#endif
}
