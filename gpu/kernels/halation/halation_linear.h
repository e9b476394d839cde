// The glow composite that ends the halation stage.
#pragma once

#include <cuda_runtime.h>

// Per pixel: the glow (channels 0..2 of `glow`, linear ARRI Wide Gamut 4)
// is desaturated towards its luminance by glowSaturation (skipped when it
// is exactly 1), mixed with the unblurred frame `orig` channel by channel,
// (glow * weight + orig) / (weight + 1), pulled back towards `orig` by the
// channel's mix (skipped when the mix is exactly 1), and encoded into the
// encoding colourSpace (ColorSpaceMode 0..48). The result goes into
// channels 0..2 of both `glow` and `dst`; `dst` is not read, `orig` is read
// only, and no alpha is touched. The three buffers must not overlap. Pixel
// grid launch: 32 x 32 blocks; threads outside width x height do nothing.
__global__ __launch_bounds__(1024) void halation_linear(float* glow, float* dst, const float* orig,
                                                        int width, int height, float glowWeightRed,
                                                        float glowWeightGreen, float glowWeightBlue,
                                                        float mixRed, float mixGreen, float mixBlue,
                                                        float glowSaturation, int colourSpace,
                                                        int stride);
