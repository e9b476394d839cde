#include "plugin/settings_shared.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace pv {

namespace {
constexpr const char* kChannels[3] = {"Red", "Green", "Blue"};
}  // namespace

float bleachScale(float pivot, float exponent) {
  const float scale = pivot / std::pow(pivot, exponent);
  // An exponent far beyond its range (a look file or a host that does not
  // clamp) underflows the power to 0: keep the scale finite.
  return std::isfinite(scale) ? scale : std::numeric_limits<float>::max();
}

double bleachPivot(double pivot) {
  return std::max(pivot, 0.05);
}

BleachCurve convertBleach(ParamValues& params, const std::string& prefix) {
  BleachCurve curve{};
  const float pivot = toFloat(bleachPivot(params.getDouble(prefix + "Pivot")));
  for (int c = 0; c < 3; ++c) {
    curve.exponent[c] = toFloat(2.5 * params.getDouble(prefix + kChannels[c]));
    curve.scale[c] = bleachScale(pivot, curve.exponent[c]);
  }
  return curve;
}

DensityAndBalance convertDensityAndBalance(ParamValues& params, const std::string& blackPrefix,
                                           const std::string& whitePrefix,
                                           const std::string& balancePrefix, double tintScale) {
  DensityAndBalance out{};
  for (int c = 0; c < 3; ++c)
    out.black[c] = toFloat(0.125 * params.getDouble(blackPrefix + kChannels[c]));
  for (int c = 0; c < 3; ++c)
    out.white[c] = toFloat(2.0 * params.getDouble(whitePrefix + kChannels[c]));
  const int kelvin = params.getInt(balancePrefix + "Cast");
  out.castOn = kelvin != 6504;
  out.cast = castCode(kelvin);
  out.tintGtoM = toFloat(tintScale * params.getDouble(balancePrefix + "TintGtoM"));
  out.tintRtoC = toFloat(tintScale * params.getDouble(balancePrefix + "TintRtoC"));
  out.blend = toFloat(1.0 - params.getDouble(balancePrefix + "Blend"));
  return out;
}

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
  curve.shadowPivot =
      group("Shadow", shadow)
          ? toFloat(std::max(params.getDouble(prefix + "ShadowPivot") - 0.108993157, 0.001))
          : toFloat(400.0 / 1023.0);
  group("Midtone", midtone);
  curve.highlightPivot =
      group("Highlight", highlight)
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

float filmicScale(double pivot) {
  // The denominator reaches 0 at a pivot of about 1.0143, beyond the
  // declared range 0..1: it is held at its value for the top of the range
  // (a scale of 100) so that no value gives an infinite or negative scale.
  return toFloat(1.0 / std::max(0.72 - (0.7 * pivot + 0.01), 0.72 - 0.71));
}

int castCode(int kelvin) {
  if (kelvin == 6504) return 6504;
  // In double precision: kelvin - 4 overflows an int near INT_MIN.
  return static_cast<int>((static_cast<double>(kelvin) - 4.0) * 0.01 + 1.0);
}

int choiceIndex(ParamValues& params, const std::string& name, int count) {
  const int index = params.getChoice(name);
  if (index < 0 || index >= count) {
    throw std::out_of_range(name + " " + std::to_string(index) + " is not one of its " +
                            std::to_string(count) + " options");
  }
  return index;
}

}  // namespace pv
