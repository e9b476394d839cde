#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

#include "gpu/kernels/detail.h"
#include "gpu/separable_blur.h"
#include "tests/kernels_detail/detail_cascade.h"
#include "tests/common/device_image.h"

namespace {

using pvtest::DeviceImage;

constexpr float kInf = std::numeric_limits<float>::infinity();

TEST(DetailKernels, PitchSharpAddsOneWeightedDifferenceInOneRounding) {
  // Channel 0 fine, channel 1 coarse, channel 2 detail, channel 3 untouched.
  const float e = 0x1p-12f;
  const std::vector<float> img = {
      1.0f, 0.25f, 0.5f, 9.0f, 0.3f, 0.3f, 0.125f, 9.0f, 1.0f + e, 0.0f, -(1.0f + 2 * e), 9.0f};
  auto run = [&](float amount) {
    DeviceImage io(img);
    PV_LAUNCH(pitch_sharp, pvtest::rowGrid(3, 1), pvtest::rowBlock(), 3, 1, io.get(), io.get() + 1,
              io.get() + 2, amount, 4);
    return io.read();
  };
  const auto two = run(2.0f);
  EXPECT_EQ(two[2], 0.5f + 0.75f * 2.0f);
  EXPECT_EQ(two[6], 0.125f);  // fine == coarse adds exactly 0
  // (1 + e)^2 - (1 + 2e) = e^2 exactly; rounding the product on its own
  // would lose it.
  EXPECT_EQ(run(1.0f + e)[10], e * e);
  const auto zero = run(0.0f);
  for (size_t i = 0; i < img.size(); ++i)
    EXPECT_EQ(zero[i], img[i]) << "amount 0 changes nothing, element " << i;
  for (size_t i = 3; i < img.size(); i += 4) EXPECT_EQ(two[i], 9.0f);
}

TEST(DetailKernels, CopyYCopiesOneChannelBitForBit) {
  // Rows narrower than one block and rows spanning two.
  for (const auto& [w, h] : {std::pair{33, 17}, std::pair{1100, 2}}) {
    auto img = pvtest::noise(static_cast<size_t>(w * h) * 4, -1.0f, 1.0f);
    img[1] = std::nanf("");
    img[5] = kInf;
    img[9] = -kInf;
    DeviceImage io(img);
    PV_LAUNCH(CopyY, pvtest::rowGrid(w, h), pvtest::rowBlock(), io.get() + 1, io.get() + 3, w, h,
              4);
    const auto out = io.read();
    for (size_t p = 0; p < img.size() / 4; ++p) {
      ASSERT_EQ(std::memcmp(&out[p * 4 + 3], &img[p * 4 + 1], sizeof(float)), 0) << "pixel " << p;
      for (int c = 0; c < 3; ++c) {
        if (!std::isnan(img[p * 4 + c])) {
          ASSERT_EQ(out[p * 4 + c], img[p * 4 + c]) << "pixel " << p;
        }
      }
    }
  }
}

TEST(DetailKernels, PitchAccumulateGathersTheNewLabPixel) {
  const std::vector<float> src = {0.9f, 0.4f, 0.6f, 0.25f};
  const std::vector<float> dst = {0.05f, -1.0f, 0.5f, -2.0f};  // detail, unused, widest blur, work
  DeviceImage s(src), d(dst);
  PV_LAUNCH(pitch_accumulate, pvtest::rowGrid(1, 1), pvtest::rowBlock(), 1, 1, s.get(), d.get(), 4);
  EXPECT_EQ(d.read(), (std::vector<float>{0.05f + 0.5f, 0.4f, 0.6f, 0.25f}));
  EXPECT_EQ(s.read(), src);
}

TEST(DetailKernels, NeutralBandsAddBackUpToTheInput) {
  const int w = 33, h = 17;
  const auto img = pvtest::noise(static_cast<size_t>(w * h) * 4, 0.0f, 1.0f, 5);
  // All gains 1 (one level), or only the widest band off neutral with every
  // level running at gain 1 below it: the bands telescope back to L.
  for (const auto& gains :
       {std::vector<float>{1, 1, 1, 1, 1, 1}, std::vector<float>{1, 1, 1, 1, 1, 1.0f + 0x1p-20f}}) {
    const auto out = pvtest::detailPass(img, w, h, gains);
    for (size_t i = 0; i < img.size(); ++i) {
      if (i % 4 == 0)
        ASSERT_NEAR(out[i], img[i], 4e-6f) << "L at " << i;
      else
        ASSERT_EQ(out[i], img[i]) << "a, b or alpha at " << i;
    }
  }
}

TEST(DetailKernels, BandGainsShapeTheirOwnFrequencies) {
  const int w = 33, h = 17;
  const auto img = pvtest::noise(static_cast<size_t>(w * h) * 4, 0.0f, 1.0f, 9);
  // Soprano 0 removes the finest band: the result is the 0.4-pixel blur of L.
  const auto flat = pvtest::detailPass(img, w, h, {0, 1, 1, 1, 1, 1});
  DeviceImage io(img), plane(std::vector<float>(static_cast<size_t>(w * h), 0.0f));
  pv::separableBlur(io.get(), io.get(), plane.get(), w, h, 0.4f, 4);
  const auto blurred = io.read();
  for (size_t i = 0; i < img.size(); i += 4) ASSERT_NEAR(flat[i], blurred[i], 2e-6f) << i;
  // Doubling the third band adds its difference once more: the result
  // moves away from the input by exactly that band, the 0.8-pixel level
  // (0.4 then 0.8) minus the 1.6-pixel level built on it.
  const auto base = pvtest::detailPass(img, w, h, {1, 1, 1, 1, 1, 1.0f + 0x1p-20f});
  const auto boosted = pvtest::detailPass(img, w, h, {1, 1, 2, 1, 1, 1.0f + 0x1p-20f});
  DeviceImage level(img);
  pv::separableBlur(level.get(), level.get(), plane.get(), w, h, 0.4f, 4);
  pv::separableBlur(level.get(), level.get(), plane.get(), w, h, 0.8f, 4);
  const auto second = level.read();
  pv::separableBlur(level.get(), level.get(), plane.get(), w, h, 1.6f, 4);
  const auto third = level.read();
  double largest = 0;
  for (size_t i = 0; i < img.size(); i += 4) {
    const double band = double(second[i]) - third[i];
    ASSERT_NEAR(boosted[i] - base[i], band, 4e-6) << "pixel " << i / 4;
    largest = std::max(largest, std::abs(band));
  }
  EXPECT_GT(largest, 0.01) << "the band is not empty";
}

}  // namespace
