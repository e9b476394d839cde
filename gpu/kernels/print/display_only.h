// The display-only kernel: with the print and display stage on but no print
// stock, the film image (linear ARRI Wide Gamut 4) goes through the
// appearance model, with its magnitude toe, and the display curve x^0.571
// between per-channel black and white points, and nothing else.
//
// Pixel grid launch: 32 x 32 blocks, one thread per pixel; threads outside
// width x height do nothing. Red, green and blue of io and dst receive the
// same display values in [0, 1]; the alpha of io is copied into dst.
#pragma once

#include <cuda_runtime.h>

__global__ void film_print_cuda_out_pfe_display(float* io, float* dst, int width, int height,
                                                int stride, float blackRed, float blackGreen,
                                                float blackBlue, float whiteRed, float whiteGreen,
                                                float whiteBlue, float adaptingLuminance);
