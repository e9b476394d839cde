// The colour corrector stage shared by the camera-negative and print kernels:
// four hue-sector units (saturation, hue, chroma, vibrance) followed by the
// refine bands.
#pragma once

#include <cuda_runtime.h>

#include "gpu/device_math.h"
#include "gpu/kernels/corrector/corrector_units.cuh"
#include "gpu/kernels/corrector/refine_band.cuh"
#include "gpu/render_settings.h"

namespace pv {

__device__ __forceinline__ bool unitOn(const CorrectorUnit& u) {
  return u.sectorsOn || u.customOn;
}

// Copies the band records (built from the kernel's parameters) to `bands`
// when refineOn is set; copies nothing otherwise (correctColor then reads no
// band). The band loop indexes its records at run time, so they live in
// local memory; this way only a render that runs refine bands writes them.
template <int N>
__device__ __forceinline__ void loadBands(int refineOn, const RefineBand (&records)[N],
                                          RefineBand (&bands)[N]) {
  if (refineOn == 0) return;
  for (int k = 0; k < N; ++k) bands[k] = records[k];
}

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
  bool acted = unitOn(saturation) || unitOn(hue) || unitOn(chroma) || unitOn(vibrance);
  if (!acted && refineOn == 0) return;
  const CorrectorEntry e = measureEntry(r, g, b);
  saturationUnit(r, g, b, saturation, e);
  hueUnit(r, g, b, hue, e);
  chromaUnit(r, g, b, chroma, e);
  vibranceUnit(r, g, b, vibrance, e);
  if (refineOn != 0) {
    // One band at a time: the bands' code is emitted once, not per band.
#if defined(__CUDACC__)
#pragma unroll 1
#endif
    for (int i = 0; i < bandCount; ++i) {
      if (!bands[i].on) continue;
      refineBand(r, g, b, bands[i], e);
      acted = true;
    }
  }
  // Some steps leave their result unclamped; the stage hands on a finite
  // working-space colour whenever it acted.
  if (acted) clampAll(r, g, b);
}

}  // namespace pv
