// The camera-negative launch: one of the two camera kernels, with the
// render's fields in the kernel's argument order.
#include "gpu/film_launches.h"
#include "gpu/kernels/negative/camera_negative.h"
#include "gpu/scratch.h"

namespace pv {

namespace {

// The scale of the negative: developed silver squared times exposure times this.
constexpr float kNegativeScale = 2058.0f;

}  // namespace

void launchCameraNegative(const FilmLabPlanes& lab, float* src, float* dst, float* printInputBuffer,
                          dim3 grid, dim3 block, const RenderSettings& s) {
  const ToneCurve& c = s.negCurve;
  const int toneCurvesOn = s.toneCurvesOn ? 1 : 0;
  const int lastStage = s.printDisplayBypass ? 1 : 0;
  if (s.negBleachBypass) {
    PV_LAUNCH_CHECKED(
        film_vell_cuda_out_bleach, grid, block, lab.exposure, src, dst, lab.alpha, lab.developed,
        s.width, s.height, s.stride, c.shadowPivot, c.shadowRed, c.shadowGreen, c.shadowBlue,
        c.midtoneRed, c.midtoneGreen, c.midtoneBlue, c.highlightPivot, c.highlightRed,
        c.highlightGreen, c.highlightBlue, s.negCurveBleachRed, s.negCurveBleachGreen,
        s.negCurveBleachBlue, toneCurvesOn, s.negCurveBleachScaleRed, s.negCurveBleachScaleGreen,
        s.negCurveBleachScaleBlue, kNegativeScale, s.colourSpace, PV_NEG_UNITS_ARGS(s),
        s.negRefineOn, PV_NEG_BANDS_ARGS(s), s.negKneePivot, s.negDminRed, s.negDminGreen,
        s.negDminBlue, s.negFilmicPivotR, s.negFilmicSlopeR, s.negDmaxRed, s.negDmaxGreen,
        s.negDmaxBlue, s.negCastOn, s.negCast, s.negTintGtoM, s.negTintRtoC, lastStage,
        printInputBuffer, s.negBlend);
  } else {
    PV_LAUNCH_CHECKED(film_vell_cuda_out_hue_chr_vib, grid, block, lab.exposure, src, dst,
                      lab.alpha, lab.developed, s.width, s.height, s.stride, c.shadowPivot,
                      c.shadowRed, c.shadowGreen, c.shadowBlue, c.midtoneRed, c.midtoneGreen,
                      c.midtoneBlue, c.highlightPivot, c.highlightRed, c.highlightGreen,
                      c.highlightBlue, toneCurvesOn, kNegativeScale, s.colourSpace,
                      PV_NEG_UNITS_ARGS(s), s.negRefineOn, PV_NEG_BANDS_ARGS(s), s.negKneePivot,
                      s.negDminRed, s.negDminGreen, s.negDminBlue, s.negFilmicPivotR, s.negDmaxRed,
                      s.negDmaxGreen, s.negDmaxBlue, s.negFilmicSlopeR, s.negCastOn, s.negCast,
                      s.negTintGtoM, s.negTintRtoC, lastStage, printInputBuffer, s.negBlend);
  }
}

}  // namespace pv
