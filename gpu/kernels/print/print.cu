#include "gpu/kernels/print/print.h"

#include "gpu/device_math.h"
#include "gpu/kernels/corrector/correct_color.cuh"
#include "gpu/kernels/film/white_balance.cuh"
#include "gpu/kernels/pixel_index.cuh"
#include "gpu/kernels/print/print_rendering.cuh"

namespace {

// The print's grade: everything the ungraded pass leaves out.
struct PrintGrade {
  bool castOn;
  int cast;
  float tintGtoM, tintRtoC;
  float saturation;
};

template <bool kBleach>
__device__ __forceinline__ void renderPrint(const pv::PrintRendering& look,
                                            const pv::AppearanceTerms& terms, float& r, float& g,
                                            float& b) {
  if (kBleach) {
    pv::renderPrintBleachOn(look, terms, r, g, b);
  } else {
    pv::renderPrintBleachOff(look, terms, r, g, b);
  }
}

// Both variants: the graded pass, the ungraded pass when blend is not
// exactly 1, the mix and the writes.
template <bool kBleach>
__device__ __forceinline__ void printPixel(float* io, float* dst, int i,
                                           const pv::PrintRendering& look, const PrintGrade& grade,
                                           const pv::CorrectorUnit& saturation,
                                           const pv::CorrectorUnit& hue,
                                           const pv::CorrectorUnit& chroma,
                                           const pv::CorrectorUnit& vibrance, int refineOn,
                                           const pv::RefineBand* bands, float adaptingLuminance,
                                           const float* printInputBuffer, float blend) {
  float r = io[i], g = io[i + 1], b = io[i + 2];
  pv::whiteBalanceAndTint(r, g, b, grade.castOn, grade.cast, grade.tintGtoM, grade.tintRtoC);
  pv::correctColor(r, g, b, saturation, hue, chroma, vibrance, refineOn, bands,
                   pv::kPrintRefineBands);
  if (grade.saturation != 1.0f) pv::applyPrintSaturation(r, g, b, grade.saturation);
  // Formed after the grade, so they are not held through it; both passes use them.
  const pv::AppearanceTerms terms = pv::appearanceTerms(adaptingLuminance);
  renderPrint<kBleach>(look, terms, r, g, b);

  if (blend != 1.0f) {
    float ur = printInputBuffer[i], ug = printInputBuffer[i + 1], ub = printInputBuffer[i + 2];
    renderPrint<kBleach>(look, terms, ur, ug, ub);
    // Both passes are in [0, 1]; the clamp keeps the mix there through rounding.
    const float rest = 1.0f - blend;
    r = pv::clamp(pv::fma(blend, r, rest * ur), 0.0f, 1.0f);
    g = pv::clamp(pv::fma(blend, g, rest * ug), 0.0f, 1.0f);
    b = pv::clamp(pv::fma(blend, b, rest * ub), 0.0f, 1.0f);
  }

  io[i] = r;
  io[i + 1] = g;
  io[i + 2] = b;
  dst[i] = r;
  dst[i + 1] = g;
  dst[i + 2] = b;
  dst[i + 3] = io[i + 3];
}

}  // namespace

// Both kernels are bound to 1024 threads and at least one block per
// multiprocessor: without the second figure ptxas aims for two such blocks
// where a multiprocessor holds 2048 threads (6.1, 7.0, 8.0), caps the kernel
// at 32 registers and spills; with it the cap is the 64 of the budget.
__global__ void __launch_bounds__(1024, 1) film_print_cuda_out_hue_chr_vib_pfe(
    float* io, float* dst, int width, int height, int stride, float shadowPivot, float shadowRed,
    float shadowGreen, float shadowBlue, float midtoneRed, float midtoneGreen, float midtoneBlue,
    float highlightPivot, float highlightRed, float highlightGreen, float highlightBlue,
    float gammaExponentRed, float gammaExponentGreen, float gammaExponentBlue, bool toneCurvesOn,
    float gammaScaleRed, float gammaScaleGreen, float gammaScaleBlue, bool gammaRedOn,
    bool gammaGreenOn, bool gammaBlueOn, PV_UNITS_PARAMS, int refineOn, PV_PRINT_BANDS_PARAMS,
    float kneePivot, float blackRed, float blackGreen, float blackBlue, float displayScale,
    float displayExponent, float adaptingLuminance, float whiteRed, float whiteGreen,
    float whiteBlue, bool castOn, int cast, float tintGtoM, float tintRtoC, int printStock,
    float printSaturation, const float* printInputBuffer, float blend) {
  const int i = pv::pixelOffset(width, height, stride);
  if (i < 0) return;
  const pv::PrintRendering look = {shadowPivot,
                                   highlightPivot,
                                   kneePivot,
                                   {shadowRed, shadowGreen, shadowBlue},
                                   {midtoneRed, midtoneGreen, midtoneBlue},
                                   {highlightRed, highlightGreen, highlightBlue},
                                   toneCurvesOn,
                                   {gammaExponentRed, gammaExponentGreen, gammaExponentBlue},
                                   {gammaScaleRed, gammaScaleGreen, gammaScaleBlue},
                                   {gammaRedOn, gammaGreenOn, gammaBlueOn},
                                   {blackRed, blackGreen, blackBlue},
                                   {whiteRed, whiteGreen, whiteBlue},
                                   {displayScale, displayExponent},
                                   printStock <= pv::kLastD65PrintStock};
  const PrintGrade grade = {castOn, cast, tintGtoM, tintRtoC, printSaturation};
  const pv::RefineBand records[pv::kPrintRefineBands] = {PV_PRINT_BANDS_RECORDS};
  pv::RefineBand bands[pv::kPrintRefineBands];
  pv::loadBands(refineOn, records, bands);
  printPixel<false>(io, dst, i, look, grade, PV_UNIT_RECORD(sat), PV_UNIT_RECORD(hue),
                    PV_UNIT_RECORD(chroma), PV_UNIT_RECORD(vibrance), refineOn, bands,
                    adaptingLuminance, printInputBuffer, blend);
}

__global__ void __launch_bounds__(1024, 1) film_print_cuda_out_bleach_pfe(
    float* io, float* dst, int width, int height, int stride, float shadowPivot, float shadowRed,
    float shadowGreen, float shadowBlue, float midtoneRed, float midtoneGreen, float midtoneBlue,
    float highlightPivot, float highlightRed, float highlightGreen, float highlightBlue,
    int toneCurvesOn, float bleachExponentRed, float bleachExponentGreen, float bleachExponentBlue,
    float bleachScaleRed, float bleachScaleGreen, float bleachScaleBlue, PV_UNITS_PARAMS,
    int refineOn, PV_PRINT_BANDS_PARAMS, float kneePivot, float blackRed, float blackGreen,
    float blackBlue, float displayScale, float displayExponent, float adaptingLuminance,
    float whiteRed, float whiteGreen, float whiteBlue, bool castOn, int cast, float tintGtoM,
    float tintRtoC, int printStock, float printSaturation, const float* printInputBuffer,
    float blend) {
  const int i = pv::pixelOffset(width, height, stride);
  if (i < 0) return;
  const pv::PrintRendering look = {shadowPivot,
                                   highlightPivot,
                                   kneePivot,
                                   {shadowRed, shadowGreen, shadowBlue},
                                   {midtoneRed, midtoneGreen, midtoneBlue},
                                   {highlightRed, highlightGreen, highlightBlue},
                                   toneCurvesOn != 0,
                                   {bleachExponentRed, bleachExponentGreen, bleachExponentBlue},
                                   {bleachScaleRed, bleachScaleGreen, bleachScaleBlue},
                                   {false, false, false},
                                   {blackRed, blackGreen, blackBlue},
                                   {whiteRed, whiteGreen, whiteBlue},
                                   {displayScale, displayExponent},
                                   printStock <= pv::kLastD65PrintStock};
  const PrintGrade grade = {castOn, cast, tintGtoM, tintRtoC, printSaturation};
  const pv::RefineBand records[pv::kPrintRefineBands] = {PV_PRINT_BANDS_RECORDS};
  pv::RefineBand bands[pv::kPrintRefineBands];
  pv::loadBands(refineOn, records, bands);
  printPixel<true>(io, dst, i, look, grade, PV_UNIT_RECORD(sat), PV_UNIT_RECORD(hue),
                   PV_UNIT_RECORD(chroma), PV_UNIT_RECORD(vibrance), refineOn, bands,
                   adaptingLuminance, printInputBuffer, blend);
}
