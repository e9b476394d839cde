// The print and display-only launches, until the print and display kernels
// are built.
//
// In their place a stand-in kernel passes the film working-space image
// through: red, green and blue stay in src and are copied, with src's alpha,
// into dst. The output is then the working-space image, finite and with the
// input alpha, where the real kernels write the display-referred one.
#include "gpu/film_launches.h"

#include "gpu/launch.h"

namespace {

__global__ __launch_bounds__(1024) void film_print_seam(const float* io, float* dst, int width,
                                                        int height, int stride) {
  const int x = blockIdx.x * blockDim.x + threadIdx.x;
  const int y = blockIdx.y * blockDim.y + threadIdx.y;
  if (x >= width || y >= height) return;
  const int p = (y * width + x) * stride;
  for (int c = 0; c < 4; ++c) dst[p + c] = io[p + c];
}

}  // namespace

namespace pv {

void launchPrint(float* src, float* dst, const float* /*printInputBuffer*/, dim3 grid, dim3 block,
                 const RenderSettings& settings) {
  PV_LAUNCH(film_print_seam, grid, block, src, dst, settings.width, settings.height,
            settings.stride);
}

void launchDisplayOnly(float* src, float* dst, dim3 grid, dim3 block,
                       const RenderSettings& settings) {
  PV_LAUNCH(film_print_seam, grid, block, src, dst, settings.width, settings.height,
            settings.stride);
}

}  // namespace pv
