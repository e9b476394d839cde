// Settings and a runner for the print and display kernels in the tests.
#pragma once

#include <cstring>
#include <utility>
#include <vector>

#include "gpu/film_launches.h"
#include "gpu/render_settings.h"
#include "tests/common/device_image.h"

namespace pvtest {

// A print stage with a neutral grade, the curves, gamma and blend off, and
// black and white points that differ per channel and stay inside [0, 1].
inline pv::RenderSettings printSettings(int profile, bool bleach) {
  pv::RenderSettings s{};
  s.stride = 4;
  s.printProfileIndex = profile;
  s.printBleachBypass = bleach;
  s.printCurve = {400.0f / 1023.0f, 0, 0, 0, 0, 0, 0, 500.0f / 1023.0f, 0, 0, 0};
  s.printKneePivot = 0.5f;
  s.printGammaRed = s.printGammaGreen = s.printGammaBlue = 1.0f;
  s.printGammaScaleRed = s.printGammaScaleGreen = s.printGammaScaleBlue = 1.0f;
  // Bleach exponents 2.5 x (0.5, 0.44, 0.36) about the pivot 0.3.
  s.printBleachRed = 1.25f, s.printBleachGreen = 1.1f, s.printBleachBlue = 0.9f;
  s.printBleachScaleRed = 1.3512002f, s.printBleachScaleGreen = 1.12800908f;
  s.printBleachScaleBlue = 0.886534f;
  s.printDminRed = 0.02f, s.printDminGreen = 0.03f, s.printDminBlue = 0.04f;
  s.printLightsRed = 0.95f, s.printLightsGreen = 0.9f, s.printLightsBlue = 0.85f;
  s.printFilmicPivotR = 1.4084507f;
  s.printFilmicSlopeR = 2.0f;
  s.adaptingLuminance = 100.0f;
  s.printSaturation = 1.0f;
  s.printBlend = 1.0f;
  return s;
}

struct PrintRun {
  std::vector<float> io, dst;
};

// Runs the print step as the film stage chooses it (display-only without a
// print stock) on an RGBA image of width x height; printInput is the
// blend-back copy (the image itself when empty).
inline PrintRun runPrint(pv::RenderSettings s, const std::vector<float>& image, int width,
                         int height, std::vector<float> printInput = {}) {
  s.width = width;
  s.height = height;
  if (printInput.empty()) printInput = image;
  DeviceImage io(image), input(printInput);
  DeviceImage dst(std::vector<float>(image.size(), -7.0f));
  const dim3 grid = pixelGrid(width, height), block = pixelBlock();
  if (s.printProfileIndex == 0) {
    pv::launchDisplayOnly(io.get(), dst.get(), grid, block, s);
  } else {
    pv::launchPrint(io.get(), dst.get(), input.get(), grid, block, s);
  }
  return {io.read(), dst.read()};
}

inline bool sameBits(const std::vector<float>& a, const std::vector<float>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

}  // namespace pvtest
