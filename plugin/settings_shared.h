// Conversions that the camera negative and the print share.
#pragma once

#include <string>

#include "gpu/render_settings.h"
#include "plugin/param_values.h"

namespace pv {

constexpr int kInputEncodings = 49;  // InputGamut options
constexpr int kCameraStocks = 25;    // CameraStock options: none and 24 stocks
constexpr int kPrintProfiles = 10;   // PrintProfile options: display, custom, 8 stocks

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

// White balance in the coded form the kernels take: 6504 K is neutral (off);
// other temperatures become (kelvin - 4) / 100 + 1, truncated.
int castCode(int kelvin);

// The option index of a choice, refused (std::out_of_range, a failed render)
// when it lies outside the choice's `count` options: a host that does not
// hold a choice to its options would otherwise render some other encoding
// or stock, or index past a stock's tables.
int choiceIndex(ParamValues& params, const std::string& name, int count);

}  // namespace pv
