// The development loop's sums: the reservoir follows s1 - s0, a small
// difference of two large sums, which must survive a large frame.
#include <gtest/gtest.h>

#include <cuda_runtime.h>

#include <cmath>
#include <vector>

#include "gpu/device_sum.h"
#include "tests/common/device_image.h"

namespace {

// A 4096 x 2160 developer plane near the concentrations the lab holds
// (around 0.9), before and after one exchange with a reservoir at 1.0
// (replenish 0.5 over a twelfth of the development: keep = 0.5^(1/240)).
TEST(DevelopmentSums, DifferenceOfTwoFrameSumsWithinOnePercent) {
  const size_t n = size_t(4096) * 2160;
  const float keep = static_cast<float>(std::pow(0.5, 1.0 / 240.0));
  const float add = (1.0f - keep) * 1.0f;
  const std::vector<float> before = pvtest::noise(n, 0.85f, 0.95f, 7);
  std::vector<float> after(n);
  double reference = 0.0;
  for (size_t k = 0; k < n; ++k) {
    after[k] = std::fmaf(before[k], keep, add);
    reference += static_cast<double>(after[k]) - static_cast<double>(before[k]);
  }
  pvtest::DeviceImage s0Plane(before), s1Plane(after);
  const float s0 = pv::deviceSum(s0Plane.get(), n);
  const float s1 = pv::deviceSum(s1Plane.get(), n);
  ASSERT_GT(reference, 2000.0);  // about 2500 against sums of about 8 million
  EXPECT_NEAR(static_cast<double>(s1) - static_cast<double>(s0), reference, 0.01 * reference);
}

}  // namespace
