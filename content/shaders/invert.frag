#version 300 es
// A negative of the picture: the simplest image effect, and the one that shows a pass ran.
precision mediump float;

in vec2 v_uv;
uniform sampler2D _MainTex;
out vec4 fragColor;

void main() {
  vec4 c = texture(_MainTex, v_uv);
  fragColor = vec4(1.0 - c.rgb, c.a);
}
