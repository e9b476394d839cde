// FrequencySharpenHalation: io = blurred + (io - blurred) * amount on
// channels 0..2, alpha and blurred untouched.
#include <gtest/gtest.h>

#include <cuda_runtime.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "gpu/kernels/halation/frequency_sharpen_halation.h"
#include "gpu/launch.h"
#include "tests/common/device_image.h"

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Compares bit patterns, so a value that should be unchanged must be identical, down to NaN
// payloads and the sign of zero.
bool sameBits(float a, float b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

struct Out {
  std::vector<float> io, blurred;
};

// Uploads both buffers, launches the kernel over a width x height pixel grid with stride 4 as the
// last argument, and reads both buffers back so the tests can check that blurred was left alone.
Out run(const std::vector<float>& io, const std::vector<float>& blurred, int width, int height,
        float amount) {
  pvtest::DeviceImage dIo(io), dBlurred(blurred);
  PV_LAUNCH(FrequencySharpenHalation, pvtest::pixelGrid(width, height), pvtest::pixelBlock(),
            dIo.get(), dBlurred.get(), width, height, amount, 4);
  return {dIo.read(), dBlurred.read()};
}

TEST(FrequencySharpenHalation, ValueCases) {
  struct Case {
    const char* what;
    float io, blurred, amount, expected;
  };
  // With io 1e-8 and blurred 1, the float difference rounds to -1, so 1 + (-1) x 1 gives 0 rather
  // than io; with infinite io and amount 0, the difference is infinite and infinity times 0 is
  // NaN.
  const Case cases[] = {
      {"amount 0 takes the blur", 0.8f, 0.3f, 0.0f, 0.3f},
      {"amount 1 keeps io", 0.8f, 0.5f, 1.0f, 0.8f},
      {"amount 1 loses what the difference rounds away", 1e-8f, 1.0f, 1.0f, 0.0f},
      {"halfway", 0.8f, 0.4f, 0.5f, 0.6f},
      {"the first level's weight", 2.0f, 1.0f, 0.5f, 1.5f},
      {"above 1 overshoots", 0.6f, 0.4f, 2.0f, 0.8f},
      {"below 0 goes past the blur", 0.6f, 0.4f, -1.0f, 0.2f},
      {"infinite io", kInf, 1.0f, 0.25f, kInf},
      {"infinite io, amount 0", kInf, 1.0f, 0.0f, kNaN},
      {"NaN amount", 0.5f, 0.5f, kNaN, kNaN},
  };
  for (const Case& c : cases) {
    const std::vector<float> io = {c.io, c.io, c.io, 0.125f};
    const std::vector<float> blurred = {c.blurred, c.blurred, c.blurred, 9.0f};
    const Out out = run(io, blurred, 1, 1, c.amount);
    for (int ch = 0; ch < 3; ++ch) {
      // NaN never compares equal, and EXPECT_NEAR on infinities subtracts inf from inf, so those
      // two kinds of expectation get their own checks.
      if (std::isnan(c.expected)) {
        EXPECT_TRUE(std::isnan(out.io[ch])) << c.what;
      } else if (std::isinf(c.expected)) {
        EXPECT_EQ(out.io[ch], c.expected) << c.what;
      } else {
        EXPECT_NEAR(out.io[ch], c.expected, 1e-6f) << c.what;
      }
    }
    // The io alpha of 0.125 must survive bit for bit even though the blurred alpha is 9.
    EXPECT_TRUE(sameBits(out.io[3], 0.125f)) << c.what;
    EXPECT_EQ(out.blurred, blurred) << c.what;
  }
}

// Each channel of each pixel on its own, the blur's alpha ignored, nothing
// outside the image touched (33 x 2: a partial block on the right).
TEST(FrequencySharpenHalation, EveryPixelAndChannelOnItsOwn) {
  // The slack floats past the image catch any write outside width x height x 4.
  const int w = 33, h = 2, slack = 16;
  std::vector<float> io = pvtest::noise(w * h * 4 + slack, 0.0f, 4.0f, 3);
  std::vector<float> blurred = pvtest::noise(io.size(), 0.0f, 4.0f, 4);
  const Out out = run(io, blurred, w, h, 0.125f);
  for (size_t i = 0; i < io.size(); ++i) {
    // Indices past the image and every fourth value (alpha) must come back unchanged.
    if (i >= size_t(w) * h * 4 || i % 4 == 3) {
      ASSERT_TRUE(sameBits(out.io[i], io[i])) << i;
    } else {
      // The difference rounded once, then one fused multiply-add onto the
      // blur: not the weighted mean 0.125 io + 0.875 blurred, which rounds
      // differently.
      const float difference = io[i] - blurred[i];
      ASSERT_TRUE(sameBits(out.io[i], std::fma(difference, 0.125f, blurred[i])))
          << i << ": " << out.io[i];
    }
  }
}

}  // namespace
