// The cone space of the colour corrector and the appearance model: linear
// ARRI Wide Gamut 4 -> cone responses (L, M, S) normalised so that the
// working-space white gives (1, 1, 1), and back.
#pragma once

#include <cuda_runtime.h>

#include "gpu/device_math.h"

namespace pv {

// The white's cone responses, by which the normalised values are scaled.
constexpr float kConeWhiteL = 1.07046f;
constexpr float kConeWhiteM = 0.916817f;
constexpr float kConeWhiteS = 0.594251f;

// Working-space RGB -> normalised cones, in place. The matrix is the
// XYZ -> cone matrix times AWG4 -> XYZ (D65); the factors in front are the
// reciprocals of the white's responses.
__device__ __forceinline__ void toConeSpace(float& r, float& g, float& b) {
  const float l = 0.9341778f * fma(0.4000848f, r, fma(0.70538574f, g, -0.035006776f * b));
  const float m = 1.0907302f * fma(0.021254374f, r, fma(0.86768055f, g, 0.027880386f * b));
  const float s = 1.6827906f * fma(0.026306823f, r, fma(-0.051171944f, g, 0.61911416f * b));
  r = l;
  g = m;
  b = s;
}

// Normalised cones -> working-space RGB, in place: the inverse of toConeSpace.
__device__ __forceinline__ void fromConeSpace(float& l, float& m, float& s) {
  const float cl = l * kConeWhiteL, cm = m * kConeWhiteM, cs = s * kConeWhiteS;
  const float r = fma(2.5949328f, cl, fma(-2.095347f, cm, 0.24108529f * cs));
  const float g = fma(-0.059862573f, cl, fma(1.1977828f, cm, -0.057324227f * cs));
  const float b = fma(-0.11520932f, cl, fma(0.18803446f, cm, 1.600229f * cs));
  l = r;
  m = g;
  s = b;
}

}  // namespace pv
