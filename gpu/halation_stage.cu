#include "gpu/halation_stage.h"

#include "gpu/kernels/halation/frequency_sharpen_halation.h"
#include "gpu/kernels/halation/halation_init.h"
#include "gpu/kernels/halation/halation_linear.h"
#include "gpu/launch.h"
#include "gpu/scratch.h"
#include "gpu/separable_blur.h"

namespace pv {

namespace {

// Each level doubles the sigma of the one before and keeps half the weight
// of its detail; over four levels the unblurred frame's share of the glow
// falls to 1/1024.
constexpr int kLevels = 4;
constexpr float kSigmaSteps[kLevels] = {4.0f, 8.0f, 16.0f, 32.0f};  // times 0.4 x breadth
constexpr float kWeights[kLevels] = {0.5f, 0.25f, 0.125f, 0.0625f};

}  // namespace

void runHalationCUDA(float* src, float* dst, RenderSettings s) {
  const int w = s.width, h = s.height, stride = s.stride;
  if (w <= 0 || h <= 0) return;
  // Freed in the reverse order: the unblurred copy, then the plane.
  ScratchBuffer blurPlane(floatCount(w, h, 1));
  ScratchBuffer unblurred(floatCount(w, h, stride));
  const dim3 grid = pixelGrid(w, h);

  PV_LAUNCH_CHECKED(halation_init, grid, pixelBlock(), src, unblurred.get(), w, h, stride,
                    s.colourSpace);
  const float t = 0.4f * s.halationBreadth;
  for (int level = 0; level < kLevels; ++level) {
    const float sigma = kSigmaSteps[level] * t;
    for (int c = 0; c < 3; ++c)
      separableBlur(src + c, dst + c, blurPlane.get(), w, h, sigma, stride);
    PV_LAUNCH_CHECKED(FrequencySharpenHalation, grid, pixelBlock(), src, dst, w, h, kWeights[level],
                      stride);
  }
  PV_LAUNCH_CHECKED(halation_linear, grid, pixelBlock(), src, dst, unblurred.get(), w, h,
                    s.halationCyanRed, s.halationMagentaGreen, s.halationYellowBlue,
                    s.halationBlendR, s.halationBlendG, s.halationBlendB, s.halationSaturation,
                    s.colourSpace, stride);
}

}  // namespace pv
