#version 300 es
// The lit surface: its light summed at each pixel, or (VERTEX_LIGHTING) blended from its
// vertices, which costs little more than an unlit surface.
// highp: world positions far from the origin keep the rim steady on phones.
precision highp float;

in vec2 v_uv;
in vec4 v_color;
#ifdef VERTEX_LIGHTING
in vec4 v_light;
uniform vec4 _RimColor;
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
  vec3 light = v_light.rgb;
  float rim = v_light.a;
#else
  vec3 n = normalize(v_normal);
  if (!gl_FrontFacing) n = -n;
  vec3 light;
  float rim;
  Light(n, v_worldPos, light, rim);
#endif
  vec4 albedo = texture(_MainTex, v_uv) * _Color * v_color;
  fragColor = vec4(albedo.rgb * light + _RimColor.rgb * rim, albedo.a);
}
