// The six-band detail pass on the lightness of a normalized Lab image.
#pragma once

#include "gpu/render_settings.h"

namespace pv {

// How many levels of the cascade run (1..6): level 1 always, level k when
// any gain from level k onwards is not exactly 1.
int detailLevels(const RenderSettings& settings);

// Reads L (channel 0) and a, b, alpha of `src` (the Lab image, read only),
// works in `dst` (channel 0 must hold 0 on entry: the detail accumulator;
// channels 2 and 3 are work channels) and leaves the new Lab image, alpha
// included, in `dst`:
//   L' = sum over the levels that run of gain_k * (B(k-1) - Bk) + Bn,
// with B0 = L and Bk the blur of B(k-1) with sigma 0.4 * 2^(k-1) pixels.
// `blurPlane` holds width x height floats. The per-row kernels run in bands
// of at most 65,535 rows, the most a grid's y dimension holds, so frames of
// any height are processed whole.
void runDetailPass(float* src, float* dst, float* blurPlane, const RenderSettings& settings);

}  // namespace pv
