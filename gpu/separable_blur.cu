#include "gpu/separable_blur.h"

#include <cuda_runtime.h>

#include "gpu/kernels/blur.h"
#include "gpu/launch.h"
#include "gpu/scratch.h"

namespace pv {

namespace {

// u_d_l_r works on 32 x 32 tiles. The column filter runs one thread per
// column: a 1080-row image has only 1080 of them, so blocks of 64 spread
// them over 17 multiprocessors where blocks of 1024 would use 2.
constexpr int kTile = 32;
constexpr int kColumnBlock = 64;

dim3 tileGrid(int width, int height) {
  return dim3(divUp(width, kTile), divUp(height, kTile), 1);
}
dim3 columnGrid(int columns) {
  return dim3(divUp(columns, kColumnBlock), 1, 1);
}

}  // namespace

bool separableBlur(float* in, float* out, float* plane, int width, int height, float sigma,
                   int stride) {
  if (in == nullptr || out == nullptr || plane == nullptr || width <= 0 || height <= 0 ||
      stride <= 0) {
    return false;
  }
  const dim3 tile(kTile, kTile, 1);
  const dim3 column(kColumnBlock, 1, 1);
  // iir_guassian's pointers are __restrict__: plane is this blur's scratch,
  // never the image in or out.
  PV_LAUNCH_CHECKED(iir_guassian, columnGrid(width), column, in, plane, width, height, sigma,
                    stride);
  PV_LAUNCH_CHECKED(u_d_l_r, tileGrid(width, height), tile, plane, out, width, height, stride);
  PV_LAUNCH_CHECKED(iir_guassian, columnGrid(height), column, out, plane, height, width, sigma,
                    stride);
  PV_LAUNCH_CHECKED(u_d_l_r, tileGrid(height, width), tile, plane, out, height, width, stride);
  return true;
}

}  // namespace pv
