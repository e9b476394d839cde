// Exposure: a gain on scene-linear and gamma-encoded code values, an offset
// on log-encoded ones. Pixel grid launch: 32 x 32 blocks. Only channels 0..2
// change; the in-place kernels never touch alpha, the copying ones copy it.
#pragma once

#include <cuda_runtime.h>

__global__ void exposure_linear_gamma(float* io, int width, int height, float gain, int stride);
__global__ void exposure_linear_gamma_in_out(const float* src, float* dst, int width, int height,
                                             float gain, int stride);
__global__ void exposure_log(float* io, int width, int height, float offset, int stride);
__global__ void exposure_log_in_out(const float* src, float* dst, int width, int height,
                                    float offset, int stride);
