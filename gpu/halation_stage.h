// The halation stage: the glow that highlights leave around themselves in
// the negative, built in the film working space and composited back.
#pragma once

#include "gpu/render_settings.h"

namespace pv {

// Converts channels 0..2 of `src` (input encoding) into the film working
// space, builds the glow over four blur levels of ever wider sigma (1.6,
// 3.2, 6.4 and 12.8 pixels times halationBreadth), each folded into the
// previous result, and composites it with the unblurred frame, encoded
// back into the input encoding. The result lands in channels 0..2 of both
// `src` and `dst`; `dst` also receives each level's blur on the way. Alpha
// is never read or written. Scratch: a blur plane and an unblurred copy,
// freed before the stage returns (or unwinds, gpu/scratch.h).
void runHalationCUDA(float* src, float* dst, RenderSettings settings);

}  // namespace pv
