// The colour corrector stage shared by the camera-negative and print kernels:
// four hue-sector units (saturation, hue, chroma, vibrance) followed by the
// refine bands.
#pragma once

#include <cuda_runtime.h>

#include "gpu/device_math.h"
#include "gpu/render_settings.h"

namespace pv {

// Corrects one pixel in place.
//
// (r, g, b) is a linear film working-space colour (linear ARRI Wide Gamut 4,
// not LogC4 code values), as the white balance leaves it: it may be negative
// or above the working-space top. The result is in the same space. When no
// unit and no band is on the colour comes back bit for bit as it entered;
// otherwise every value that a unit or band writes is clamped to
// [0, kFilmWorkingMax].
//
// The four units run in this order on the result of the previous one; then,
// unless refineOn is 0, bands[0 .. bandCount) in order (the camera passes its
// eleven bands, the print its six).
__device__ __forceinline__ void correctColor(float& r, float& g, float& b,
                                             const CorrectorUnit& saturation,
                                             const CorrectorUnit& hue, const CorrectorUnit& chroma,
                                             const CorrectorUnit& vibrance, int refineOn,
                                             const RefineBand* bands, int bandCount) {
  // Identity until the units and bands are in.
  (void)r;
  (void)g;
  (void)b;
  (void)saturation;
  (void)hue;
  (void)chroma;
  (void)vibrance;
  (void)refineOn;
  (void)bands;
  (void)bandCount;
}

}  // namespace pv
