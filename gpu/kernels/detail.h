// Per-pixel kernels of the six-band detail pass. Row grid launch: blocks of
// 1024 x 1, one grid row per image row. Arguments marked "channel" are an
// interleaved image's address advanced to that channel; `stride` floats a
// pixel.
//
// pitch_sharp:      detail += (fine - coarse) * amount, one rounding.
// CopyY:            dst = src, bit for bit.
// pitch_accumulate: dst channel 0 = dst channel 0 + dst channel 2 (the
//                   accumulated detail plus the widest blur), then dst
//                   channels 1..3 = src channels 1..3 (a, b, alpha).
#pragma once

#include <cuda_runtime.h>

__global__ void pitch_sharp(int width, int height, const float* fine, const float* coarse,
                            float* detail, float amount, int stride);
__global__ void CopyY(const float* src, float* dst, int width, int height, int stride);
__global__ void pitch_accumulate(int width, int height, const float* src, float* dst, int stride);
