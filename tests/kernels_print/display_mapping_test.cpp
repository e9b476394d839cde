// The D55 -> D65 adaptation, XYZ -> Rec.709 and the display curves, against
// published chromaticities, the Bradford method and the curves' formulas.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "gpu/kernels/print/display_mapping.cuh"
#include "print_reference.h"
#include "tests/common/device_image.h"

namespace {

using pvtest::bradfordD55ToD65;
using pvtest::kD55x;
using pvtest::kD55y;
using pvtest::kD65x;
using pvtest::kD65y;
using pvtest::Mat;

// Returns a copy of the in-place adaptation so single columns can be read off.
std::array<float, 3> adapt(float x, float y, float z) {
  pv::adaptD55ToD65(x, y, z);
  return {x, y, z};
}

TEST(WhitePoint, D55ToD65MatrixAndItsWorkedValues) {
  // The columns of the adaptation are the images of the unit vectors.
  const Mat worked = {0.972661, -0.013561, 0.036193,  -0.016764, 1.004921,
                      0.012067, 0.007006,  -0.011642, 1.187045};
  const Mat published = bradfordD55ToD65();
  for (int j = 0; j < 3; ++j) {
    // The booleans become 0 or 1, so the input is unit vector j and the output is column j, read
    // against row-major index 3 * i + j.
    const auto col = adapt(j == 0, j == 1, j == 2);
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(col[i], worked[3 * i + j], 2e-6) << i << "," << j;
      // The published Bradford matrix is held to 2e-5 and the worked matrix to 2e-6, since the
      // worked values are given to six decimals.
      EXPECT_NEAR(col[i], published[3 * i + j], 2e-5) << i << "," << j;
    }
  }
}

TEST(WhitePoint, TheD55WhiteLandsOnTheD65White) {
  // Chromaticity to XYZ at Y = 1: X = x / y and Z = (1 - x - y) / y.
  const auto w = adapt(kD55x / kD55y, 1.0f, (1 - kD55x - kD55y) / kD55y);
  const double sum = w[0] + w[1] + w[2];
  // The adapted white must have D65's chromaticity and keep Y at 1.
  EXPECT_NEAR(w[0] / sum, kD65x, 1e-6);
  EXPECT_NEAR(w[1] / sum, kD65y, 1e-6);
  EXPECT_NEAR(w[1], 1.0, 1e-6);
}

// A working-space neutral of 1 is the D65 white; adapted as if it were D55
// it comes out bluish on a Rec.709 display.
TEST(WhitePoint, AdaptedNeutralIsBluishInRec709) {
  float x = 0.704858303f + 0.129760295f + 0.115837313f;  // AWG4 -> XYZ of (1, 1, 1)
  float y = 0.254524171f + 0.781477749f - 0.0360019095f;
  float z = 1.0890578f;
  // Adaptation comes before the Rec.709 matrix; blue ends highest (1.210) and red lowest (0.897),
  // which is the bluish cast.
  pv::adaptD55ToD65(x, y, z);
  pv::xyzToRec709(x, y, z);
  EXPECT_NEAR(x, 0.897, 1e-3);
  EXPECT_NEAR(y, 1.012, 1e-3);
  EXPECT_NEAR(z, 1.210, 1e-3);
}

TEST(WhitePoint, XyzToRec709IsThePublishedInverse) {
  // Row-major; each unit vector run through xyzToRec709 below must give column j.
  const Mat rec709 = {3.24097,    -1.5373832, -0.49861076, -0.96924365, 1.8759675,
                      0.04155506, 0.05563008, -0.20397696, 1.0569715};
  for (int j = 0; j < 3; ++j) {
    float v[3] = {float(j == 0), float(j == 1), float(j == 2)};
    pv::xyzToRec709(v[0], v[1], v[2]);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(v[i], rec709[3 * i + j], 1e-6) << i << "," << j;
  }
}

// The display curves from their definitions.
double printCurve(double x, double scale, double exponent) {
  // Gamma 1/2.2, then the scale, then the exponent; x <= 0 gives 0, and NaN does too because the
  // comparison x > 0 fails for it.
  return x > 0 ? std::pow(std::pow(x, 1 / 2.2) * scale, exponent) : 0.0;
}
double onDisplay(double y, double black, double white) {
  // y / (1 + y) takes [0, inf) into [0, 1). At y = 1 the result lies half-way, so black 0.07 and
  // white 0.9 give 0.485. The result is then clamped to [0, 1].
  return std::min(1.0, std::max(0.0, black + (white - black) * y / (1 + y)));
}

TEST(DisplayMapping, PrintCurveCases) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* what;
    float x, black, white, scale, exponent;
    double expected;  // < 0: from the formula
  };
  // In the half-way case x = scale^-2.2, so x^(1/2.2) * scale = 1, 1^2 = 1, and onDisplay gives
  // 0.485.
  const Case cases[] = {
      {"zero shows the black point", 0.0f, 0.07f, 0.9f, 1.4084507f, 2.0f, 0.07},
      {"negative shows the black point", -3.0f, 0.07f, 0.9f, 1.4084507f, 2.0f, 0.07},
      {"NaN shows the black point", nan, 0.07f, 0.9f, 1.4084507f, 2.0f, 0.07},
      {"half-way at scale^-2.2", float(std::pow(1.4084507, -2.2)), 0.07f, 0.9f, 1.4084507f, 2.0f,
       0.485},
      {"mid grey", 0.18f, 0.07f, 0.9f, 1.4084507f, 2.0f, -1},
      {"steep curve", 0.05f, 0.01f, 0.8f, 1.2f, 4.5f, -1},
      {"bright values approach white", 1e6f, 0.07f, 0.9f, 1.4084507f, 2.0f, -1},
      {"black below 0 is clamped", 0.0f, -0.2f, 0.9f, 1.4084507f, 2.0f, 0.0},
      {"white above 1 is clamped", 1e4f, 0.07f, 1.676f, 1.4084507f, 2.0f, 1.0},
      {"black above white descends", 0.18f, 0.8f, 0.1f, 1.4084507f, 2.0f, -1},
      {"+Inf shows the white point", std::numeric_limits<float>::infinity(), 0.07f, 0.9f,
       1.4084507f, 2.0f, 0.9},
  };
  for (const Case& c : cases) {
    // Cases with a negative expected value take their expected value from printCurve and onDisplay
    // instead.
    const double want = c.expected >= 0
                            ? c.expected
                            : onDisplay(printCurve(c.x, c.scale, c.exponent), c.black, c.white);
    const float got =
        pv::mapDisplay(c.x, c.black, c.white, pv::PrintDisplayCurve{c.scale, c.exponent});
    EXPECT_NEAR(got, want, 2e-6 + 2e-6 * want) << c.what;
  }
}

TEST(DisplayMapping, DisplayOnlyCurveIsAPowerOf0571) {
  for (float x : {1e-5f, 0.01f, 0.18f, 0.4694f, 1.0f, 30.0f}) {
    // The display-only curve has no scale, only the power 0.571, here between black 0.03 and white
    // 0.95.
    const double want = onDisplay(std::pow(double(x), 0.571), 0.03, 0.95);
    EXPECT_NEAR(pv::mapDisplay(x, 0.03f, 0.95f, pv::DisplayOnlyCurve{}), want, 2e-6) << x;
  }
  // A negative input shows the black point.
  EXPECT_NEAR(pv::mapDisplay(-1.0f, 0.03f, 0.95f, pv::DisplayOnlyCurve{}), 0.03f, 1e-7);
}

// The print's and the display-only curves, and the negative's density curve
// they share (with its filmic power on), rise with x when white >= black and
// fall when black > white, always inside [0, 1].
TEST(DisplayMapping, MonotoneWhenWhiteIsAtLeastBlackAndDescendingOtherwise) {
  // The 40 values make 20 pairs of ends, each tried once with black below white and once with
  // black above it.
  const std::vector<float> ends = pvtest::noise(40, -0.3f, 2.0f, 7);
  for (int k = 0; k < 20; ++k) {
    const float a = ends[2 * k], b = ends[2 * k + 1];
    for (bool ascending : {true, false}) {
      const float black = ascending ? std::min(a, b) : std::max(a, b);
      const float white = ascending ? std::max(a, b) : std::min(a, b);
      float last[3] = {0, 0, 0};
      // x runs -1, -0.75, -0.5, -0.25, 0 and 0.25, then grows by a factor of 1.3 until it reaches
      // 2000.
      for (float x = -1.0f; x < 2000.0f; x = x < 1e-6f ? x + 0.25f : x * 1.3f) {
        const float now[3] = {pv::mapDisplay(x, black, white, pv::PrintDisplayCurve{1.3f, 2.4f}),
                              pv::mapDisplay(x, black, white, pv::DisplayOnlyCurve{}),
                              pv::mapBlackWhite(x, black, white, true, 1.4084507f, 2.2f, 0.0f)};
        for (int f = 0; f < 3; ++f) {
          ASSERT_TRUE(now[f] >= 0.0f && now[f] <= 1.0f) << f;
          // At the first sample, x = -1, last still holds its initial 0 and not a real output, so
          // no order is checked there.
          if (x > -1.0f) {
            if (ascending) {
              EXPECT_GE(now[f], last[f]) << f << ": " << black << " " << white << " x " << x;
            } else {
              EXPECT_LE(now[f], last[f]) << f << ": " << black << " " << white << " x " << x;
            }
          }
          last[f] = now[f];
        }
      }
    }
  }
}

}  // namespace
