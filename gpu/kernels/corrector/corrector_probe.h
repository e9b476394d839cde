// Kernels that run the colour corrector alone on an RGBA image, with the
// records passed as the camera and print kernels receive them: the four units,
// refineOn, then the camera's eleven or the print's six bands. They exist for
// the corrector's tests and keep the corrector under the register budget
// check on its own; the pipeline never launches them. Pixel grid launch:
// 32 x 32 blocks; alpha is copied.
#pragma once

#include <cuda_runtime.h>

#include "gpu/render_settings.h"

__global__ void corrector_probe_camera(const float* src, float* dst, int width, int height,
                                       PV_UNITS_PARAMS, int refineOn, PV_NEG_BANDS_PARAMS);
__global__ void corrector_probe_print(const float* src, float* dst, int width, int height,
                                      PV_UNITS_PARAMS, int refineOn, PV_PRINT_BANDS_PARAMS);
