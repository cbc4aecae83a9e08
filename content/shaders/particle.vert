#version 300 es
// Particles: each vertex carries its particle's centre (a_position) and its corner's offset
// (a_normal.xy, world units) along the camera's right and up, so every quad faces the camera.
precision highp float;

in vec3 a_position;
in vec3 a_normal;
in vec2 a_uv;
in vec4 a_color;

uniform mat4 _ObjectToWorld;
uniform mat4 _MatrixVP;
uniform mat4 _MatrixV;

out vec2 v_uv;
out vec4 v_color;

void main() {
  v_uv = a_uv;
  v_color = a_color;
  // The view matrix's first two rows are the camera's right and up in the world.
  vec3 right = vec3(_MatrixV[0][0], _MatrixV[1][0], _MatrixV[2][0]);
  vec3 up = vec3(_MatrixV[0][1], _MatrixV[1][1], _MatrixV[2][1]);
  vec3 centre = (_ObjectToWorld * vec4(a_position, 1.0)).xyz;
  gl_Position = _MatrixVP * vec4(centre + right * a_normal.x + up * a_normal.y, 1.0);
}
