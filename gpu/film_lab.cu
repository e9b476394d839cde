#include "gpu/film_lab.h"

#include <atomic>
#include <cstddef>

#include <cuda_runtime.h>

#include "gpu/device_sum.h"
#include "gpu/film_lab_constants.h"
#include "gpu/kernels/film_lab/develop.h"
#include "gpu/kernels/film_lab/diffusion.h"
#include "gpu/kernels/film_lab/film_lab_init.h"
#include "gpu/launch.h"
#include "gpu/scratch.h"
#include "gpu/separable_blur.h"

namespace pv {

namespace {

// Developer used, and halide used, per unit of use in a development step.
constexpr float kDeveloperUse = 13333333.0f;
constexpr float kHalideUse = 4000000.0f;

// One diffusion of the developer across the frame, through two single-float
// scratch planes: the developer's code and its blur, the clipped detail
// between them, an optional second blur, and back.
void diffuseDeveloper(float* developer, float* planeA, float* planeB, float* blurPlane,
                      const FilmLabConstants& lab, const RenderSettings& s) {
  const int w = s.width, h = s.height;
  const dim3 grid = pixelGrid(w, h), block = pixelBlock();
  PV_LAUNCH_CHECKED(film_lab_diffuse_reset_pfe, grid, block, developer, planeA, planeB, w, h);
  separableBlur(planeA, planeB, blurPlane, w, h, lab.firstDiffusionSigma, 1);
  PV_LAUNCH_CHECKED(pitch_sharp_film_lab, grid, block, planeA, planeB, w, h, s.diffuseMidHi);
  if (s.diffuseLoMidOn) {
    separableBlur(planeB, planeB, blurPlane, w, h, lab.secondDiffusionSigma, 1);
  }
  PV_LAUNCH_CHECKED(pitch_accumulate_film_lab_pfe, grid, block, planeA, planeB, developer, w, h);
}

// The multiprocessor count of the current device, asked of the runtime once
// per device (a device's count never changes while the process runs); 0
// when it cannot be read, and then the error the failed query left is
// cleared, so that the next launch check does not take it for its own.
int multiProcessorsOfCurrentDevice() {
  constexpr int kKnownDevices = 64;
  static std::atomic<int> known[kKnownDevices];  // 0: not asked yet
  int device = 0;
  if (cudaGetDevice(&device) != cudaSuccess) {
    cudaGetLastError();
    return 0;
  }
  const bool cached = device >= 0 && device < kKnownDevices;
  if (cached) {
    if (const int count = known[device].load(std::memory_order_relaxed)) return count;
  }
  int count = 0;
  if (cudaDeviceGetAttribute(&count, cudaDevAttrMultiProcessorCount, device) != cudaSuccess ||
      count < 1) {
    cudaGetLastError();
    return 0;
  }
  if (cached) known[device].store(count, std::memory_order_relaxed);
  return count;
}

}  // namespace

void developFilm(float* src, float* dst, const FilmLabPlanes& planes, float* diffusionPlane,
                 const RenderSettings& s) {
  // Nothing to develop (and no developer grid for an empty plane).
  if (s.width <= 0 || s.height <= 0) return;
  const int n = s.width * s.height;
  const size_t count = static_cast<size_t>(n);
  const dim3 grid = pixelGrid(s.width, s.height), block = pixelBlock();
  // One block of 1024 per multiprocessor (fewer for a small plane); the
  // kernel's grid-stride loop covers the rest.
  const dim3 developerGrid = gridStrideGrid(n, multiProcessorsOfCurrentDevice()),
             developerBlock(1024, 1, 1);
  const FilmLabConstants lab = computeLabConstants(s);
  const bool diffusion = s.diffuseLoMidOn || s.diffuseMidHiOn;
  float* developer = planes.developer;

  float reservoir = s.develop;
  PV_LAUNCH_CHECKED(film_lab_init, grid, block, src, planes.exposure, planes.alpha,
                    planes.developed, planes.halide, developer, reservoir, s.silverRed,
                    s.silverGreen, s.silverBlue, s.width, s.height, s.stride, s.colourSpace);

  for (int step = 0; step < kDevelopmentSteps; ++step) {
    PV_LAUNCH_CHECKED(develop_cuda, grid, block, planes.developed, planes.exposure, planes.halide,
                      developer, lab.rate, kDeveloperUse, kHalideUse, s.width, s.height);
    if (diffusion) diffuseDeveloper(developer, src, dst, diffusionPlane, lab, s);

    // Exchange with the reservoir: what the layer gains, the reservoir loses.
    const float s0 = deviceSum(developer, count);
    PV_LAUNCH_CHECKED(developer_to_layer, developerGrid, developerBlock, developer, lab.keep,
                      (1.0f - lab.keep) * reservoir, n);
    const float s1 = deviceSum(developer, count);
    reservoir = reservoir - (s1 - s0) * lab.decayFactor;

    // Agitation mixes layer and reservoir by volume and refills the layer.
    if (isAgitationStep(lab, step)) {
      reservoir = ((s1 * 0.1f) / lab.layerArea + lab.labScale * reservoir) * lab.mixWeight;
      PV_LAUNCH_CHECKED(reservoir_developer_concentration_init_two, grid, block, developer, s.width,
                        s.height, reservoir);
    }
  }
}

}  // namespace pv
