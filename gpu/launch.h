// One way to launch a kernel in both flavours.
//
//   PV_LAUNCH(kernel, grid, block, args...);
//
// Under nvcc this is kernel<<<grid, block>>>(args...) on the default stream.
// Under g++ it is the CPU stand-in's executor, which checks the launch
// configuration as CUDA does, runs the blocks and returns when they are done.
#pragma once

#include <cuda_runtime.h>

#if defined(__CUDACC__)
#define PV_LAUNCH(kernel, grid, block, ...) kernel<<<(grid), (block)>>>(__VA_ARGS__)
#else
#include "cuda_cpu/launch.h"  // from platform/
#define PV_LAUNCH(kernel, grid, block, ...) \
  ::cuda_cpu::launch(#kernel, kernel, (grid), (block), __VA_ARGS__)
#endif

// Integer division rounding up, for grid sizes; a + b - 1 would overflow
// for a near INT_MAX.
__host__ __device__ inline int divUp(int a, int b) {
  return a / b + (a % b != 0);
}
