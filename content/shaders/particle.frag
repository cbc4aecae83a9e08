#version 300 es
precision mediump float;

in vec2 v_uv;
in vec4 v_color;

uniform sampler2D _MainTex;
uniform vec4 _Color;

out vec4 fragColor;

void main() {
  fragColor = texture(_MainTex, v_uv) * _Color * v_color;
}
