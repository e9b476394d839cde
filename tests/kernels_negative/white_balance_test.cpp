// White balance and tints against the colour-temperature fit and the
// luminance each step must keep.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "gpu/kernels/film/white_balance.cuh"
#include "tests/common/device_image.h"

namespace {

struct BalanceCase {
  const char* name;
  bool castOn;
  int cast;
  float tintGtoM, tintRtoC;
  float in[3];
  float out[3];
};

// Expected values worked in double precision from the fit: below 66 the red
// gain is 1 and green, blue follow logarithms; from 66 on blue is 1 and red
// and green follow powers of T - 60 (red clamped to 255/255 at 66).
TEST(WhiteBalance, GainsAndTintsMatchTheFitAtTheWorkedTemperatures) {
  const std::vector<BalanceCase> cases = {
      {"6500 K: green and blue slightly below 1",
       true,
       65,
       0.0f,
       0.0f,
       {0.5f, 0.25f, 0.125f},
       {0.50115670f, 0.24970386f, 0.12285311f}},
      {"6600 K: power branch, red clamped, blue 1",
       true,
       66,
       0.0f,
       0.0f,
       {0.5f, 0.25f, 0.125f},
       {0.50356975f, 0.24848727f, 0.12589244f}},
      {"3000 K",
       true,
       30,
       0.0f,
       0.0f,
       {0.5f, 0.25f, 0.125f},
       {0.60783037f, 0.21119157f, 0.06550101f}},
      {"14000 K",
       true,
       140,
       0.0f,
       0.0f,
       {0.5f, 0.25f, 0.125f},
       {0.46463047f, 0.26141239f, 0.16105390f}},
      {"green to magenta 0.4",
       false,
       65,
       0.4f,
       0.0f,
       {0.5f, 0.25f, 0.125f},
       {0.54957780f, 0.22899075f, 0.13739445f}},
      {"red to cyan -0.4",
       false,
       65,
       0.0f,
       -0.4f,
       {0.5f, 0.25f, 0.125f},
       {0.56342086f, 0.22536834f, 0.11268417f}},
      {"all three steps in order",
       true,
       30,
       0.4f,
       -0.4f,
       {0.5f, 0.25f, 0.125f},
       {0.71904759f, 0.16655611f, 0.06198880f}},
      {"cast off: T ignored", false, 30, 0.0f, 0.0f, {0.5f, 0.25f, 0.125f}, {0.5f, 0.25f, 0.125f}},
      {"black", true, 30, 0.4f, -0.4f, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},
      {"luminance below 0 passes", true, 30, 0.4f, 0.4f, {0.2f, -0.3f, 0.1f}, {0.2f, -0.3f, 0.1f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    float r = c.in[0], g = c.in[1], b = c.in[2];
    pv::whiteBalanceAndTint(r, g, b, c.castOn, c.cast, c.tintGtoM, c.tintRtoC);
    EXPECT_NEAR(r, c.out[0], 2e-6f);
    EXPECT_NEAR(g, c.out[1], 2e-6f);
    EXPECT_NEAR(b, c.out[2], 2e-6f);
  }
}

TEST(WhiteBalance, NeutralSettingsAreTheIdentity) {
  const std::vector<float> px = pvtest::noise(300, -1.0f, 400.0f, 7);
  for (size_t i = 0; i < px.size(); i += 3) {
    float r = px[i], g = px[i + 1], b = px[i + 2];
    pv::whiteBalanceAndTint(r, g, b, false, 65, 0.0f, 0.0f);
    EXPECT_EQ(r, px[i]);
    EXPECT_EQ(g, px[i + 1]);
    EXPECT_EQ(b, px[i + 2]);
  }
}

// Every temperature the host can pass and tints up to the print's +-0.6:
// non-negative colours keep their AP1 luminance.
TEST(WhiteBalance, KeepsTheLuminanceOfEveryPositiveColour) {
  const std::vector<float> px = pvtest::noise(3 * 40, 0.0f, 50.0f, 3);
  const float tints[] = {-0.6f, -0.25f, 0.0f, 0.3f, 0.6f};
  for (int t = 30; t <= 140; ++t) {
    for (float gm : tints) {
      for (float rc : tints) {
        for (size_t i = 0; i < px.size(); i += 3) {
          float r = px[i], g = px[i + 1], b = px[i + 2];
          const float y0 = pv::ap1Luminance(r, g, b);
          pv::whiteBalanceAndTint(r, g, b, true, t, gm, rc);
          ASSERT_NEAR(pv::ap1Luminance(r, g, b), y0, 1e-5f * y0)
              << "T " << t << " tints " << gm << ", " << rc;
        }
      }
    }
  }
}

// A negative channel can bring the luminance after a step to zero or below
// although it was positive on entry; that step's rescale is skipped instead
// of dividing by it.
TEST(WhiteBalance, SkipsARescaleWhoseNewLuminanceIsNotPositive) {
  // Y0 = 0.674 - 0.644 > 0; the magenta tint takes blue to -15.6, Y < 0.
  float r = 0.0f, g = 1.0f, b = -12.0f;
  pv::whiteBalanceAndTint(r, g, b, false, 65, 0.6f, 0.0f);
  EXPECT_FLOAT_EQ(r, 0.0f);
  EXPECT_FLOAT_EQ(g, 1.0f);
  EXPECT_FLOAT_EQ(b, -15.6f);
}

TEST(WhiteBalance, NaNPassesThroughUntouched) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  float r = nan, g = 0.5f, b = 0.25f;
  pv::whiteBalanceAndTint(r, g, b, true, 40, 0.3f, 0.3f);
  EXPECT_TRUE(std::isnan(r));
  EXPECT_EQ(g, 0.5f);
  EXPECT_EQ(b, 0.25f);
}

}  // namespace
