#version 300 es
// Arcade screen: fine scanlines drifting down the picture, a soft band of interference that rolls
// through it with a slight sideways tear, moving grain, and a contrast control around mid grey.
// At the default values it reads as an old arcade monitor without getting in the way of play.
//
//   _Value   pattern size: scanline spacing and band height (1 = lines every 3 pixels)
//   _Value2  speed of the drift and of the rolling band
//   _Value3  contrast (1 = unchanged)
//   _Value4  strength of the interference and the grain (0 = none)
precision highp float;

uniform sampler2D _MainTex;
uniform float _TimeX;
uniform float _Value;
uniform float _Value2;
uniform float _Value3;
uniform float _Value4;
uniform vec4 _ScreenResolution;

in vec2 v_uv;
layout(location = 0) out vec4 fragColor;

const float kTau = 6.28318530718;

float Hash(vec2 p) {
  p = fract(p * vec2(123.34, 456.21));
  p += dot(p, p + 45.32);
  return fract(p.x * p.y);
}

void main() {
  vec2 res = max(_ScreenResolution.xy, vec2(1.0));
  float size = max(_Value, 0.05);
  float strength = clamp(_Value4, 0.0, 4.0);
  float t = _TimeX * _Value2;

  // The band rolls from top to bottom every 8 seconds at speed 0.5; the distance wraps so the band
  // leaves at the bottom as it comes back in at the top.
  float bandCentre = 1.0 - fract(t * 0.25);
  float d = v_uv.y - bandCentre;
  d -= floor(d + 0.5);
  float bandHeight = 0.06 * size;
  float band = exp(-(d * d) / (bandHeight * bandHeight));

  // Inside the band, rows of a few pixels shift sideways by up to two pixels, changing 15 times a
  // second.
  float row = floor(v_uv.y * res.y / (4.0 * size));
  float jitter = Hash(vec2(row, floor(_TimeX * 15.0))) - 0.5;
  vec2 uv = v_uv + vec2(jitter * 4.0 * band * strength / res.x, 0.0);
  vec4 source = texture(_MainTex, uv);
  vec3 col = source.rgb;

  float line = 0.5 + 0.5 * sin(v_uv.y * res.y / (3.0 * size) * kTau + t * 6.0);
  col *= 1.0 - 0.08 * strength * line;
  col += 0.035 * strength * band;

  float grain = Hash(floor(v_uv * res) + fract(_TimeX * 7.0) * 371.0) - 0.5;
  col += grain * (0.03 + 0.04 * band) * strength;

  col = (col - 0.5) * _Value3 + 0.5;
  fragColor = vec4(clamp(col, 0.0, 1.0), source.a);
}
