// The per-channel tone curve of the film kernels, on ARRI LogC4 code values:
// a sinusoidal knee over the middle of the range, a toe below the shadow
// pivot and a shoulder above the highlight pivot, each with its own strength
// per channel (0: that part does nothing). The camera-negative and print
// kernels share it, each with its own pivots and strengths.
//
// The formulas are monotone only for toe strengths up to about 0.46 and
// shoulder strengths up to about 0.92; larger strengths fold the curve back.
#pragma once

#include <cuda_runtime.h>

#include "gpu/device_math.h"
#include "gpu/kernels/working_space.cuh"

namespace pv {

namespace detail {

constexpr float kToneE = 2.7182817459106445f;
constexpr float kToneTwoPi = 6.2831854820251465f;
constexpr float kToneLn2 = 0.6931471824645996f;

__device__ __forceinline__ float toneLn(float x) {
  return flog2(x) * kToneLn2;
}

}  // namespace detail

// One channel's code value `code` through the curve. The three pivots are
// shared by the channels: `shadowPivot` and `highlightPivot` in code units,
// `kneePivot` where the knee peaks within its own region (0..1). The host
// keeps every divisor away from zero (shadowPivot >= 0.001, highlightPivot
// below 1, kneePivot in 0.25..0.75), and each logarithm ratio runs only in
// the branch whose strength keeps its arguments at 1 or more.
__device__ __forceinline__ float applyToneCurve(float code, float shadowPivot, float highlightPivot,
                                                float kneePivot, float shadow, float midtone,
                                                float highlight) {
  using detail::toneLn;
  const float a = 1.0f - highlightPivot;
  const float lo = 0.5f * shadowPivot - 0.25f * a;
  const float hi = 1.0f - 0.5f * a + shadowPivot;
  const float range = hi - lo;

  // Knee: a raised cosine over [lo, hi] whose peak sits at the knee pivot.
  float y = code;
  if (lo <= code && code <= hi) {
    const float t = fdiv(code - lo, range);
    const float u = t <= kneePivot ? fdiv(t, 2.0f * kneePivot)
                                   : 0.5f + fdiv(t - kneePivot, 2.0f - 2.0f * kneePivot);
    const float bump = 0.05f * (1.0f + fsin(detail::kToneTwoPi * (u - 0.25f))) * midtone;
    y = lo + range * (t + 4.0f * bump);
  }

  // Toe: lifts (shadow > 0) or crushes (shadow < 0) the codes below the
  // shadow pivot, which maps onto itself.
  float w = y;
  const float kToe = 2.0f * detail::kToneE * shadow;
  if (shadow > 0.0f && y < shadowPivot) {
    float z = y;
    if (y > 0.0f) {
      const float q = fdiv(y, shadowPivot);
      z = 2.0f * q - fdiv(toneLn(1.0f + kToe * q), toneLn(1.0f + kToe));
    }
    w = shadowPivot * (z + shadow * (1.0f - z));
  } else if (shadow < 0.0f && y < shadowPivot) {
    const float q = fdiv(y, shadowPivot);
    const float z = q + 2.0f * shadow * (1.0f - q);
    w = z >= 0.0f ? shadowPivot * fdiv(toneLn(1.0f - kToe * z), toneLn(1.0f - kToe))
                  : shadowPivot * z;
  }

  // Shoulder: lifts (highlight > 0) or compresses (highlight < 0) the codes
  // above the highlight pivot, which maps onto itself.
  if (highlightPivot < 1.0f && w > highlightPivot) {
    const float kShoulder = detail::kToneE * highlight;
    const float rho = fdiv(w - highlightPivot, a);
    if (highlight > 0.0f) {
      const float rho2 = (2.0f * highlight + 1.0f) * rho;
      w = highlightPivot +
          a * (2.0f * rho2 - fdiv(toneLn(1.0f + kShoulder * rho2), toneLn(1.0f + kShoulder)));
    } else if (highlight < 0.0f) {
      w = highlightPivot +
          a * (highlight + 1.0f) *
              fdiv(toneLn(1.0f - 2.0f * kShoulder * rho), toneLn(1.0f - 2.0f * kShoulder));
    }
  }
  return w;
}

// The linear value of a curved code: codes below 0.0929 (just above the
// code of linear 0) count as 0.0929, and every code above 1, however far the
// shoulder lifted it, gives the top of the working space. The result lies
// between about 1.1e-5 and 469.8.
__device__ __forceinline__ float toneCurveToLinear(float code) {
  if (code > 1.0f) return (1048576.0f - 64.0f) * 0.0004480635398067534f;
  return logC4Decode(fmax(code, 0.0929f));
}

}  // namespace pv
