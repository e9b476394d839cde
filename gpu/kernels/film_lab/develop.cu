#include "gpu/kernels/film_lab/develop.h"

#include "gpu/device_math.h"
#include "gpu/kernels/working_space.cuh"

namespace {

// The exposure plane does not change during development.
__device__ __forceinline__ float readOnly(const float* p) {
#if defined(__CUDA_ARCH__)
  return __ldg(p);
#else
  return *p;
#endif
}

// A layer uses at most one linear unit of light per step; a negative use
// (possible once the halide has gone below 0) or NaN uses nothing.
__device__ __forceinline__ float clampUse(float u) {
  return pv::clamp(u, 0.0f, pv::kLabPerLinear);
}

}  // namespace

__global__ __launch_bounds__(1024) void develop_cuda(float* developedPlane,
                                                     const float* __restrict__ exposurePlane,
                                                     float* halidePlane, float* developerPlane,
                                                     float rate, float developerUse,
                                                     float halideUse, int width, int height) {
  const int x = blockIdx.x * blockDim.x + threadIdx.x;
  const int y = blockIdx.y * blockDim.y + threadIdx.y;
  if (x >= width || y >= height) return;
  const int i = y * width + x;
  const float developer = developerPlane[i];
  float use[3];
  for (int c = 0; c < 3; ++c) {
    const float halide = halidePlane[3 * i + c];
    const float silver = developedPlane[3 * i + c];
    const float exposure = readOnly(exposurePlane + 3 * i + c);
    const float increment = (developer * halide) * rate;
    use[c] = clampUse(exposure * (silver * (increment * silver)));
    developedPlane[3 * i + c] = increment + silver;
    halidePlane[3 * i + c] = halide - use[c] * halideUse;
  }
  const float used = (use[0] + use[1]) + use[2];
  developerPlane[i] = pv::fmax(developer - used * developerUse, 0.0f);
}

__global__ __launch_bounds__(1024) void developer_to_layer(float* developerPlane, float keep,
                                                           float add, int count) {
  // 64-bit index: the step cannot wrap past the end of a large plane.
  const long long step = static_cast<long long>(gridDim.x) * blockDim.x;
  for (long long k = static_cast<long long>(blockIdx.x) * blockDim.x + threadIdx.x; k < count;
       k += step) {
    developerPlane[k] = pv::fma(developerPlane[k], keep, add);
  }
}

__global__ __launch_bounds__(1024) void reservoir_developer_concentration_init_two(
    float* developerPlane, int width, int height, float value) {
  const int x = blockIdx.x * blockDim.x + threadIdx.x;
  const int y = blockIdx.y * blockDim.y + threadIdx.y;
  if (x >= width || y >= height) return;
  developerPlane[y * width + x] = value;
}
