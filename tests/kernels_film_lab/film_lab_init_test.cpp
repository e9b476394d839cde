// film_lab_init and film_lab_init_pfe: the input brought into the film
// working space and the lab planes filled for development.
#include <gtest/gtest.h>

#include <cuda_runtime.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "gpu/kernels/film_lab/film_lab_init.h"
#include "gpu/launch.h"
#include "tests/common/device_image.h"

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
// The top of the working linear range. Inputs above it are clamped to it, and kTop x kLab is the
// 413441.5 exposure ceiling.
constexpr float kTop = 469.799988f;
constexpr double kLab = 880.037292;
constexpr float kSentinel = -12345.0f;
constexpr int kSlack = 16;  // sentinel floats after every buffer

// ARRI LogC4's published log segment, for input codes of a known linear value.
float logC4Code(double x) {
  const double a = (std::pow(2.0, 18.0) - 16.0) / 117.45;
  return static_cast<float>((std::log2(a * x + 64.0) - 6.0) / 14.0 * (1023.0 - 95.0) / 1023.0 +
                            95.0 / 1023.0);
}

bool sameBits(float a, float b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// Resizes to size plus the slack, so an empty vector becomes a plane filled with the sentinel and
// any cell the kernel fails to write stays detectable.
std::vector<float> slack(std::vector<float> v, size_t size) {
  v.resize(size + kSlack, kSentinel);
  return v;
}

// Every buffer film_lab_init touches, read back after the launch with its sentinel tail.
struct Lab {
  std::vector<float> io, exposure, alpha, developed, halide, developer;
};

// The input is RGBA at stride 4. Mode selects the input encoding, start is the initial developer,
// and gain is the per-layer factor; every output plane is sized for the frame and starts as
// sentinels.
Lab runInit(const std::vector<float>& pixels, int width, int height, int mode, float start,
            const float gain[3]) {
  const size_t n = static_cast<size_t>(width) * height;
  pvtest::DeviceImage io(slack(pixels, 4 * n)), exposure(slack({}, 3 * n)), alpha(slack({}, n)),
      developed(slack({}, 3 * n)), halide(slack({}, 3 * n)), developer(slack({}, n));
  PV_LAUNCH(film_lab_init, pvtest::pixelGrid(width, height), pvtest::pixelBlock(), io.get(),
            exposure.get(), alpha.get(), developed.get(), halide.get(), developer.get(), start,
            gain[0], gain[1], gain[2], width, height, 4, mode);
  cudaDeviceSynchronize();
  return {io.read(),        exposure.read(), alpha.read(),
          developed.read(), halide.read(),   developer.read()};
}

// Asserts that nothing from index used to the end was written.
void expectSlackUntouched(const std::vector<float>& v, size_t used, const char* what) {
  for (size_t k = used; k < v.size(); ++k) ASSERT_EQ(v[k], kSentinel) << what << " at " << k;
}

TEST(FilmLabInit, WorkedValues) {
  // An exposure of -1 means the case sets no exposure expectation; written is the input as the
  // kernel rewrites it.
  struct Case {
    const char* what;
    int mode;
    float in[3];
    float gain[3];
    double exposure[3];  // lab units
    float written[3];    // the clamped codes written back into the input
  };
  const Case cases[] = {
      // The clamp acts after the gain: 400 x 1.5 saturates at the top.
      {"gain 1.5 on AWG4 400",
       47,
       {logC4Code(400.0), logC4Code(400.0), logC4Code(400.0)},
       {1.5f, 1.0f, 0.5f},
       {413441.5, 400.0 * kLab, 200.0 * kLab},
       {logC4Code(400.0), logC4Code(400.0), logC4Code(400.0)}},
      {"every layer saturates",
       47,
       {logC4Code(400.0), logC4Code(400.0), logC4Code(400.0)},
       {1.5f, 1.25f, 1.2f},
       {413441.5, 413441.5, 413441.5},
       {logC4Code(400.0), logC4Code(400.0), logC4Code(400.0)}},
      {"grey, white and a highlight with distinct gains",
       47,
       {logC4Code(0.18), logC4Code(0.5), logC4Code(2.0)},
       {0.6f, 1.0f, 1.4f},
       {0.108 * kLab, 0.5 * kLab, 2.8 * kLab},
       {logC4Code(0.18), logC4Code(0.5), logC4Code(2.0)}},
      {"zero gain exposes nothing",
       47,
       {logC4Code(1.0), logC4Code(1.0), logC4Code(1.0)},
       {0.0f, 1.0f, 0.75f},
       {0.0, kLab, 0.75 * kLab},
       {logC4Code(1.0), logC4Code(1.0), logC4Code(1.0)}},
      // Rec.709 and AWG4 share D65: a grey stays grey.
      {"linear 600 is rewritten to 469.8",
       0,
       {600.0f, 600.0f, 600.0f},
       {1.0f, 0.5f, 0.25f},
       {kTop * kLab, 0.5 * kTop * kLab, 0.25 * kTop * kLab},
       {kTop, kTop, kTop}},
      {"log code 1.3 is rewritten to 1.0",
       11,
       {1.3f, kNaN, -0.2f},
       {1.0f, 1.0f, 1.0f},
       {-1, -1, -1},
       {1.0f, 0.0f, 0.0f}},
  };
  // Each case is one pixel with alpha 0.625, which must reach both io[3] and the alpha plane.
  const float start = 0.83f;
  for (const Case& c : cases) {
    const Lab out = runInit({c.in[0], c.in[1], c.in[2], 0.625f}, 1, 1, c.mode, start, c.gain);
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(out.io[k], c.written[k], 1e-6) << c.what << " channel " << k;
      if (c.exposure[k] >= 0) {
        // A relative tolerance, plus a small absolute one for the zero-gain exposure.
        EXPECT_NEAR(out.exposure[k], c.exposure[k], 1e-4 * c.exposure[k] + 1e-6)
            << c.what << " channel " << k;
      }
      // Whatever the input, exposure lies in [0, kTop x kLab].
      EXPECT_TRUE(out.exposure[k] >= 0.0f && out.exposure[k] <= 413441.5f) << c.what;
      // Every layer starts with developed silver 1e-5 and halide equal to its gain, and the
      // developer starts at start.
      EXPECT_EQ(out.developed[k], 1e-5f) << c.what;
      EXPECT_EQ(out.halide[k], c.gain[k]) << c.what;
    }
    EXPECT_EQ(out.io[3], 0.625f) << c.what;
    EXPECT_EQ(out.alpha[0], 0.625f) << c.what;
    EXPECT_EQ(out.developer[0], start) << c.what;
  }
}

// Every pixel of a grid with a partial block is initialised from its own
// input; nothing past the planes is written.
TEST(FilmLabInit, EveryPixelFromItsOwnInputAndNothingBeyond) {
  // 33 x 17 leaves partial blocks. Alpha p per pixel shows which input each output came from.
  const int w = 33, h = 17, n = w * h;
  std::vector<float> px;
  for (int p = 0; p < n; ++p) {
    px.insert(px.end(), {logC4Code(0.01 * p), logC4Code(0.02 * p), logC4Code(0.03 * p),
                         static_cast<float>(p)});
  }
  const float gain[3] = {0.7f, 1.1f, 1.3f};
  const Lab out = runInit(px, w, h, 47, 0.91f, gain);
  for (int p = 0; p < n; ++p) {
    for (int c = 0; c < 3; ++c) {
      // Channel c of pixel p encodes 0.01 (c + 1) p linear. That value times the gain, clamped at
      // kTop, times kLab is the expected exposure.
      const double linear = std::fmin(0.01 * (c + 1) * p * gain[c], kTop);
      ASSERT_NEAR(out.exposure[3 * p + c], linear * kLab, 1e-4 * linear * kLab + 1e-3)
          << p << " " << c;
      ASSERT_EQ(out.halide[3 * p + c], gain[c]);
    }
    ASSERT_EQ(out.alpha[p], static_cast<float>(p));
    ASSERT_EQ(out.io[4 * p + 3], static_cast<float>(p));
    ASSERT_EQ(out.developer[p], 0.91f);
  }
  expectSlackUntouched(out.io, 4 * n, "io");
  expectSlackUntouched(out.exposure, 3 * n, "exposure");
  expectSlackUntouched(out.alpha, n, "alpha");
  expectSlackUntouched(out.developed, 3 * n, "developed");
  expectSlackUntouched(out.halide, 3 * n, "halide");
  expectSlackUntouched(out.developer, n, "developer");
}

struct Pfe {
  std::vector<float> io, print;
};

// Runs film_lab_init_pfe in the given mode. It rewrites io in place and fills print, both RGBA at
// stride 4.
Pfe runPfe(const std::vector<float>& pixels, int width, int height, int mode) {
  const size_t n = static_cast<size_t>(width) * height * 4;
  pvtest::DeviceImage io(slack(pixels, n)), print(slack({}, n));
  PV_LAUNCH(film_lab_init_pfe, pvtest::pixelGrid(width, height), pvtest::pixelBlock(), io.get(),
            width, height, 4, mode, print.get());
  cudaDeviceSynchronize();
  return {io.read(), print.read()};
}

TEST(FilmLabInitPfe, BothBuffersHoldTheSameClampedWorkingValuesAndTheInputAlpha) {
  // Eleven inputs across the range, including negatives, values above the top, NaN and both
  // infinities.
  const float values[] = {0.0f, 0.18f, 0.391f, 0.5f, 1.0f, 1.3f, -0.25f, 600.0f, kNaN, kInf, -kInf};
  const int w = 33, h = 2, n = w * h;
  std::vector<float> px;
  for (int p = 0; p < n; ++p) {
    // Different multipliers give each channel of a pixel a different value. Each multiplier is
    // invertible mod 11, so 66 pixels cover every value six times in each channel.
    px.insert(px.end(),
              {values[p % 11], values[(p * 5 + 3) % 11], values[(p * 7 + 1) % 11], 0.5f + p});
  }
  // Each of the modes 0 to 48 must give clamped values that are identical in both buffers.
  for (int mode = 0; mode < 49; ++mode) {
    const Pfe out = runPfe(px, w, h, mode);
    for (int p = 0; p < n; ++p) {
      for (int c = 0; c < 3; ++c) {
        const float v = out.io[4 * p + c];
        // The range check also fails on NaN, since any comparison with NaN is false.
        ASSERT_TRUE(v >= 0.0f && v <= kTop) << "mode " << mode << " pixel " << p;
        ASSERT_TRUE(sameBits(v, out.print[4 * p + c])) << "mode " << mode << " pixel " << p;
      }
      ASSERT_EQ(out.io[4 * p + 3], 0.5f + p) << "mode " << mode;
      ASSERT_EQ(out.print[4 * p + 3], 0.5f + p) << "mode " << mode;
    }
    expectSlackUntouched(out.io, 4 * n, "io");
    expectSlackUntouched(out.print, 4 * n, "printInputBuffer");
  }
}

TEST(FilmLabInitPfe, DecodesIntoTheWorkingSpace) {
  // Mode 47 decodes LogC4 codes back to linear: 0.18 and 2.5 come back, and the code of 469.8
  // lands on kTop.
  const Pfe log = runPfe({logC4Code(0.18), logC4Code(2.5), logC4Code(469.8), 1.0f}, 1, 1, 47);
  EXPECT_NEAR(log.io[0], 0.18, 1e-5);
  EXPECT_NEAR(log.io[1], 2.5, 1e-4);
  EXPECT_NEAR(log.io[2], kTop, 1e-2);
  // Linear Rec.709 grey 600 is clamped to the top and stays grey.
  const Pfe linear = runPfe({600.0f, 600.0f, 600.0f, 1.0f}, 1, 1, 0);
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(linear.print[c], kTop, 1e-2);
}

}  // namespace
