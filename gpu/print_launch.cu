// The print and display-only launches: the record's fields in each kernel's
// argument order, the corrector units and refine bands through the same
// expansions as the camera kernels.
#include "gpu/film_launches.h"
#include "gpu/kernels/print/display_only.h"
#include "gpu/kernels/print/print.h"
#include "gpu/launch.h"

namespace {

template <class... Args>
constexpr int argumentCount(void (*)(Args...)) {
  return sizeof...(Args);
}

static_assert(argumentCount(film_print_cuda_out_hue_chr_vib_pfe) == 255,
              "the bleach-off print kernel takes 255 arguments");
static_assert(argumentCount(film_print_cuda_out_bleach_pfe) == 252,
              "the bleach-on print kernel takes 252 arguments");
static_assert(argumentCount(film_print_cuda_out_pfe_display) == 12,
              "the display-only kernel takes 12 arguments");

}  // namespace

namespace pv {

void launchPrint(float* src, float* dst, const float* printInputBuffer, dim3 grid, dim3 block,
                 const RenderSettings& s) {
  const ToneCurve& c = s.printCurve;
  if (s.printBleachBypass) {
    PV_LAUNCH(film_print_cuda_out_bleach_pfe, grid, block, src, dst, s.width, s.height, s.stride,
              c.shadowPivot, c.shadowRed, c.shadowGreen, c.shadowBlue, c.midtoneRed, c.midtoneGreen,
              c.midtoneBlue, c.highlightPivot, c.highlightRed, c.highlightGreen, c.highlightBlue,
              int(s.printCurvesOn), s.printBleachRed, s.printBleachGreen, s.printBleachBlue,
              s.printBleachScaleRed, s.printBleachScaleGreen, s.printBleachScaleBlue,
              PV_PRINT_UNITS_ARGS(s), int(s.printRefineOn), PV_PRINT_BANDS_ARGS(s),
              s.printKneePivot, s.printDminRed, s.printDminGreen, s.printDminBlue,
              s.printFilmicPivotR, s.printFilmicSlopeR, s.adaptingLuminance, s.printLightsRed,
              s.printLightsGreen, s.printLightsBlue, s.printCastOn, s.printCast, s.printTintGtoM,
              s.printTintRtoC, s.printProfileIndex, s.printSaturation, printInputBuffer,
              s.printBlend);
  } else {
    PV_LAUNCH(film_print_cuda_out_hue_chr_vib_pfe, grid, block, src, dst, s.width, s.height,
              s.stride, c.shadowPivot, c.shadowRed, c.shadowGreen, c.shadowBlue, c.midtoneRed,
              c.midtoneGreen, c.midtoneBlue, c.highlightPivot, c.highlightRed, c.highlightGreen,
              c.highlightBlue, s.printGammaRed, s.printGammaGreen, s.printGammaBlue,
              s.printCurvesOn, s.printGammaScaleRed, s.printGammaScaleGreen, s.printGammaScaleBlue,
              s.printGammaRedOn, s.printGammaGreenOn, s.printGammaBlueOn, PV_PRINT_UNITS_ARGS(s),
              int(s.printRefineOn), PV_PRINT_BANDS_ARGS(s), s.printKneePivot, s.printDminRed,
              s.printDminGreen, s.printDminBlue, s.printFilmicPivotR, s.printFilmicSlopeR,
              s.adaptingLuminance, s.printLightsRed, s.printLightsGreen, s.printLightsBlue,
              s.printCastOn, s.printCast, s.printTintGtoM, s.printTintRtoC, s.printProfileIndex,
              s.printSaturation, printInputBuffer, s.printBlend);
  }
}

void launchDisplayOnly(float* src, float* dst, dim3 grid, dim3 block, const RenderSettings& s) {
  PV_LAUNCH(film_print_cuda_out_pfe_display, grid, block, src, dst, s.width, s.height, s.stride,
            s.printDminRed, s.printDminGreen, s.printDminBlue, s.printLightsRed, s.printLightsGreen,
            s.printLightsBlue, s.adaptingLuminance);
}

}  // namespace pv
