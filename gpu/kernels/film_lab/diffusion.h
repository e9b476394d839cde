// Developer diffusion: the developer plane moves, as the LogC4 code of its
// linear value (developer / 880.037292), into two scratch planes A and B;
// the film stage blurs B, keeps the clipped detail between A and the blur,
// optionally blurs B again, and puts blur plus detail back. Pixel grid
// launch: 32 x 32 blocks, one thread per pixel (index y * width + x);
// threads outside width x height do nothing.
#pragma once

#include <cuda_runtime.h>

// A = B = logC4Encode(min(developer / 880.037292, 469.8)).
__global__ __launch_bounds__(1024) void film_lab_diffuse_reset_pfe(const float* developerPlane,
                                                                   float* scratchA, float* scratchB,
                                                                   int width, int height);

// detail <- (detail - blurred) * amount, kept in [0, 1] (NaN to 0): only the
// part of the difference with the sign of amount survives.
__global__ __launch_bounds__(1024) void pitch_sharp_film_lab(float* detail, const float* blurred,
                                                             int width, int height, float amount);

// developer <- 880.037292 * logC4Decode(detail + blurred).
__global__ __launch_bounds__(1024) void pitch_accumulate_film_lab_pfe(const float* detail,
                                                                      const float* blurred,
                                                                      float* developerPlane,
                                                                      int width, int height);
