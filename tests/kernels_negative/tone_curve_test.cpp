// The tone curve's worked values, its fixed points and its monotone range,
// and the return of curved codes to linear light.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "gpu/kernels/film/tone_curve.cuh"

namespace {

struct ToneCase {
  const char* name;
  float code, shadowPivot, highlightPivot, kneePivot, shadow, midtone, highlight;
  float expected;
};

// Expected values worked in double precision from the curve's formulas.
TEST(ToneCurve, WorkedValues) {
  const std::vector<ToneCase> cases = {
      {"toe 0.3 lifts code 0.2", 0.2f, 0.4f, 0.5f, 0.5f, 0.3f, 0, 0, 0.22738587f},
      {"toe 0.3 lifts code 0 to s * sp", 0.0f, 0.4f, 0.5f, 0.5f, 0.3f, 0, 0, 0.12f},
      {"toe 0.3 below code 0: straight line", -0.1f, 0.4f, 0.5f, 0.5f, 0.3f, 0, 0, 0.092f},
      {"toe -0.3 crushes code 0.2", 0.2f, 0.4f, 0.5f, 0.5f, -0.3f, 0, 0, 0.11673640f},
      {"toe -0.3 takes code 0 below zero", 0.0f, 0.4f, 0.5f, 0.5f, -0.3f, 0, 0, -0.24f},
      {"shoulder 0.5 lifts code 0.8", 0.8f, 0.4f, 0.5f, 0.5f, 0, 0, 0.5f, 1.13647033f},
      {"shoulder -0.5 compresses code 1", 1.0f, 0.4f, 0.5f, 0.5f, 0, 0, -0.5f, 0.75f},
      // Region [0.075, 1.15]; the peak 0.4 * m * r = 0.1075 at code 0.5695.
      {"knee peak at the pivot", 0.5695f, 0.4f, 0.5f, 0.46f, 0, 0.25f, 0, 0.677f},
      {"knee below the pivot", 0.3f, 0.4f, 0.5f, 0.46f, 0, 0.25f, 0, 0.34617740f},
      {"negative knee above the pivot", 0.9f, 0.4f, 0.5f, 0.46f, 0, -0.3f, 0, 0.84943905f},
      {"knee before the region", 0.07f, 0.4f, 0.5f, 0.46f, 0, 0.5f, 0, 0.07f},
      {"knee near the top of the region, above code 1", 1.1f, 0.4f, 0.5f, 0.46f, 0, 0.25f, 0,
       1.10195583f},
      {"knee after the region", 1.2f, 0.4f, 0.5f, 0.46f, 0, 0.5f, 0, 1.2f},
      {"all three, shadows", 0.15f, 0.35f, 0.6f, 0.45f, 0.2f, 0.1f, 0.3f, 0.16643718f},
      {"all three, mid", 0.45f, 0.35f, 0.6f, 0.45f, 0.2f, 0.1f, 0.3f, 0.48785723f},
      {"all three, highlights", 0.7f, 0.35f, 0.6f, 0.45f, 0.2f, 0.1f, 0.3f, 0.79099552f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(pv::applyToneCurve(c.code, c.shadowPivot, c.highlightPivot, c.kneePivot, c.shadow,
                                   c.midtone, c.highlight),
                c.expected, 2e-6f);
  }
}

TEST(ToneCurve, ZeroStrengthsAreTheIdentityWhateverThePivots) {
  const float pivots[][3] = {{0.4f, 0.5f, 0.5f}, {0.001f, 0.0f, 0.25f}, {0.9f, 0.98f, 0.75f}};
  for (const auto& p : pivots) {
    for (float code = -0.2f; code <= 1.5f; code += 0.01f) {
      EXPECT_NEAR(pv::applyToneCurve(code, p[0], p[1], p[2], 0, 0, 0), code, 1e-6f) << code;
    }
  }
}

// The toe maps the shadow pivot and the shoulder the highlight pivot onto
// themselves, whatever their strengths.
TEST(ToneCurve, PivotsAreFixedPoints) {
  for (float s : {-0.5f, -0.2f, 0.1f, 0.46f}) {
    EXPECT_NEAR(pv::applyToneCurve(0.3f, 0.3f, 0.7f, 0.5f, s, 0, 0), 0.3f, 1e-6f) << s;
  }
  for (float h : {-1.0f, -0.4f, 0.2f, 0.92f}) {
    EXPECT_NEAR(pv::applyToneCurve(0.7f, 0.3f, 0.7f, 0.5f, 0, 0, h), 0.7f, 1e-6f) << h;
  }
}

// The formulas fold back for toes above about 0.46 and shoulders above about
// 0.92; within those strengths (and knee pivots the host passes) the curve
// never falls.
TEST(ToneCurve, MonotoneWithinTheUsableStrengths) {
  const float toes[] = {-0.5f, -0.25f, 0.0f, 0.2f, 0.46f};
  const float knees[] = {-0.5f, 0.0f, 0.5f};
  const float shoulders[] = {-1.0f, -0.5f, 0.0f, 0.5f, 0.92f};
  const float kneePivots[] = {0.4f, 0.5f, 0.6f};
  for (float s : toes) {
    for (float m : knees) {
      for (float h : shoulders) {
        for (float kp : kneePivots) {
          float previous = -std::numeric_limits<float>::infinity();
          for (int i = 0; i <= 1400; ++i) {
            const float code = -0.1f + 0.001f * static_cast<float>(i);
            const float w = pv::applyToneCurve(code, 0.35f, 0.55f, kp, s, m, h);
            ASSERT_GE(w, previous - 1e-5f)
                << "code " << code << " toe " << s << " knee " << m << " shoulder " << h;
            previous = w;
          }
        }
      }
    }
  }
}

TEST(ToneCurve, ReturnToLinearCapsAndFloorsTheCodes) {
  const float top = 469.8f;
  EXPECT_NEAR(pv::toneCurveToLinear(1.2f), top, 1e-3f);
  EXPECT_NEAR(pv::toneCurveToLinear(40.0f), top, 1e-3f);
  EXPECT_NEAR(pv::toneCurveToLinear(1.0f), top, 2e-3f);
  // Code 0.0929 decodes to about 1.1e-5; anything darker, NaN included, too.
  for (float code : {0.0929f, 0.05f, -3.0f, std::numeric_limits<float>::quiet_NaN()}) {
    EXPECT_NEAR(pv::toneCurveToLinear(code), 1.10071e-5f, 2e-8f) << code;
  }
  EXPECT_NEAR(pv::toneCurveToLinear(0.2783958f), 0.18f, 1e-5f);  // LogC4 mid grey
}

}  // namespace
