#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "gpu/kernels/luminance.h"
#include "tests/common/device_image.h"

namespace {

using pvtest::DeviceImage;

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

using Compress = void (*)(float*, float*, int, int);
using Expand = void (*)(const float*, float*, int, int);

struct Gamut {
  const char* name;
  Compress compress;
  Expand expand;
  double wr, wg, wb;  // luminance weights (the Y row of the gamut's RGB -> XYZ)
};

// Y rows from the published RGB -> XYZ matrices of each gamut.
const std::vector<Gamut> kGamuts = {
    {"Rec.709", RGBA_rec709_compress, RGBA_rec709_expand_sRGB, 0.2126390, 0.7151687, 0.0721923},
    {"Rec.2020", RGBA_rec2020_compress, RGBA_rec2020_expand_sRGB, 0.2627002, 0.6779981, 0.0593017},
    {"ACES AP0", RGBA_ACES_AP0_compress, RGBA_ACES_AP0_expand_sRGB, 0.3439665, 0.7281661,
     -0.0721325},
    {"ACES AP1", RGBA_ACES_AP1_compress, RGBA_ACES_AP1_expand_sRGB, 0.2722287, 0.6740817,
     0.0536895},
};

// The shoulder: identity up to mid grey, a natural-log curve above it.
double compressCurve(double y) {
  return y <= 0.18 ? y : 0.183516696 * std::log(1.0 + 284.357788 * y) - 0.545768857;
}

// Runs a compress or expand kernel over `img` as one row into a fresh
// second image; `firstAfter` receives what is left in the first image.
template <class First>
std::vector<float> run(void (*kernel)(First*, float*, int, int), const std::vector<float>& img,
                       std::vector<float>* firstAfter = nullptr) {
  DeviceImage first(img), dst(std::vector<float>(img.size(), -3.0f));
  const int n = static_cast<int>(img.size() / 4);
  PV_LAUNCH(kernel, pvtest::pixelGrid(n, 1), pvtest::pixelBlock(), first.get(), dst.get(), n, 1);
  if (firstAfter) *firstAfter = first.read();
  return dst.read();
}

std::vector<float> compressed(const Gamut& g, const std::vector<float>& img,
                              std::vector<float>* ioAfter = nullptr) {
  return run(g.compress, img, ioAfter);
}

std::vector<float> expanded(const Gamut& g, const std::vector<float>& img,
                            std::vector<float>* srcAfter = nullptr) {
  return run(g.expand, img, srcAfter);
}

TEST(LumaCompress, FollowsTheShoulderAndKeepsChannelRatios) {
  // The last two pixels lie where 1 + 284.357788 Y no longer fits in a
  // float; their zero channels must stay zero.
  const std::vector<float> img = {0.18f, 0.18f, 0.18f, 0.5f,  16.0f, 16.0f, 16.0f, 1.0f,
                                  3.0f,  1.0f,  0.25f, 0.75f, 0.05f, 0.1f,  0.02f, 1.0f,
                                  1e37f, 0.0f,  0.0f,  1.0f,  1e38f, 1e38f, 1e38f, 1.0f};
  for (const auto& g : kGamuts) {
    SCOPED_TRACE(g.name);
    std::vector<float> ioAfter;
    const auto out = compressed(g, img, &ioAfter);
    EXPECT_EQ(ioAfter, out) << "compress writes the same pixel to both images";
    for (size_t p = 0; p < img.size() / 4; ++p) {
      const float* in = &img[p * 4];
      const double y = g.wr * in[0] + g.wg * in[1] + g.wb * in[2];
      const double k = compressCurve(y) / y;
      for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(out[p * 4 + c], in[c] * k, 2e-5 * std::max(1.0, in[c] * k));
      EXPECT_EQ(out[p * 4 + 3], in[3]);
    }
  }
  // Grey 16 lands at about 1.0 in every gamut whose weights sum to 1.
  EXPECT_NEAR(compressed(kGamuts[0], {16.0f, 16.0f, 16.0f, 1.0f})[1], 1.0f, 1e-4f);
}

TEST(LumaCompress, LeavesLowLuminanceAloneAndBlacksOutUnusableLuminance) {
  // (1, -0.2, 0) in Rec.709 has luminance ~0.07: kept, negative green included.
  const auto kept = compressed(kGamuts[0], {1.0f, -0.2f, 0.0f, 0.3f});
  EXPECT_NEAR(kept[0], 1.0f, 1e-6f);
  EXPECT_NEAR(kept[1], -0.2f, 1e-6f);
  EXPECT_EQ(kept[2], 0.0f);

  // Pure AP0 blue has negative luminance; NaN and infinite channels leave no
  // usable luminance. All become exact black in both directions, alpha kept.
  const std::vector<float> bad = {0.0f, 0.0f, 1.0f, 0.25f, kNaN, 1.0f, 1.0f, 0.5f,
                                  kInf, 1.0f, 1.0f, 0.75f, 0.0f, 0.0f, 0.0f, 1.0f};
  const Gamut& ap0 = kGamuts[2];
  for (const auto& out : {compressed(ap0, bad), expanded(ap0, bad)}) {
    for (size_t p = 0; p < 4; ++p) {
      for (int c = 0; c < 3; ++c)
        EXPECT_EQ(out[p * 4 + c], 0.0f) << "pixel " << p << " channel " << c;
      EXPECT_EQ(out[p * 4 + 3], bad[p * 4 + 3]);
    }
  }
}

TEST(LumaExpand, InvertsTheCompressInEveryGamut) {
  const std::vector<float> img = {16.0f, 16.0f, 16.0f, 1.0f, 8.0f,  2.0f,  0.5f,  0.5f,
                                  0.12f, 0.3f,  0.05f, 0.2f, 0.18f, 0.18f, 0.18f, 1.0f};
  for (const auto& g : kGamuts) {
    SCOPED_TRACE(g.name);
    std::vector<float> srcAfter;
    const auto squeezed = compressed(g, img);
    const auto back = expanded(g, squeezed, &srcAfter);
    EXPECT_EQ(srcAfter, squeezed) << "expand leaves its source alone";
    for (size_t i = 0; i < img.size(); ++i)
      EXPECT_NEAR(back[i], img[i], 1e-4 * std::max(1.0f, img[i])) << i;
  }
}

TEST(LumaExpand, SaturatesInsteadOfOverflowing) {
  // Luminance 21: the exponential leaves single precision. The bright
  // channel saturates to a finite value, the zero channels stay zero.
  const auto out = expanded(kGamuts[0], {100.0f, 0.0f, 0.0f, 0.5f, 40.0f, 40.0f, 40.0f, 1.0f});
  for (size_t i = 0; i < out.size(); ++i) EXPECT_TRUE(std::isfinite(out[i])) << i;
  EXPECT_GT(out[0], 1e30f);
  EXPECT_EQ(out[1], 0.0f);
  EXPECT_EQ(out[2], 0.0f);
  EXPECT_EQ(out[3], 0.5f);
  EXPECT_GT(out[4], 1e30f);
}

TEST(LumaCompress, CoversExactlyAnOddSizedImage) {
  const int w = 33, h = 17;
  std::vector<float> img(static_cast<size_t>(w * h + 1) * 4, 16.0f);
  DeviceImage io(img), dst(std::vector<float>(img.size(), -1.0f));
  PV_LAUNCH(RGBA_rec2020_compress, pvtest::pixelGrid(w, h), pvtest::pixelBlock(), io.get(),
            dst.get(), w, h);
  const auto a = io.read(), b = dst.read();
  for (int p = 0; p <= w * h; ++p) {
    const bool inside = p < w * h;
    ASSERT_EQ(a[p * 4] < 2.0f, inside) << "pixel " << p;
    ASSERT_EQ(b[p * 4] < 0.0f, !inside) << "pixel " << p;
  }
}

}  // namespace
