// The film stage: with a camera stock the frame exposes a simulated negative
// that develops in the film lab and is rendered by the camera-negative
// kernel; then, unless the print and display stage is bypassed, the print
// stock or the display mapping.
#include "gpu/film_stage.h"

#include <climits>
#include <cstddef>
#include <optional>

#include <cuda_runtime.h>

#include "gpu/film_lab.h"
#include "gpu/film_launches.h"
#include "gpu/kernels/film_lab/film_lab_init.h"
#include "gpu/launch.h"
#include "gpu/scratch.h"

namespace pv {

namespace {

// The last kernel of the stage: the print stock, or the display mapping when
// none is chosen. Reads the working-space image in src.
void printStep(float* src, float* dst, const float* printInput, const RenderSettings& s) {
  const dim3 grid = pixelGrid(s.width, s.height);
  if (s.printProfileIndex == 0) {
    launchDisplayOnly(src, dst, grid, pixelBlock(), s);
    checkLaunch("display mapping");
  } else {
    launchPrint(src, dst, printInput, grid, pixelBlock(), s);
    checkLaunch("print");
  }
}

}  // namespace

void runFilmCUDA(float* src, float* dst, RenderSettings s) {
  const bool cameraStock = s.cameraStockIndex != 0;
  // An empty frame has nothing to develop (and the developer grid would
  // have no block to launch).
  if (s.width <= 0 || s.height <= 0) return;
  if (!cameraStock && s.printDisplayBypass) return;

  const size_t pixelCount = floatCount(s.width, s.height, 1);
  // The kernels index planes with int; keep N clear of INT_MAX.
  if (pixelCount > static_cast<size_t>(INT_MAX - 1023)) {
    throw GpuFailure("film stage: frame too large");
  }

  // Every buffer is freed on the way out should a later allocation, launch
  // or device sum throw.
  ScratchBuffer printInput(floatCount(s.width, s.height, s.stride));

  if (!cameraStock) {
    PV_LAUNCH_CHECKED(film_lab_init_pfe, pixelGrid(s.width, s.height), pixelBlock(), src, s.width,
                      s.height, s.stride, s.colourSpace, printInput.get());
    printStep(src, dst, printInput.get(), s);
    printInput.release();
    return;
  }

  ScratchBuffer alphaPlane(pixelCount);
  ScratchBuffer developedPlane(3 * pixelCount);
  ScratchBuffer halidePlane(3 * pixelCount);
  ScratchBuffer exposurePlane(3 * pixelCount);
  ScratchBuffer developerPlane(pixelCount);
  std::optional<ScratchBuffer> diffusionPlane;
  if (s.diffuseLoMidOn || s.diffuseMidHiOn) diffusionPlane.emplace(pixelCount);

  FilmLabPlanes planes;
  planes.exposure = exposurePlane.get();
  planes.developed = developedPlane.get();
  planes.halide = halidePlane.get();
  planes.developer = developerPlane.get();
  planes.alpha = alphaPlane.get();
  developFilm(src, dst, planes, diffusionPlane ? diffusionPlane->get() : nullptr, s);

  launchCameraNegative(planes, src, dst, printInput.get(), pixelGrid(s.width, s.height),
                       pixelBlock(), s);
  checkLaunch("camera negative");

  alphaPlane.release();
  if (diffusionPlane) diffusionPlane->release();
  developedPlane.release();
  halidePlane.release();
  exposurePlane.release();
  developerPlane.release();

  if (!s.printDisplayBypass) printStep(src, dst, printInput.get(), s);
  printInput.release();
}

}  // namespace pv
