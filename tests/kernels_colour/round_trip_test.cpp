// Decode then encode returns the code values, on both routes, for every
// encoding, over grids that include saturated colours. The exceptions are the
// system's own: clamps and guards where the table says so.
//
// Greys are compared in code values. Saturated colours are compared in the
// linear light the codes stand for, relative to the pixel's brightest
// channel: a channel at 0 next to a bright one carries single-precision noise
// of about 1e-7 of its neighbour, which a steep curve foot (a gamma, PQ, HLG,
// a log toe) magnifies in code values without any fault.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "gpu/kernels/colour_space.cuh"

namespace {

using pv::kFilmRoute;
using pv::kLabRoute;

struct Range {
  float lo, hi;
};

bool isSceneLinear(int mode) {
  return mode == 0 || mode == 4 || mode == 5 || mode == 30;
}

// The Lab route's code range whose decode survives the encode's clamp.
Range labRange(int mode) {
  if (isSceneLinear(mode)) return {-1.0f, 469.8f};
  switch (mode) {
    case 8:
      return {256.0f / 4095.0f, 3760.0f / 4095.0f};  // ACESproxy's legal codes
    case 10:
      return {0.01f, 1.0f};  // N-Log code 0 passes unchanged (linear 0 is code 0.124)
    case 12:
      return {-0.01f, 1.0f};  // Log3G10's bound is the decode of code -0.01
    case 44:
      return {-0.2f, 1.4f};  // HLG: sub-black codes and up to the code of linear 12
    case 48:
      return {0.0925f, 1.0f};  // BMD Film: below, linear is negative and clamps to 0
    default:
      return {0.0f, 1.0f};
  }
}

// The film route's range: from the code of linear 0 (anything below comes
// back as that code; codes below 0 are clamped on input) to the top of the
// input clamp.
Range filmRange(int mode) {
  if (isSceneLinear(mode)) return {0.0f, 469.8f};
  float r = 0.0f, g = 0.0f, b = 0.0f;
  pv::awg4ToColorSpace(mode, r, g, b);
  return {std::max({r, g, b, 0.0f}), mode == 8 ? 3760.0f / 4095.0f : 1.0f};
}

double greyTolerance(int mode) {
  switch (mode) {
    case 8:
      return 0.5 / 4095.0 + 1e-6;  // ACESproxy comes back on its 12-bit grid
    case 16:
      return 2e-5;  // S-Gamut3.Cine's published inverse is not exact
    case 29:
      return 4e-6;  // the BT.2020 encode uses the exact alpha, the decode 1.0993
    case 42:
    case 43:
      return 1e-5;  // the PQ curve's 78th power
    default:
      return 2e-6;
  }
}

double colourTolerance(int mode) {
  switch (mode) {
    case 8:
      return 2e-3;  // 12-bit grid: half a step is 0.17 % of linear
    case 16:
      return 2e-4;  // S-Gamut3.Cine's published inverse differs from its forward by 1.2e-4
    default:
      return 1e-5;
  }
}

void roundTrip(int mode, int route, float* v) {
  if (route == kLabRoute) {
    pv::colorSpaceToXYZ(mode, v[0], v[1], v[2]);
    pv::xyzToColorSpace(mode, v[0], v[1], v[2]);
  } else {
    float pixel[4] = {v[0], v[1], v[2], 1.0f};
    pv::colorSpaceToAWG4(mode, pixel, v[0], v[1], v[2]);
    pv::awg4ToColorSpace(mode, v[0], v[1], v[2]);
  }
}

// The linear light of code values on the route (mode primaries on the Lab
// route, AWG4 on the film route).
void toLinear(int mode, int route, float* v) {
  if (route == kLabRoute) {
    pv::decodeColorSpace(mode, v[0], v[1], v[2], kLabRoute);
  } else {
    float pixel[4] = {v[0], v[1], v[2], 1.0f};
    pv::colorSpaceToAWG4(mode, pixel, v[0], v[1], v[2]);
  }
}

void checkMode(int mode, int route) {
  const Range range = route == kLabRoute ? labRange(mode) : filmRange(mode);
  constexpr int kSteps = 4;
  for (int i = 0; i <= 16; ++i) {  // greys
    const float x = range.lo + (range.hi - range.lo) * i / 16.0f;
    float v[3] = {x, x, x};
    roundTrip(mode, route, v);
    for (float c : v)
      EXPECT_NEAR(c, x, greyTolerance(mode) * std::max(1.0f, std::fabs(x))) << "mode " << mode;
  }
  for (int i = 0; i <= kSteps; ++i)  // every combination of five levels: saturated colours
    for (int j = 0; j <= kSteps; ++j)
      for (int k = 0; k <= kSteps; ++k) {
        const float in[3] = {range.lo + (range.hi - range.lo) * i / kSteps,
                             range.lo + (range.hi - range.lo) * j / kSteps,
                             range.lo + (range.hi - range.lo) * k / kSteps};
        float out[3] = {in[0], in[1], in[2]};
        roundTrip(mode, route, out);
        float a[3] = {in[0], in[1], in[2]};
        toLinear(mode, route, a);
        toLinear(mode, route, out);
        const float scale = std::max({1.0f, std::fabs(a[0]), std::fabs(a[1]), std::fabs(a[2])});
        for (int c = 0; c < 3; ++c) {
          EXPECT_NEAR(out[c], a[c], colourTolerance(mode) * scale)
              << "mode " << mode << " codes " << in[0] << " " << in[1] << " " << in[2]
              << " channel " << c;
        }
      }
}

TEST(RoundTrip, LabRouteEveryMode) {
  for (int mode = 0; mode < 49; ++mode) checkMode(mode, kLabRoute);
}

TEST(RoundTrip, FilmRouteEveryMode) {
  for (int mode = 0; mode < 49; ++mode) checkMode(mode, kFilmRoute);
}

// The film route's floor: codes below the code of linear 0 come back as it.
TEST(RoundTrip, FilmRouteLiftsSubBlackCodesToBlack) {
  for (int mode : {11, 15, 19, 47, 48}) {
    const float black = filmRange(mode).lo;
    float v[3] = {0.0f, 0.5f * black, black};
    roundTrip(mode, kFilmRoute, v);
    for (float c : v) EXPECT_NEAR(c, black, 2e-6) << mode;
  }
}

}  // namespace
