// Runs the colour corrector on a row of pixels through its probe kernel, so
// the arithmetic runs on the stand-in's worker threads (flush-to-zero), with
// the camera's eleven or the print's six bands.
#pragma once

#include <array>
#include <cmath>
#include <vector>

#include "gpu/render_settings.h"

namespace corrtest {

struct Rgb {
  float r, g, b;
};

// One side's grade: the four units (saturation, hue, chroma, vibrance), the
// refine switch and up to eleven bands (the print side reads the first six).
struct Grade {
  pv::CorrectorUnit saturation{}, hue{}, chroma{}, vibrance{};
  int refineOn = 0;
  std::array<pv::RefineBand, pv::kCameraRefineBands> bands{};
};

enum class Side { kCamera, kPrint };

// The corrected pixels, or an empty vector when the probe did not copy alpha.
std::vector<Rgb> correct(const Grade& grade, const std::vector<Rgb>& pixels,
                         Side side = Side::kCamera);

inline Rgb correctOne(const Grade& grade, Rgb pixel, Side side = Side::kCamera) {
  const std::vector<Rgb> out = correct(grade, {pixel}, side);
  return out.empty() ? Rgb{NAN, NAN, NAN} : out[0];
}

// Sector values that leave each unit neutral.
inline pv::CorrectorUnit neutralSectors(float sectorValue, float strength) {
  pv::CorrectorUnit u{};
  u.sectorsOn = true;
  u.red = u.magenta = u.blue = u.cyan = u.green = u.yellow = sectorValue;
  u.strength = strength;
  return u;
}

}  // namespace corrtest
