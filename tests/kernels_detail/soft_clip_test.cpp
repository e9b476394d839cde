#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "gpu/kernels/soft_clip.cuh"
#include "gpu/kernels/soft_clip.h"
#include "tests/common/device_image.h"

namespace {

using pvtest::DeviceImage;

struct Controls {
  float hc, hr, sf, sr;
};

float clip(Controls c, float v) {
  return pv::softClipValue(pv::makeSoftClip(c.hc, c.hr, c.sf, c.sr), v);
}

TEST(SoftClip, WorkedValuesOfEachStage) {
  const Controls highlightOnly{0.8f, 1.0f, 0.0f, 0.0f};
  const Controls secondHighlight{1.0f, 6.0f, 0.0f, 0.0f};
  const Controls shadowOnly{1.0f, 1.0f, 1.5f, 0.0f};
  struct Case {
    Controls c;
    float in, out, tol;
  };
  const std::vector<Case> cases = {
      {highlightOnly, 1.8f, 0.966667f, 2e-6f}, {highlightOnly, 0.5f, 0.5f, 1e-6f},
      {highlightOnly, 0.8f, 0.8f, 1e-6f},      {secondHighlight, 1.5f, 0.98054f, 1e-5f},
      {secondHighlight, 0.88f, 0.88f, 1e-6f},  {shadowOnly, 0.05f, 0.09f, 1e-6f},
      {shadowOnly, 0.0f, 0.075f, 1e-6f},       {shadowOnly, 0.15f, 0.15f, 1e-6f},
      {shadowOnly, 0.7f, 0.7f, 1e-6f},
  };
  for (const auto& k : cases) {
    EXPECT_NEAR(clip(k.c, k.in), k.out, k.tol)
        << "hc " << k.c.hc << " hr " << k.c.hr << " sf " << k.c.sf << " in " << k.in;
  }
}

TEST(SoftClip, CurvesAreMonotoneAndStayWithinTheirLimits) {
  // Every stage on: highlights approach 1, shadows approach the floor sr.
  const Controls all{0.5f, 3.0f, 1.0f, -1.0f};
  float previous = -std::numeric_limits<float>::infinity();
  for (float v = -50.0f; v <= 50.0f; v += 0.01f) {
    const float out = clip(all, v);
    ASSERT_GE(out, previous) << "at " << v;
    ASSERT_LT(out, 1.0f) << "at " << v;
    ASSERT_GT(out, -1.0f) << "at " << v;
    previous = out;
  }
  // The highlight stage alone approaches 1 and never exceeds it.
  EXPECT_LT(clip({0.8f, 1.0f, 0.0f, 0.0f}, 1e6f), 1.0f);
  EXPECT_GT(clip({0.8f, 1.0f, 0.0f, 0.0f}, 1e6f), 0.999f);
  // The second shadow stage alone lifts negatives toward 0 from above.
  const float lifted = clip({1.0f, 1.0f, 0.0f, -1.5f}, -1.0f);
  EXPECT_GT(lifted, 0.0f);
  EXPECT_LT(lifted, 0.03f);
}

TEST(SoftClip, NeutralControlsStillRoundTripThroughOneMinus) {
  const Controls neutral{1.0f, 1.0f, 0.0f, 0.0f};
  EXPECT_EQ(clip(neutral, 1e-9f), 0.0f);
  EXPECT_EQ(clip(neutral, 0.25f), 0.25f);
  EXPECT_TRUE(std::isnan(clip({0.8f, 6.0f, 1.5f, -1.5f}, std::nanf(""))));
}

TEST(SoftClip, KernelsTransformColourOnlyAndCopyAlpha) {
  const int w = 33, h = 17;
  auto img = pvtest::noise(static_cast<size_t>(w * h) * 4, -0.5f, 3.0f);
  DeviceImage io(img), src(img), dst(std::vector<float>(img.size(), 0.0f));
  const Controls c{0.8f, 2.0f, 1.0f, -0.5f};
  PV_LAUNCH(highlights_shadows_Kernel, pvtest::pixelGrid(w, h), pvtest::pixelBlock(), io.get(), w,
            h, 4, c.hc, c.hr, c.sf, c.sr);
  PV_LAUNCH(highlights_shadows_Kernel_in_out, pvtest::pixelGrid(w, h), pvtest::pixelBlock(),
            src.get(), dst.get(), w, h, 4, c.hc, c.hr, c.sf, c.sr);
  const auto inPlace = io.read(), copied = dst.read(), source = src.read();
  EXPECT_EQ(source, img);
  for (size_t i = 0; i < img.size(); ++i) {
    const float expect = i % 4 == 3 ? img[i] : clip(c, img[i]);
    ASSERT_EQ(inPlace[i], expect) << "element " << i;
    ASSERT_EQ(copied[i], expect) << "element " << i;
  }
}

}  // namespace
