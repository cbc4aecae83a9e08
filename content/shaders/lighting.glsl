// One warm directional light, a cool sky-to-ground ambient, and a rim that lifts silhouettes
// off the rock behind them: what the lit shader does to a surface's colour, at each pixel or,
// with VERTEX_LIGHTING, at each vertex. A surface's colour is albedo * light + _RimColor * rim.
uniform vec3 _LightDir;
uniform vec4 _LightColor;
uniform vec4 _AmbientColor;
uniform vec4 _RimColor;
uniform vec3 _CameraPos;
uniform float _RimPower;     // 0 means the default, 3
uniform float _RimStrength;  // 0 means the default, 0.6

// `n`: the unit normal, turned to the side the surface is seen from. The rim is `_RimColor`
// times `rim`: one number to carry from a vertex rather than a colour, so that with
// VERTEX_LIGHTING it rides in the light's fourth component and every triangle the renderer
// sets up carries one attribute fewer.
void Light(vec3 n, vec3 worldPos, out vec3 light, out float rim) {
  vec3 toEye = normalize(_CameraPos - worldPos);
  // Wrapped diffuse: faces turned a little away still catch some light, as rough rock does.
  float diffuse = clamp((dot(n, _LightDir) + 0.25) / 1.25, 0.0, 1.0);
  float sky = n.y * 0.5 + 0.5;
  vec3 ambient = _AmbientColor.rgb * mix(0.6, 1.15, sky);
  float power = _RimPower > 0.0 ? _RimPower : 3.0;
  float strength = _RimStrength > 0.0 ? _RimStrength : 0.6;
  float edge = pow(1.0 - clamp(dot(n, toEye), 0.0, 1.0), power) * strength;
  light = ambient + _LightColor.rgb * diffuse;
  rim = edge * (0.4 + 0.6 * diffuse);
}
