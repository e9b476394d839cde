// The camera-negative kernel with the camera bleach on: after the grading
// the tone curve runs on LogC4 codes and returns to linear light for the
// bleach bypass, whose codes go to the input encoding first (when it is the
// last stage and the input is not LogC4) and through the density mapping
// after, clamped to [0.0929, 1] for LogC4 and [0, 1] otherwise.
#include "gpu/kernels/film/bleach_bypass.cuh"
#include "gpu/kernels/film/density.cuh"
#include "gpu/kernels/negative/camera_negative.h"
#include "gpu/kernels/negative/negative_frame.cuh"

__global__ void __launch_bounds__(1024, 1) film_vell_cuda_out_bleach(PV_CAMERA_BLEACH_PARAMS) {
  const pv::RefineBand bands[pv::kCameraRefineBands] = {PV_NEG_BANDS_RECORDS};
  const pv::NegativeTone tone{toneCurvesOn != 0,
                              shadowPivot,
                              highlightPivot,
                              kneePivot,
                              {shadowRed, shadowGreen, shadowBlue},
                              {midtoneRed, midtoneGreen, midtoneBlue},
                              {highlightRed, highlightGreen, highlightBlue}};
  const pv::NegativeDensity density{{blackRed, blackGreen, blackBlue},
                                    {whiteRed, whiteGreen, whiteBlue},
                                    filmicScale,
                                    filmicExponent};
  const pv::NegativeFrame frame{exposurePlane,    developedPlane, alphaPlane, dst,    dst2,
                                printInputBuffer, width,          height,     stride, negativeScale,
                                colourSpace,      lastStage != 0, blend};
  const bool logC4 = colourSpace == pv::kColourSpaceLogC4;
  const bool encode = frame.lastStage && !logC4;
  const float floor = logC4 ? pv::kNegativeCodeFloor : 0.0f;

  pv::renderNegativePixel(
      frame,
      [&](float& r, float& g, float& b) {
        pv::gradeNegative(r, g, b, castOn, cast, tintGtoM, tintRtoC, PV_UNIT_RECORD(sat),
                          PV_UNIT_RECORD(hue), PV_UNIT_RECORD(chroma), PV_UNIT_RECORD(vibrance),
                          refineOn, bands);
      },
      [&](float& r, float& g, float& b) {
        if (tone.on) {
          r = pv::toneCurveToLinear(pv::negativeCode(tone, 0, r));
          g = pv::toneCurveToLinear(pv::negativeCode(tone, 1, g));
          b = pv::toneCurveToLinear(pv::negativeCode(tone, 2, b));
        }
        pv::applyBleachBypass(r, g, b, bleachExponentRed, bleachExponentGreen, bleachExponentBlue,
                              bleachScaleRed, bleachScaleGreen, bleachScaleBlue);
        if (encode) pv::codesToOutput(colourSpace, r, g, b);
        auto mapChannel = [&](int i, float x) {
          return pv::mapBlackWhite(x, density.black[i], density.white[i], tone.on,
                                   density.filmicScale, density.filmicExponent, floor);
        };
        r = mapChannel(0, r);
        g = mapChannel(1, g);
        b = mapChannel(2, b);
      });
}
