#include "gpu/kernels/print/display_only.h"

#include "gpu/kernels/pixel_index.cuh"
#include "gpu/kernels/print/appearance_model.cuh"
#include "gpu/kernels/print/display_mapping.cuh"

__global__ void __launch_bounds__(1024)
    film_print_cuda_out_pfe_display(float* io, float* dst, int width, int height, int stride,
                                    float blackRed, float blackGreen, float blackBlue,
                                    float whiteRed, float whiteGreen, float whiteBlue,
                                    float adaptingLuminance) {
  const int i = pv::pixelOffset(width, height, stride);
  if (i < 0) return;
  float r = io[i], g = io[i + 1], b = io[i + 2];
  pv::applyAppearanceModel(r, g, b, pv::appearanceTerms(adaptingLuminance), true,
                           pv::AppearanceOutput::Xyz);
  const float black[3] = {blackRed, blackGreen, blackBlue};
  const float white[3] = {whiteRed, whiteGreen, whiteBlue};
  pv::xyzToDisplay(r, g, b, black, white, pv::DisplayOnlyCurve{});
  io[i] = r;
  io[i + 1] = g;
  io[i + 2] = b;
  dst[i] = r;
  dst[i + 1] = g;
  dst[i + 2] = b;
  dst[i + 3] = io[i + 3];
}
