// The fold of one halation blur level into the glow.
#pragma once

#include <cuda_runtime.h>

// Per pixel, channels 0..2: io = blurred + (io - blurred) * amount, the
// difference rounded once and the rest one fused multiply-add. `blurred` is
// read only; alpha and any further floats of a pixel are neither read nor
// written. io and blurred must not overlap. Pixel grid launch: 32 x 32
// blocks; threads outside width x height do nothing.
__global__ __launch_bounds__(1024) void FrequencySharpenHalation(float* io, float* blurred,
                                                                 int width, int height,
                                                                 float amount, int stride);
