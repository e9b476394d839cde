#include "gpu/kernels/halation/halation_init.h"

#include "gpu/device_math.h"
#include "gpu/kernels/colour_space.cuh"
#include "gpu/kernels/pixel_index.cuh"

__global__ __launch_bounds__(1024) void halation_init(float* io, float* orig, int width, int height,
                                                      int stride, int colourSpace) {
  const int i = pv::pixelOffset(width, height, stride);
  if (i < 0) return;
  float r, g, b;
  pv::colorSpaceToAWG4(colourSpace, io + i, r, g, b);
  // The film working space: NaN and negatives become 0, +Inf the top.
  r = pv::clamp(r, 0.0f, pv::kFilmWorkingMax);
  g = pv::clamp(g, 0.0f, pv::kFilmWorkingMax);
  b = pv::clamp(b, 0.0f, pv::kFilmWorkingMax);
  io[i] = r;
  io[i + 1] = g;
  io[i + 2] = b;
  orig[i] = r;
  orig[i + 1] = g;
  orig[i + 2] = b;
}
