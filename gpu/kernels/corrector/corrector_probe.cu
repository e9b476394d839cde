#include "gpu/kernels/corrector/corrector_probe.h"

#include "gpu/kernels/corrector/correct_color.cuh"
#include "gpu/kernels/pixel_index.cuh"

namespace {

__device__ __forceinline__ void correctPixel(const float* src, float* dst, int i,
                                             const pv::CorrectorUnit& saturation,
                                             const pv::CorrectorUnit& hue,
                                             const pv::CorrectorUnit& chroma,
                                             const pv::CorrectorUnit& vibrance, int refineOn,
                                             const pv::RefineBand* bands, int bandCount) {
  float r = src[i], g = src[i + 1], b = src[i + 2];
  pv::correctColor(r, g, b, saturation, hue, chroma, vibrance, refineOn, bands, bandCount);
  dst[i] = r;
  dst[i + 1] = g;
  dst[i + 2] = b;
  dst[i + 3] = src[i + 3];
}

}  // namespace

__global__ void __launch_bounds__(1024)
    corrector_probe_camera(const float* src, float* dst, int width, int height, PV_UNITS_PARAMS,
                           int refineOn, PV_NEG_BANDS_PARAMS) {
  const int i = pv::pixelOffset(width, height, 4);
  if (i < 0) return;
  const pv::RefineBand records[pv::kCameraRefineBands] = {PV_NEG_BANDS_RECORDS};
  pv::RefineBand bands[pv::kCameraRefineBands];
  pv::loadBands(refineOn, records, bands);
  correctPixel(src, dst, i, PV_UNIT_RECORD(sat), PV_UNIT_RECORD(hue), PV_UNIT_RECORD(chroma),
               PV_UNIT_RECORD(vibrance), refineOn, bands, pv::kCameraRefineBands);
}

__global__ void __launch_bounds__(1024)
    corrector_probe_print(const float* src, float* dst, int width, int height, PV_UNITS_PARAMS,
                          int refineOn, PV_PRINT_BANDS_PARAMS) {
  const int i = pv::pixelOffset(width, height, 4);
  if (i < 0) return;
  const pv::RefineBand records[pv::kPrintRefineBands] = {PV_PRINT_BANDS_RECORDS};
  pv::RefineBand bands[pv::kPrintRefineBands];
  pv::loadBands(refineOn, records, bands);
  correctPixel(src, dst, i, PV_UNIT_RECORD(sat), PV_UNIT_RECORD(hue), PV_UNIT_RECORD(chroma),
               PV_UNIT_RECORD(vibrance), refineOn, bands, pv::kPrintRefineBands);
}

__global__ void __launch_bounds__(1024)
    corrector_probe_records(const float* src, float* dst, int width, int height,
                            const CorrectorRecords* records, int bandCount) {
  const int i = pv::pixelOffset(width, height, 4);
  if (i < 0) return;
  const CorrectorRecords& c = *records;
  correctPixel(src, dst, i, c.saturation, c.hue, c.chroma, c.vibrance, c.refineOn, c.bands,
               bandCount);
}
