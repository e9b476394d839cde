// The pixel of a thread on a two-dimensional grid, shared by the per-pixel
// kernels: x and y from the block and thread indices, and the offset of the
// pixel's first float in an interleaved image.
#pragma once

#include <cuda_runtime.h>

namespace pv {

// Offset (y * width + x) * stride of this thread's pixel, or -1 when the
// thread lies outside the width x height image.
__device__ __forceinline__ int pixelOffset(int width, int height, int stride) {
  const int x = blockIdx.x * blockDim.x + threadIdx.x;
  const int y = blockIdx.y * blockDim.y + threadIdx.y;
  if (x >= width || y >= height) return -1;
  return (y * width + x) * stride;
}

}  // namespace pv
