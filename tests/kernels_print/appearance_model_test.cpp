// The appearance model against its formulas evaluated here in double
// precision from the published constants, and its worked values.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "gpu/kernels/print/appearance_model.cuh"
#include "gpu/kernels/print/display_mapping.cuh"

namespace {

struct Rgb {
  double r, g, b;
};

// The model from its definition: working-space cones normalised to the
// white, the magnitude, the La terms, compression and pull to neutral.
Rgb referenceModel(Rgb in, double la, bool toe, bool xyzOut) {
  double l = 0.9341778 * (0.4000848 * in.r + 0.70538574 * in.g - 0.035006776 * in.b);
  double m = 1.0907302 * (0.021254374 * in.r + 0.86768055 * in.g + 0.027880386 * in.b);
  double s = 1.6827906 * (0.026306823 * in.r - 0.051171944 * in.g + 0.61911416 * in.b);
  l = std::max(l, 1e-12);
  m = std::max(m, 1e-12);
  s = std::max(s, 1e-12);
  const double a = std::sqrt(std::pow(0.24 * l, 2) + std::pow(0.1 * m, 2) + std::pow(0.1 * s, 2)) /
                   std::sqrt(0.0776);
  const double bb = 0.01 * la * (std::pow(4.4e-05 * la, 0.8534) + 1.033);
  const double c = bb / (0.0153 * std::pow(la, 0.5224) + 1.1656);
  const double n = 26.5 * std::pow(la, -1.1) + 1.18;
  const double kk = std::max(1.0, 1.125 - 0.00025 * la);
  const double d = a + c;
  const double e = bb * std::pow(a / d, n);
  const double f = toe ? e * e / (e + 0.01) : e;
  const double k = std::sqrt(c / d) * kk;
  const double lp = f * (l / a * k + 1 - k) * 1.07046;
  const double mp = f * (m / a * k + 1 - k) * 0.916817;
  const double sp = f * (s / a * k + 1 - k) * 0.594251;
  if (xyzOut) {
    return {1.8079466 * lp - 1.2997166 * mp + 0.3478588 * sp,
            0.6178396 * lp + 0.39595452 * mp - 0.041046876 * sp,
            -0.12546961 * lp + 0.20478038 * mp + 1.7427418 * sp};
  }
  return {2.5949328 * lp - 2.095347 * mp + 0.24108529 * sp,
          -0.059862573 * lp + 1.1977828 * mp - 0.057324227 * sp,
          -0.11520932 * lp + 0.18803446 * mp + 1.600229 * sp};
}

Rgb model(Rgb in, float la, bool toe, pv::AppearanceOutput out) {
  float r = float(in.r), g = float(in.g), b = float(in.b);
  pv::applyAppearanceModel(r, g, b, pv::appearanceTerms(la), toe, out);
  return {r, g, b};
}

TEST(AppearanceModel, TermsOfTheAdaptingLuminance) {
  const pv::AppearanceTerms t = pv::appearanceTerms(100.0f);
  EXPECT_NEAR(t.ceiling, 1.04275, 1e-5);
  EXPECT_NEAR(t.halfPoint, 0.78095, 1e-5);
  EXPECT_NEAR(t.exponent, 1.34720, 1e-5);
  EXPECT_FLOAT_EQ(t.colourful, 1.1f);
  // K = max(1, 1.125 - 0.00025 La): 1.1225 at La 10, held at 1 from La 500.
  EXPECT_NEAR(pv::appearanceTerms(10.0f).colourful, 1.1225, 1e-6);
  EXPECT_FLOAT_EQ(pv::appearanceTerms(1000.0f).colourful, 1.0f);
}

// Neutral inputs: the output is neutral at the compressed magnitude.
TEST(AppearanceModel, WorkedNeutralValues) {
  struct Case {
    double x;
    bool toe;
    double expected;
  };
  const Case cases[] = {
      {1.0, false, 0.47918}, {1.0, true, 0.46939},     {0.18, false, 0.10919},
      {0.18, true, 0.10003}, {0.01, false, 0.0028906}, {0.01, true, 0.00064818},
  };
  for (const Case& c : cases) {
    const Rgb out = model({c.x, c.x, c.x}, 100.0f, c.toe, pv::AppearanceOutput::Awg4);
    for (double v : {out.r, out.g, out.b}) {
      EXPECT_NEAR(v, c.expected, 2e-4 * c.expected) << "x " << c.x << " toe " << c.toe;
    }
  }
  // In the XYZ form a neutral 1 with the toe is 0.4694 in every Rec.709 channel.
  Rgb xyz = model({1, 1, 1}, 100.0f, true, pv::AppearanceOutput::Xyz);
  float x = float(xyz.r), y = float(xyz.g), z = float(xyz.b);
  pv::xyzToRec709(x, y, z);
  for (float v : {x, y, z}) EXPECT_NEAR(v, 0.46939, 2e-4);
}

TEST(AppearanceModel, ColoursFollowTheFormulasInBothForms) {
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
      for (float x = 1e-4f; x <= 469.8f; x *= 1.5f) {
        float r = x, g = x, b = x;
        pv::applyAppearanceModel(r, g, b, pv::appearanceTerms(la), toe, pv::AppearanceOutput::Awg4);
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
