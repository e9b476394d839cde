// Density mapping of the film kernels: each channel through an optional
// filmic power and a saturating curve from its density floor (`black`, the
// value at 0) towards its ceiling (`white`), clamped to [floor, 1].
#pragma once

#include <cuda_runtime.h>

#include "gpu/device_math.h"

namespace pv {

// With the filmic power the curve is half-way between black and white at
// x = 1 / filmicScale, its slope set by filmicExponent; the power never sees
// a value <= 0. Black above white makes the curve fall. A NaN gives the
// floor.
__device__ __forceinline__ float mapBlackWhite(float x, float black, float white, bool filmicOn,
                                               float filmicScale, float filmicExponent,
                                               float floor) {
  if (filmicOn && x > 0.0f) x = fpow(filmicScale * x, filmicExponent);
  const float y = white + fdiv(black - white, 1.0f + x);
  return clamp(y, floor, 1.0f);
}

}  // namespace pv
