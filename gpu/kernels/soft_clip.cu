#include "gpu/kernels/soft_clip.h"

#include "gpu/kernels/pixel_index.cuh"
#include "gpu/kernels/soft_clip.cuh"

__global__ void __launch_bounds__(1024)
    highlights_shadows_Kernel(float* io, int width, int height, int stride, float highlightCeiling,
                              float highlightRecover, float shadowFloor, float shadowRecover) {
  const int i = pv::pixelOffset(width, height, stride);
  if (i < 0) return;
  const pv::SoftClip s =
      pv::makeSoftClip(highlightCeiling, highlightRecover, shadowFloor, shadowRecover);
  for (int c = 0; c < 3; ++c) io[i + c] = pv::softClipValue(s, io[i + c]);
}

__global__ void __launch_bounds__(1024)
    highlights_shadows_Kernel_in_out(const float* src, float* dst, int width, int height,
                                     int stride, float highlightCeiling, float highlightRecover,
                                     float shadowFloor, float shadowRecover) {
  const int i = pv::pixelOffset(width, height, stride);
  if (i < 0) return;
  const pv::SoftClip s =
      pv::makeSoftClip(highlightCeiling, highlightRecover, shadowFloor, shadowRecover);
  for (int c = 0; c < 3; ++c) dst[i + c] = pv::softClipValue(s, src[i + c]);
  dst[i + 3] = src[i + 3];
}
