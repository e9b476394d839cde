// The developer diffusion kernels: the developer in and out of the LogC4
// code, and the one-sided clipped detail.
#include <gtest/gtest.h>

#include <cuda_runtime.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "gpu/kernels/film_lab/diffusion.h"
#include "gpu/launch.h"
#include "gpu/separable_blur.h"
#include "tests/common/device_image.h"

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
// Lab units per unit of working linear value. The reset divides the developer by this before
// encoding, and the accumulate multiplies the decoded sum by it.
constexpr double kLab = 880.037292;
// The LogC4 code of linear 0; encode(0) gives exactly this.
constexpr double kBlack = 95.0 / 1023.0;

// ARRI LogC4's published log segment.
const double kA = (std::pow(2.0, 18.0) - 16.0) / 117.45;
const double kB = (1023.0 - 95.0) / 1023.0;
// Turns a linear value into its code. decode is the inverse, so decode(encode(x)) returns x up to
// rounding.
double encode(double x) {
  return (std::log2(kA * x + 64.0) - 6.0) / 14.0 * kB + kBlack;
}
double decode(double t) {
  return (std::pow(2.0, 14.0 * (t - kBlack) / kB + 6.0) - 64.0) / kA;
}

bool sameBits(float a, float b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// The developer values run through the reset as one row of pixels. The output planes start at -1
// and -2, so an unwritten pixel cannot pass, and the developer plane must come back unchanged.
// 158.41 is about 0.18 x kLab, and 1e9 lies far past the top, where the code is capped at 1.
TEST(DiffuseReset, WritesTheSameLogC4CodeOfTheLinearDeveloperIntoBothPlanes) {
  struct Case {
    float developer;
    double code;
    double tolerance;
  };
  const Case cases[] = {
      {0.0f, kBlack, 1e-7},
      {1.0f, 0.0965, 1e-4},  // a developer near 1 sits just above black
      {0.83f, encode(0.83 / kLab), 1e-6},
      {158.41f, 0.2784, 1e-4},  // 0.18 linear
      {880.037292f, encode(1.0), 2e-6},
      {1e9f, 1.0, 2e-6},  // capped at the top of the working space
  };
  const int n = sizeof cases / sizeof cases[0];
  std::vector<float> developer;
  for (const Case& c : cases) developer.push_back(c.developer);
  pvtest::DeviceImage d(developer), a(std::vector<float>(n, -1.0f)),
      b(std::vector<float>(n, -2.0f));
  PV_LAUNCH(film_lab_diffuse_reset_pfe, pvtest::pixelGrid(n, 1), pvtest::pixelBlock(), d.get(),
            a.get(), b.get(), n, 1);
  cudaDeviceSynchronize();
  const auto codeA = a.read(), codeB = b.read();
  for (int k = 0; k < n; ++k) {
    EXPECT_NEAR(codeA[k], cases[k].code, cases[k].tolerance) << cases[k].developer;
    // A bit comparison: both planes must hold one identical code, not two close ones.
    EXPECT_TRUE(sameBits(codeA[k], codeB[k])) << cases[k].developer;
  }
  EXPECT_EQ(d.read(), developer);
}

// The kernel writes amount x (detail - blurred), clamped to [0, 1], into the detail plane. For
// example, 0.5 x (0.375 - 0.125) = 0.125, and NaN comes out 0. Each buffer has a second float that
// must survive, and blurred is only read.
TEST(PitchSharpFilmLab, KeepsOnlyTheDetailWithTheSignOfTheAmount) {
  struct Case {
    const char* what;
    float detail, blurred, amount, out;
  };
  const Case cases[] = {
      {"above its blur, amount 1", 0.25f, 0.125f, 1.0f, 0.125f},
      {"below its blur, amount 1", 0.125f, 0.25f, 1.0f, 0.0f},
      {"below its blur, amount -1", 0.125f, 0.25f, -1.0f, 0.125f},
      {"above its blur, amount -1", 0.25f, 0.125f, -1.0f, 0.0f},
      {"amount 0", 0.75f, 0.125f, 0.0f, 0.0f},
      {"half the detail", 0.375f, 0.125f, 0.5f, 0.125f},
      {"clipped at 1", 3.0f, 0.5f, 1.0f, 1.0f},
      {"NaN to 0", kNaN, 0.5f, 1.0f, 0.0f},
  };
  for (const Case& c : cases) {
    pvtest::DeviceImage detail({c.detail, 7.0f}), blurred({c.blurred, 9.0f});
    PV_LAUNCH(pitch_sharp_film_lab, pvtest::pixelGrid(1, 1), pvtest::pixelBlock(), detail.get(),
              blurred.get(), 1, 1, c.amount);
    cudaDeviceSynchronize();
    const auto out = detail.read();
    EXPECT_NEAR(out[0], c.out, 1e-7f) << c.what;
    EXPECT_EQ(out[1], 7.0f) << c.what << ": past the plane";
    EXPECT_EQ(blurred.read(), (std::vector<float>{c.blurred, 9.0f})) << c.what;
  }
}

// The accumulate writes kLab x decode(detail + blurred) into the developer plane. 0.003 + 0.0935 =
// 0.0965 gives the same as 0 + 0.0965, and 0.25 + 0.75 = 1 decodes to about 469.8. The extra
// developer float at index n starts at -3 and must stay so.
TEST(PitchAccumulateFilmLab, DecodesTheSumIntoLabUnits) {
  struct Case {
    float detail, blurred;
    double developer, tolerance;
  };
  const Case cases[] = {
      {0.0f, static_cast<float>(kBlack), 0.0, 1e-3},  // code of 0 back to 0
      {0.003f, 0.0935f, kLab * decode(0.0965), 1e-4},
      {0.0f, 0.0965f, kLab * decode(0.0965), 1e-4},
      {0.25f, 0.75f, kLab * 469.8, 10.0},  // code 1: the top, 413441.5
  };
  const int n = sizeof cases / sizeof cases[0];
  std::vector<float> detail, blurred;
  for (const Case& c : cases) {
    detail.push_back(c.detail);
    blurred.push_back(c.blurred);
  }
  pvtest::DeviceImage a(detail), b(blurred), d(std::vector<float>(n + 1, -3.0f));
  PV_LAUNCH(pitch_accumulate_film_lab_pfe, pvtest::pixelGrid(n, 1), pvtest::pixelBlock(), a.get(),
            b.get(), d.get(), n, 1);
  cudaDeviceSynchronize();
  const auto out = d.read();
  for (int k = 0; k < n; ++k) {
    EXPECT_NEAR(out[k], cases[k].developer, cases[k].tolerance) << k;
  }
  EXPECT_EQ(out[n], -3.0f);
  EXPECT_EQ(a.read(), detail);
  EXPECT_EQ(b.read(), blurred);
}

// The step as the film stage runs it, on a 33 x 17 plane: with amount 0 the
// developer becomes the decoded blur of its code, so a uniform plane comes
// back as itself; with amount 1 a raised pixel keeps more of its developer
// than with amount 0.
TEST(DeveloperDiffusion, ResetBlurSharpenAccumulate) {
  const int w = 33, h = 17, n = w * h;
  // One diffusion step as the stage runs it: the reset into a and b, a blur of sigma 2 on plain
  // planes (stride 1) with plane as scratch, the one-sided sharpen and the accumulate back into
  // the developer.
  auto diffuse = [&](const std::vector<float>& developer, float amount) {
    const std::vector<float> zeros(n, 0.0f);
    pvtest::DeviceImage d(developer), a(zeros), b(zeros), plane(zeros);
    const dim3 grid = pvtest::pixelGrid(w, h), block = pvtest::pixelBlock();
    PV_LAUNCH(film_lab_diffuse_reset_pfe, grid, block, d.get(), a.get(), b.get(), w, h);
    pv::separableBlur(a.get(), b.get(), plane.get(), w, h, 2.0f, 1);
    PV_LAUNCH(pitch_sharp_film_lab, grid, block, a.get(), b.get(), w, h, amount);
    PV_LAUNCH(pitch_accumulate_film_lab_pfe, grid, block, a.get(), b.get(), d.get(), w, h);
    cudaDeviceSynchronize();
    return d.read();
  };
  // A uniform plane has zero detail and a blur equal to itself, so it decodes back to 0.9 within
  // rounding.
  const auto uniform = diffuse(std::vector<float>(n, 0.9f), 0.0f);
  for (int k = 0; k < n; ++k) ASSERT_NEAR(uniform[k], 0.9f, 2e-3f) << k;

  std::vector<float> spike(n, 0.5f);
  // Row 8, column 16: the middle pixel of 33 x 17.
  const int centre = 8 * w + 16;
  spike[centre] = 1.0f;
  const auto pure = diffuse(spike, 0.0f);
  // With amount 1 the positive detail a - b is added back to the blur b, which restores the
  // spike's own code, so the centre returns to 1.
  const auto sharp = diffuse(spike, 1.0f);
  EXPECT_LT(pure[centre], 0.9f);
  EXPECT_GT(pure[centre], 0.5f);
  EXPECT_NEAR(sharp[centre], 1.0f, 2e-3f);  // detail put back in full
  EXPECT_NEAR(sharp[0], pure[0], 1e-6f);    // below the blur: no detail
}

}  // namespace
