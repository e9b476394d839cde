// One refine band: saturation, hue, chroma and vibrance adjustments, each in
// its own hue band placed on the entry hue, then the band's luminance zones.
#pragma once

#include <cuda_runtime.h>

#include "gpu/kernels/corrector/corrector_steps.cuh"
#include "gpu/render_settings.h"

namespace pv {

// Each adjustment is the custom-band form of the matching unit with its
// strength fixed. The hue adjustment's amplitude is width x strength, so a
// band of width 0 turns nothing.
__device__ __forceinline__ void refineBand(float& r, float& g, float& b, const RefineBand& band,
                                           const CorrectorEntry& e) {
  if (!band.on) return;
  if (band.satOn) saturationBand(r, g, b, e, band.satHue, band.satWidth, band.satStrength);
  if (band.hueOn) hueBand(r, g, b, e, band.hueHue, band.hueWidth, band.hueWidth * band.hueStrength);
  if (band.chrOn) chromaBand(r, g, b, e, band.chrHue, band.chrWidth, band.chrStrength);
  if (band.vibOn) vibranceBand(r, g, b, e, band.vibHue, band.vibWidth, band.vibStrength);
  applyZones(r, g, b,
             Zones{band.zoneMode, band.zoneBoth, band.zoneLow, band.zoneLowRange, band.zoneHigh,
                   band.zoneHighRange});
}

}  // namespace pv
