// The print renderings of the two print kernels: what happens to a graded
// (or, for the ungraded pass, plain) working-space colour on its way through
// the print stock to the display.
//
//   bleach off: appearance model -> LogC4 -> print gamma -> curves -> linear
//   bleach on:  curves (when on) -> bleach bypass -> appearance model
//
// and both end with the D55 -> D65 adaptation of the D65-timed stocks, XYZ ->
// Rec.709 and the display curve.
#pragma once

#include <cuda_runtime.h>

#include "gpu/device_math.h"
#include "gpu/kernels/colour_matrix.cuh"
#include "gpu/kernels/colour_tables.cuh"
#include "gpu/kernels/film/bleach_bypass.cuh"
#include "gpu/kernels/film/tone_curve.cuh"
#include "gpu/kernels/print/appearance_model.cuh"
#include "gpu/kernels/print/display_mapping.cuh"
#include "gpu/kernels/print/print_grade.cuh"
#include "gpu/kernels/working_space.cuh"

namespace pv {

// The arguments of a print rendering, per channel where the kernels take
// them per channel. `exponent` and `scale` are the print gamma's (bleach off)
// or the bleach's (bleach on); `gammaOn` is read by the bleach-off rendering
// only.
struct PrintRendering {
  float shadowPivot, highlightPivot, kneePivot;
  float shadow[3], midtone[3], highlight[3];
  bool curvesOn;
  float exponent[3], scale[3];
  bool gammaOn[3];
  float black[3], white[3];
  PrintDisplayCurve display;
  bool adaptToD65;
};

// One channel's code value through the print curve.
__device__ __forceinline__ float printCurve(const PrintRendering& p, float code, int c) {
  return applyToneCurve(code, p.shadowPivot, p.highlightPivot, p.kneePivot, p.shadow[c],
                        p.midtone[c], p.highlight[c]);
}

// XYZ (D65 display white, or D55 for a stock timed for D55) -> display values.
__device__ __forceinline__ void printToDisplay(const PrintRendering& p, float& x, float& y,
                                               float& z) {
  if (p.adaptToD65) adaptD55ToD65(x, y, z);
  xyzToDisplay(x, y, z, p.black, p.white, p.display);
}

// Bleach off. The curve return runs whether or not the curves do, so every
// code is held to [0.0929, 1] before it returns to linear light.
__device__ __forceinline__ void renderPrintBleachOff(const PrintRendering& p,
                                                     const AppearanceTerms& terms, float& r,
                                                     float& g, float& b) {
  applyAppearanceModel(r, g, b, terms, false, AppearanceOutput::Awg4);
  float v[3] = {r, g, b};
  for (int c = 0; c < 3; ++c) {
    float code = logC4Encode(fmax(v[c], 0.0f));
    code = applyPrintGamma(code, p.gammaOn[c], p.exponent[c], p.scale[c]);
    if (p.curvesOn) code = printCurve(p, code, c);
    v[c] = toneCurveToLinear(code);
  }
  applyMatrix(AWG4_TO_XYZ, v[0], v[1], v[2]);
  printToDisplay(p, v[0], v[1], v[2]);
  r = v[0];
  g = v[1];
  b = v[2];
}

// Bleach on. Without the curves the linear values reach the bleach as they
// are, negative ones included (the bleach floors them itself); its codes
// return to linear light without a clamp.
__device__ __forceinline__ void renderPrintBleachOn(const PrintRendering& p,
                                                    const AppearanceTerms& terms, float& r,
                                                    float& g, float& b) {
  float v[3] = {r, g, b};
  if (p.curvesOn) {
    for (int c = 0; c < 3; ++c)
      v[c] = toneCurveToLinear(printCurve(p, logC4Encode(fmax(v[c], 0.0f)), c));
  }
  applyBleachBypass(v[0], v[1], v[2], p.exponent[0], p.exponent[1], p.exponent[2], p.scale[0],
                    p.scale[1], p.scale[2]);
  for (int c = 0; c < 3; ++c) v[c] = logC4Decode(v[c]);
  applyAppearanceModel(v[0], v[1], v[2], terms, false, AppearanceOutput::Xyz);
  printToDisplay(p, v[0], v[1], v[2]);
  r = v[0];
  g = v[1];
  b = v[2];
}

}  // namespace pv
