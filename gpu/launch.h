// One way to launch a kernel in both flavours.
//
//   PV_LAUNCH(kernel, grid, block, args...);
//   PV_LAUNCH_AS(name, kernel, grid, block, args...);
//
// Under nvcc this is kernel<<<grid, block>>>(args...) on the default stream.
// Under g++ it is the CPU stand-in's executor, which checks the launch
// configuration as CUDA does, runs the blocks and returns when they are done.
// PV_LAUNCH_AS launches through a pointer to a kernel (from a table of
// kernels) and gives the stand-in the kernel's own name for its log.
#pragma once

#include <cuda_runtime.h>

#if defined(__CUDACC__)
#define PV_LAUNCH(kernel, grid, block, ...) kernel<<<(grid), (block)>>>(__VA_ARGS__)
#define PV_LAUNCH_AS(name, kernel, grid, block, ...) (kernel)<<<(grid), (block)>>>(__VA_ARGS__)
#else
#include "cuda_cpu/launch.h"  // from platform/
#define PV_LAUNCH(kernel, grid, block, ...) \
  ::cuda_cpu::launch(#kernel, kernel, (grid), (block), __VA_ARGS__)
#define PV_LAUNCH_AS(name, kernel, grid, block, ...) \
  ::cuda_cpu::launch((name), (kernel), (grid), (block), __VA_ARGS__)
#endif

// Integer division rounding up, for grid sizes; a + b - 1 would overflow
// for a near INT_MAX.
__host__ __device__ inline int divUp(int a, int b) {
  return a / b + (a % b != 0);
}

namespace pv {

// The per-pixel launch shape: 32 x 32 blocks over the width x height image.
inline dim3 pixelGrid(int width, int height) {
  return dim3(divUp(width, 32), divUp(height, 32), 1);
}
inline dim3 pixelBlock() {
  return dim3(32, 32, 1);
}

// A grid-stride loop over `count` elements in 1024-thread blocks: one block
// per multiprocessor keeps the whole GPU busy whatever the plane's size,
// and never more blocks than the plane fills. With the count unknown
// (`multiProcessors` < 1), as many blocks as the plane fills.
inline dim3 gridStrideGrid(int count, int multiProcessors) {
  const int needed = divUp(count, 1024);
  return dim3(multiProcessors >= 1 && multiProcessors < needed ? multiProcessors : needed, 1, 1);
}

}  // namespace pv
