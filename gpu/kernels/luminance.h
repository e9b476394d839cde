// Luminance log compress and expand of whole RGBA images (4 floats a pixel;
// no stride argument). Pixel grid launch: 32 x 32 blocks.
//
// Compress: the result replaces RGB of io and is written, with io's alpha,
// to dst. Expand: src is read only; the result and src's alpha go to dst.
#pragma once

#include <cuda_runtime.h>

__global__ void RGBA_rec709_compress(float* io, float* dst, int width, int height);
__global__ void RGBA_rec2020_compress(float* io, float* dst, int width, int height);
__global__ void RGBA_ACES_AP0_compress(float* io, float* dst, int width, int height);
__global__ void RGBA_ACES_AP1_compress(float* io, float* dst, int width, int height);

__global__ void RGBA_rec709_expand_sRGB(const float* src, float* dst, int width, int height);
__global__ void RGBA_rec2020_expand_sRGB(const float* src, float* dst, int width, int height);
__global__ void RGBA_ACES_AP0_expand_sRGB(const float* src, float* dst, int width, int height);
__global__ void RGBA_ACES_AP1_expand_sRGB(const float* src, float* dst, int width, int height);
