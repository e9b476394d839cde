// Reference computations of the tests, in double precision from the
// published constants and the model's definitions: the appearance model, the
// Bradford D55 -> D65 adaptation and the display mapping.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>

namespace pvtest {

using Mat = std::array<double, 9>;

inline Mat mul(const Mat& a, const Mat& b) {
  Mat m{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 3; ++k) m[3 * i + j] += a[3 * i + k] * b[3 * k + j];
  return m;
}

inline Mat inv(const Mat& m) {
  const double c0 = m[4] * m[8] - m[5] * m[7], c1 = m[5] * m[6] - m[3] * m[8],
               c2 = m[3] * m[7] - m[4] * m[6];
  const double d = m[0] * c0 + m[1] * c1 + m[2] * c2;
  return {c0 / d, (m[2] * m[7] - m[1] * m[8]) / d, (m[1] * m[5] - m[2] * m[4]) / d,
          c1 / d, (m[0] * m[8] - m[2] * m[6]) / d, (m[2] * m[3] - m[0] * m[5]) / d,
          c2 / d, (m[1] * m[6] - m[0] * m[7]) / d, (m[0] * m[4] - m[1] * m[3]) / d};
}

// D55 and D65 whites as the print stocks use them.
inline constexpr double kD55x = 0.33242, kD55y = 0.34743, kD65x = 0.31271, kD65y = 0.32902;

// Bradford from the published cone matrix.
inline Mat bradfordD55ToD65() {
  const Mat b = {0.8951, 0.2664, -0.1614, -0.7502, 1.7135, 0.0367, 0.0389, -0.0685, 1.0296};
  const double src[3] = {kD55x / kD55y, 1.0, (1 - kD55x - kD55y) / kD55y};
  const double dst[3] = {kD65x / kD65y, 1.0, (1 - kD65x - kD65y) / kD65y};
  Mat diag{};
  for (int i = 0; i < 3; ++i) {
    const double cs = b[3 * i] * src[0] + b[3 * i + 1] * src[1] + b[3 * i + 2] * src[2];
    const double cd = b[3 * i] * dst[0] + b[3 * i + 1] * dst[1] + b[3 * i + 2] * dst[2];
    diag[4 * i] = cd / cs;
  }
  return mul(inv(b), mul(diag, b));
}

struct Rgb {
  double r, g, b;
};

// The model from its definition: working-space cones normalised to the
// white, the magnitude, the La terms, compression and pull to neutral.
inline Rgb referenceModel(Rgb in, double la, bool toe, bool xyzOut) {
  double l = 0.9341778 * (0.4000848 * in.r + 0.70538574 * in.g - 0.035006776 * in.b);
  double m = 1.0907302 * (0.021254374 * in.r + 0.86768055 * in.g + 0.027880386 * in.b);
  double s = 1.6827906 * (0.026306823 * in.r - 0.051171944 * in.g + 0.61911416 * in.b);
  l = std::max(l, 1e-12);
  m = std::max(m, 1e-12);
  s = std::max(s, 1e-12);
  const double a = std::sqrt(std::pow(0.24 * l, 2) + std::pow(0.1 * m, 2) + std::pow(0.1 * s, 2)) /
                   std::sqrt(0.0776);
  const double bb = 0.01 * la * (std::pow(4.4e-05 * la, 0.8534) + 1.033);
  const double c = bb / (0.0153 * std::pow(la, 0.5224) + 1.1656);
  const double n = 26.5 * std::pow(la, -1.1) + 1.18;
  const double kk = std::max(1.0, 1.125 - 0.00025 * la);
  const double d = a + c;
  const double e = bb * std::pow(a / d, n);
  const double f = toe ? e * e / (e + 0.01) : e;
  const double k = std::sqrt(c / d) * kk;
  const double lp = f * (l / a * k + 1 - k) * 1.07046;
  const double mp = f * (m / a * k + 1 - k) * 0.916817;
  const double sp = f * (s / a * k + 1 - k) * 0.594251;
  if (xyzOut) {
    return {1.8079466 * lp - 1.2997166 * mp + 0.3478588 * sp,
            0.6178396 * lp + 0.39595452 * mp - 0.041046876 * sp,
            -0.12546961 * lp + 0.20478038 * mp + 1.7427418 * sp};
  }
  return {2.5949328 * lp - 2.095347 * mp + 0.24108529 * sp,
          -0.059862573 * lp + 1.1977828 * mp - 0.057324227 * sp,
          -0.11520932 * lp + 0.18803446 * mp + 1.600229 * sp};
}

// XYZ -> linear Rec.709, the published matrix.
inline Rgb xyzToRec709(Rgb v) {
  return {3.24097 * v.r - 1.5373832 * v.g - 0.49861076 * v.b,
          -0.96924365 * v.r + 1.8759675 * v.g + 0.04155506 * v.b,
          0.05563008 * v.r - 0.20397696 * v.g + 1.0569715 * v.b};
}

inline Rgb applyMat(const Mat& m, Rgb v) {
  return {m[0] * v.r + m[1] * v.g + m[2] * v.b, m[3] * v.r + m[4] * v.g + m[5] * v.b,
          m[6] * v.r + m[7] * v.g + m[8] * v.b};
}

// The print's display curve, then the mapping between black and white.
inline double printOnDisplay(double x, double black, double white, double scale, double exponent) {
  const double y = x > 0 ? std::pow(std::pow(x, 1 / 2.2) * scale, exponent) : 0.0;
  return std::min(1.0, std::max(0.0, black + (white - black) * y / (1 + y)));
}

// ARRI LogC4's published log segment and its inverse: a = (2^18 - 16) / 117.45,
// b = (1023 - 95) / 1023, c = 95 / 1023.
inline double logC4Code(double x) {
  const double a = (std::pow(2.0, 18.0) - 16.0) / 117.45;
  return (std::log2(a * x + 64.0) - 6.0) / 14.0 * (1023.0 - 95.0) / 1023.0 + 95.0 / 1023.0;
}
inline double logC4Linear(double code) {
  const double a = (std::pow(2.0, 18.0) - 16.0) / 117.45;
  return (std::pow(2.0, 14.0 * (code - 95.0 / 1023.0) / ((1023.0 - 95.0) / 1023.0) + 6.0) - 64.0) /
         a;
}

// A curved code back to linear light: held to [0.0929, 1] first.
inline double curveReturn(double code) {
  return logC4Linear(std::min(1.0, std::max(0.0929, code)));
}

// Linear ARRI Wide Gamut 4 -> XYZ, ARRI's published matrix.
inline Rgb awg4ToXyz(Rgb v) {
  return {0.704858320407232 * v.r + 0.129760295170463 * v.g + 0.115837311473976 * v.b,
          0.254524176404027 * v.r + 0.781477732712002 * v.g - 0.036001909116029 * v.b,
          1.089057750759878 * v.b};
}

// The common end of the print renderings: the D55 -> D65 adaptation of the
// D65-timed stocks (1..5), XYZ -> Rec.709 and the print's display curve with
// per-channel black and white points.
struct PrintDisplay {
  int stock;
  double black[3], white[3];
  double scale, exponent;
};

inline std::array<double, 3> xyzOnPrintDisplay(Rgb xyz, const PrintDisplay& d) {
  if (d.stock <= 5) xyz = applyMat(bradfordD55ToD65(), xyz);
  const Rgb rec = xyzToRec709(xyz);
  const double v[3] = {rec.r, rec.g, rec.b};
  std::array<double, 3> out{};
  for (int c = 0; c < 3; ++c)
    out[c] = printOnDisplay(v[c], d.black[c], d.white[c], d.scale, d.exponent);
  return out;
}

}  // namespace pvtest
