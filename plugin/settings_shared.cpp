#include "plugin/settings_shared.h"

#include <algorithm>
#include <cmath>

namespace pv {

void convertCast(int kelvin, int& cast, bool& castOn) {
  if (kelvin == 6504) {
    cast = 6504;
    castOn = false;
  } else {
    cast = static_cast<int>((kelvin - 4) * 0.01 + 1.0);  // truncates toward zero
    castOn = true;
  }
}

float bleachScale(float pivot, float exponent) { return pivot / std::pow(pivot, exponent); }

double bleachPivot(double pivot) { return std::max(pivot, 0.05); }

ToneCurve convertToneCurve(ParamValues& params, const std::string& prefix) {
  ToneCurve curve{};
  // A group whose three amounts are all zero keeps its fixed pivot (10-bit
  // code 400 or 500); otherwise the pivot parameter moves it.
  const auto group = [&](const char* name, float out[3]) {
    const double r = params.getDouble(prefix + name + "Red");
    const double g = params.getDouble(prefix + name + "Green");
    const double b = params.getDouble(prefix + name + "Blue");
    const bool set = r != 0.0 || g != 0.0 || b != 0.0;
    out[0] = set ? toFloat(r) : 0.0f;
    out[1] = set ? toFloat(g) : 0.0f;
    out[2] = set ? toFloat(b) : 0.0f;
    return set;
  };
  float shadow[3], midtone[3], highlight[3];
  curve.shadowPivot = group("Shadow", shadow)
      ? toFloat(std::max(params.getDouble(prefix + "ShadowPivot") - 0.108993157, 0.001))
      : toFloat(400.0 / 1023.0);
  group("Midtone", midtone);
  curve.highlightPivot = group("Highlight", highlight)
      ? toFloat(std::max(params.getDouble(prefix + "HighlightPivot") - 0.011241447, 0.0))
      : toFloat(500.0 / 1023.0);
  curve.shadowRed = shadow[0];
  curve.shadowGreen = shadow[1];
  curve.shadowBlue = shadow[2];
  curve.midtoneRed = midtone[0];
  curve.midtoneGreen = midtone[1];
  curve.midtoneBlue = midtone[2];
  curve.highlightRed = highlight[0];
  curve.highlightGreen = highlight[1];
  curve.highlightBlue = highlight[2];
  return curve;
}

float filmicScale(double pivot) { return toFloat(1.0 / (0.72 - (0.7 * pivot + 0.01))); }

}  // namespace pv
