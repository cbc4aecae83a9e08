/*
 * Moves filter settings between each filter's own fields and the class-wide values, and packs them
 * for the shader. PublishShared writes the statics, TakeShared reads them back, and NextFrame
 * advances the clock before listing the properties. TimeX belongs to each filter and is never
 * shared.
 */
#include "effects/FilterParams.h"

namespace crux {

float NextFilterTime(float timeX, float frameSeconds) {
  const float t = timeX + frameSeconds;
  // Written so that a NaN frame time starts the clock again instead of sticking in the shader.
  return t <= 100.0f ? t : 0.0f;
}

// Publishes a freshly built object, so the reset follows the field initialisers. Existing filters
// keep their fields until their next TakeShared.
void ArcadeFilterParams::ResetShared() {
  const ArcadeFilterParams defaults;
  defaults.PublishShared();
}

void ArcadeFilterParams::PublishShared() const {
  ChangeValue = Interferance_Size;
  ChangeValue2 = Interferance_Speed;
  ChangeValue3 = Contrast;
  ChangeValue4 = Value4;
}

// Overwrites the fields, so a value written straight to a field lasts only until this call unless
// it is published first.
void ArcadeFilterParams::TakeShared() {
  Interferance_Size = ChangeValue;
  Interferance_Speed = ChangeValue2;
  Contrast = ChangeValue3;
  Value4 = ChangeValue4;
}

std::array<ShaderProperty, ArcadeFilterParams::kPropertyCount> ArcadeFilterParams::NextFrame(float frameSeconds,
                                                                                             int frameWidth,
                                                                                             int frameHeight) {
  TimeX = NextFilterTime(TimeX, frameSeconds);
  // The names are views of string literals, so they outlive the returned array. A new entry needs
  // kPropertyCount raised with it.
  return {{
      {"_TimeX", TimeX},
      {"_Value", Interferance_Size},
      {"_Value2", Interferance_Speed},
      {"_Value3", Contrast},
      {"_Value4", Value4},
      {"_ScreenResolution", Float4{float(frameWidth), float(frameHeight), 0.0f, 0.0f}},
  }};
}

void VintageFilterParams::ResetShared() {
  const VintageFilterParams defaults;
  defaults.PublishShared();
}

void VintageFilterParams::PublishShared() const { ChangeDistortion = Distortion; }

void VintageFilterParams::TakeShared() { Distortion = ChangeDistortion; }

// Like the arcade version but without a frame size: from TimeX 1.0, a 0.02 second frame sends
// 1.02.
std::array<ShaderProperty, VintageFilterParams::kPropertyCount> VintageFilterParams::NextFrame(float frameSeconds) {
  TimeX = NextFilterTime(TimeX, frameSeconds);
  return {{{"_TimeX", TimeX}, {"_Distortion", Distortion}}};
}

}  // namespace crux
