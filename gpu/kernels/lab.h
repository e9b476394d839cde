// Conversions between an image's encoding and normalized Lab (channel 0
// L*/100, channel 1 a*/200 + 0.5, channel 2 b*/200 + 0.5; alpha untouched),
// in place on channels 0..2 of `io`. Pixel grid launch: 32 x 32 blocks.
//
// To Lab: the four scene-linear encodings have dedicated kernels, with or
// without the luminance compress ahead of the conversion; every other
// encoding goes through ColorSpace_LAB. Each also writes 0 into channel 0
// of `detail` (the detail pass's accumulator) and leaves its other channels
// alone. Values written are always finite: a NaN code counts as 0 and
// magnitudes are bounded.
//
// From Lab: the matching kernels back to the encoding, with or without the
// luminance expand after the conversion.
#pragma once

#include <cuda_runtime.h>

__global__ void rec709_LAB(float* io, float* detail, int width, int height, int stride);
__global__ void Lin_rec709_compress_LAB(float* io, float* detail, int width, int height,
                                        int stride);
__global__ void ACES_AP0_LAB(float* io, float* detail, int width, int height, int stride);
__global__ void Lin_ACES_AP0_compress_LAB(float* io, float* detail, int width, int height,
                                          int stride);
__global__ void ACES_AP1_LAB(float* io, float* detail, int width, int height, int stride);
__global__ void Lin_ACES_AP1_compress_LAB(float* io, float* detail, int width, int height,
                                          int stride);
__global__ void rec2020_LAB(float* io, float* detail, int width, int height, int stride);
__global__ void Lin_rec2020_compress_LAB(float* io, float* detail, int width, int height,
                                         int stride);
__global__ void ColorSpace_LAB(float* io, float* detail, int width, int height, int stride,
                               int colourSpace);

__global__ void LAB_Lin_rec709(float* io, int width, int height, int stride);
__global__ void LAB_Lin_rec709_expand(float* io, int width, int height, int stride);
__global__ void LAB_ACES_AP0(float* io, int width, int height, int stride);
__global__ void expand_LAB_ACES_AP0(float* io, int width, int height, int stride);
__global__ void LAB_ACES_AP1(float* io, int width, int height, int stride);
__global__ void expand_LAB_ACES_AP1(float* io, int width, int height, int stride);
__global__ void LAB_Lin_rec2020(float* io, int width, int height, int stride);
__global__ void LAB_Lin_rec2020_expand(float* io, int width, int height, int stride);
__global__ void LAB_Colorspace(float* io, int width, int height, int stride, int colourSpace);
