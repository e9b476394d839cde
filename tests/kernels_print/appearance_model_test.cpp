// The appearance model against its formulas evaluated here in double
// precision from the published constants, and its worked values.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "gpu/kernels/print/appearance_model.cuh"
#include "gpu/kernels/print/display_mapping.cuh"
#include "print_reference.h"

namespace {

using pvtest::referenceModel;
using pvtest::Rgb;

// Narrows the double-precision Rgb to float, runs the device model with the terms built from La,
// and widens the result back, so every case below compares in doubles.
Rgb model(Rgb in, float la, bool toe, pv::AppearanceOutput out) {
  float r = float(in.r), g = float(in.g), b = float(in.b);
  pv::applyAppearanceModel(r, g, b, pv::appearanceTerms(la), toe, out);
  return {r, g, b};
}

// La 100 is the one adapting luminance whose four terms are pinned, to five decimals; colourful is
// exact because 1.125 - 0.00025 * 100 = 1.1.
TEST(AppearanceModel, TermsOfTheAdaptingLuminance) {
  const pv::AppearanceTerms t = pv::appearanceTerms(100.0f);
  EXPECT_NEAR(t.ceiling, 1.04275, 1e-5);
  EXPECT_NEAR(t.halfPoint, 0.78095, 1e-5);
  EXPECT_NEAR(t.exponent, 1.34720, 1e-5);
  EXPECT_FLOAT_EQ(t.colourful, 1.1f);
  // K = max(1, 1.125 - 0.00025 La): 1.1225 at La 10, held at 1 from La 500.
  EXPECT_NEAR(pv::appearanceTerms(10.0f).colourful, 1.1225, 1e-6);
  // 1.125 - 0.00025 * 1000 = 0.875 lies below 1, so the max holds colourful at 1.
  EXPECT_FLOAT_EQ(pv::appearanceTerms(1000.0f).colourful, 1.0f);
}

// Neutral inputs: the output is neutral at the compressed magnitude.
TEST(AppearanceModel, WorkedNeutralValues) {
  struct Case {
    double x;
    bool toe;
    double expected;
  };
  // The toe matters most in the shadows: at 0.01 it takes the output from 0.0028906 to 0.00064818,
  // at 1.0 only from 0.47918 to 0.46939.
  const Case cases[] = {
      {1.0, false, 0.47918}, {1.0, true, 0.46939},     {0.18, false, 0.10919},
      {0.18, true, 0.10003}, {0.01, false, 0.0028906}, {0.01, true, 0.00064818},
  };
  for (const Case& c : cases) {
    const Rgb out = model({c.x, c.x, c.x}, 100.0f, c.toe, pv::AppearanceOutput::Awg4);
    for (double v : {out.r, out.g, out.b}) {
      // The tolerance is relative, so the smallest case, 0.00064818, is held to about 1.3e-7.
      EXPECT_NEAR(v, c.expected, 2e-4 * c.expected) << "x " << c.x << " toe " << c.toe;
    }
  }
  // In the XYZ form a neutral 1 with the toe is 0.4694 in every Rec.709 channel.
  Rgb xyz = model({1, 1, 1}, 100.0f, true, pv::AppearanceOutput::Xyz);
  // Taking the Xyz form to Rec.709 lets it be checked against the same 0.46939 as the Awg4 form
  // with the toe, so both forms agree on a neutral.
  float x = float(xyz.r), y = float(xyz.g), z = float(xyz.b);
  pv::xyzToRec709(x, y, z);
  for (float v : {x, y, z}) EXPECT_NEAR(v, 0.46939, 2e-4);
}

TEST(AppearanceModel, ColoursFollowTheFormulasInBothForms) {
  // The inputs include a negative channel, exact zeros, a colour near black and 469.8, the ceiling
  // that toneCurveToLinear returns.
  const Rgb inputs[] = {{0.8, 0.3, 0.1},  {0.05, 0.2, 0.6}, {2.0, 1.5, 0.2}, {0.004, 0.001, 0.002},
                        {-0.1, 0.4, 0.3}, {40.0, 3.0, 9.0}, {0.3, 0.0, 0.0}, {469.8, 12.0, 0.5}};
  for (const Rgb& in : inputs) {
    for (bool toe : {false, true}) {
      for (float la : {100.0f, 20.0f}) {
        for (bool xyz : {false, true}) {
          const Rgb want = referenceModel(in, la, toe, xyz);
          const Rgb got =
              model(in, la, toe, xyz ? pv::AppearanceOutput::Xyz : pv::AppearanceOutput::Awg4);
          const double scale = std::max({std::fabs(want.r), std::fabs(want.g), std::fabs(want.b)});
          // An absolute floor plus a share of the largest channel: for a largest channel of 0.5
          // the tolerance is 2e-5 + 1e-4 = 1.2e-4.
          const double tol = 2e-5 + 2e-4 * scale;
          EXPECT_NEAR(got.r, want.r, tol) << in.r << "," << in.g << "," << in.b << " toe " << toe;
          EXPECT_NEAR(got.g, want.g, tol) << in.r << "," << in.g << "," << in.b << " toe " << toe;
          EXPECT_NEAR(got.b, want.b, tol) << in.r << "," << in.g << "," << in.b << " toe " << toe;
        }
      }
    }
  }
}

TEST(AppearanceModel, GreyStaysGreyAndItsResponseRisesAlongTheGreyAxis) {
  for (float la : {1.0f, 10.0f, 100.0f, 1000.0f}) {
    for (bool toe : {false, true}) {
      float previous = -1.0f;  // below any output
      // Steps of 1.5 from 1e-4 to 469.8 give about 38 samples per La and toe setting.
      for (float x = 1e-4f; x <= 469.8f; x *= 1.5f) {
        float r = x, g = x, b = x;
        pv::applyAppearanceModel(r, g, b, pv::appearanceTerms(la), toe, pv::AppearanceOutput::Awg4);
        // The 1e-12 term lets outputs that have fallen to 0 still compare equal.
        EXPECT_NEAR(g, r, 2e-5f * r + 1e-12f) << "La " << la << " x " << x;
        EXPECT_NEAR(b, r, 2e-5f * r + 1e-12f) << "La " << la << " x " << x;
        // Strictly rising, except where a low La's steep response underflows to 0.
        EXPECT_TRUE(r > previous || (r == 0.0f && previous <= 0.0f))
            << "La " << la << " x " << x << " toe " << toe << ": " << r << " after " << previous;
        previous = r;
      }
    }
  }
}

TEST(AppearanceModel, BlackNegativeAndNaNInputsStayFinite) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Black, all channels negative, all NaN, and a single negative channel with the rest at 0.
  const float cases[][3] = {{0, 0, 0}, {-1, -2, -3}, {nan, nan, nan}, {-0.5f, 0.0f, 0.0f}};
  for (const auto& c : cases) {
    for (bool toe : {false, true}) {
      for (auto out : {pv::AppearanceOutput::Xyz, pv::AppearanceOutput::Awg4}) {
        float r = c[0], g = c[1], b = c[2];
        pv::applyAppearanceModel(r, g, b, pv::appearanceTerms(100.0f), toe, out);
        // The cone floor 1e-12 leaves a black that is black to display precision.
        EXPECT_LT(std::fabs(r) + std::fabs(g) + std::fabs(b), 1e-6f) << c[0] << "," << c[1];
      }
    }
  }
}

}  // namespace
