// The six-band cascade of the detail pass, driven from a test: the levels
// the pass runs, in order, on a Lab image `src` into a second image.
#pragma once

#include <vector>

#include "gpu/kernels/detail.h"
#include "gpu/separable_blur.h"
#include "tests/common/device_image.h"

namespace pvtest {

// gains[k] belongs to level k + 1; levels run up to the last non-neutral
// gain. Returns the second image: the new Lab pixel, alpha included.
inline std::vector<float> detailPass(const std::vector<float>& srcImg, int w, int h,
                                     const std::vector<float>& gains) {
  static const float kSigma[6] = {0.4f, 0.8f, 1.6f, 3.2f, 6.4f, 12.8f};
  int levels = 1;
  for (int k = 1; k < 6; ++k)
    if (gains[k] != 1.0f) levels = k + 1;
  DeviceImage src(srcImg), dst(std::vector<float>(srcImg.size(), 0.0f));
  DeviceImage plane(std::vector<float>(static_cast<size_t>(w * h), 0.0f));
  float* s = src.get();
  float* d = dst.get();
  const dim3 grid = pvtest::rowGrid(w, h), block = pvtest::rowBlock();
  pv::separableBlur(s, d + 2, plane.get(), w, h, kSigma[0], 4);
  PV_LAUNCH(pitch_sharp, grid, block, w, h, s, d + 2, d, gains[0], 4);
  for (int k = 1; k < levels; ++k) {
    if (k == 1) {
      PV_LAUNCH(CopyY, grid, block, d + 2, d + 3, w, h, 4);
      pv::separableBlur(d + 3, d + 3, plane.get(), w, h, kSigma[k], 4);
    } else {
      pv::separableBlur(d + 2, d + 3, plane.get(), w, h, kSigma[k], 4);
    }
    PV_LAUNCH(pitch_sharp, grid, block, w, h, d + 2, d + 3, d, gains[k], 4);
    PV_LAUNCH(CopyY, grid, block, d + 3, d + 2, w, h, 4);
  }
  PV_LAUNCH(pitch_accumulate, grid, block, w, h, s, d, 4);
  return dst.read();
}

}  // namespace pvtest
