// The film working space: the LogC4 log segment against ARRI's published
// formula and its worked values, the working clamp and the lab scale.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "gpu/kernels/working_space.cuh"

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// ARRI LogC4's published parameters, in double precision.
const double kA = (std::pow(2.0, 18.0) - 16.0) / 117.45;
// kC is the code that 0 encodes to: at x = 0 the log term is log2(64) - 6 = 0, leaving 95 / 1023 =
// 0.092864.
const double kB = (1023.0 - 95.0) / 1023.0;
const double kC = 95.0 / 1023.0;

double publishedEncode(double x) {
  return (std::log2(kA * x + 64.0) - 6.0) / 14.0 * kB + kC;
}
double publishedDecode(double t) {
  return (std::pow(2.0, 14.0 * (t - kC) / kB + 6.0) - 64.0) / kA;
}

TEST(LogC4, WorkedValues) {
  struct Case {
    const char* name;
    float (*f)(float);
    float in;
    double expected, tolerance;
  };
  // Code 1 sits at x = 469.8 because kA x 469.8 + 64 is close to 2^20, so the log term is (20 - 6)
  // / 14 = 1 and the code is kB + kC = 1.
  const Case cases[] = {
      {"encode 0 is the black code", pv::logC4Encode, 0.0f, 0.092864126, 1e-7},
      {"encode 469.8 is code 1", pv::logC4Encode, 469.799988f, 1.0, 2e-6},
      {"encode mid grey", pv::logC4Encode, 0.18f, 0.2784, 1e-4},
      {"encode above the top passes 1", pv::logC4Encode, 1000.0f, publishedEncode(1000.0), 2e-6},
      {"decode code 0 (below black)", pv::logC4Decode, 0.0f, -0.018057, 2e-6},
      {"decode the black code", pv::logC4Decode, 0.092864126f, 0.0, 1e-6},
      {"decode code 1", pv::logC4Decode, 1.0f, 469.8, 469.8 * 2e-5},
      {"decode LogC4 mid grey", pv::logC4Decode, 0.2784f, publishedDecode(0.2784), 1e-5},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(c.f(c.in), c.expected, c.tolerance) << c.name;
  }
}

TEST(LogC4, FollowsThePublishedLogSegmentAndInvertsItself) {
  // x runs 0, 0.001, 0.0025 and on, growing by a factor of 1.5 each step up to 469.8; the decode
  // tolerance is relative with a 2e-6 floor so the samples near zero still pass.
  for (double x = 0.0; x <= 469.8; x = x * 1.5 + 0.001) {
    const float code = pv::logC4Encode(static_cast<float>(x));
    EXPECT_NEAR(code, publishedEncode(x), 2e-6) << x;
    EXPECT_NEAR(pv::logC4Decode(code), x, 2e-5 * x + 2e-6) << x;
  }
  // Codes in steps of 1/32 from 0 to 1, including those below the black code, which decode to
  // negative values.
  for (double t = 0.0; t <= 1.0; t += 0.03125) {
    EXPECT_NEAR(pv::logC4Decode(static_cast<float>(t)), publishedDecode(t),
                2e-5 * std::fabs(publishedDecode(t)) + 1e-6)
        << t;
  }
}

TEST(WorkingSpace, ClampKeepsTheSpanAndSendsNaNToZero) {
  struct Case {
    float in, out;
  };
  const Case cases[] = {
      {0.0f, 0.0f},           {0.18f, 0.18f},        {469.799988f, 469.799988f},
      {469.81f, 469.799988f}, {600.0f, 469.799988f}, {kInf, 469.799988f},
      {-0.001f, 0.0f},        {-kInf, 0.0f},         {kNaN, 0.0f},
  };
  // clampWorking holds values to [0, 469.799988]: infinities go to the nearer end and NaN to 0,
  // and EXPECT_EQ works here because no expected output is NaN.
  for (const Case& c : cases) {
    EXPECT_EQ(pv::clampWorking(c.in), c.out) << c.in;
  }
}

TEST(WorkingSpace, LabScale) {
  // The top of the working space in lab units, as the exposure plane holds a
  // pixel at or above it.
  EXPECT_NEAR(pv::toLab(469.799988f), 413441.5, 0.1);
  // toLab scales by about 880.037: 0.18 gives 158.41 and fromLab(880.037292) gives 1, so the pair
  // round-trips 0.37.
  EXPECT_NEAR(pv::toLab(0.18f), 158.41, 0.01);
  EXPECT_NEAR(pv::fromLab(880.037292f), 1.0, 1e-6);
  EXPECT_NEAR(pv::fromLab(pv::toLab(0.37f)), 0.37, 1e-6);
}

}  // namespace
