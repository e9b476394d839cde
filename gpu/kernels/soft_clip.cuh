// Highlight and shadow soft clips: a two-stage rational roll-off toward a
// ceiling and a two-stage roll-off toward a floor, per channel.
#pragma once

#include <cuda_runtime.h>

#include "gpu/device_math.h"

namespace pv {

// Roll-off above knee c toward the asymptote c + d (d > 0): slope 1 at the
// knee, never reaching c + d.
__host__ __device__ inline float rollOff(float v, float c, float d) {
  const float t = fdiv(v - c, d);
  return fma(d, 1.0f + (-fdiv(1.0f, t + 1.0f)), c);
}

// The four controls with the knees derived from them once per kernel.
struct SoftClip {
  float hc;   // first highlight knee; 1 = stage off
  float hr;   // first highlight asymptote; 1 = second highlight stage off
  float k2;   // second highlight knee
  float s1;   // first shadow knee (in 1 - v)
  float s2;   // second shadow knee (in 1 - v)
  float top;  // first shadow asymptote (in 1 - v); 1 = second shadow stage off
};

__host__ __device__ inline SoftClip makeSoftClip(float highlightCeiling, float highlightRecover,
                                                 float shadowFloor, float shadowRecover) {
  SoftClip s;
  s.hc = highlightCeiling;
  s.hr = highlightRecover;
  s.k2 = fma(highlightRecover, -0.02f, 1.0f);
  s.s1 = fma(shadowFloor, -0.1f, 1.0f);
  s.s2 = shadowRecover * 0.02f + 1.0f;
  s.top = 1.0f - shadowRecover;
  return s;
}

// One channel value. Shadows are handled as highlights of 1 - v. NaN fails
// every comparison and passes through as NaN.
__host__ __device__ inline float softClipValue(const SoftClip& s, float v) {
  if (s.hc != 1.0f && v > s.hc) v = rollOff(v, s.hc, s.hr - s.hc);
  if (s.hr != 1.0f && v > s.k2) v = rollOff(v, s.k2, 1.0f - s.k2);
  float u = 1.0f - v;
  if (s.s1 != 1.0f && u > s.s1) u = rollOff(u, s.s1, s.top - s.s1);
  if (s.top != 1.0f && u > s.s2) u = rollOff(u, s.s2, 1.0f - s.s2);
  return -(u - 1.0f);
}

}  // namespace pv
