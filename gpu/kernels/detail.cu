#include "gpu/kernels/detail.h"

#include "gpu/device_math.h"
#include "gpu/kernels/pixel_index.cuh"

__global__ void __launch_bounds__(1024)
    pitch_sharp(int width, int height, const float* fine, const float* coarse, float* detail,
                float amount, int stride) {
  const int i = pv::pixelOffset(width, height, stride);
  if (i < 0) return;
  detail[i] = pv::fma(fine[i] - coarse[i], amount, detail[i]);
}

__global__ void __launch_bounds__(1024)
    CopyY(const float* src, float* dst, int width, int height, int stride) {
  const int i = pv::pixelOffset(width, height, stride);
  if (i < 0) return;
  dst[i] = src[i];
}

__global__ void __launch_bounds__(1024)
    pitch_accumulate(int width, int height, const float* src, float* dst, int stride) {
  const int i = pv::pixelOffset(width, height, stride);
  if (i < 0) return;
  dst[i] = dst[i + 2] + dst[i];
  dst[i + 1] = src[i + 1];
  dst[i + 2] = src[i + 2];
  dst[i + 3] = src[i + 3];
}
