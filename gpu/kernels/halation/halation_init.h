// The kernel that opens the halation stage: input code values -> the film
// working space (linear ARRI Wide Gamut 4, D65, within [0, 469.8]), written
// in place and into an unblurred copy for the glow composite.
#pragma once

#include <cuda_runtime.h>

// One thread per pixel on 32 x 32 blocks (hence the 1024-thread bound); threads outside width x
// height do nothing. Channels 0..2 of io and orig receive the same values; alpha and any further
// floats of a pixel are neither read nor written. io and orig must not overlap. colourSpace is the
// ColorSpaceMode of the input (0..48).
__global__ __launch_bounds__(1024) void halation_init(float* io, float* orig, int width, int height,
                                                      int stride, int colourSpace);
