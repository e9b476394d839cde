#include "gpu/kernels/film_lab/film_lab_init.h"

#include "gpu/kernels/colour_space.cuh"
#include "gpu/kernels/working_space.cuh"

namespace {

// Silver grain starts every layer with this much developed silver, so that
// development, which grows with the silver already there, can begin.
constexpr float kDevelopedStart = 1e-5f;

}  // namespace

__global__ __launch_bounds__(1024) void film_lab_init(
    float* io, float* exposurePlane, float* alphaPlane, float* developedPlane, float* halidePlane,
    float* developerPlane, float developerStart, float silverRed, float silverGreen,
    float silverBlue, int width, int height, int stride, int colourSpace) {
  const int x = blockIdx.x * blockDim.x + threadIdx.x;
  const int y = blockIdx.y * blockDim.y + threadIdx.y;
  if (x >= width || y >= height) return;
  const int i = y * width + x;
  float* pixel = io + i * stride;
  float r, g, b;
  pv::colorSpaceToAWG4(colourSpace, pixel, r, g, b);

  // The silver gain acts before the clamp: a gained highlight saturates.
  exposurePlane[3 * i] = pv::toLab(pv::clampWorking(r * silverRed));
  exposurePlane[3 * i + 1] = pv::toLab(pv::clampWorking(g * silverGreen));
  exposurePlane[3 * i + 2] = pv::toLab(pv::clampWorking(b * silverBlue));
  alphaPlane[i] = pixel[3];
  developedPlane[3 * i] = kDevelopedStart;
  developedPlane[3 * i + 1] = kDevelopedStart;
  developedPlane[3 * i + 2] = kDevelopedStart;
  halidePlane[3 * i] = silverRed;
  halidePlane[3 * i + 1] = silverGreen;
  halidePlane[3 * i + 2] = silverBlue;
  developerPlane[i] = developerStart;
}

__global__ __launch_bounds__(1024) void film_lab_init_pfe(float* io, int width, int height,
                                                          int stride, int colourSpace,
                                                          float* printInputBuffer) {
  const int x = blockIdx.x * blockDim.x + threadIdx.x;
  const int y = blockIdx.y * blockDim.y + threadIdx.y;
  if (x >= width || y >= height) return;
  const int p = (y * width + x) * stride;
  float* pixel = io + p;
  float rgb[3];
  pv::colorSpaceToAWG4(colourSpace, pixel, rgb[0], rgb[1], rgb[2]);
  for (int c = 0; c < 3; ++c) {
    const float v = pv::clampWorking(rgb[c]);
    printInputBuffer[p + c] = v;
    pixel[c] = v;
  }
  printInputBuffer[p + 3] = pixel[3];
}
