// Conversions that the camera negative and the print share.
#pragma once

#include <string>

#include "gpu/render_settings.h"
#include "plugin/param_values.h"

namespace pv {

inline float toFloat(double v) {
  return static_cast<float>(v);
}

// Exponents and scales of a bleach (or gamma) curve through pivot p:
// scale = p / p^exponent, in single precision on the stored values.
float bleachScale(float pivot, float exponent);

// A pivot below 0.05 counts as 0.05.
double bleachPivot(double pivot);

// Bleach bypass exponents and scales per channel from `prefix` + "Pivot",
// "Red", "Green", "Blue".
struct BleachCurve {
  float exponent[3];
  float scale[3];
};
BleachCurve convertBleach(ParamValues& params, const std::string& prefix);

// Density mapping, white balance, tints and blend of one side.
struct DensityAndBalance {
  float black[3];  // from blackPrefix + "Red", "Green", "Blue"
  float white[3];  // from whitePrefix + ...
  int cast;        // 6504 K is neutral; other temperatures in the coded form
  bool castOn;     // the white-balance stage looks up
  float tintGtoM, tintRtoC;
  float blend;  // weight of the graded result
};
DensityAndBalance convertDensityAndBalance(ParamValues& params, const std::string& blackPrefix,
                                           const std::string& whitePrefix,
                                           const std::string& balancePrefix, double tintScale);

// Toe, knee and shoulder from `prefix` + "ShadowPivot", "ShadowRed", ...
ToneCurve convertToneCurve(ParamValues& params, const std::string& prefix);

// The filmic (or display) scale from its pivot parameter.
float filmicScale(double pivot);

}  // namespace pv
