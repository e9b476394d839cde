// Normalized CIE 1976 L*a*b* against the D65 white, the working encoding of
// the detail pass: channel 0 = L*/100, channel 1 = a*/200 + 0.5,
// channel 2 = b*/200 + 0.5. Neutral colours sit at 0.5 in channels 1 and 2.
#pragma once

#include <cuda_runtime.h>
#include <float.h>
#include <math.h>

#include "gpu/device_math.h"

namespace pv {

// Single-precision cube root: a base-2 estimate refined by one Newton step.
// 0 and infinities pass through; a negative argument gives the negative root.
__host__ __device__ inline float fcbrt(float t) {
  if (t == 0.0f || isinf(t) || isnan(t)) return t;
  const float a = t < 0.0f ? -t : t;
  const float e = fexp2(flog2(a) * (1.0f / 3.0f));
  const float r = (2.0f * e + fdiv(a, e * e)) * (1.0f / 3.0f);
  return t < 0.0f ? -r : r;
}

// The forward f(t) of the fixed-gamut kernels. NaN takes the linear segment.
__host__ __device__ inline float labF(float t) {
  return t >= 0.00885600038f ? fcbrt(t) : 7.78700018f * t + 0.137931034f;
}

// The forward f(t) of the generic kernel, with the exact CIE break
// 216/24389 and slope 24389/3132.
__host__ __device__ inline float labFExact(float t) {
  return t > 0.00885645207f ? fcbrt(t) : 7.7870369f * t + 0.137931034f;
}

// Inverse of f, shared by every Lab -> RGB kernel.
__host__ __device__ inline float labFInverse(float f) {
  return f > 0.206896558f ? f * f * f : 0.12841855f * (f - 0.137931034f);
}

// XYZ (Y = 1 for white) -> normalized Lab, with the fixed-gamut f, or the
// exact-break f when `exactBreak` is set (generic kernel).
template <bool exactBreak>
__host__ __device__ inline void xyzToNormalizedLab(float x, float y, float z, float& l, float& a,
                                                   float& b) {
  const float fx = exactBreak ? labFExact(x * 1.05209005f) : labF(x * 1.05209005f);
  const float fy = exactBreak ? labFExact(y) : labF(y);
  const float fz = exactBreak ? labFExact(z * 0.918408573f) : labF(z * 0.918408573f);
  l = 1.15999997f * fy - 0.159999996f;
  a = 2.5f * (fx - fy) + 0.5f;
  b = (fy - fz) + 0.5f;
}

__host__ __device__ inline void normalizedLabToXyz(float l, float a, float b, float& x, float& y,
                                                   float& z) {
  const float fy = 0.862068951f * (l + 0.159999996f);
  const float fx = fy + 0.400000006f * (a - 0.5f);
  const float fz = fy - (b - 0.5f);
  x = 0.950488985f * labFInverse(fx);
  y = labFInverse(fy);
  z = 1.08884001f * labFInverse(fz);
}

// Largest magnitude a value may have on its way into Lab: far beyond any
// real scene or code value (a 1e5 highlight passes untouched), yet small
// enough that every Lab value, and every sum the detail pass and the way
// back form from it, stays finite. Nothing non-finite may reach the
// recursive blur, which would carry it along whole columns and rows.
constexpr float kLabInputBound = 1e30f;

// A value fit for the conversion to Lab: NaN counts as 0, magnitudes are
// held within kLabInputBound.
__host__ __device__ inline float labSafe(float v) {
  if (isnan(v)) return 0.0f;
  return v > kLabInputBound ? kLabInputBound : (v < -kLabInputBound ? -kLabInputBound : v);
}

}  // namespace pv
