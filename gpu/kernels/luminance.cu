#include "gpu/kernels/luminance.h"

#include "gpu/kernels/luminance.cuh"
#include "gpu/kernels/pixel_index.cuh"

namespace {

// These images always have exactly 4 floats a pixel.
constexpr int kRgba = 4;

__device__ __forceinline__ void compressPixel(float* io, float* dst, int i, float luma) {
  float r = io[i + 0], g = io[i + 1], b = io[i + 2];
  pv::lumaScaleRgb(r, g, b, pv::lumaCompressGain(luma));
  io[i + 0] = r;
  io[i + 1] = g;
  io[i + 2] = b;
  dst[i + 0] = r;
  dst[i + 1] = g;
  dst[i + 2] = b;
  dst[i + 3] = io[i + 3];
}

__device__ __forceinline__ void compressWithRow(float* io, float* dst, int width, int height,
                                                pv::LumaRow row) {
  const int i = pv::pixelOffset(width, height, kRgba);
  if (i < 0) return;
  compressPixel(io, dst, i, pv::lumaOf(row, io[i + 0], io[i + 1], io[i + 2]));
}

__device__ __forceinline__ void expandWithRow(const float* __restrict__ src, float* dst, int width,
                                              int height, pv::LumaRow row) {
  const int i = pv::pixelOffset(width, height, kRgba);
  if (i < 0) return;
  float r = src[i + 0], g = src[i + 1], b = src[i + 2];
  pv::lumaScaleRgb(r, g, b, pv::lumaExpandGain(pv::lumaOf(row, r, g, b)));
  dst[i + 0] = r;
  dst[i + 1] = g;
  dst[i + 2] = b;
  dst[i + 3] = src[i + 3];
}

}  // namespace

__global__ void __launch_bounds__(1024)
    RGBA_rec709_compress(float* io, float* dst, int width, int height) {
  compressWithRow(io, dst, width, height, pv::lumaRowRec709());
}

__global__ void __launch_bounds__(1024)
    RGBA_rec2020_compress(float* io, float* dst, int width, int height) {
  compressWithRow(io, dst, width, height, pv::lumaRowRec2020());
}

__global__ void __launch_bounds__(1024)
    RGBA_ACES_AP0_compress(float* io, float* dst, int width, int height) {
  const int i = pv::pixelOffset(width, height, kRgba);
  if (i < 0) return;
  compressPixel(io, dst, i, pv::lumaAP0Compress(io[i + 0], io[i + 1], io[i + 2]));
}

__global__ void __launch_bounds__(1024)
    RGBA_ACES_AP1_compress(float* io, float* dst, int width, int height) {
  compressWithRow(io, dst, width, height, pv::lumaRowAP1());
}

__global__ void __launch_bounds__(1024)
    RGBA_rec709_expand_sRGB(const float* src, float* dst, int width, int height) {
  expandWithRow(src, dst, width, height, pv::lumaRowRec709());
}

__global__ void __launch_bounds__(1024)
    RGBA_rec2020_expand_sRGB(const float* src, float* dst, int width, int height) {
  expandWithRow(src, dst, width, height, pv::lumaRowRec2020());
}

__global__ void __launch_bounds__(1024)
    RGBA_ACES_AP0_expand_sRGB(const float* src, float* dst, int width, int height) {
  expandWithRow(src, dst, width, height, pv::lumaRowAP0());
}

__global__ void __launch_bounds__(1024)
    RGBA_ACES_AP1_expand_sRGB(const float* src, float* dst, int width, int height) {
  expandWithRow(src, dst, width, height, pv::lumaRowAP1());
}
