// Conversions that the camera negative and the print share.
#pragma once

#include <string>

#include "gpu/render_settings.h"
#include "plugin/param_values.h"

namespace pv {

inline float toFloat(double v) { return static_cast<float>(v); }

// White balance: 6504 K is neutral; any other temperature is stored in the
// coded form the white-balance stage looks up.
void convertCast(int kelvin, int& cast, bool& castOn);

// Exponents and scales of a bleach (or gamma) curve through pivot p:
// scale = p / p^exponent, in single precision on the stored values.
float bleachScale(float pivot, float exponent);

// A pivot below 0.05 counts as 0.05.
double bleachPivot(double pivot);

// Toe, knee and shoulder from `prefix` + "ShadowPivot", "ShadowRed", ...
ToneCurve convertToneCurve(ParamValues& params, const std::string& prefix);

// The filmic (or display) scale from its pivot parameter.
float filmicScale(double pivot);

}  // namespace pv
