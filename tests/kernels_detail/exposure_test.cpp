#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "gpu/kernels/exposure.h"
#include "tests/common/device_image.h"

namespace {

using pvtest::DeviceImage;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

struct ExposureCase {
  const char* name;
  bool offsetMode;
  float amount;
  std::vector<float> in;   // one RGBA pixel
  std::vector<float> out;  // expected RGB
};

// Runs one pixel through the in-place and the copying kernel of a mode.
void runBoth(const ExposureCase& c, std::vector<float>& inPlace, std::vector<float>& copied,
             std::vector<float>& source) {
  DeviceImage io(c.in), src(c.in), dst(std::vector<float>(4, -7.0f));
  if (c.offsetMode) {
    PV_LAUNCH(exposure_log, pvtest::pixelGrid(1, 1), pvtest::pixelBlock(), io.get(), 1, 1, c.amount,
              4);
    PV_LAUNCH(exposure_log_in_out, pvtest::pixelGrid(1, 1), pvtest::pixelBlock(), src.get(),
              dst.get(), 1, 1, c.amount, 4);
  } else {
    PV_LAUNCH(exposure_linear_gamma, pvtest::pixelGrid(1, 1), pvtest::pixelBlock(), io.get(), 1, 1,
              c.amount, 4);
    PV_LAUNCH(exposure_linear_gamma_in_out, pvtest::pixelGrid(1, 1), pvtest::pixelBlock(),
              src.get(), dst.get(), 1, 1, c.amount, 4);
  }
  inPlace = io.read();
  copied = dst.read();
  source = src.read();
}

TEST(Exposure, GainAndOffsetClampPerChannelAndKeepAlpha) {
  const std::vector<ExposureCase> cases = {
      {"gain 2", false, 2.0f, {0.25f, 300.0f, -0.1f, 0.7f}, {0.5f, 469.8f, 0.0f}},
      {"gain far above the ceiling",
       false,
       1e30f,
       {1.0f, 0.0f, 1e-3f, 0.5f},
       {469.8f, 0.0f, 469.8f}},
      {"gain on NaN", false, 2.0f, {kNaN, 0.1f, 0.2f, 1.0f}, {0.0f, 0.2f, 0.4f}},
      {"offset 0.1", true, 0.1f, {0.95f, 0.5f, -0.2f, 1.0f}, {1.0f, 0.6f, 0.0f}},
      {"offset on NaN", true, 0.1f, {0.3f, kNaN, 0.0f, 0.25f}, {0.4f, 0.0f, 0.1f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<float> inPlace, copied, source;
    runBoth(c, inPlace, copied, source);
    for (int ch = 0; ch < 3; ++ch) {
      EXPECT_FLOAT_EQ(inPlace[ch], c.out[ch]) << "channel " << ch;
      EXPECT_EQ(copied[ch], inPlace[ch]) << "channel " << ch;
      EXPECT_LE(inPlace[ch], 469.8f);  // never above the single-precision ceiling
    }
    EXPECT_EQ(inPlace[3], c.in[3]);
    EXPECT_EQ(copied[3], c.in[3]);
    for (int ch = 0; ch < 4; ++ch) {
      if (!std::isnan(c.in[ch])) {
        EXPECT_EQ(source[ch], c.in[ch]) << "source changed, channel " << ch;
      }
    }
  }
}

TEST(Exposure, CopyingKernelsCarryNaNAlphaAndInPlaceKernelsLeaveIt) {
  const std::vector<float> pixel = {0.5f, 0.5f, 0.5f, kNaN};
  DeviceImage io(pixel), dst(std::vector<float>(4, 0.0f));
  PV_LAUNCH(exposure_linear_gamma, pvtest::pixelGrid(1, 1), pvtest::pixelBlock(), io.get(), 1, 1,
            2.0f, 4);
  PV_LAUNCH(exposure_log_in_out, pvtest::pixelGrid(1, 1), pvtest::pixelBlock(), io.get(), dst.get(),
            1, 1, 0.0f, 4);
  EXPECT_TRUE(std::isnan(io.read()[3]));
  EXPECT_TRUE(std::isnan(dst.read()[3]));
}

TEST(Exposure, CoversExactlyTheImageOnAnOddSize) {
  // 33 x 17 pixels inside a buffer with one spare pixel: every pixel is
  // doubled, the spare one is not touched.
  const int w = 33, h = 17;
  std::vector<float> img(static_cast<size_t>(w * h + 1) * 4, 0.125f);
  DeviceImage io(img);
  PV_LAUNCH(exposure_linear_gamma, pvtest::pixelGrid(w, h), pvtest::pixelBlock(), io.get(), w, h,
            2.0f, 4);
  const auto out = io.read();
  for (int p = 0; p <= w * h; ++p) {
    const float expect = p < w * h ? 0.25f : 0.125f;
    ASSERT_EQ(out[p * 4 + 0], expect) << "pixel " << p;
    ASSERT_EQ(out[p * 4 + 2], expect) << "pixel " << p;
    ASSERT_EQ(out[p * 4 + 3], 0.125f) << "alpha of pixel " << p;
  }
}

}  // namespace
