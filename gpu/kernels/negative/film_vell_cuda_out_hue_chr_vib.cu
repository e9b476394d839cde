// The camera-negative kernel with the camera bleach off: after the grading
// the negative stays in LogC4 codes, through the tone curve and the density
// mapping (floor 0.0929), then to the input encoding when it is the last
// stage and the input is not LogC4.
#include "gpu/kernels/film/density.cuh"
#include "gpu/kernels/negative/camera_negative.h"
#include "gpu/kernels/negative/negative_frame.cuh"

__global__ void __launch_bounds__(1024, 1)
    film_vell_cuda_out_hue_chr_vib(PV_CAMERA_NEGATIVE_PARAMS) {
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
  const bool encode = frame.lastStage && colourSpace != pv::kColourSpaceLogC4;

  pv::renderNegativePixel(
      frame,
      [&](float& r, float& g, float& b) {
        pv::gradeNegative(r, g, b, castOn, cast, tintGtoM, tintRtoC, PV_UNIT_RECORD(sat),
                          PV_UNIT_RECORD(hue), PV_UNIT_RECORD(chroma), PV_UNIT_RECORD(vibrance),
                          refineOn, bands);
      },
      [&](float& r, float& g, float& b) {
        auto mapChannel = [&](int i, float x) {
          return pv::mapBlackWhite(pv::negativeCode(tone, i, x), density.black[i], density.white[i],
                                   tone.on, density.filmicScale, density.filmicExponent,
                                   pv::kNegativeCodeFloor);
        };
        r = mapChannel(0, r);
        g = mapChannel(1, g);
        b = mapChannel(2, b);
        if (encode) pv::codesToOutput(colourSpace, r, g, b);
      });
}
