#version 300 es
// Vintage lens: the picture bulges gently as through an old lens, darkens toward the corners,
// takes a warm faded tint and flickers very slightly, like projected film.
//
//   _Distortion  strength of the bulge (1 = gentle, 0 = flat, negative pinches inward)
//   _TimeX       running time, seconds, for the flicker and the grain
precision highp float;

uniform sampler2D _MainTex;
uniform float _TimeX;
uniform float _Distortion;

in vec2 v_uv;
layout(location = 0) out vec4 fragColor;

float Hash(vec2 p) {
  p = fract(p * vec2(233.34, 851.73));
  p += dot(p, p + 23.45);
  return fract(p.x * p.y);
}

void main() {
  vec2 c = v_uv - 0.5;
  float r2 = dot(c, c);
  // Divided so that the corners (r2 = 0.5) stay where they are: the bulge never shows an edge.
  float k = clamp(0.12 * _Distortion, -0.6, 1.2);
  vec2 uv = 0.5 + c * (1.0 + k * r2) / (1.0 + 0.5 * k);

  // A pinched picture pulls the edges in; beyond them the lens shows black, with a soft rim.
  vec2 inside = smoothstep(vec2(0.0), vec2(0.004), uv) * smoothstep(vec2(0.0), vec2(0.004), 1.0 - uv);
  vec4 source = texture(_MainTex, clamp(uv, 0.0, 1.0));
  vec3 col = source.rgb * inside.x * inside.y;

  float lum = dot(col, vec3(0.299, 0.587, 0.114));
  vec3 sepia = lum * vec3(1.08, 0.88, 0.64);
  col = mix(col, sepia, 0.18) * vec3(1.05, 1.0, 0.91);

  float vignette = 1.0 - 0.5 * smoothstep(0.25, 0.75, sqrt(r2));
  col *= vignette;

  float flicker = 1.0 + 0.012 * sin(_TimeX * 37.0) * sin(_TimeX * 11.3 + 1.7);
  float grain = (Hash(floor(v_uv * 720.0) + fract(_TimeX * 5.0) * 113.0) - 0.5) * 0.025;
  col = col * flicker + grain;

  fragColor = vec4(clamp(col, 0.0, 1.0), source.a);
}
