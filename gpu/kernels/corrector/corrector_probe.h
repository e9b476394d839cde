// Kernels that run the colour corrector alone on an RGBA image; the pipeline
// never launches them. Pixel grid launch: 32 x 32 blocks; alpha is copied.
//
// corrector_probe_camera and corrector_probe_print take the records as the
// camera and print kernels receive them (the four units, refineOn, then the
// camera's eleven or the print's six bands as scalar arguments), so that the
// register budget check holds the corrector to the budget on its own.
// corrector_probe_records reads the same records from device memory with a
// band count, for the corrector's tests.
#pragma once

#include <cuda_runtime.h>

#include "gpu/render_settings.h"

struct CorrectorRecords {
  pv::CorrectorUnit saturation, hue, chroma, vibrance;
  int refineOn;
  pv::RefineBand bands[pv::kCameraRefineBands];
};

__global__ void corrector_probe_records(const float* src, float* dst, int width, int height,
                                        const CorrectorRecords* records, int bandCount);
__global__ void corrector_probe_camera(const float* src, float* dst, int width, int height,
                                       PV_UNITS_PARAMS, int refineOn, PV_NEG_BANDS_PARAMS);
__global__ void corrector_probe_print(const float* src, float* dst, int width, int height,
                                      PV_UNITS_PARAMS, int refineOn, PV_PRINT_BANDS_PARAMS);
