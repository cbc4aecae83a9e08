#version 300 es
// The full-screen triangle of every full-screen pass; a pass shader with no vertex shader of
// its own uses this one.
precision highp float;

in vec2 a_position;
in vec2 a_uv;

out vec2 v_uv;

void main() {
  v_uv = a_uv;
  gl_Position = vec4(a_position, 0.0, 1.0);
}
