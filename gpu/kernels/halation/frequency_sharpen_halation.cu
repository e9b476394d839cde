#include "gpu/kernels/halation/frequency_sharpen_halation.h"

#include "gpu/device_math.h"
#include "gpu/kernels/pixel_index.cuh"

__global__ __launch_bounds__(1024) void FrequencySharpenHalation(float* io, float* blurred,
                                                                 int width, int height,
                                                                 float amount, int stride) {
  const int i = pv::pixelOffset(width, height, stride);
  if (i < 0) return;
  for (int c = 0; c < 3; ++c) {
    const float b = blurred[i + c];
    io[i + c] = pv::fma(io[i + c] - b, amount, b);
  }
}
