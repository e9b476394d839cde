// The device-math header and divUp, as kernels and drivers rely on them.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "gpu/device_math.h"
#include "gpu/launch.h"

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST(DeviceMath, FastFunctionsComputeWhatTheyAreNamedFor) {
  struct Case {
    const char* what;
    float got, expected;
  };
  const Case cases[] = {
      {"fexp2(3)", pv::fexp2(3.0f), 8.0f},
      {"fexp2(-1.5)", pv::fexp2(-1.5f), 0.35355339f},
      {"flog2(8)", pv::flog2(8.0f), 3.0f},
      {"flog2(0.1)", pv::flog2(0.1f), -3.32192809f},
      {"fdiv(1, 3)", pv::fdiv(1.0f, 3.0f), 0.33333333f},
      {"frcp(-8)", pv::frcp(-8.0f), -0.125f},
      {"fsqrt(2)", pv::fsqrt(2.0f), 1.41421356f},
      {"fsin(pi/6)", pv::fsin(0.52359878f), 0.5f},
      {"fpow(2, 10)", pv::fpow(2.0f, 10.0f), 1024.0f},
      {"fpow(0.18, 1/2.4)", pv::fpow(0.18f, 1.0f / 2.4f), 0.48943709f},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(c.got, c.expected, 4e-6f * std::fabs(c.expected)) << c.what;
}

// What the fast GPU forms do at the edges, reproduced on the CPU whatever
// the calling thread's floating-point mode (this test runs on the main
// thread, without flush-to-zero).
TEST(DeviceMath, FastFormsFlushAndDivideAsTheGpuDoes) {
  struct Case {
    const char* what;
    float got, expected;
  };
  const float denormal = 0x1p-130f;
  const Case cases[] = {
      {"divisor just above 2^126 gives 0", pv::fdiv(0x1p127f, 0x1.8p126f), 0.0f},
      {"divisor 2^126 itself still divides", pv::fdiv(0x1p126f, 0x1p126f), 1.0f},
      {"negative huge divisor gives -0", pv::fdiv(1.0f, -0x1p127f), -0.0f},
      {"a subnormal quotient flushes", pv::fdiv(0x1p-100f, 0x1p40f), 0.0f},
      {"log2 of a subnormal is log2(0)", pv::flog2(denormal), -INFINITY},
      {"exp2 of a subnormal is 1", pv::fexp2(denormal), 1.0f},
      {"exp2 with a subnormal result flushes", pv::fexp2(-130.0f), 0.0f},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.got, c.expected) << c.what;
    EXPECT_EQ(std::signbit(c.got), std::signbit(c.expected)) << c.what;
  }
  EXPECT_TRUE(std::isnan(pv::fdiv(INFINITY, 0x1p127f))) << "infinity times a zero reciprocal";
  EXPECT_EQ(pv::fdiv(1.0f, INFINITY), 0.0f);
}

TEST(DeviceMath, PowerFollowsItsExp2Log2Form) {
  // Unlike powf: zero to a positive power is 0 through log2(0) = -inf, and
  // a negative base has no logarithm whatever the exponent.
  EXPECT_EQ(pv::fpow(0.0f, 2.0f), 0.0f);
  EXPECT_TRUE(std::isnan(pv::fpow(-2.0f, 2.0f)));
  EXPECT_TRUE(std::isnan(pv::fpow(0.0f, 0.0f)));
}

TEST(DeviceMath, FmaRoundsOnce) {
  // (1 + 2^-12)^2 = 1 + 2^-11 + 2^-24: a separate product rounds the last
  // term away; the fused form keeps it.
  const float a = 1.0f + 0x1p-12f;
  EXPECT_EQ(pv::fma(a, a, -(1.0f + 0x1p-11f)), 0x1p-24f);
}

TEST(DeviceMath, MinimumAndMaximumIgnoreNaN) {
  struct Case {
    float got, expected;
  };
  const Case cases[] = {
      {pv::fmin(kNaN, 1.0f), 1.0f},         {pv::fmin(1.0f, kNaN), 1.0f},
      {pv::fmax(kNaN, -2.0f), -2.0f},       {pv::fmax(-2.0f, kNaN), -2.0f},
      {pv::fmin(-1.0f, 3.0f), -1.0f},       {pv::fmax(-1.0f, 3.0f), 3.0f},
      {pv::clamp(kNaN, 0.0f, 1.0f), 0.0f},  {pv::clamp(2.0f, 0.0f, 1.0f), 1.0f},
      {pv::clamp(-2.0f, 0.0f, 1.0f), 0.0f},
  };
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(cases[i].got, cases[i].expected) << "case " << i;
}

TEST(LaunchShapes, DivUpRoundsUp) {
  struct Case {
    int a, b, expected;
  };
  const Case cases[] = {{1920, 32, 60}, {1080, 32, 34}, {1080, 1024, 2},         {1024, 1024, 1},
                        {1, 1024, 1},   {33, 32, 2},    {INT_MAX, 1024, 2097152}};
  for (const Case& c : cases) EXPECT_EQ(divUp(c.a, c.b), c.expected) << c.a << " / " << c.b;
}

}  // namespace
