// Until the film kernels exist, the stage passes the frame through: the
// result in both buffers is the input.
#include "gpu/film_stage.h"

#include "gpu/scratch.h"

namespace pv {

void runFilmCUDA(float* src, float* dst, RenderSettings settings) {
  copyDevice(dst, src, floatCount(settings.width, settings.height, settings.stride));
}

}  // namespace pv
