// Entry of the GPU pipeline: runs one frame's stages as its settings demand.
#pragma once

#include "gpu/render_settings.h"

namespace pv {

// `source` and `output` are device addresses of `settings.height` rows of
// `settings.width` pixels of `settings.stride` floats (always 4). The
// source is never written: the pipeline works on a device copy of its own.
// The result, alpha included (the source's alpha), lands in `output`.
//
// Stages run in this order, as the settings switch them on: exposure,
// halation, the input soft clip, the detail pass (between a conversion to
// normalized Lab and back), the negative soft clip and the film stage, with
// the luminance compress and expand around them for the scene-linear
// encodings when HDR compensation is on.
//
// A width or height of 0 or less queues nothing. All work goes to the
// default stream; the caller waits for it. Failures are thrown as described
// in gpu/scratch.h; a frame the GPU cannot index (more than 2^31 floats, or
// more than 65,535 tiles of 32 pixels in either direction) is refused with
// GpuFailure before anything is queued.
void runPipelineCUDA(float* source, float* output, RenderSettings settings);

}  // namespace pv
