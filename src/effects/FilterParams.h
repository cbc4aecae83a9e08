#pragma once
// The numbers behind the two full-screen camera filters: their tuning fields, the values shared by
// every filter of a kind, the running shader time and what each rendered frame feeds the filter's
// material. The filter components hold one of these and do the drawing.
//
// Shared values: any code may retune every filter of a kind at once by writing the class-wide
// value (`ArcadeFilterParams::ChangeValue3 = 1.4f`); each filter copies the shared values into its
// own fields every frame, so the write reaches all of them within a frame. A filter publishes its
// own fields to the shared values when it is created (the one created last wins) and when it is
// edited. Main thread only.

#include <array>
#include <cstddef>
#include <string_view>
#include <variant>

namespace crux {

using Float4 = std::array<float, 4>;

// One named property of a filter's material.
struct ShaderProperty {
  std::string_view name;
  std::variant<float, Float4> value;
  friend bool operator==(const ShaderProperty&, const ShaderProperty&) = default;
};

// The shader time after a frame of frameSeconds: it grows with the frame time and starts again at
// 0 when it would pass 100 seconds, which keeps the shader's sines precise in half floats.
float NextFilterTime(float timeX, float frameSeconds);

// Moving interference lines and a contrast change.
class ArcadeFilterParams {
 public:
  static constexpr std::size_t kPropertyCount = 6;

  // Running time fed to the shader, seconds.
  float TimeX = 1.0f;
  float Interferance_Size = 1.0f;
  float Interferance_Speed = 0.5f;
  float Contrast = 1.0f;
  float Value4 = 1.0f;

  // Shared counterparts of Interferance_Size, Interferance_Speed, Contrast and Value4. Until a
  // filter is created they hold the field defaults, so a frame before any creation changes nothing.
  static inline float ChangeValue = 1.0f;
  static inline float ChangeValue2 = 0.5f;
  static inline float ChangeValue3 = 1.0f;
  static inline float ChangeValue4 = 1.0f;
  // Back to the start of a run (tests).
  static void ResetShared();

  // At creation and when edited in the editor.
  void PublishShared() const;
  // Every frame while the game runs.
  void TakeShared();
  // After the camera rendered: advance the time, then the properties for the material, in the
  // order the material takes them. "_ScreenResolution" is (width, height, 0, 0) of the rendered
  // frame in pixels.
  std::array<ShaderProperty, kPropertyCount> NextFrame(float frameSeconds, int frameWidth, int frameHeight);
};

// A vintage lens: barrel distortion, vignette and a warm tint.
class VintageFilterParams {
 public:
  static constexpr std::size_t kPropertyCount = 2;

  float TimeX = 1.0f;
  float Distortion = 1.0f;

  static inline float ChangeDistortion = 1.0f;
  static void ResetShared();

  void PublishShared() const;
  void TakeShared();
  std::array<ShaderProperty, kPropertyCount> NextFrame(float frameSeconds);
};

}  // namespace crux
