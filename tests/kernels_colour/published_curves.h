// The published decode formulas of the input encodings, typed from their
// makers' and standards' documents, in double precision. Tests compare the
// device curves with these, never with our own code.
#pragma once

#include <cmath>

namespace ref {

inline double bt2020Decode(double x) {  // BT.2020 12-bit: alpha 1.0993, beta 0.0181
  const double a = 1.0993, b = 0.0181;
  return x < 4.5 * b ? x / 4.5 : std::pow((x + (a - 1.0)) / a, 1.0 / 0.45);
}
// off is the value code 95 would reach before rescaling. Subtracting it and dividing by 1 − off
// sends code 95/1023 to 0 and code 685/1023 to exactly 1.
inline double cineonDecode(double x) {  // Kodak: black 95, white 685, 0.002 D/cv, gamma 0.6
  const double off = std::pow(10.0, (95.0 - 685.0) * 0.002 / 0.6);
  return (std::pow(10.0, (1023.0 * x - 685.0) * 0.002 / 0.6) - off) / (1.0 - off);
}
// Code 445/1023 makes the exponent zero, so it decodes to 0.18.
inline double plogDecode(double x) {
  return 0.18 * std::pow(10.0, (1023.0 * x - 445.0) * 0.002 / 0.6);
}
inline double acesccDecode(double x) {
  // The threshold is the code where x·17.52 − 9.72 = −15, about −0.301. Below it the 2^-16 offset
  // is taken off and the result doubled.
  return x < (9.72 - 15.0) / 17.52 ? (std::pow(2.0, x * 17.52 - 9.72) - std::pow(2.0, -16.0)) * 2.0
                                   : std::pow(2.0, x * 17.52 - 9.72);
}
inline double acescctDecode(double x) {
  // Codes at or below 0.15525 take the straight toe; above that the same log as ACEScc applies.
  return x <= 0.155251141552511 ? (x - 0.0729055341958355) / 10.5402377416545
                                : std::pow(2.0, x * 17.52 - 9.72);
}
inline double acesproxyDecode(double x) {
  return std::pow(2.0, (4095.0 * x - 1700.0) / 200.0 - 2.5);
}
inline double nlogDecode(double x) {
  // Below code 452 of 1023 the curve is a cube less 0.0075; from there on it is exponential.
  return x < 452.0 / 1023.0 ? std::pow(1023.0 * x / 650.0, 3.0) - 0.0075
                            : std::exp((1023.0 * x - 619.0) / 150.0);
}
inline double logc3Decode(double x) {  // ALEXA LogC3, EI 800
  const double cut = 0.010591, a = 5.555556, b = 0.052272, c = 0.247190, d = 0.385537, e = 5.367655,
               f = 0.092809;
  // The split code e·cut + f ≈ 0.1497 is the linear value cut carried through the toe line.
  return x > e * cut + f ? (std::pow(10.0, (x - d) / c) - b) / a : (x - f) / e;
}
inline double log3g10Decode(double x) {
  const double a = 0.224282, b = 155.975327, c = 0.01, g = 15.1927;
  // Negative codes continue along a line of slope 1/g. At x = 0 both branches give −c = −0.01.
  return x < 0.0 ? x / g - c : (std::pow(10.0, x / a) - 1.0) / b - c;
}
inline double flog2Decode(double x) {
  const double a = 5.555556, b = 0.064829, c = 0.245281, d = 0.384316, e = 8.799461, f = 0.092864;
  // At and above the split code the log branch applies; below it the straight toe (x − f)/e.
  return x >= 0.100686685370811 ? (std::pow(10.0, (x - d) / c) - b) / a : (x - f) / e;
}
inline double tlogDecode(double x) {
  const double o = 0.075, a = 0.5520126568606655, b = 0.09232902596577353,
               c = 0.0057048244042473785, g = 16.184376489665897;
  // The toe is a line through code o = 0.075, which decodes to 0.
  return x < o ? (x - o) / g : std::exp((x - a) / b) - c;
}
inline double slog3Decode(double x) {
  // The split is code 171.21 of 1023. The linear part sends code 95 to 0.
  return x >= 171.2102946929 / 1023.0 ? std::pow(10.0, (1023.0 * x - 420.0) / 261.5) * 0.19 - 0.01
                                      : (1023.0 * x - 95.0) * 0.01125 / (171.2102946929 - 95.0);
}
inline double vlogDecode(double x) {
  // Below 0.181 the straight toe applies; above, the power of ten less 0.00873.
  return x < 0.181 ? (x - 0.125) / 5.6 : std::pow(10.0, (x - 0.598206) / 0.241514) - 0.00873;
}
// Canon Log curves as this system uses them: without the 0.9 reflection scale.
inline double clogDecode(double x) {
  const double k = 0.12512248, c = 0.45310179, s = 10.1596;
  // The curve is mirrored about code k: codes below k decode to the negative of the same log
  // shape, and k itself decodes to 0.
  return x < k ? -(std::pow(10.0, (k - x) / c) - 1.0) / s : (std::pow(10.0, (x - k) / c) - 1.0) / s;
}
inline double clog2Decode(double x) {
  const double k = 0.092864125, c = 0.24136077, s = 87.099375;
  return x < k ? -(std::pow(10.0, (k - x) / c) - 1.0) / s : (std::pow(10.0, (x - k) / c) - 1.0) / s;
}
inline double clog3Decode(double x) {
  // Three pieces: a mirrored log below 0.0975, a straight line up to 0.1528, and the log above.
  if (x < 0.097465473) return -(std::pow(10.0, (0.12783901 - x) / 0.36726845) - 1.0) / 14.98325;
  if (x <= 0.15277891) return (x - 0.12512219) / 1.9754798;
  return (std::pow(10.0, (x - 0.12240537) / 0.36726845) - 1.0) / 14.98325;
}
inline double dlogDecode(double x) {
  // At or below 0.14 a straight toe applies; above, a power of ten offset by 0.0108 and scaled by
  // 1/0.9892.
  return x <= 0.14 ? (x - 0.0929) / 6.025
                   : (std::pow(10.0, 3.89616 * x - 2.27752) - 0.0108) / 0.9892;
}
inline double srgbDecode(double x) {
  return x <= 0.04045 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
}
inline double flogDecode(double x) {
  const double a = 0.555556, b = 0.009468, c = 0.344676, d = 0.790453, e = 8.735631, f = 0.092864;
  return x >= 0.100537775223865 ? (std::pow(10.0, (x - d) / c) - b) / a : (x - f) / e;
}
inline double gamma26Decode(double x) {
  return std::pow(x, 2.6);
}
inline double gamma24Decode(double x) {
  return std::pow(x, 2.4);
}
inline double protuneDecode(double x) {
  // 113^x − 1 over 112 fixes code 0 at 0 and code 1 at 1.
  return (std::pow(113.0, x) - 1.0) / 112.0;
}
inline double hlgDecode(double x) {  // BT.2100 inverse OETF, scene light 0..1 (x^2/3 below 0.5)
  const double a = 0.17883277, b = 0.28466892, c = 0.55991073;
  // Code 0.5 gives 1/12 on both branches. Code 1 gives about 1.0.
  return x <= 0.5 ? x * x / 3.0 : (std::exp((x - c) / a) + b) / 12.0;
}
inline double davinciDecode(double x) {
  return x <= 0.02740668 ? x / 10.44426855 : std::pow(2.0, x / 0.07329248 - 7.0) - 0.0075;
}
inline double dcdmDecode(double x) {
  // Full code 1 decodes to 52.37/48, about 1.091.
  return std::pow(x, 2.6) * 52.37 / 48.0;
}
inline double logc4Decode(double x) {
  const double a = (std::pow(2.0, 18.0) - 16.0) / 117.45, b = (1023.0 - 95.0) / 1023.0,
               c = 95.0 / 1023.0;
  // s is the slope of the log branch at x = 0, and t is its value there. The negative-code line
  // therefore meets it with the same value and slope.
  const double s = (7.0 * std::log(2.0) * std::pow(2.0, 7.0 - 14.0 * c / b)) / (a * b);
  const double t = (std::pow(2.0, 14.0 * (-c / b) + 6.0) - 64.0) / a;
  return x >= 0.0 ? (std::pow(2.0, 14.0 * (x - c) / b + 6.0) - 64.0) / a : x * s + t;
}
inline double bmdFilm5Decode(double x) {
  const double a = 0.08692876065491224, b = 0.005494072432257808, c = 0.5300133392291939,
               d = 8.283605932402494, e = 0.09246575342465753;
  // The split code is the toe line evaluated at linear 0.005.
  return x < d * 0.005 + e ? (x - e) / d : std::exp((x - c) / a) - b;
}
// ST 2084 code -> cd/m2.
inline double pqToNits(double x) {
  const double m1 = 2610.0 / 16384.0, m2 = 2523.0 / 4096.0 * 128.0, c1 = 3424.0 / 4096.0,
               c2 = 2413.0 / 4096.0 * 32.0, c3 = 2392.0 / 4096.0 * 32.0;
  const double p = std::pow(x, 1.0 / m2);
  // fmax sends codes below the black point to 0 cd/m2. Code 1 gives (1 − c1)/(c2 − c3) = 1, so
  // 10000 cd/m2.
  return 10000.0 * std::pow(std::fmax(p - c1, 0.0) / (c2 - c3 * p), 1.0 / m1);
}
// Neutral PQ code -> scene light: display light through the inverse of the
// 1.2 system gamma at 1000 cd/m2 (white 1.0).
inline double pqNeutralDecode(double x) {
  // 1000 cd/m2 maps to 1.0; lower levels are raised by 1/1.2 toward scene light.
  return std::pow(0.001 * pqToNits(x), 1.0 / 1.2);
}

}  // namespace ref
