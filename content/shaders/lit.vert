#version 300 es
// Lit geometry: rock faces, props and the climber's body. Skinned meshes (SKINNED) take their
// world position from up to four bone matrices that already include the bind pose;
// VERTEX_LIGHTING sums the light here, for the fragment shader to blend.
precision highp float;

in vec3 a_position;
in vec3 a_normal;
in vec2 a_uv;
in vec4 a_color;
#ifdef SKINNED
in vec4 a_boneIndex;
in vec4 a_boneWeight;
uniform mat4 _Bones[32];
#endif

uniform mat4 _ObjectToWorld;
uniform mat3 _NormalMatrix;
uniform mat4 _MatrixVP;
uniform vec4 _MainTex_ST;

out vec2 v_uv;
out vec4 v_color;
#ifdef VERTEX_LIGHTING
#include "lighting.glsl"
out vec4 v_light;  // the light, and the rim's amount in w
#else
out vec3 v_worldPos;
out vec3 v_normal;
#endif

void main() {
#ifdef SKINNED
  mat4 skin = _Bones[int(a_boneIndex.x)] * a_boneWeight.x + _Bones[int(a_boneIndex.y)] * a_boneWeight.y +
              _Bones[int(a_boneIndex.z)] * a_boneWeight.z + _Bones[int(a_boneIndex.w)] * a_boneWeight.w;
  vec4 world = skin * vec4(a_position, 1.0);
  vec3 normal = mat3(skin) * a_normal;
#else
  vec4 world = _ObjectToWorld * vec4(a_position, 1.0);
  vec3 normal = _NormalMatrix * a_normal;
#endif
#ifdef VERTEX_LIGHTING
  // The side the surface is seen from, as the fragment shader's facing test would turn it.
  vec3 n = normalize(normal);
  if (dot(n, _CameraPos - world.xyz) < 0.0) n = -n;
  vec3 light;
  float rim;
  Light(n, world.xyz, light, rim);
  v_light = vec4(light, rim);
#else
  v_worldPos = world.xyz;
  v_normal = normal;
#endif
  // Tiling and offset; a material without them keeps the mesh's uvs.
  vec4 st = _MainTex_ST == vec4(0.0) ? vec4(1.0, 1.0, 0.0, 0.0) : _MainTex_ST;
  v_uv = a_uv * st.xy + st.zw;
  v_color = a_color;
  gl_Position = _MatrixVP * world;
}
