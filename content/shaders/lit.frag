#version 300 es
// One warm directional light, a cool sky-to-ground ambient, and a rim that lifts silhouettes
// off the rock behind them.
// highp: world positions far from the origin keep the rim steady on phones.
precision highp float;

in vec3 v_worldPos;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;

uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec3 _LightDir;
uniform vec4 _LightColor;
uniform vec4 _AmbientColor;
uniform vec4 _RimColor;
uniform vec3 _CameraPos;
uniform float _RimPower;     // 0 means the default, 3
uniform float _RimStrength;  // 0 means the default, 0.6

out vec4 fragColor;

void main() {
  vec3 n = normalize(v_normal);
  if (!gl_FrontFacing) n = -n;
  vec3 toEye = normalize(_CameraPos - v_worldPos);
  // Wrapped diffuse: faces turned a little away still catch some light, as rough rock does.
  float diffuse = clamp((dot(n, _LightDir) + 0.25) / 1.25, 0.0, 1.0);
  float sky = n.y * 0.5 + 0.5;
  vec3 ambient = _AmbientColor.rgb * mix(0.6, 1.15, sky);
  float power = _RimPower > 0.0 ? _RimPower : 3.0;
  float strength = _RimStrength > 0.0 ? _RimStrength : 0.6;
  float rim = pow(1.0 - clamp(dot(n, toEye), 0.0, 1.0), power) * strength;

  vec4 albedo = texture(_MainTex, v_uv) * _Color * v_color;
  vec3 lit = albedo.rgb * (ambient + _LightColor.rgb * diffuse) + _RimColor.rgb * rim * (0.4 + 0.6 * diffuse);
  fragColor = vec4(lit, albedo.a);
}
