#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "gpu/kernels/lab.h"
#include "tests/kernels_detail/detail_cascade.h"
#include "tests/common/device_image.h"

namespace {

using pvtest::DeviceImage;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

using ToLab = void (*)(float*, float*, int, int, int);
using FromLab = void (*)(float*, int, int, int);
using Mat = std::array<double, 9>;

// RGB -> XYZ from published primaries and white chromaticities.
Mat rgbToXyz(double xr, double yr, double xg, double yg, double xb, double yb, double xw,
             double yw) {
  const double P[9] = {
      xr / yr,           xg / yg, xb / yb, 1, 1, 1, (1 - xr - yr) / yr, (1 - xg - yg) / yg,
      (1 - xb - yb) / yb};
  const double W[3] = {xw / yw, 1, (1 - xw - yw) / yw};
  // Solve P * s = W by Cramer's rule.
  auto det = [](const double* m) {
    return m[0] * (m[4] * m[8] - m[5] * m[7]) - m[1] * (m[3] * m[8] - m[5] * m[6]) +
           m[2] * (m[3] * m[7] - m[4] * m[6]);
  };
  const double d = det(P);
  double s[3];
  for (int c = 0; c < 3; ++c) {
    double m[9];
    for (int i = 0; i < 9; ++i) m[i] = (i % 3 == c) ? W[i / 3] : P[i];
    s[c] = det(m) / d;
  }
  Mat out;
  for (int i = 0; i < 9; ++i) out[i] = P[i] * s[i % 3];
  return out;
}

// CIE 1976 L*a*b* against the D65 reference white, normalized.
std::array<double, 3> referenceLab(const Mat& m, double r, double g, double b) {
  const double X = m[0] * r + m[1] * g + m[2] * b;
  const double Y = m[3] * r + m[4] * g + m[5] * b;
  const double Z = m[6] * r + m[7] * g + m[8] * b;
  auto f = [](double t) {
    const double d = 6.0 / 29.0;
    return t > d * d * d ? std::cbrt(t) : t / (3 * d * d) + 4.0 / 29.0;
  };
  const double fx = f(X / 0.950489), fy = f(Y), fz = f(Z / 1.08884);
  return {(116 * fy - 16) / 100, 500 * (fx - fy) / 200 + 0.5, 200 * (fy - fz) / 200 + 0.5};
}

struct LinearGamut {
  const char* name;
  ToLab to;
  ToLab toCompressed;
  FromLab from;
  FromLab fromExpanded;
  Mat toXyz;
};

const std::vector<LinearGamut>& gamuts() {
  static const std::vector<LinearGamut> g = {
      {"Rec.709", rec709_LAB, Lin_rec709_compress_LAB, LAB_Lin_rec709, LAB_Lin_rec709_expand,
       rgbToXyz(0.64, 0.33, 0.30, 0.60, 0.15, 0.06, 0.3127, 0.3290)},
      {"ACES AP0", ACES_AP0_LAB, Lin_ACES_AP0_compress_LAB, LAB_ACES_AP0, expand_LAB_ACES_AP0,
       rgbToXyz(0.7347, 0.2653, 0.0, 1.0, 0.0001, -0.0770, 0.32168, 0.33767)},
      {"ACES AP1", ACES_AP1_LAB, Lin_ACES_AP1_compress_LAB, LAB_ACES_AP1, expand_LAB_ACES_AP1,
       rgbToXyz(0.713, 0.293, 0.165, 0.830, 0.128, 0.044, 0.32168, 0.33767)},
      {"Rec.2020", rec2020_LAB, Lin_rec2020_compress_LAB, LAB_Lin_rec2020, LAB_Lin_rec2020_expand,
       rgbToXyz(0.708, 0.292, 0.170, 0.797, 0.131, 0.046, 0.3127, 0.3290)},
  };
  return g;
}

std::vector<float> toLab(ToLab kernel, const std::vector<float>& img, int w, int h,
                         std::vector<float>* detail) {
  DeviceImage io(img), det(detail ? *detail : std::vector<float>(img.size(), 0.0f));
  PV_LAUNCH(kernel, pvtest::pixelGrid(w, h), pvtest::pixelBlock(), io.get(), det.get(), w, h, 4);
  if (detail) *detail = det.read();
  return io.read();
}

std::vector<float> fromLab(FromLab kernel, const std::vector<float>& img, int w, int h) {
  DeviceImage io(img);
  PV_LAUNCH(kernel, pvtest::pixelGrid(w, h), pvtest::pixelBlock(), io.get(), w, h, 4);
  return io.read();
}

TEST(NormalizedLab, WorkedValues) {
  const auto white709 = toLab(rec709_LAB, {1, 1, 1, 0.5f, 0, 0, 0, 1}, 2, 1, nullptr);
  EXPECT_NEAR(white709[0], 1.0f, 2e-6f);
  EXPECT_NEAR(white709[1], 0.49997f, 5e-6f);
  EXPECT_NEAR(white709[2], 0.49993f, 5e-6f);
  EXPECT_EQ(white709[3], 0.5f);
  EXPECT_NEAR(white709[4], 0.0f, 1e-6f);
  EXPECT_NEAR(white709[5], 0.5f, 1e-6f);
  EXPECT_NEAR(white709[6], 0.5f, 1e-6f);
  // The ACES white is not adapted to D65.
  const auto whiteAP0 = toLab(ACES_AP0_LAB, {1, 1, 1, 1}, 1, 1, nullptr);
  EXPECT_NEAR(whiteAP0[0], 1.0f, 2e-6f);
  EXPECT_NEAR(whiteAP0[1], 0.50189f, 5e-6f);
  EXPECT_NEAR(whiteAP0[2], 0.52512f, 5e-6f);
  // Grey 8 compressed on the way in, expanded on the way out.
  const auto grey = toLab(Lin_rec709_compress_LAB, {8, 8, 8, 1}, 1, 1, nullptr);
  EXPECT_NEAR(grey[0], 0.948585f, 2e-6f);
  const auto back = fromLab(LAB_Lin_rec709_expand, grey, 1, 1);
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(back[c], 8.0f, 2e-4f);
}

TEST(NormalizedLab, MatchesTheCieFormulasInEveryGamut) {
  // Saturated, dark (linear segment), negative and bright colours.
  const std::vector<std::array<float, 3>> colours = {
      {0.18f, 0.18f, 0.18f}, {1, 0, 0}, {0, 1, 0},          {0, 0, 1}, {0.002f, 0.001f, 0.003f},
      {0.5f, -0.05f, 0.2f},  {4, 2, 1}, {0.05f, 0.3f, 0.9f}};
  for (const auto& g : gamuts()) {
    SCOPED_TRACE(g.name);
    std::vector<float> img;
    for (const auto& c : colours) img.insert(img.end(), {c[0], c[1], c[2], 1.0f});
    const auto lab = toLab(g.to, img, static_cast<int>(colours.size()), 1, nullptr);
    for (size_t p = 0; p < colours.size(); ++p) {
      const auto ref = referenceLab(g.toXyz, colours[p][0], colours[p][1], colours[p][2]);
      for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(lab[p * 4 + c], ref[c], 2e-5) << "colour " << p << " channel " << c;
    }
  }
}

TEST(NormalizedLab, RoundTripsAndKeepsAlphaAndTheDetailChannels) {
  const int w = 33, h = 17;
  const auto img = pvtest::noise(static_cast<size_t>(w * h) * 4, -0.1f, 4.0f, 21);
  const auto detailIn = pvtest::noise(img.size(), 2.0f, 3.0f, 22);
  for (const auto& g : gamuts()) {
    for (bool squeeze : {false, true}) {
      SCOPED_TRACE(testing::Message() << g.name << (squeeze ? " compressed" : ""));
      auto detail = detailIn;
      const auto lab = toLab(squeeze ? g.toCompressed : g.to, img, w, h, &detail);
      const auto back = fromLab(squeeze ? g.fromExpanded : g.from, lab, w, h);
      for (size_t i = 0; i < img.size(); ++i) {
        if (i % 4 == 3) {
          ASSERT_EQ(lab[i], img[i]);
          ASSERT_EQ(back[i], img[i]);
        }
        ASSERT_EQ(detail[i], i % 4 == 0 ? 0.0f : detailIn[i]) << "detail element " << i;
      }
      for (size_t p = 0; p < img.size() / 4; ++p) {
        const float* in = &img[p * 4];
        // A compressed pixel of non-positive luminance comes back black.
        const bool dark =
            squeeze && g.toXyz[3] * in[0] + g.toXyz[4] * in[1] + g.toXyz[5] * in[2] <= 0;
        // The Rec.2020 compress goes to XYZ with a matrix for a slightly
        // different D65 than the way back, which costs a few parts in 10^4.
        const float tol = squeeze && g.to == rec2020_LAB ? 1e-3f : 2e-4f;
        for (int c = 0; c < 3; ++c) {
          const float expect = dark ? 0.0f : in[c];
          ASSERT_NEAR(back[p * 4 + c], expect, tol * std::max(1.0f, std::abs(expect)))
              << "pixel " << p;
        }
      }
    }
  }
}

TEST(NormalizedLab, GenericKernelsFollowTheEncoding) {
  // Mode 0 is linear Rec.709: the generic pair agrees with the dedicated one
  // and round-trips; a log encoding round-trips its code values.
  const auto img = pvtest::noise(4 * 16, 0.02f, 0.95f, 31);
  DeviceImage io(img), det(std::vector<float>(img.size(), 1.0f));
  PV_LAUNCH(ColorSpace_LAB, pvtest::pixelGrid(16, 1), pvtest::pixelBlock(), io.get(), det.get(), 16,
            1, 4, 0);
  const auto generic = io.read();
  const auto dedicated = toLab(rec709_LAB, img, 16, 1, nullptr);
  const auto detail = det.read();
  for (size_t i = 0; i < img.size(); ++i) {
    ASSERT_NEAR(generic[i], dedicated[i], 2e-6f) << i;
    ASSERT_EQ(detail[i], i % 4 == 0 ? 0.0f : 1.0f) << "detail element " << i;
  }
  for (int mode : {0, 11, 15, 45}) {
    SCOPED_TRACE(testing::Message() << "mode " << mode);
    DeviceImage codes(img);
    PV_LAUNCH(ColorSpace_LAB, pvtest::pixelGrid(16, 1), pvtest::pixelBlock(), codes.get(),
              det.get(), 16, 1, 4, mode);
    PV_LAUNCH(LAB_Colorspace, pvtest::pixelGrid(16, 1), pvtest::pixelBlock(), codes.get(), 16, 1, 4,
              mode);
    const auto back = codes.read();
    for (size_t i = 0; i < img.size(); ++i) ASSERT_NEAR(back[i], img[i], 1e-4f) << i;
  }
}

TEST(NormalizedLab, NonFiniteInputBecomesFiniteLab) {
  // NaN counts as 0; infinities and huge values are bounded.
  const std::vector<float> bad = {kNaN, 0.5f, 0.25f, 1.0f, kInf, -kInf,
                                  1.0f, 1.0f, 3e38f, kNaN, kNaN, 1.0f};
  const std::vector<float> clean = {0.0f, 0.5f, 0.25f, 1.0f};
  std::vector<std::pair<const char*, std::vector<float>>> outputs;
  for (const auto& g : gamuts()) {
    const auto lab = toLab(g.to, bad, 3, 1, nullptr);
    const auto zeroed = toLab(g.to, clean, 1, 1, nullptr);
    for (int c = 0; c < 3; ++c) EXPECT_EQ(lab[c], zeroed[c]) << g.name << " channel " << c;
    outputs.push_back({g.name, lab});
    outputs.push_back({g.name, toLab(g.toCompressed, bad, 3, 1, nullptr)});
  }
  for (int mode : {0, 2, 11, 15, 46}) {
    DeviceImage io(bad), det(std::vector<float>(bad.size(), 0.0f));
    PV_LAUNCH(ColorSpace_LAB, pvtest::pixelGrid(3, 1), pvtest::pixelBlock(), io.get(), det.get(), 3,
              1, 4, mode);
    outputs.push_back({"generic", io.read()});
  }
  for (const auto& [name, out] : outputs) {
    for (size_t i = 0; i < out.size(); ++i) {
      if (i % 4 != 3) {
        EXPECT_TRUE(std::isfinite(out[i])) << name << " element " << i << " = " << out[i];
      }
    }
  }
}

// A highlight far above diffuse white comes back from Lab, through a detail
// pass whose bands add back up to L, as it went in.
TEST(NormalizedLab, BrightHighlightSurvivesANeutralDetailPass) {
  const int w = 33, h = 17;
  auto img = pvtest::noise(static_cast<size_t>(w * h) * 4, 0.05f, 1.0f, 17);
  const size_t hot = (8 * w + 16) * 4;
  img[hot] = img[hot + 1] = img[hot + 2] = 1e5f;
  for (const auto& g : gamuts()) {
    const auto lab = toLab(g.to, img, w, h, nullptr);
    const auto detailed = pvtest::detailPass(lab, w, h, {1, 1, 1, 1, 1, 1.0f + 0x1p-20f});
    const auto back = fromLab(g.from, detailed, w, h);
    for (int c = 0; c < 3; ++c) {
      EXPECT_NEAR(back[hot + c], 1e5f, 1e5f * 1e-3f) << g.name << " channel " << c;
    }
  }
}

// The expand on the way back from Lab saturates its gain at the largest
// finite float instead of overflowing. A detail pass can lift L past what
// any finite luminance compresses to (about 16.3, L 2.78): there the
// brightest channel is held at the largest float, but a channel below the
// luminance keeps its share instead of becoming infinite too, and alpha is
// left alone.
TEST(NormalizedLab, ExpandingFromLabSaturates) {
  const float kMax = std::numeric_limits<float>::max();
  for (const auto& g : gamuts()) {
    const std::vector<float> lab = {3.0f, -0.6f, 0.5f, 0.75f};  // deep green, luminance about 20
    const auto plain = fromLab(g.from, lab, 1, 1);
    const auto out = fromLab(g.fromExpanded, lab, 1, 1);
    const int low = plain[0] < plain[2] ? 0 : 2;  // red or blue sits far below green
    ASSERT_LT(std::abs(plain[low]), 0.5f * plain[1]) << g.name;
    for (int c = 0; c < 3; ++c) {
      EXPECT_TRUE(std::isfinite(out[c])) << g.name << " channel " << c;
    }
    EXPECT_EQ(out[1], kMax) << g.name;
    EXPECT_EQ(std::signbit(out[low]), std::signbit(plain[low])) << g.name;
    EXPECT_LT(std::abs(out[low]), 0.75f * kMax) << g.name;
    EXPECT_EQ(out[3], 0.75f);
  }
}

TEST(NormalizedLab, OneNaNPixelStaysLocalThroughTheDetailPass) {
  const int w = 64, h = 64, nx = 20, ny = 41;
  auto img = pvtest::noise(static_cast<size_t>(w * h) * 4, 0.05f, 2.0f, 41);
  auto withNaN = img;
  withNaN[(ny * w + nx) * 4 + 1] = kNaN;
  auto run = [&](const std::vector<float>& in) {
    const auto lab = toLab(rec709_LAB, in, w, h, nullptr);
    const auto detailed = pvtest::detailPass(lab, w, h, {1.5f, 1, 1.2f, 1, 1, 1});
    return fromLab(LAB_Lin_rec709, detailed, w, h);
  };
  const auto a = run(img), b = run(withNaN);
  int far = 0;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const bool near = std::abs(x - nx) <= 12 && std::abs(y - ny) <= 12;
      for (int c = 0; c < 4; ++c) {
        const size_t i = (static_cast<size_t>(y) * w + x) * 4 + c;
        ASSERT_TRUE(std::isfinite(b[i])) << x << "," << y;
        if (!near) {
          ASSERT_NEAR(b[i], a[i], 1e-5f * std::max(1.0f, std::abs(a[i])))
              << x << "," << y << " channel " << c;
        }
      }
      far += !near;
    }
  }
  EXPECT_GT(far, w * h / 2);
}

}  // namespace
