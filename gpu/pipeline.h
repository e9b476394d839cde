// Entry of the GPU pipeline: runs one frame's stages as its settings demand.
#pragma once

#include "gpu/render_settings.h"

namespace pv {

// `source` and `output` are device addresses of `settings.height` rows of
// `settings.width` pixels of `settings.stride` floats. All work goes to the
// default stream; the caller waits for the stream. Failures are thrown as
// described in gpu/scratch.h.
void runPipelineCUDA(float* source, float* output, RenderSettings settings);

}  // namespace pv
