// The camera-negative kernels: the developed film-lab planes become the
// camera negative, graded (white balance, colour corrector, refine bands),
// given its tone and density, blended with the ungraded negative and written
// out, either as the finished picture in the input encoding (`lastStage`
// nonzero) or as the film working-space image the print stage reads.
//
// film_vell_cuda_out_hue_chr_vib runs with the camera bleach off (364
// arguments), film_vell_cuda_out_bleach with it on (370: the bleach
// exponents and scales, and the filmic exponent ahead of the white values).
// Each corrector unit is 18 arguments and each refine band 23, expanded from
// the records by the macros of gpu/render_settings.h. Pixel grid launch:
// 32 x 32 blocks.
#pragma once

#include <cuda_runtime.h>

#include "gpu/render_settings.h"

// The tone curve's pivots and per-channel toe, knee and shoulder values.
#define PV_NEGATIVE_CURVE_PARAMS                                                             \
  float shadowPivot, float shadowRed, float shadowGreen, float shadowBlue, float midtoneRed, \
      float midtoneGreen, float midtoneBlue, float highlightPivot, float highlightRed,       \
      float highlightGreen, float highlightBlue
#define PV_NEGATIVE_HEAD_PARAMS                                                 \
  const float *exposurePlane, float *dst, float *dst2, const float *alphaPlane, \
      const float *developedPlane, int width, int height, int stride, PV_NEGATIVE_CURVE_PARAMS
#define PV_NEGATIVE_GRADING_PARAMS PV_UNITS_PARAMS, int refineOn, PV_NEG_BANDS_PARAMS
#define PV_NEGATIVE_TAIL_PARAMS                                                                  \
  bool castOn, int cast, float tintGtoM, float tintRtoC, int lastStage, float *printInputBuffer, \
      float blend

#define PV_CAMERA_NEGATIVE_PARAMS                                                            \
  PV_NEGATIVE_HEAD_PARAMS, int toneCurvesOn, float negativeScale, int colourSpace,           \
      PV_NEGATIVE_GRADING_PARAMS, float kneePivot, float blackRed, float blackGreen,         \
      float blackBlue, float filmicScale, float whiteRed, float whiteGreen, float whiteBlue, \
      float filmicExponent, PV_NEGATIVE_TAIL_PARAMS
#define PV_CAMERA_BLEACH_PARAMS                                                                 \
  PV_NEGATIVE_HEAD_PARAMS, float bleachExponentRed, float bleachExponentGreen,                  \
      float bleachExponentBlue, int toneCurvesOn, float bleachScaleRed, float bleachScaleGreen, \
      float bleachScaleBlue, float negativeScale, int colourSpace, PV_NEGATIVE_GRADING_PARAMS,  \
      float kneePivot, float blackRed, float blackGreen, float blackBlue, float filmicScale,    \
      float filmicExponent, float whiteRed, float whiteGreen, float whiteBlue,                  \
      PV_NEGATIVE_TAIL_PARAMS

__global__ void film_vell_cuda_out_hue_chr_vib(PV_CAMERA_NEGATIVE_PARAMS);
__global__ void film_vell_cuda_out_bleach(PV_CAMERA_BLEACH_PARAMS);

namespace pv {

// The number of arguments of each kernel, checked against the declarations.
constexpr int kCameraNegativeArguments = 364;
constexpr int kCameraBleachArguments = 370;

template <class F>
struct ArgumentCount;
template <class... A>
struct ArgumentCount<void(A...)> {
  static constexpr int value = sizeof...(A);
};
static_assert(ArgumentCount<decltype(film_vell_cuda_out_hue_chr_vib)>::value ==
                  kCameraNegativeArguments,
              "film_vell_cuda_out_hue_chr_vib takes 364 arguments");
static_assert(ArgumentCount<decltype(film_vell_cuda_out_bleach)>::value == kCameraBleachArguments,
              "film_vell_cuda_out_bleach takes 370 arguments");

}  // namespace pv
