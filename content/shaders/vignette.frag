#version 300 es
// A soft vignette with a touch of warmth in the middle: frames the climb like a photograph.
precision mediump float;

in vec2 v_uv;
uniform sampler2D _MainTex;
uniform float _Strength;  // 0..1; 0 leaves the picture as it is
out vec4 fragColor;

void main() {
  vec4 c = texture(_MainTex, v_uv);
  vec2 d = v_uv - 0.5;
  float edge = smoothstep(0.25, 0.85, length(d * vec2(1.0, 0.8)));
  vec3 graded = c.rgb * mix(vec3(1.04, 1.01, 0.97), vec3(0.62, 0.66, 0.78), edge * _Strength);
  fragColor = vec4(graded, c.a);
}
