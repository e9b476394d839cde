// Decode and encode of the 49 input encodings (ColorSpaceMode 0..48, the
// index of the InputGamut choice), along two routes:
//
//  * the Lab route (colorSpaceToXYZ / xyzToColorSpace) decodes the raw code
//    values and converts with the encoding's own matrix, without clamps on the
//    codes and without chromatic adaptation;
//  * the film route (colorSpaceToAWG4 / awg4ToColorSpace) clamps the code
//    values (and writes them back), adapts between the encoding's white and
//    D65 with Bradford, and works in linear ARRI Wide Gamut 4.
//
// A kernel receives the mode as an argument and takes the same branch for
// every pixel. A mode outside 0..48 never reaches a kernel (the render set-up
// refuses the frame); should one arrive, it is treated as mode 0.
#pragma once

#include <cuda_runtime.h>

#include "gpu/device_math.h"
#include "gpu/kernels/colour_curves.cuh"
#include "gpu/kernels/colour_matrix.cuh"
#include "gpu/kernels/colour_tables.cuh"
#include "gpu/kernels/working_space.cuh"

namespace pv {

constexpr int kColourModeCount = 49;

__device__ __forceinline__ ColourModeInfo colourModeInfo(int mode) {
  return COLOUR_MODES[(mode >= 0 && mode < kColourModeCount) ? mode : 0];
}

// The stored gamut matrix of a kind, with the two terms that are taken in
// double precision: the Z row's blue term of the Protune Native forward
// matrix and the last term of the published S-Gamut3.Cine inverse (both
// gamuts have a D65 white, so the Lab and film matrices are the same).
__device__ __forceinline__ void applyGamutMatrix(int gamut, int kind, float& a, float& b,
                                                 float& c) {
  const float* m = GAMUT_MATRICES[gamut][kind];
  const bool forward = kind == kLabForward || kind == kFilmForward;
  if ((gamut == kGamutProtuneNative && forward) || (gamut == kGamutSgamut3Cine && !forward)) {
    applyMatrixWideLastTerm(m, a, b, c);
  } else {
    applyMatrix(m, a, b, c);
  }
}

// The in-kernel Bradford adaptation of the P3-D60 and P3-DCI encodings,
// between their table's white and that of P3D65_PRI.
__device__ __forceinline__ void adaptRuntimeWhite(int runtimeWhite, bool toD65, float& x, float& y,
                                                  float& z) {
  if (runtimeWhite == kWhiteStored) return;
  const float* own = runtimeWhite == kWhiteP3D60 ? P3D60_PRI : P3DCI_PRI;
  float m[9];
  if (toD65) {
    bradfordFromTo(own, P3D65_PRI, m);
  } else {
    bradfordFromTo(P3D65_PRI, own, m);
  }
  applyMatrix(m, x, y, z);
}

// Code values -> linear values in the mode's own primaries (ADX: ACES AP0;
// DCDM: X, Y, Z). Per channel, except ADX (mixes channels through the
// density matrices) and PQ (one luminance-dependent gain).
__device__ __forceinline__ void decodeColorSpace(int mode, float& r, float& g, float& b,
                                                 int route = kLabRoute) {
  const int curve = colourModeInfo(mode).curve;
  if (curve == kCurveADX) {
    adxDecode(r, g, b);
  } else if (curve == kCurvePQ) {
    pqDecode(r, g, b);
  } else {
    r = decodeCurve(curve, r, route);
    g = decodeCurve(curve, g, route);
    b = decodeCurve(curve, b, route);
  }
}

// The route's clamp of one linear value ahead of the curve. A NaN becomes
// the lower bound where there is one; an open side does nothing.
__device__ __forceinline__ float clampLinear(float v, float lo, float hi) {
  const bool openLo = lo <= -PV_NO_BOUND;
  const bool openHi = hi >= PV_NO_BOUND;
  if (openLo && openHi) return v;
  if (openLo) return v > hi ? hi : v;
  return clamp(v, lo, hi);
}

// Linear values in the mode's primaries (ADX: AP0; DCDM: X, Y, Z) -> code
// values: the route's clamp, then the inverse curve.
__device__ __forceinline__ void encodeColorSpace(int mode, float& r, float& g, float& b,
                                                 int route = kLabRoute) {
  const ColourModeInfo info = colourModeInfo(mode);
  if (info.curve == kCurveADX) {
    adxEncode(r, g, b, route);
    return;
  }
  if (info.curve == kCurvePQ) {
    pqEncode(r, g, b, route);
    return;
  }
  const float lo = route == kFilmRoute ? info.filmLo : info.labLo;
  const float hi = route == kFilmRoute ? info.filmHi : info.labHi;
  r = encodeCurve(info.curve, clampLinear(r, lo, hi), route);
  g = encodeCurve(info.curve, clampLinear(g, lo, hi), route);
  b = encodeCurve(info.curve, clampLinear(b, lo, hi), route);
}

// Lab route: code values -> X, Y, Z relative to the mode's own white.
__device__ __forceinline__ void colorSpaceToXYZ(int mode, float& r, float& g, float& b) {
  decodeColorSpace(mode, r, g, b, kLabRoute);
  applyGamutMatrix(colourModeInfo(mode).gamut, kLabForward, r, g, b);
}

// Lab route: X, Y, Z relative to the mode's own white -> code values.
__device__ __forceinline__ void xyzToColorSpace(int mode, float& x, float& y, float& z) {
  applyGamutMatrix(colourModeInfo(mode).gamut, kLabInverse, x, y, z);
  encodeColorSpace(mode, x, y, z, kLabRoute);
}

// Film route: one pixel's code values -> linear ARRI Wide Gamut 4 (D65), not
// clamped. The code values are first clamped to the mode's span ([0, 469.8]
// for the scene-linear modes, [0, 1] otherwise; NaN and negatives become 0)
// and written back into channels 0..2 of the pixel.
__device__ __forceinline__ void colorSpaceToAWG4(int mode, float* pixel, float& r, float& g,
                                                 float& b) {
  const ColourModeInfo info = colourModeInfo(mode);
  const float top = info.curve == kCurveLinear ? kFilmWorkingMax : 1.0f;
  r = clamp(pixel[0], 0.0f, top);
  g = clamp(pixel[1], 0.0f, top);
  b = clamp(pixel[2], 0.0f, top);
  pixel[0] = r;
  pixel[1] = g;
  pixel[2] = b;
  decodeColorSpace(mode, r, g, b, kFilmRoute);
  if (info.curve == kCurveLogC4) return;  // already AWG4
  applyGamutMatrix(info.gamut, kFilmForward, r, g, b);
  adaptRuntimeWhite(info.runtimeWhite, true, r, g, b);
  applyMatrix(XYZ_TO_AWG4, r, g, b);
}

// Film route: linear ARRI Wide Gamut 4 (D65) -> code values of the mode,
// with the film route's clamps. LogC4 needs no matrix: its values are
// floored at 0 and encoded.
__device__ __forceinline__ void awg4ToColorSpace(int mode, float& r, float& g, float& b) {
  const ColourModeInfo info = colourModeInfo(mode);
  if (info.curve != kCurveLogC4) {
    applyMatrix(AWG4_TO_XYZ, r, g, b);
    adaptRuntimeWhite(info.runtimeWhite, false, r, g, b);
    applyGamutMatrix(info.gamut, kFilmInverse, r, g, b);
  }
  encodeColorSpace(mode, r, g, b, kFilmRoute);
}

}  // namespace pv
