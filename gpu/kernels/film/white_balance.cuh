// White balance and tints of the film kernels (camera negative and print):
// a colour-temperature gain per channel, then a green-magenta and a red-cyan
// tint, each step followed by a rescale back to the pixel's entry luminance.
#pragma once

#include <cuda_runtime.h>

#include "gpu/device_math.h"

namespace pv {

// The ACES AP1 luminance row, which every step of the balance keeps.
__device__ __forceinline__ float ap1Luminance(float r, float g, float b) {
  return 0.2722287178039551f * r + 0.6740817427635193f * g + 0.053689517080783844f * b;
}

namespace detail {

constexpr float kLn2 = 0.6931471824645996f;

__device__ __forceinline__ float fastLn(float x) {
  return flog2(x) * kLn2;
}

// A 0..255 gain of the temperature fit as a 0..1 factor.
__device__ __forceinline__ float gain255(float z) {
  return clamp(z, 0.0f, 255.0f) * (1.0f / 255.0f);
}

// Brings the pixel back to the entry luminance y0. A rescale whose new
// luminance is not positive is skipped: a negative channel can pull it to 0
// or below, where dividing would give infinities or flip every sign.
__device__ __forceinline__ void keepLuminance(float y0, float& r, float& g, float& b) {
  const float y = ap1Luminance(r, g, b);
  if (!(y > 0.0f)) return;
  const float k = fdiv(y0, y);
  r *= k;
  g *= k;
  b *= k;
}

}  // namespace detail

// `cast` is the colour temperature in hundreds of kelvin (30 .. 140 from the
// host); the fit changes form at 6600 K. A pixel whose luminance is not
// positive (black, or pulled below zero by negative channels) passes
// unchanged.
__device__ __forceinline__ void whiteBalanceAndTint(float& r, float& g, float& b, bool castOn,
                                                    int cast, float tintGtoM, float tintRtoC) {
  const float y0 = ap1Luminance(r, g, b);
  if (!(y0 > 0.0f)) return;

  if (castOn) {
    const float t = static_cast<float>(cast);
    float gainR = 1.0f, gainG, gainB = 1.0f;
    if (t < 66.0f) {
      gainG = detail::gain255(99.4708023071289f * detail::fastLn(t) - 161.11956787109375f);
      gainB = detail::gain255(138.51773071289062f * detail::fastLn(t - 10.0f) - 305.0447998046875f);
    } else {
      gainR = detail::gain255(329.69873046875f * fpow(t - 60.0f, -0.13320475816726685f));
      gainG = detail::gain255(288.1221618652344f * fpow(t - 60.0f, -0.07551484555006027f));
    }
    r *= gainR;
    g *= gainG;
    b *= gainB;
    detail::keepLuminance(y0, r, g, b);
  }
  if (tintGtoM != 0.0f) {
    const float m = 1.0f + 0.5f * tintGtoM;
    r *= m;
    b *= m;
    detail::keepLuminance(y0, r, g, b);
  }
  if (tintRtoC != 0.0f) {
    const float m = 1.0f + 0.5f * tintRtoC;
    g *= m;
    b *= m;
    detail::keepLuminance(y0, r, g, b);
  }
}

}  // namespace pv
