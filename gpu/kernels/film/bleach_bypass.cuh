// Bleach bypass (silver retention) of the film kernels: a colour layer (the
// image slightly desaturated and brightened) overlaid on a silver layer (the
// image's luminance through a per-channel power curve), blended in ARRI
// LogC4 code values. The camera-negative and print kernels share it, each
// with its own exponents and scales.
#pragma once

#include <cuda_runtime.h>

#include "gpu/device_math.h"
#include "gpu/kernels/working_space.cuh"

namespace pv {

// Luminance of linear ARRI Wide Gamut 4: the middle row of its RGB-to-XYZ
// matrix (AWG4 primaries, D65 white).
constexpr float kAwg4LumaR = 0.2545241713523865f;
constexpr float kAwg4LumaG = 0.7814777493476868f;
constexpr float kAwg4LumaB = -0.03600190952420235f;

__device__ __forceinline__ float awg4Luminance(float r, float g, float b) {
  return kAwg4LumaR * r + kAwg4LumaG * g + kAwg4LumaB * b;
}

namespace detail {

constexpr float kBleachColourSaturation = 0.8999999761581421f;
constexpr float kBleachFloor = 0.03799999877810478f;
constexpr float kBleachSilverGain = 2.5f;
constexpr float kBleachColourGain = 5.0f;
constexpr float kBleachOverlayThreshold = 0.2784000039100647f;

// One channel's silver code: the luminance through the channel's power
// curve, clamped to [floor, top of the working space] (the top in double
// precision), as a LogC4 code.
__device__ __forceinline__ float silverCode(float silver, float exponent, float scale) {
  const float beta = fpow(silver, exponent) * scale;
  const double capped = ::fmin(static_cast<double>(fmax(beta, kBleachFloor)), 469.8);
  return logC4Encode(static_cast<float>(capped));
}

// One channel's colour code: the desaturated channel, gained and clamped.
__device__ __forceinline__ float colourCode(float c, float luma) {
  const float layer = kBleachColourSaturation * c + (1.0f - kBleachColourSaturation) * luma;
  return logC4Encode(fmin(kBleachColourGain * fmax(layer, kBleachFloor), kFilmWorkingMax));
}

}  // namespace detail

// Linear working-space red, green and blue in; LogC4 code values out, not
// clamped (a dark pixel can come out below 0). The overlay multiplies when
// the colour layer's luminance is below mid grey (only saturated deep blues
// get there: every colour code is at least about 0.2828) and screens
// otherwise, the same branch for all three channels.
__device__ __forceinline__ void applyBleachBypass(float& r, float& g, float& b, float exponentRed,
                                                  float exponentGreen, float exponentBlue,
                                                  float scaleRed, float scaleGreen,
                                                  float scaleBlue) {
  const float luma = awg4Luminance(r, g, b);
  // The silver layer is the image at a saturation of 1e-12: its luminance.
  const float silver = detail::kBleachSilverGain * fmax(luma, detail::kBleachFloor);
  const float sr = detail::silverCode(silver, exponentRed, scaleRed);
  const float sg = detail::silverCode(silver, exponentGreen, scaleGreen);
  const float sb = detail::silverCode(silver, exponentBlue, scaleBlue);
  const float cr = detail::colourCode(r, luma);
  const float cg = detail::colourCode(g, luma);
  const float cb = detail::colourCode(b, luma);
  if (awg4Luminance(cr, cg, cb) < detail::kBleachOverlayThreshold) {
    r = 2.0f * cr * sr;
    g = 2.0f * cg * sg;
    b = 2.0f * cb * sb;
  } else {
    r = 1.0f - 2.0f * (1.0f - cr) * (1.0f - sr);
    g = 1.0f - 2.0f * (1.0f - cg) * (1.0f - sg);
    b = 1.0f - 2.0f * (1.0f - cb) * (1.0f - sb);
  }
}

}  // namespace pv
