// The print kernels: the film image (linear ARRI Wide Gamut 4) printed on a
// cine print stock and mapped for a Rec.709 display, with the print's own
// grade (white balance and tints, colour corrector with six refine bands,
// print saturation) mixed by `blend` with an ungraded rendering read from
// `printInputBuffer`. One variant without and one with the print bleach.
//
// Pixel grid launch: 32 x 32 blocks, one thread per pixel; threads outside
// width x height do nothing. Red, green and blue of io and dst receive the
// same display values in [0, 1]; the alpha of io is copied into dst. With
// `blend` exactly 1, printInputBuffer is never read. io, dst and
// printInputBuffer are distinct buffers of `stride` floats per pixel.
#pragma once

#include <cuda_runtime.h>

#include "gpu/render_settings.h"

// Bleach off (255 arguments).
__global__ void film_print_cuda_out_hue_chr_vib_pfe(
    float* io, float* dst, int width, int height, int stride, float shadowPivot, float shadowRed,
    float shadowGreen, float shadowBlue, float midtoneRed, float midtoneGreen, float midtoneBlue,
    float highlightPivot, float highlightRed, float highlightGreen, float highlightBlue,
    float gammaExponentRed, float gammaExponentGreen, float gammaExponentBlue, bool toneCurvesOn,
    float gammaScaleRed, float gammaScaleGreen, float gammaScaleBlue, bool gammaRedOn,
    bool gammaGreenOn, bool gammaBlueOn, PV_UNITS_PARAMS, int refineOn, PV_PRINT_BANDS_PARAMS,
    float kneePivot, float blackRed, float blackGreen, float blackBlue, float displayScale,
    float displayExponent, float adaptingLuminance, float whiteRed, float whiteGreen,
    float whiteBlue, bool castOn, int cast, float tintGtoM, float tintRtoC, int printStock,
    float printSaturation, const float* printInputBuffer, float blend);

// Bleach on (252 arguments): no print gamma; the bleach's exponents and scales.
__global__ void film_print_cuda_out_bleach_pfe(
    float* io, float* dst, int width, int height, int stride, float shadowPivot, float shadowRed,
    float shadowGreen, float shadowBlue, float midtoneRed, float midtoneGreen, float midtoneBlue,
    float highlightPivot, float highlightRed, float highlightGreen, float highlightBlue,
    int toneCurvesOn, float bleachExponentRed, float bleachExponentGreen, float bleachExponentBlue,
    float bleachScaleRed, float bleachScaleGreen, float bleachScaleBlue, PV_UNITS_PARAMS,
    int refineOn, PV_PRINT_BANDS_PARAMS, float kneePivot, float blackRed, float blackGreen,
    float blackBlue, float displayScale, float displayExponent, float adaptingLuminance,
    float whiteRed, float whiteGreen, float whiteBlue, bool castOn, int cast, float tintGtoM,
    float tintRtoC, int printStock, float printSaturation, const float* printInputBuffer,
    float blend);
