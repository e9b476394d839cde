// The camera-negative launch, until the camera-negative kernels are built.
//
// In their place a stand-in kernel renders the exposure plane as it is: the
// exposure, back in linear working values, becomes the film working-space
// image (encoded to the input encoding when the camera stage is the last
// one), with the input alpha restored. The film stage's output thus stays a
// finite image of the right shape and alpha, and every buffer the real
// kernel writes is written.
#include "gpu/film_launches.h"

#include "gpu/kernels/colour_space.cuh"
#include "gpu/kernels/working_space.cuh"
#include "gpu/launch.h"

namespace {

__global__ __launch_bounds__(1024) void film_negative_seam(const float* exposurePlane,
                                                           const float* alphaPlane, float* dst,
                                                           float* dst2, float* printInputBuffer,
                                                           int width, int height, int stride,
                                                           int colourSpace, int lastStage) {
  const int x = blockIdx.x * blockDim.x + threadIdx.x;
  const int y = blockIdx.y * blockDim.y + threadIdx.y;
  if (x >= width || y >= height) return;
  const int i = y * width + x;
  const int p = i * stride;
  float r = pv::clampWorking(pv::fromLab(exposurePlane[3 * i]));
  float g = pv::clampWorking(pv::fromLab(exposurePlane[3 * i + 1]));
  float b = pv::clampWorking(pv::fromLab(exposurePlane[3 * i + 2]));
  const float a = alphaPlane[i];
  if (lastStage) {
    pv::awg4ToColorSpace(colourSpace, r, g, b);
  } else {
    printInputBuffer[p] = r;
    printInputBuffer[p + 1] = g;
    printInputBuffer[p + 2] = b;
    printInputBuffer[p + 3] = a;
  }
  dst[p] = r;
  dst[p + 1] = g;
  dst[p + 2] = b;
  dst[p + 3] = a;
  dst2[p] = r;
  dst2[p + 1] = g;
  dst2[p + 2] = b;
  dst2[p + 3] = a;
}

}  // namespace

namespace pv {

void launchCameraNegative(const FilmLabPlanes& lab, float* src, float* dst, float* printInputBuffer,
                          dim3 grid, dim3 block, const RenderSettings& settings) {
  PV_LAUNCH(film_negative_seam, grid, block, lab.exposure, lab.alpha, src, dst, printInputBuffer,
            settings.width, settings.height, settings.stride, settings.colourSpace,
            settings.printDisplayBypass ? 1 : 0);
}

}  // namespace pv
