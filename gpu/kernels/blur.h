// The two kernels every blur is built from (see gpu/separable_blur.h for
// the four-launch idiom that chains them).
//
// iir_guassian: recursive Gaussian along each of the `width` columns of one
//   channel (src advanced to the channel, `stride` floats a pixel) into a
//   width x height plane. One thread per column, 64-thread blocks (few
//   columns make few threads, so small blocks spread them over more
//   multiprocessors). src and plane must not overlap.
// u_d_l_r: writes a width x height plane transposed into one channel of an
//   interleaved image `height` pixels wide and `width` tall. Blocks must be
//   exactly 32 x 32 threads; any other block shape writes nothing.
#pragma once

#include <cuda_runtime.h>

__global__ void iir_guassian(float* __restrict__ src, float* __restrict__ plane, int width,
                             int height, float sigma, int stride);
__global__ void u_d_l_r(const float* plane, float* dst, int width, int height, int stride);
