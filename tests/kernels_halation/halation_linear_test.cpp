// halation_linear: the glow composite, checked before encoding through the
// LogC4 mode (47), whose curve is inverted here from ARRI's published
// parameters.
#include <gtest/gtest.h>

#include <cuda_runtime.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "gpu/kernels/halation/halation_linear.h"
#include "gpu/launch.h"
#include "tests/common/device_image.h"

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr int kLogC4 = 47;

// ARRI LogC4, log segment: a = (2^18 - 16) / 117.45, b = (1023 - 95) / 1023,
// c = 95 / 1023; code = (log2(a x + 64) - 6) * b / 14 + c.
double logC4(double x) {
  const double a = (262144.0 - 16.0) / 117.45, b = (1023.0 - 95.0) / 1023.0, c = 95.0 / 1023.0;
  return (std::log2(a * x + 64.0) - 6.0) * b / 14.0 + c;
}

bool sameBits(float a, float b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

struct Params {
  float weight[3] = {1.0f, 0.15f, 0.07f};  // the parameters' defaults
  float mix[3] = {0.7f, 0.7f, 0.7f};
  float saturation = 1.0f;
  int mode = kLogC4;
};

struct Out {
  std::vector<float> glow, dst, orig;
};

Out run(const std::vector<float>& glow, const std::vector<float>& orig, int w, int h,
        const Params& p, float dstFill = -5.0f) {
  pvtest::DeviceImage dGlow(glow), dDst(std::vector<float>(glow.size(), dstFill)), dOrig(orig);
  PV_LAUNCH(halation_linear, pvtest::pixelGrid(w, h), pvtest::pixelBlock(), dGlow.get(), dDst.get(),
            dOrig.get(), w, h, p.weight[0], p.weight[1], p.weight[2], p.mix[0], p.mix[1], p.mix[2],
            p.saturation, p.mode, 4);
  return {dGlow.read(), dDst.read(), dOrig.read()};
}

TEST(HalationLinear, CompositeCases) {
  struct Case {
    const char* what;
    float glow[3], orig[3];
    Params params;
    double linear[3];  // the composite before encoding
  };
  Params defaults;
  Params plain;  // weight 1, mix 1: the mean of glow and unblurred value
  plain.weight[0] = plain.weight[1] = plain.weight[2] = 1.0f;
  plain.mix[0] = plain.mix[1] = plain.mix[2] = 1.0f;
  Params grey = plain;
  grey.saturation = 0.0f;
  Params noGlow = defaults;
  noGlow.weight[0] = noGlow.weight[1] = noGlow.weight[2] = 0.0f;
  Params noMix = defaults;
  noMix.mix[0] = noMix.mix[1] = noMix.mix[2] = 0.0f;
  Params mixes = plain;
  mixes.mix[0] = 0.25f;
  mixes.mix[1] = 0.5f;
  Params half = plain;
  half.saturation = 0.5f;
  const double yB = -0.0360019;  // the blue term of AWG4's luminance row
  const double yR = 0.2545242, yG = 0.7814777;
  const Case cases[] = {
      {"the defaults",
       {2, 2, 2},
       {1, 1, 1},
       defaults,
       {0.7 * 1.5 + 0.3, 0.7 * 1.3 / 1.15 + 0.3, 0.7 * 1.14 / 1.07 + 0.3}},
      {"saturation 1 keeps a blue glow", {0, 0, 1}, {1, 1, 1}, plain, {0.5, 0.5, 1.0}},
      {"saturation 0 greys a blue glow",
       {0, 0, 1},
       {1, 1, 1},
       grey,
       {(1 + yB) / 2, (1 + yB) / 2, (1 + yB) / 2}},
      {"saturation 0.5 on a red glow",
       {2, 0, 0},
       {0, 0, 0},
       half,
       {(0.5 * 2 + 0.5 * 2 * yR) / 2, 0.5 * 2 * yR / 2, 0.5 * 2 * yR / 2}},
      {"saturation 0 on green",
       {0, 1, 0},
       {0.5, 0.5, 0.5},
       grey,
       {(yG + 0.5) / 2, (yG + 0.5) / 2, (yG + 0.5) / 2}},
      {"no glow weight keeps the frame", {9, 9, 9}, {0.3, 0.4, 0.5}, noGlow, {0.3, 0.4, 0.5}},
      {"no mix keeps the frame", {9, 9, 9}, {0.3, 0.4, 0.5}, noMix, {0.3, 0.4, 0.5}},
      {"mixes per channel", {3, 3, 3}, {1, 1, 1}, mixes, {0.25 * 2 + 0.75, 0.5 * 2 + 0.5, 2}},
      {"top of the working space",
       {469.8f, 469.8f, 469.8f},
       {469.8f, 469.8f, 469.8f},
       plain,
       {469.8, 469.8, 469.8}},
  };
  for (const Case& c : cases) {
    const std::vector<float> glow = {c.glow[0], c.glow[1], c.glow[2], 0.375f};
    const std::vector<float> orig = {c.orig[0], c.orig[1], c.orig[2], 0.625f};
    const Out out = run(glow, orig, 1, 1, c.params);
    for (int ch = 0; ch < 3; ++ch) {
      EXPECT_NEAR(out.dst[ch], logC4(std::max(c.linear[ch], 0.0)), 2e-6)
          << c.what << " channel " << ch;
      EXPECT_TRUE(sameBits(out.glow[ch], out.dst[ch])) << c.what;
    }
    EXPECT_TRUE(sameBits(out.glow[3], 0.375f)) << c.what;
    EXPECT_TRUE(sameBits(out.dst[3], -5.0f)) << c.what;
    EXPECT_EQ(out.orig, orig) << c.what;
  }
  EXPECT_NEAR(logC4(469.8), 1.0, 1e-5);
}

// LogC4 floors the composite at 0: NaN and negative values give the code
// of 0, and nothing caps large values.
TEST(HalationLinear, LogC4FloorsNaNAndNegatives) {
  Params plain;
  plain.weight[0] = plain.weight[1] = plain.weight[2] = 1.0f;
  plain.mix[0] = plain.mix[1] = plain.mix[2] = 1.0f;
  const std::vector<float> glow = {kNaN, -3.0f, 2000.0f, 1.0f};
  const std::vector<float> orig = {0.5f, 1.0f, 2000.0f, 1.0f};
  const Out out = run(glow, orig, 1, 1, plain);
  EXPECT_NEAR(out.dst[0], 0.0928641260, 1e-6);
  EXPECT_NEAR(out.dst[1], 0.0928641260, 1e-6);
  EXPECT_NEAR(out.dst[2], logC4(2000.0), 2e-6);
  EXPECT_GT(out.dst[2], 1.0f);
}

// A NaN saturation is not 1: the glow goes through the desaturation and
// comes out NaN, which LogC4 floors to the code of 0. A mix of exactly 1
// skips the blend, so even an infinite unblurred value is kept (the blend
// would turn it into NaN through 0 x infinity).
TEST(HalationLinear, NaNSaturationAndAMixOfExactlyOne) {
  const float kInf = std::numeric_limits<float>::infinity();
  Params nanSaturation;
  nanSaturation.saturation = kNaN;
  const Out grey = run({0.5f, 1.0f, 2.0f, 1.0f}, {0.5f, 0.5f, 0.5f, 1.0f}, 1, 1, nanSaturation);
  for (int ch = 0; ch < 3; ++ch) EXPECT_NEAR(grey.dst[ch], 0.0928641260, 1e-6) << ch;

  Params keep;
  keep.mix[0] = keep.mix[1] = keep.mix[2] = 1.0f;
  const Out kept = run({1.0f, 1.0f, 1.0f, 1.0f}, {kInf, 0.5f, kInf, 1.0f}, 1, 1, keep);
  EXPECT_GT(kept.dst[0], 1.0f);
  EXPECT_NEAR(kept.dst[1], logC4((1.0 * 0.15 + 0.5) / 1.15), 2e-6);
  EXPECT_GT(kept.dst[2], 1.0f);
}

// Another encoding goes through the colour matrices and its own curve: a
// neutral composite stays neutral in every D65 encoding, here Rec.709 linear
// (mode 0), and ARRI LogC3 (mode 11) puts mid grey 0.18 at its published
// code 0.391.
TEST(HalationLinear, OtherModesEncodeTheComposite) {
  const struct {
    int mode;
    float glow, orig, code;
  } cases[] = {{0, 0.4f, 0.2f, 0.3f}, {11, 0.18f, 0.18f, 0.391f}};
  for (const auto& c : cases) {
    Params p;
    p.mode = c.mode;
    p.weight[0] = p.weight[1] = p.weight[2] = 1.0f;
    p.mix[0] = p.mix[1] = p.mix[2] = 1.0f;
    const Out out = run({c.glow, c.glow, c.glow, 1.0f}, {c.orig, c.orig, c.orig, 1.0f}, 1, 1, p);
    for (int ch = 0; ch < 3; ++ch)
      EXPECT_NEAR(out.dst[ch], c.code, 1e-3f) << "mode " << c.mode << " channel " << ch;
  }
}

// Threads outside the image touch nothing (33 x 2: a partial block).
TEST(HalationLinear, NothingOutsideTheImage) {
  const int w = 33, h = 2, slack = 12;
  const std::vector<float> glow = pvtest::noise(w * h * 4 + slack, 0.0f, 2.0f, 8);
  const std::vector<float> orig = pvtest::noise(glow.size(), 0.0f, 2.0f, 9);
  const Out out = run(glow, orig, w, h, Params{});
  for (size_t i = size_t(w) * h * 4; i < glow.size(); ++i) {
    ASSERT_TRUE(sameBits(out.glow[i], glow[i]));
    ASSERT_TRUE(sameBits(out.dst[i], -5.0f));
  }
}

}  // namespace
