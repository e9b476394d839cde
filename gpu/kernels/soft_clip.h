// Highlight and shadow soft clips on channels 0..2. Pixel grid launch:
// 32 x 32 blocks. The in-place kernel never touches alpha; the copying one
// copies it.
#pragma once

#include <cuda_runtime.h>

__global__ void highlights_shadows_Kernel(float* io, int width, int height, int stride,
                                          float highlightCeiling, float highlightRecover,
                                          float shadowFloor, float shadowRecover);
__global__ void highlights_shadows_Kernel_in_out(const float* src, float* dst, int width,
                                                 int height, int stride, float highlightCeiling,
                                                 float highlightRecover, float shadowFloor,
                                                 float shadowRecover);
