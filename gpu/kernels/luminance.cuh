// Luminance log compress and expand (HDR compensation of scene-linear input).
//
// Highlights above mid grey are squeezed into a logarithmic shoulder before
// the film stage or the detail pass and restored afterwards. Only luminance is
// reshaped: R, G and B are scaled by one common factor, so hue and saturation
// ratios survive. The shoulder is fitted to the identity at 0.18 (value and
// slope), and the expand is its exact inverse.
#pragma once

#include <cuda_runtime.h>
#include <float.h>
#include <math.h>

#include "gpu/device_math.h"

namespace pv {

// The Y row of a gamut's RGB -> XYZ matrix.
struct LumaRow {
  float r, g, b;
};

__host__ __device__ inline LumaRow lumaRowRec709() {
  return {0.212639004f, 0.715168655f, 0.0721923187f};
}
__host__ __device__ inline LumaRow lumaRowRec2020() {
  return {0.2627002f, 0.677998066f, 0.0593017153f};
}
__host__ __device__ inline LumaRow lumaRowAP0() {
  return {0.343966454f, 0.728166103f, -0.0721325427f};
}
__host__ __device__ inline LumaRow lumaRowAP1() {
  return {0.272228718f, 0.674081743f, 0.0536895171f};
}
// The published BT.2020 luma weights (rounded, unlike the matrix row above):
// the Rec.2020 expand out of Lab and the PQ curves' luminance use these.
__host__ __device__ inline LumaRow lumaRowBt2020() {
  return {0.262699991f, 0.677999973f, 0.0593000017f};
}

__host__ __device__ inline float lumaOf(LumaRow w, float r, float g, float b) {
  return w.r * r + w.g * g + w.b * b;
}

// The AP0 compress takes its (negative) blue term in double precision, so
// that a strongly blue pixel's luminance does not lose its small remainder.
__host__ __device__ inline float lumaAP0Compress(float r, float g, float b) {
  const LumaRow w = lumaRowAP0();
  const float rg = w.r * r + w.g * g;
  return static_cast<float>(static_cast<double>(rg) + -0.0721325464 * static_cast<double>(b));
}

// Mid grey: the curve is the identity up to here.
constexpr float kLumaKnee = 0.18f;

__host__ __device__ inline bool lumaUsable(float y) {
  // Positive and finite; NaN fails the first test.
  return y > 0.0f && y <= FLT_MAX;
}

// Y -> Y' of the compress: 0.183516696 ln(1 + 284.357788 Y) - 0.545768857.
// Past a luminance of about 1.2e36 the product 284.357788 Y overflows, and
// an infinite Y' would turn the pixel's zero channels into NaN; long before
// that the 1 is lost to rounding, so there the logarithm of the product is
// taken as a sum (8.15156351 = log2 284.357788).
__host__ __device__ inline float lumaCompressCurve(float y) {
  const float l2 = y < 1e30f ? flog2(1.0f + 284.357788f * y) : flog2(y) + 8.15156351f;
  return 0.183516696f * (0.693147182f * l2) - 0.545768857f;
}

// Y -> Y of the expand: 0.00351669639 (e^(5.44909525 (Y + 0.545768857)) - 1).
// Above a luminance of about 15.7 the exponential leaves single precision;
// the result is held at the largest finite float instead of infinity.
__host__ __device__ inline float lumaExpandCurve(float y) {
  const float e = fexp2(1.44269502f * (5.44909525f * (y + 0.545768857f)));
  return fmin(0.00351669639f * (e - 1.0f), FLT_MAX);
}

// The common factor for R, G and B. Luminance that is not positive and
// finite yields 0: such a pixel becomes black.
__host__ __device__ inline float lumaCompressGain(float y) {
  if (!lumaUsable(y)) return 0.0f;
  if (y <= kLumaKnee) return fdiv(y, y);
  // The fast division returns 0 for divisors beyond 2^126, which would turn
  // the brightest highlights black: past 2^64 both terms are scaled down by
  // 2^64, exactly, so the quotient is the same on every GPU and the CPU.
  const float c = lumaCompressCurve(y);
  return y > 0x1p64f ? fdiv(c * 0x1p-64f, y * 0x1p-64f) : fdiv(c, y);
}

__host__ __device__ inline float lumaExpandGain(float y) {
  if (!lumaUsable(y)) return 0.0f;
  return y > kLumaKnee ? fdiv(lumaExpandCurve(y), y) : fdiv(y, y);
}

// Scales one channel by the gain. A gain of 0 writes an explicit 0 (so a
// NaN or infinite channel of a black-listed pixel does not survive as
// 0 * NaN), and the product is held within the finite floats.
__host__ __device__ inline float lumaScale(float v, float k) {
  if (k == 0.0f) return 0.0f;
  return clamp(v * k, -FLT_MAX, FLT_MAX);
}

// Scales one pixel's R, G, B in place by a compress or expand gain.
__host__ __device__ inline void lumaScaleRgb(float& r, float& g, float& b, float k) {
  r = lumaScale(r, k);
  g = lumaScale(g, k);
  b = lumaScale(b, k);
}

}  // namespace pv
