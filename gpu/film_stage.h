// The film stage: camera negative developed in the film lab, then the print
// or the display mapping.
#pragma once

#include "gpu/render_settings.h"

namespace pv {

// Reads the frame in `src` (input encoding, `settings.stride` floats a
// pixel) and leaves the stage's result in both buffers: red, green and blue
// in `src`, the whole pixel (alpha included) in `dst`. Scratch memory goes
// through ScratchBuffer and launches through PV_LAUNCH_CHECKED
// (gpu/scratch.h); failures leave as those exceptions.
void runFilmCUDA(float* src, float* dst, RenderSettings settings);

}  // namespace pv
