// Transfer curves of the 49 input encodings: code value <-> linear light.
//
// Powers, logarithms and exponentials go through the fast base-2 forms of
// device_math.h: 10^v = 2^(3.32192802 v), e^v = 2^(1.44269502 v),
// log10 v = 0.30103001 log2 v, ln v = 0.693147182 log2 v. Constants are
// single precision; the few double-precision terms are marked.
//
// Behaviour kept on purpose:
//  * ADX uses the 1024-code scale ((1024 x - 95) / 500), not 1023;
//  * the Canon curves carry no 0.9 reflection scale;
//  * PQ is ST 2084 followed by the inverse of a 1.2 system gamma at
//    1000 cd/m2, with Rec.2020 luminance weights for both PQ encodings;
//  * N-Log codes at or below 0 decode unchanged;
//  * ACESproxy encodes to its 12-bit grid, rounded and clamped to 256..3760.
#pragma once

#include <cuda_runtime.h>
#include <math.h>

#include "gpu/device_math.h"
#include "gpu/kernels/colour_matrix.cuh"
#include "gpu/kernels/colour_tables.cuh"
#include "gpu/kernels/luminance.cuh"

namespace pv {

// Which conversion a curve serves. The Lab route decodes raw code values; the
// film route works on clamped ones and floors linear values at 0.
enum ColourRoute : int { kLabRoute = 0, kFilmRoute = 1 };

__device__ __forceinline__ float pow10Fast(float v) {
  return fexp2(3.32192802f * v);
}
__device__ __forceinline__ float expFast(float v) {
  return fexp2(1.44269502f * v);
}
__device__ __forceinline__ float log10Fast(float v) {
  return 0.30103001f * flog2(v);
}
__device__ __forceinline__ float lnFast(float v) {
  return 0.693147182f * flog2(v);
}

// Curves guarded to (0, 1]: other values pass unchanged.
__device__ __forceinline__ bool inUnitGuard(float x) {
  return x > 0.0f && x <= 1.0f;
}

// Code -> linear for the per-channel curves (everything but ADX and PQ).
__device__ __forceinline__ float decodeCurve(int curve, float x, int route) {
  switch (curve) {
    case kCurveBt709:
    case kCurveBt2020:
      if (!inUnitGuard(x)) return x;
      return x < 0.0814500004f ? 0.222222224f * x
                               : fpow(0.909669816f * (x + 0.0992999971f), 2.22222233f);
    case kCurveCineonRec709:
    case kCurveCineon: {
      // The Rec.709 Cineon of the Lab route normalises with its own scale.
      const float s =
          (curve == kCurveCineonRec709 && route == kLabRoute) ? 1.0109179f : 1.01091564f;
      return (pow10Fast(0.00333333341f * (1023.0f * x - 685.0f)) - 0.0107977521f) * s;
    }
    case kCurvePLogLin:
      return 0.180000007f * pow10Fast(0.00333333341f * (1023.0f * x - 445.0f));
    case kCurveACEScc: {
      const float t = fexp2(17.5200005f * x - 9.72000027f);
      return x > -0.301369876f ? t : 2.0f * (t - 1.52587891e-05f);
    }
    case kCurveACEScct:
      return x > 0.155251145f ? fexp2(17.5200005f * x - 9.72000027f)
                              : 0.0948745236f * (x - 0.072905533f);
    case kCurveACESproxy:
      return fexp2(0.00499999989f * (4095.0f * x - 1700.0f) - 2.5f);
    case kCurveNLog:
      if (x < 0.441837728f) {
        if (!(x > 0.0f)) return x;
        const float t = 0.00153846154f * (1023.0f * x);
        return t * t * t - 0.00749999983f;
      }
      return expFast(0.00666666683f * (1023.0f * x - 619.0f));
    case kCurveLogC3:
      return x > 0.149657831f
                 ? 0.179999992f * (pow10Fast(4.04547119f * (x - 0.385536999f)) - 0.0522719994f)
                 : 0.186301097f * (x - 0.0928089991f);
    case kCurveLog3G10:
      return x < 0.0f ? 0.0658210889f * x - 0.00999999978f
                      : 0.00641127024f * (pow10Fast(4.45867252f * x) - 1.0f) - 0.00999999978f;
    case kCurveFLog2:
      return x < 0.100686684f
                 ? 0.113643326f * (x - 0.0928639993f)
                 : 0.179999992f * pow10Fast(4.07695675f * (x - 0.384315997f)) - 0.0116692195f;
    case kCurveTLog:
      return x < 0.075000003f ? 0.0617879853f * (x - 0.075000003f)
                              : expFast(10.8308296f * (x - 0.552012682f)) - 0.00570482016f;
    case kCurveSLog3:
      return x < 0.167360991f ? 0.000147617859f * (1023.0f * x - 95.0f)
                              : 0.189999998f * pow10Fast(0.00382409175f * (1023.0f * x - 420.0f)) -
                                    0.00999999978f;
    case kCurveVLog:
      return x < 0.180999994f ? 0.178571433f * (x - 0.125f)
                              : pow10Fast(4.1405468f * (x - 0.598205984f)) - 0.00872999988f;
    case kCurveCLog:
      return x < 0.125122473f
                 ? -0.0984290689f * (pow10Fast(2.20700955f * (0.125122473f - x)) - 1.0f)
                 : 0.0984290689f * (pow10Fast(2.20700955f * (x - 0.125122473f)) - 1.0f);
    case kCurveCLog2:
      return x < 0.092864126f ? -0.0114811389f * (pow10Fast(4.1431756f * (0.092864126f - x)) - 1.0f)
                              : 0.0114811389f * (pow10Fast(4.1431756f * (x - 0.092864126f)) - 1.0f);
    case kCurveCLog3:
      if (x < 0.0974654704f)
        return -0.0667411909f * (pow10Fast(2.72280407f * (0.127839014f - x)) - 1.0f);
      if (x <= 0.152778909f) return 0.506206155f * (x - 0.12512219f);
      return 0.0667411909f * (pow10Fast(2.72280407f * (x - 0.122405373f)) - 1.0f);
    case kCurveDLog:
      return x > 0.140000001f
                 ? 1.01091564f * (pow10Fast(3.89615989f * x - 2.27751994f) - 0.0108000003f)
                 : 0.165975109f * (x - 0.0929000005f);
    case kCurveSRGB:
      if (!inUnitGuard(x)) return x;
      return x < 0.0404499993f ? 0.0773993805f * x
                               : fpow(0.947867274f * (x + 0.0549999997f), 2.4000001f);
    case kCurveFLog:
      if (x < 0.100537777f) {
        // The Lab route divides by the encode's slope, the film route
        // multiplies by its rounded reciprocal.
        return route == kLabRoute ? fdiv(x - 0.0928639993f, 8.73563099f)
                                  : 0.114473701f * (x - 0.0928639993f);
      }
      return 1.79999852f * pow10Fast(2.9012754f * (x - 0.790453017f)) - 0.0170423873f;
    case kCurveGamma26:
      return inUnitGuard(x) ? fpow(x, 2.5999999f) : x;
    case kCurveGamma24:
      return inUnitGuard(x) ? fpow(x, 2.4000001f) : x;
    case kCurveProtune:
      return inUnitGuard(x) ? 0.00892857183f * (fpow(113.0f, x) - 1.0f) : x;
    case kCurveHLG:
      // The square segment keeps the sign of the code, so sub-black codes
      // decode to small negative values and encode back to themselves.
      if (x <= 0.5f) return 0.333333343f * x * fabsf(x);
      return 0.0833333358f * (expFast(5.59181643f * (x - 0.559910715f)) + 0.284668922f);
    case kCurveDaVinciIntermediate:
      return x > 0.0274066795f ? fexp2(13.6439648f * x - 7.0f) - 0.00749999983f : 0.0957462937f * x;
    case kCurveDCDM:
      // Every positive code, so that codes near 1 are not left undecoded.
      return x > 0.0f ? 1.09104168f * fpow(x, 2.5999999f) : x;
    case kCurveLogC4:
      return x < 0.0f ? 0.113597207f * x - 0.0180569962f
                      : 0.00044806354f *
                            (fexp2(14.0f * 1.10237074f * (x - 0.092864126f) + 6.0f) - 64.0f);
    case kCurveBMDFilm5:
      return x < 0.133883789f ? 0.120720372f * (x - 0.0924657509f)
                              : expFast(11.5036726f * (x - 0.530013323f)) - 0.00549407257f;
    case kCurveLinear:
    default:
      return x;
  }
}

// Linear -> code for the per-channel curves, on a value already clamped.
// The display curves (BT.709, sRGB, the pure gammas) act on (0, 1] in the
// Lab route and on every positive value in the film route, whose clamp
// decides the top; DCDM acts on every positive value in both routes.
__device__ __forceinline__ float encodeCurve(int curve, float y, int route) {
  const bool displayGuard = y > 0.0f && (route == kFilmRoute || y <= 1.0f);
  switch (curve) {
    case kCurveBt709:
      if (!displayGuard) return y;
      return y < 0.0181000009f ? 4.5f * y : 1.09930003f * fpow(y, 0.449999988f) - 0.0992999971f;
    case kCurveBt2020:
      if (!displayGuard) return y;
      return y < 0.0180539694f ? 4.5f * y : 1.09929681f * fpow(y, 0.449999988f) - 0.0992999971f;
    case kCurveCineonRec709:
    case kCurveCineon: {
      const float arg = static_cast<float>(0.9892 * static_cast<double>(y) + 0.0107977521);
      return 0.000977517106f * (300.0f * log10Fast(arg) + 685.0f);
    }
    case kCurvePLogLin:
      return 0.000977517106f * (300.0f * log10Fast(5.55555534f * fmax(y, 1e-8f)) + 445.0f);
    case kCurveACEScc:
      return 0.0570776239f * (flog2(y) + 9.72000027f);
    case kCurveACEScct:
      return y > 0.0078125f ? 0.0570776239f * (flog2(y) + 9.72000027f)
                            : 10.5402374f * y + 0.072905533f;
    case kCurveACESproxy: {
      if (y <= 0.0011857372f) return 0.0625152662f;
      const float cv = clamp(roundf(200.0f * (flog2(y) + 2.5f) + 1700.0f), 256.0f, 3760.0f);
      return 0.000244200259f * cv;
    }
    case kCurveNLog:
      // The cube root keeps the sign of its argument.
      return y < 0.328000009f ? 0.000977517106f * 650.0f * cbrtf(y + 0.00749999983f)
                              : 0.000977517106f * (150.0f * lnFast(y) + 619.0f);
    case kCurveLogC3:
      return y > 0.0105910003f
                 ? 0.247189999f * log10Fast(5.55555582f * y + 0.0522719994f) + 0.385536999f
                 : 5.3676548f * y + 0.0928089991f;
    case kCurveLog3G10: {
      const float v = y + 0.00999999978f;
      return v < 0.0f ? 15.1927004f * v : 0.224281996f * log10Fast(155.975327f * v + 1.0f);
    }
    case kCurveFLog2:
      return y < 0.000889000017f
                 ? 8.79946136f * y + 0.0928639993f
                 : 0.245280996f * log10Fast(5.55555582f * y + 0.0648289993f) + 0.384315997f;
    case kCurveTLog:
      return y < 0.0f ? 16.1843758f * y + 0.075000003f
                      : 0.0923290327f * lnFast(y + 0.00570482016f) + 0.552012682f;
    case kCurveSLog3:
      return y < 0.0112500004f
                 ? 0.000977517106f * (6774.24854f * y + 95.0f)
                 : 0.000977517106f *
                       (261.5f * log10Fast(5.26315784f * (y + 0.00999999978f)) + 420.0f);
    case kCurveVLog:
      return y < 0.00999999978f ? 5.5999999f * y + 0.125f
                                : 0.241513997f * log10Fast(y + 0.00872999988f) + 0.598205984f;
    case kCurveCLog:
      return y < 0.0f ? 0.125122473f - 0.453101784f * log10Fast(1.0f - 10.1596003f * y)
                      : 0.125122473f + 0.453101784f * log10Fast(1.0f + 10.1596003f * y);
    case kCurveCLog2:
      return y < 0.0f ? 0.092864126f - 0.241360769f * log10Fast(1.0f - 87.0993729f * y)
                      : 0.092864126f + 0.241360769f * log10Fast(1.0f + 87.0993729f * y);
    case kCurveCLog3:
      if (y < -0.0140000004f)
        return 0.127839014f - 0.367268443f * log10Fast(1.0f - 14.9832497f * y);
      if (y <= 0.0140000004f) return 1.97547984f * y + 0.12512219f;
      return 0.122405373f + 0.367268443f * log10Fast(1.0f + 14.9832497f * y);
    case kCurveDLog:
      return y > 0.00779999979f
                 ? 0.256662995f * log10Fast(0.989199996f * y + 0.0108000003f) + 0.58455497f
                 : 6.0250001f * y + 0.0929000005f;
    case kCurveSRGB:
      if (!displayGuard) return y;
      return y > 0.00313080498f ? 1.05499995f * fpow(y, 0.416666657f) - 0.0549999997f
                                : 12.9200001f * y;
    case kCurveFLog:
      return y < 0.000890000025f
                 ? 8.73563099f * y + 0.0928639993f
                 : 0.344675988f * log10Fast(0.555555999f * y + 0.00946800038f) + 0.790453017f;
    case kCurveGamma26:
      return displayGuard ? fpow(y, 0.384615391f) : y;
    case kCurveGamma24:
      return displayGuard ? fpow(y, 0.416666657f) : y;
    case kCurveProtune:
      return 0.211533308f * lnFast(1.0f + 112.0f * y);
    case kCurveHLG:
      if (y > 0.0833333358f) return 0.178832769f * lnFast(12.0f * y - 0.284668922f) + 0.559910715f;
      return y < 0.0f ? -fsqrt(-3.0f * y) : fsqrt(3.0f * y);
    case kCurveDaVinciIntermediate:
      return y > 0.00262409006f ? 0.0732924789f * (flog2(y + 0.00749999983f) + 7.0f)
                                : 10.4442682f * y;
    case kCurveDCDM:
      // The 48/52.37 luminance scale comes before the 1/2.6 power. The film
      // route has no clamp for DCDM, so a NaN becomes code 0 here, as the
      // clamp's lower bound makes it in every other mode.
      if (route == kFilmRoute && isnan(y)) return 0.0f;
      return y > 0.0f ? fpow(0.916555285f * y, 0.384615391f) : y;
    case kCurveLogC4:
      return y < -0.0180569962f
                 ? 8.80303288f * (y + 0.0180569962f)
                 : 0.0647954196f * (flog2(2231.82642f * y + 64.0f) - 6.0f) + 0.092864126f;
    case kCurveBMDFilm5:
      return y < 0.00499999989f ? 8.28360558f * y + 0.0924657509f
                                : 0.0869287625f * lnFast(y + 0.00549407257f) + 0.530013323f;
    case kCurveLinear:
    default:
      return y;
  }
}

// ADX code values -> ACES AP0, through printing densities and a closed-form
// density-to-exposure curve: a straight line below density 0 (tangent to the
// next piece), an exponential to 0.01, a square-root fit to 0.6 and the ACES
// ADX line above.
__device__ __forceinline__ float adxDensityToExposure(float cid) {
  if (cid < 0.0f) return 0.0491133109f * cid + 0.00130126998f;
  if (cid < 0.00999999978f) return expFast(37.7426109f * cid - 6.6444149f);
  if (cid < 0.600000024f)
    return expFast(2.30258489f * fsqrt(6.56947613f * cid - 0.0325807184f) - 6.68599606f);
  return expFast(fmin(4.18651819f * cid - 4.64536095f, 86.4000015f));
}

__device__ __forceinline__ void adxDecode(float& r, float& g, float& b) {
  r = 2.0480001f * r - 0.189999998f;
  g = 2.0480001f * g - 0.189999998f;
  b = 2.0480001f * b - 0.189999998f;
  applyMatrixRowVec(CDD_TO_CID, r, g, b);
  r = adxDensityToExposure(r);
  g = adxDensityToExposure(g);
  b = adxDensityToExposure(b);
  applyMatrixRowVec(EXP_TO_ACES, r, g, b);
}

// The exact inverse of adxDensityToExposure, piece by piece.
__device__ __forceinline__ float adxExposureToDensity(float e) {
  if (e < 0.00130126998f) return 20.3610802f * (e - 0.00130126998f);
  const float l = lnFast(e);
  if (e < 0.00189793401f) return 0.0264952537f * (l + 6.6444149f);
  if (e < 0.118427999f) return l * (0.0287103094f * l + 0.383913994f) + 1.28838301f;
  return 0.238861963f * (l + 4.64536095f);
}

// ACES AP0 -> ADX code values. The code is the inverse of the decode's first
// step at every density, so shadows below density 0 stay continuous; the
// film route floors AP0 and the code at 0.
__device__ __forceinline__ void adxEncode(float& r, float& g, float& b, int route) {
  if (route == kFilmRoute) {
    r = fmax(r, 0.0f);
    g = fmax(g, 0.0f);
    b = fmax(b, 0.0f);
  }
  float m[9];
  invertMatrix(EXP_TO_ACES, m);
  applyMatrixRowVec(m, r, g, b);
  r = adxExposureToDensity(r);
  g = adxExposureToDensity(g);
  b = adxExposureToDensity(b);
  invertMatrix(CDD_TO_CID, m);
  applyMatrixRowVec(m, r, g, b);
  r = 0.48828125f * (r + 0.189999998f);
  g = 0.48828125f * (g + 0.189999998f);
  b = 0.48828125f * (b + 0.189999998f);
  if (route == kFilmRoute) {
    r = fmax(r, 0.0f);
    g = fmax(g, 0.0f);
    b = fmax(b, 0.0f);
  }
}

// PQ code -> display light in cd/m2. A negative or NaN code gives 0; the
// denominator and the result are bounded so that codes far above 1 (about
// 1.99 and up, where the curve has its pole) still give finite light.
__device__ __forceinline__ float pqCodeToNits(float x) {
  const float p = fpow(x, 0.0126833133f);
  const float n = p - 0.8359375f;
  if (!(n >= 0.0f)) return 0.0f;
  const float t = fmin(fdiv(n, fmax(18.8515625f - 18.6875f * p, 1.0e-3f)), 1.0e4f);
  return 10000.0f * fpow(t, 6.27739477f);
}

__device__ __forceinline__ float pqLuminance(float r, float g, float b) {
  return lumaOf(lumaRowBt2020(), r, g, b);
}

// PQ code values -> scene light: ST 2084 to display light, then the inverse
// of the 1.2 system gamma at 1000 cd/m2 as one luminance-dependent gain.
__device__ __forceinline__ void pqDecode(float& r, float& g, float& b) {
  r = pqCodeToNits(r);
  g = pqCodeToNits(g);
  b = pqCodeToNits(b);
  const float y = pqLuminance(r, g, b);
  if (!(y > 0.0f)) {
    r = g = b = 0.0f;
    return;
  }
  // (0.001 Y)^(-1/6) in double precision.
  const double gain = 1.0 / cbrt(sqrt(0.001 * static_cast<double>(y)));
  r = static_cast<float>(static_cast<double>(0.00100000005f * r) * gain);
  g = static_cast<float>(static_cast<double>(0.00100000005f * g) * gain);
  b = static_cast<float>(static_cast<double>(0.00100000005f * b) * gain);
}

__device__ __forceinline__ float pqNitsToCode(float nits) {
  const float m = fpow(9.99999975e-05f * nits, 0.159301758f);
  return clamp(fpow(fdiv(0.8359375f + 18.8515625f * m, 1.0f + 18.6875f * m), 78.84375f), 0.0f,
               1.0f);
}

// Scene light -> PQ code values. A pixel whose luminance is not positive
// (possible in the Lab route) encodes as black; light is held within the
// curve's 0..10000 cd/m2, so every code is a finite value in [0, 1].
__device__ __forceinline__ void pqEncode(float& r, float& g, float& b, int route) {
  if (route == kFilmRoute) {
    r = fmax(r, 0.0f);
    g = fmax(g, 0.0f);
    b = fmax(b, 0.0f);
  }
  const float y = pqLuminance(r, g, b);
  const float s = y > 0.0f ? 1000.0f * fpow(y, 0.200000003f) : 0.0f;
  r = pqNitsToCode(clamp(s * r, 0.0f, 10000.0f));
  g = pqNitsToCode(clamp(s * g, 0.0f, 10000.0f));
  b = pqNitsToCode(clamp(s * b, 0.0f, 10000.0f));
}

}  // namespace pv
