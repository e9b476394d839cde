#include "gpu/kernels/film_lab/diffusion.h"

#include "gpu/device_math.h"
#include "gpu/kernels/working_space.cuh"

namespace {

__device__ __forceinline__ int planeIndex(int width, int height) {
  const int x = blockIdx.x * blockDim.x + threadIdx.x;
  const int y = blockIdx.y * blockDim.y + threadIdx.y;
  return x < width && y < height ? y * width + x : -1;
}

}  // namespace

__global__ __launch_bounds__(1024) void film_lab_diffuse_reset_pfe(const float* developerPlane,
                                                                   float* scratchA, float* scratchB,
                                                                   int width, int height) {
  const int i = planeIndex(width, height);
  if (i < 0) return;
  const float linear = pv::fromLab(developerPlane[i]);
  const float code = pv::logC4Encode(pv::fmin(linear, pv::kFilmWorkingMax));
  scratchA[i] = code;
  scratchB[i] = code;
}

__global__ __launch_bounds__(1024) void pitch_sharp_film_lab(float* detail, const float* blurred,
                                                             int width, int height, float amount) {
  const int i = planeIndex(width, height);
  if (i < 0) return;
  detail[i] = pv::clamp((detail[i] - blurred[i]) * amount, 0.0f, 1.0f);
}

__global__ __launch_bounds__(1024) void pitch_accumulate_film_lab_pfe(const float* detail,
                                                                      const float* blurred,
                                                                      float* developerPlane,
                                                                      int width, int height) {
  const int i = planeIndex(width, height);
  if (i < 0) return;
  const float code = detail[i] + blurred[i];
  // 880.037292 * logC4Decode(code), with the lab scale applied before 1/a.
  developerPlane[i] = pv::logC4Scaled(code) * pv::kLabPerLinear * pv::kLogC4InverseA;
}
