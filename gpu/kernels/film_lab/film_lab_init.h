// The kernels that bring the film stage's input into the film working space
// (linear ARRI Wide Gamut 4, D65, within [0, 469.8]). Pixel grid launch:
// 32 x 32 blocks, one thread per pixel; threads outside width x height do
// nothing. Both write the input's clamped code values back into channels
// 0..2 of io on the way (the film route's input clamp).
#pragma once

#include <cuda_runtime.h>

// With a camera stock: fills every film-lab plane for development.
//   exposurePlane   3 per pixel: clamp(linear * silver gain) in lab units
//   alphaPlane      1 per pixel: the input alpha
//   developedPlane  3 per pixel: 1e-5
//   halidePlane     3 per pixel: the silver gains
//   developerPlane  1 per pixel: developerStart
__global__ __launch_bounds__(1024) void film_lab_init(
    float* io, float* exposurePlane, float* alphaPlane, float* developedPlane, float* halidePlane,
    float* developerPlane, float developerStart, float silverRed, float silverGreen,
    float silverBlue, int width, int height, int stride, int colourSpace);

// Without a camera stock: the clamped working-space values replace channels
// 0..2 of io and go, with the input alpha, into printInputBuffer (stride
// floats per pixel). io's alpha is left as it was.
__global__ __launch_bounds__(1024) void film_lab_init_pfe(float* io, int width, int height,
                                                          int stride, int colourSpace,
                                                          float* printInputBuffer);
