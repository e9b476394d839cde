#include "gpu/kernels/halation/halation_linear.h"

#include "gpu/device_math.h"
#include "gpu/kernels/colour_matrix.cuh"
#include "gpu/kernels/colour_space.cuh"
#include "gpu/kernels/pixel_index.cuh"

namespace {

// Each channel becomes s * g + (1 - s) * luminance, with the luminance row
// of ARRI Wide Gamut 4 derived from its primaries and white.
__device__ __forceinline__ void saturateGlow(float s, float& r, float& g, float& b) {
  float m[9];
  pv::rgbToXYZFromPrimaries(AWG4_PRI, m);
  const float y[3] = {m[3], m[4], m[5]};
  const float in[3] = {r, g, b};
  float out[3];
  for (int row = 0; row < 3; ++row) {
    float acc = 0.0f;
    for (int col = 0; col < 3; ++col) {
      const float k = (1.0f - s) * y[col] + (row == col ? s : 0.0f);
      acc = pv::fma(k, in[col], acc);
    }
    out[row] = acc;
  }
  r = out[0];
  g = out[1];
  b = out[2];
}

// The glow against the unblurred value, then the mix back towards it. A
// mix of exactly 1 keeps the composite as it is.
__device__ __forceinline__ float composite(float glow, float orig, float weight, float mix) {
  const float comp = pv::fdiv(pv::fma(glow, weight, orig), weight + 1.0f);
  if (mix == 1.0f) return comp;
  return pv::fma(comp, mix, (1.0f - mix) * orig);
}

}  // namespace

__global__ __launch_bounds__(1024) void halation_linear(float* glow, float* dst, const float* orig,
                                                        int width, int height, float glowWeightRed,
                                                        float glowWeightGreen, float glowWeightBlue,
                                                        float mixRed, float mixGreen, float mixBlue,
                                                        float glowSaturation, int colourSpace,
                                                        int stride) {
  const int i = pv::pixelOffset(width, height, stride);
  if (i < 0) return;
  float r = glow[i], g = glow[i + 1], b = glow[i + 2];
  // A NaN saturation is not 1: it takes the desaturation path.
  if (!(glowSaturation == 1.0f)) saturateGlow(glowSaturation, r, g, b);
  r = composite(r, orig[i], glowWeightRed, mixRed);
  g = composite(g, orig[i + 1], glowWeightGreen, mixGreen);
  b = composite(b, orig[i + 2], glowWeightBlue, mixBlue);
  // LogC4 (mode 47) is its log segment of max(v, 0) with no matrix; every
  // other mode goes through XYZ, the mode's white and its clamp and curve.
  pv::awg4ToColorSpace(colourSpace, r, g, b);
  glow[i] = r;
  glow[i + 1] = g;
  glow[i + 2] = b;
  dst[i] = r;
  dst[i + 1] = g;
  dst[i + 2] = b;
}
