#include "gpu/kernels/exposure.h"

#include "gpu/kernels/pixel_index.cuh"
#include "gpu/kernels/working_space.cuh"

namespace {

// Log code values stay within the code range.
constexpr float kOffsetCeiling = 1.0f;

// v within [0, ceiling]; negative values and NaN become 0.
__device__ __forceinline__ float clampExposed(float v, float ceiling) {
  if (v > ceiling) return ceiling;
  return v >= 0.0f ? v : 0.0f;
}

struct Gain {
  float gain;
  __device__ __forceinline__ float operator()(float v) const {
    return clampExposed(v * gain, pv::kFilmWorkingMax);
  }
};

struct Offset {
  float offset;
  __device__ __forceinline__ float operator()(float v) const {
    return clampExposed(v + offset, kOffsetCeiling);
  }
};

template <class Op>
__device__ __forceinline__ void exposeInPlace(float* io, int width, int height, int stride, Op op) {
  const int i = pv::pixelOffset(width, height, stride);
  if (i < 0) return;
  for (int c = 0; c < 3; ++c) io[i + c] = op(io[i + c]);
}

template <class Op>
__device__ __forceinline__ void exposeCopy(const float* __restrict__ src, float* __restrict__ dst,
                                           int width, int height, int stride, Op op) {
  const int i = pv::pixelOffset(width, height, stride);
  if (i < 0) return;
  for (int c = 0; c < 3; ++c) dst[i + c] = op(src[i + c]);
  dst[i + 3] = src[i + 3];
}

}  // namespace

__global__ void __launch_bounds__(1024)
    exposure_linear_gamma(float* io, int width, int height, float gain, int stride) {
  exposeInPlace(io, width, height, stride, Gain{gain});
}

__global__ void __launch_bounds__(1024)
    exposure_linear_gamma_in_out(const float* src, float* dst, int width, int height, float gain,
                                 int stride) {
  exposeCopy(src, dst, width, height, stride, Gain{gain});
}

__global__ void __launch_bounds__(1024)
    exposure_log(float* io, int width, int height, float offset, int stride) {
  exposeInPlace(io, width, height, stride, Offset{offset});
}

__global__ void __launch_bounds__(1024) exposure_log_in_out(const float* src, float* dst, int width,
                                                            int height, float offset, int stride) {
  exposeCopy(src, dst, width, height, stride, Offset{offset});
}
