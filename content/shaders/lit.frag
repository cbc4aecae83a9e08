#version 300 es
// The lit surface: its light summed at each pixel, or (VERTEX_LIGHTING) blended from its
// vertices, which costs little more than an unlit surface.
// highp: world positions far from the origin keep the rim steady on phones.
precision highp float;

in vec2 v_uv;
in vec4 v_color;
#ifdef VERTEX_LIGHTING
in vec3 v_light;
in vec3 v_rim;
#else
in vec3 v_worldPos;
in vec3 v_normal;
#include "lighting.glsl"
#endif

uniform sampler2D _MainTex;
uniform vec4 _Color;

out vec4 fragColor;

void main() {
#ifdef VERTEX_LIGHTING
  vec3 light = v_light, rim = v_rim;
#else
  vec3 n = normalize(v_normal);
  if (!gl_FrontFacing) n = -n;
  vec3 light, rim;
  Light(n, v_worldPos, light, rim);
#endif
  vec4 albedo = texture(_MainTex, v_uv) * _Color * v_color;
  fragColor = vec4(albedo.rgb * light + rim, albedo.a);
}
