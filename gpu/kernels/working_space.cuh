// The film working space: linear ARRI Wide Gamut 4 (D65) values from 0 up to
// kFilmWorkingMax, its ARRI LogC4 log encoding, and the lab units of the
// film lab. Shared by the exposure, colour-space, film-lab, camera-negative,
// print and halation kernels.
#pragma once

#include <cuda_runtime.h>

#include "gpu/device_math.h"

namespace pv {

// The linear value of ARRI LogC4 code 1: the top of the film working space
// and the ceiling of a gained channel in every encoding.
constexpr float kFilmWorkingMax = 469.799988f;

// The LogC4 code of linear 0 (95/1023): the bottom of every working-space code.
constexpr float kLogC4Black = 0.092864126f;

// Lab units: the film lab measures light as linear x 880.037292.
constexpr float kLabPerLinear = 880.037292f;
constexpr float kLinearPerLab = 0.00113631552f;

// Clamp of a linear working-space value to [0, kFilmWorkingMax]; NaN and
// -Inf become 0, +Inf the top.
__host__ __device__ inline float clampWorking(float x) {
  return clamp(x, 0.0f, kFilmWorkingMax);
}

// The logarithmic segment of ARRI LogC4, with a = (2^18 - 16) / 117.45,
// b = (1023 - 95) / 1023 and c = 95 / 1023:
//   code = (log2(a x + 64) - 6) b / 14 + c.
// No linear toe and no clamp: callers pass max(x, 0) (or a clamped value);
// 0 gives kLogC4Black, kFilmWorkingMax gives 1, larger values exceed 1.
__host__ __device__ inline float logC4Encode(float x) {
  return fma(flog2(fma(2231.82642f, x, 64.0f)) - 6.0f, 0.0647954196f, kLogC4Black);
}

// The inverse of logC4Encode on the same segment:
//   linear = (2^(14 (code - c) / b + 6) - 64) / a.
// Codes below kLogC4Black give small negative values (code 0 gives
// -0.018057); callers clamp codes where they need to. logC4Scaled is
// a * linear, for callers that apply a further scale before the 1/a.
constexpr float kLogC4InverseA = 0.00044806354f;
__host__ __device__ inline float logC4Scaled(float code) {
  return fexp2(14.0f * 1.10237074f * (code - kLogC4Black) + 6.0f) - 64.0f;
}
__host__ __device__ inline float logC4Decode(float code) {
  return kLogC4InverseA * logC4Scaled(code);
}

// Linear working-space value <-> lab units.
__host__ __device__ inline float toLab(float linear) {
  return kLabPerLinear * linear;
}
__host__ __device__ inline float fromLab(float lab) {
  return kLinearPerLab * lab;
}

}  // namespace pv
