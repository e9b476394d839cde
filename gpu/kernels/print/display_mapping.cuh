// The last stages of every path to the display: the D55 -> D65 white-point
// adaptation of the print stocks timed for a D65 display, XYZ -> linear
// Rec.709, and the per-channel display curve between a black point and a
// white point.
#pragma once

#include <cuda_runtime.h>

#include "gpu/device_math.h"
#include "gpu/kernels/colour_matrix.cuh"
#include "gpu/kernels/colour_tables.cuh"
#include "gpu/kernels/film/density.cuh"

namespace pv {

// Print stocks up to this PrintProfile index (Custom and the four D65
// stocks) are adapted from D55 to D65; the D55 stocks above it are not.
constexpr int kLastD65PrintStock = 5;

// Bradford from the D55 white to the D65 white, formed from the tables in the
// calling thread; it maps the D55 white onto the D65 white.
__device__ __forceinline__ void adaptD55ToD65(float& x, float& y, float& z) {
  float m[9];
  bradfordFromTo(D55_PRI, P3D65_PRI, m);
  applyMatrix(m, x, y, z);
}

// XYZ (D65) -> linear Rec.709.
__device__ __forceinline__ void xyzToRec709(float& x, float& y, float& z) {
  applyMatrix(GAMUT_MATRICES[kGamutRec709][kLabInverse], x, y, z);
}

// The print's display curve of a positive linear value: (x^(1/2.2) * scale)^exponent,
// one at x = scale^-2.2.
struct PrintDisplayCurve {
  float scale;
  float exponent;
  __device__ __forceinline__ float operator()(float x) const {
    return fexp2(exponent * flog2(fexp2(0.45454547f * flog2(x)) * scale));
  }
};

// The display-only curve of a positive linear value: x^0.571.
struct DisplayOnlyCurve {
  __device__ __forceinline__ float operator()(float x) const { return fexp2(0.571f * flog2(x)); }
};

// One linear Rec.709 channel onto the display: with y the curve of x (0 for
// x <= 0 or NaN), black + (white - black) * y / (1 + y), clamped to [0, 1]:
// the negative's density curve without its filmic power, on y. Monotone in x
// when white >= black, descending when black > white.
template <class Curve>
__device__ __forceinline__ float mapDisplay(float x, float black, float white, Curve curve) {
  const float y = x > 0.0f ? curve(x) : 0.0f;
  return mapBlackWhite(y, black, white, false, 0.0f, 0.0f, 0.0f);
}

// XYZ (D65) -> three display values, each channel with its own black and
// white point.
template <class Curve>
__device__ __forceinline__ void xyzToDisplay(float& x, float& y, float& z, const float* black,
                                             const float* white, Curve curve) {
  xyzToRec709(x, y, z);
  x = mapDisplay(x, black[0], white[0], curve);
  y = mapDisplay(y, black[1], white[1], curve);
  z = mapDisplay(z, black[2], white[2], curve);
}

}  // namespace pv
