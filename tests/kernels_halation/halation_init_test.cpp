// halation_init: input code values -> the film working space, twice.
#include <gtest/gtest.h>

#include <cuda_runtime.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "gpu/kernels/halation/halation_init.h"
#include "gpu/launch.h"
#include "tests/common/device_image.h"

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kTop = 469.799988f;
constexpr float kSentinel = -12345.0f;
constexpr int kSlack = 64;  // floats after the image that must stay untouched

struct Buffers {
  std::vector<float> io, orig;
};

// Runs the kernel on a width x height image (stride 4) followed by kSlack
// sentinel floats; orig starts as sentinels everywhere.
Buffers run(const std::vector<float>& pixels, int width, int height, int mode) {
  const size_t n = static_cast<size_t>(width) * height * 4 + kSlack;
  std::vector<float> io(pixels);
  io.resize(n, kSentinel);
  pvtest::DeviceImage dIo(io), dOrig(std::vector<float>(n, kSentinel));
  PV_LAUNCH(halation_init, pvtest::pixelGrid(width, height), pvtest::pixelBlock(), dIo.get(),
            dOrig.get(), width, height, 4, mode);
  cudaDeviceSynchronize();
  return {dIo.read(), dOrig.read()};
}

bool sameBits(float a, float b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// 33 x 2 pixels (a partial block at the right edge), with awkward values:
// NaN, infinities, negatives, values far above any range.
std::vector<float> awkwardImage() {
  const float values[] = {0.0f,   0.18f, 0.391f, 0.5f,  1.0f,    1.2f, -0.25f,
                          500.0f, kNaN,  kInf,   -kInf, 0.0929f, 3e38f};
  std::vector<float> px;
  for (int i = 0; i < 33 * 2; ++i) {
    px.push_back(values[i % 13]);
    px.push_back(values[(i * 5 + 3) % 13]);
    px.push_back(values[(i * 7 + 1) % 13]);
    px.push_back(0.25f + i);  // alpha
  }
  return px;
}

TEST(HalationInit, EveryModeWritesTheSameFiniteWorkingValuesIntoBothBuffers) {
  const auto in = awkwardImage();
  for (int mode = 0; mode < 49; ++mode) {
    const Buffers out = run(in, 33, 2, mode);
    for (int p = 0; p < 33 * 2; ++p) {
      for (int c = 0; c < 3; ++c) {
        const float v = out.io[4 * p + c];
        ASSERT_TRUE(v >= 0.0f && v <= kTop) << "mode " << mode << " pixel " << p << " value " << v;
        ASSERT_TRUE(sameBits(v, out.orig[4 * p + c])) << "mode " << mode << " pixel " << p;
      }
      ASSERT_TRUE(sameBits(out.io[4 * p + 3], in[4 * p + 3])) << "io alpha, mode " << mode;
      ASSERT_EQ(out.orig[4 * p + 3], kSentinel) << "orig alpha, mode " << mode;
    }
    for (size_t i = 33 * 2 * 4; i < out.io.size(); ++i) {
      ASSERT_EQ(out.io[i], kSentinel) << "io past the image, mode " << mode;
      ASSERT_EQ(out.orig[i], kSentinel) << "orig past the image, mode " << mode;
    }
  }
}

TEST(HalationInit, ConvertsToTheFilmWorkingSpace) {
  struct Case {
    const char* what;
    int mode;
    float in[3];
    float expected[3];
    float tol;
  };
  const Case cases[] = {
      // Rec.709 and AWG4 share D65, so greys stay grey.
      {"linear grey", 0, {0.18f, 0.18f, 0.18f}, {0.18f, 0.18f, 0.18f}, 2e-6f},
      {"LogC3 grey", 11, {0.391f, 0.391f, 0.391f}, {0.17999f, 0.17999f, 0.17999f}, 1e-4f},
      // LogC4 code 0 decodes below 0 and is stored as 0.
      {"LogC4 white and black", 47, {1.0f, 0.0f, 0.5f}, {kTop, 0.0f, 2.20496f}, 1e-2f},
  };
  for (const Case& c : cases) {
    const Buffers out = run({c.in[0], c.in[1], c.in[2], 1.0f}, 1, 1, c.mode);
    for (int k = 0; k < 3; ++k)
      EXPECT_NEAR(out.io[k], c.expected[k], c.tol) << c.what << " channel " << k;
  }
}

// Each code value is limited on its own before the conversion mixes them:
// NaN, negatives and -Inf enter as 0, values above the range as its top.
TEST(HalationInit, LimitsCodeValuesBeforeConverting) {
  const struct {
    int mode;
    float raw[3], limited[3];
  } cases[] = {
      {0, {500.0f, -0.25f, kNaN}, {kTop, 0.0f, 0.0f}},
      {30, {kInf, -kInf, 3.0f}, {kTop, 0.0f, 3.0f}},
      {11, {1.2f, kNaN, -kInf}, {1.0f, 0.0f, 0.0f}},
      {44, {kInf, -0.01f, 0.5f}, {1.0f, 0.0f, 0.5f}},
  };
  for (const auto& c : cases) {
    const Buffers raw = run({c.raw[0], c.raw[1], c.raw[2], 1.0f}, 1, 1, c.mode);
    const Buffers limited = run({c.limited[0], c.limited[1], c.limited[2], 1.0f}, 1, 1, c.mode);
    for (int k = 0; k < 3; ++k) {
      EXPECT_TRUE(sameBits(raw.io[k], limited.io[k])) << "mode " << c.mode << " channel " << k;
    }
  }
}

TEST(HalationInit, EmptyImageWritesNothing) {
  for (auto [w, h] : {std::pair{0, 5}, std::pair{5, 0}}) {
    const Buffers out = run({}, w, h, 11);
    for (float v : out.io) EXPECT_EQ(v, kSentinel);
    for (float v : out.orig) EXPECT_EQ(v, kSentinel);
  }
}

// The choice cannot produce a mode outside 0..48; should one arrive, the
// pixels are treated as scene-linear Rec.709 and still end in range.
TEST(HalationInit, UnknownModeBehavesAsModeZero) {
  const auto in = awkwardImage();
  const Buffers zero = run(in, 33, 2, 0);
  for (int mode : {-1, 49, 1 << 20}) {
    const Buffers out = run(in, 33, 2, mode);
    for (size_t i = 0; i < out.io.size(); ++i) EXPECT_TRUE(sameBits(out.io[i], zero.io[i])) << mode;
  }
}

}  // namespace
