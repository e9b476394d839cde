// The print's own tone and colour steps: the print saturation that ends the
// graded pass and the per-channel print gamma of the bleach-off kernel.
#pragma once

#include <cuda_runtime.h>

#include "gpu/device_math.h"
#include "gpu/kernels/film/bleach_bypass.cuh"

namespace pv {

// Each channel moves away from (sigma > 1) or towards (sigma < 1) the
// working-space luminance Y: c = sigma * c + (1 - sigma) * Y, Y on the same
// ARRI Wide Gamut 4 row as the bleach. No clamp follows: a large sigma can
// make channels negative, which the next stage floors.
__device__ __forceinline__ void applyPrintSaturation(float& r, float& g, float& b, float sigma) {
  const float grey = (1.0f - sigma) * awg4Luminance(r, g, b);
  r = fma(sigma, r, grey);
  g = fma(sigma, g, grey);
  b = fma(sigma, b, grey);
}

// One channel's print gamma on a LogC4 code value: code^exponent * scale when
// the channel's flag is set, the code unchanged otherwise. Codes reaching it
// are at least the code of linear 0, so the logarithm sees a positive value.
__device__ __forceinline__ float applyPrintGamma(float code, bool on, float exponent, float scale) {
  return on ? fexp2(exponent * flog2(code)) * scale : code;
}

}  // namespace pv
