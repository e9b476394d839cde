// What the two camera-negative kernels share: the negative from the
// developed film-lab planes, the tone step on LogC4 codes, the output
// encoding, and the frame that runs the graded pass, the ungraded pass when
// the blend asks for it, the blend and the writes.
#pragma once

#include <cuda_runtime.h>

#include "gpu/device_math.h"
#include "gpu/kernels/colour_space.cuh"
#include "gpu/kernels/corrector/correct_color.cuh"
#include "gpu/kernels/film/tone_curve.cuh"
#include "gpu/kernels/film/white_balance.cuh"
#include "gpu/kernels/working_space.cuh"

namespace pv {

// ARRI LogC4, the ColorSpaceMode whose codes are the working space's own.
constexpr int kColourSpaceLogC4 = 47;

// The lowest code the camera kernels keep: a hair above the code of linear 0.
constexpr float kNegativeCodeFloor = 0.0929f;

// The tone curve of the camera (`toneCurvesOn` also switches the filmic
// power of the density mapping).
struct NegativeTone {
  bool on;
  float shadowPivot, highlightPivot, kneePivot;
  float shadow[3], midtone[3], highlight[3];
};

// The density mapping's floor and ceiling per channel and its filmic power.
struct NegativeDensity {
  float black[3], white[3];
  float filmicScale, filmicExponent;
};

// Where the kernel reads and writes, and how its result leaves.
struct NegativeFrame {
  const float* exposurePlane;
  const float* developedPlane;
  const float* alphaPlane;
  float* dst;
  float* dst2;
  float* printInputBuffer;
  int width, height, stride;
  float negativeScale;
  int colourSpace;
  bool lastStage;  // print and display stage off: write the input encoding
  float blend;     // weight of the graded pass
};

// One channel's linear working value to its LogC4 code (negatives and NaN
// at the code of 0), through the tone curve when it is on.
__device__ __forceinline__ float negativeCode(const NegativeTone& tone, int channel, float x) {
  const float code = logC4Encode(fmax(x, 0.0f));
  if (!tone.on) return code;
  return applyToneCurve(code, tone.shadowPivot, tone.highlightPivot, tone.kneePivot,
                        tone.shadow[channel], tone.midtone[channel], tone.highlight[channel]);
}

// The grading of the graded pass: white balance and tints, then the colour
// corrector's four units and the camera's eleven refine bands.
__device__ __forceinline__ void gradeNegative(float& r, float& g, float& b, bool castOn, int cast,
                                              float tintGtoM, float tintRtoC,
                                              const CorrectorUnit& saturation,
                                              const CorrectorUnit& hue, const CorrectorUnit& chroma,
                                              const CorrectorUnit& vibrance, int refineOn,
                                              const RefineBand* bands) {
  whiteBalanceAndTint(r, g, b, castOn, cast, tintGtoM, tintRtoC);
  correctColor(r, g, b, saturation, hue, chroma, vibrance, refineOn, bands, kCameraRefineBands);
}

// LogC4 codes to the input encoding's code values.
__device__ __forceinline__ void codesToOutput(int colourSpace, float& r, float& g, float& b) {
  r = logC4Decode(r);
  g = logC4Decode(g);
  b = logC4Decode(b);
  awg4ToColorSpace(colourSpace, r, g, b);
}

// One pixel of a camera kernel. `grade` applies the grading (white balance,
// colour corrector, refine bands) to the linear negative; `finish` takes a
// linear colour to the pass's result (LogC4 codes, or the output encoding's
// values when the stage is the last one and the input is not LogC4). The
// graded pass always runs; the ungraded pass (the negative clamped at 0,
// without grading) only when the blend is not exactly 1.
template <class Grade, class Finish>
__device__ __forceinline__ void renderNegativePixel(const NegativeFrame& f, Grade grade,
                                                    Finish finish) {
  const int x = blockIdx.x * blockDim.x + threadIdx.x;
  const int y = blockIdx.y * blockDim.y + threadIdx.y;
  if (x >= f.width || y >= f.height) return;
  const int p = y * f.width + x;

  // The negative: developed silver squared, times the exposure, times the
  // negative scale. It stays in this thread's registers for the ungraded pass.
  float v[3];
  for (int c = 0; c < 3; ++c) {
    const float d = f.developedPlane[3 * p + c];
    v[c] = d * d * f.exposurePlane[3 * p + c] * f.negativeScale;
  }

  float r = v[0], g = v[1], b = v[2];
  grade(r, g, b);
  finish(r, g, b);
  if (f.blend != 1.0f) {
    float ur = fmax(v[0], 0.0f), ug = fmax(v[1], 0.0f), ub = fmax(v[2], 0.0f);
    finish(ur, ug, ub);
    r = f.blend * r + (1.0f - f.blend) * ur;
    g = f.blend * g + (1.0f - f.blend) * ug;
    b = f.blend * b + (1.0f - f.blend) * ub;
  }

  const float alpha = f.alphaPlane[p];
  const int o = p * f.stride;
  if (!f.lastStage) {
    // The film working-space image the print stage reads.
    r = logC4Decode(r);
    g = logC4Decode(g);
    b = logC4Decode(b);
    float* print = f.printInputBuffer + o;
    print[0] = r;
    print[1] = g;
    print[2] = b;
    print[3] = alpha;
  }
  float* out[2] = {f.dst + o, f.dst2 + o};
  for (int k = 0; k < 2; ++k) {
    out[k][0] = r;
    out[k][1] = g;
    out[k][2] = b;
    out[k][3] = alpha;
  }
}

}  // namespace pv
