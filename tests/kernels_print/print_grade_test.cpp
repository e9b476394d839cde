// Print saturation and print gamma against their definitions.
#include <gtest/gtest.h>

#include <cmath>

#include "gpu/kernels/print/print_grade.cuh"

namespace {

// The published ARRI Wide Gamut 4 luminance row.
double awg4Luminance(double r, double g, double b) {
  return 0.25452418 * r + 0.78147773 * g - 0.03600191 * b;
}

TEST(PrintSaturation, MovesEachChannelAlongItsDistanceFromTheLuminance) {
  struct Case {
    float sigma, r, g, b;
  };
  const Case cases[] = {{0.0f, 0.9f, 0.3f, 0.05f}, {1.0f, 0.9f, 0.3f, 0.05f},
                        {2.0f, 0.9f, 0.3f, 0.05f}, {0.5f, 0.02f, 0.4f, 3.0f},
                        {1.3f, 12.0f, 0.0f, 0.7f}, {2.0f, 0.1f, 0.5f, 0.05f}};
  for (const Case& c : cases) {
    const double y = awg4Luminance(c.r, c.g, c.b);
    float r = c.r, g = c.g, b = c.b;
    pv::applyPrintSaturation(r, g, b, c.sigma);
    EXPECT_NEAR(r, y + c.sigma * (c.r - y), 2e-6 * (1 + std::fabs(y))) << c.sigma;
    EXPECT_NEAR(g, y + c.sigma * (c.g - y), 2e-6 * (1 + std::fabs(y))) << c.sigma;
    EXPECT_NEAR(b, y + c.sigma * (c.b - y), 2e-6 * (1 + std::fabs(y))) << c.sigma;
  }
}

TEST(PrintGamma, FlagExponentAndScale) {
  // The host's scale s = p / p^e makes the curve pass through the pivot p.
  const float p = 0.3f, e = 2.5f * 0.55f;
  const float s = p / std::pow(p, e);
  EXPECT_NEAR(pv::applyPrintGamma(p, true, e, s), p, 2e-6);
  EXPECT_NEAR(pv::applyPrintGamma(0.6f, true, e, s), std::pow(0.6, e) * s, 2e-6);
  EXPECT_NEAR(pv::applyPrintGamma(0.2f, true, 0.7f, 1.25f), std::pow(0.2, 0.7) * 1.25, 2e-6);
  // A flag off leaves the code exactly, whatever the exponent and scale.
  EXPECT_EQ(pv::applyPrintGamma(0.6f, false, e, s), 0.6f);
  EXPECT_NEAR(pv::applyPrintGamma(0.6f, true, 1.0f, 1.0f), 0.6f, 1e-6);
}

}  // namespace
