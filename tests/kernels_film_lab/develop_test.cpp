// The development kernels: one development step, the exchange with the
// reservoir (grid-stride) and the refill.
#include <gtest/gtest.h>

#include <cuda_runtime.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "gpu/kernels/film_lab/develop.h"
#include "gpu/launch.h"
#include "tests/common/device_image.h"

namespace {

// The filler written after every device buffer. Any other value past a plane means a kernel wrote
// out of bounds.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kSentinel = -12345.0f;
// The number of sentinel floats that slack appends, so an overrun of up to this many floats shows
// up in the read-back.
constexpr int kSlack = 16;
// The most one layer's use may count in a single step, as the capped-use case expects. The
// expected halide there is 1 - 0.2 x this.
constexpr float kUseCap = 880.037292f;

// Compares raw bit patterns, so a NaN matches the same NaN and 0.0 differs from -0.0, which
// EXPECT_EQ and EXPECT_NEAR cannot check.
bool sameBits(float a, float b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// Takes the vector by value and appends kSlack sentinels, so the device buffer holds the plane
// followed by guard floats.
std::vector<float> slack(std::vector<float> v) {
  v.insert(v.end(), kSlack, kSentinel);
  return v;
}

// One pixel's state: developer, then per layer halide, developed silver and
// exposure (lab units).
struct State {
  float developer;
  float halide[3], silver[3], exposure[3];
};

// Host copies of the four planes develop_cuda takes, in the layout it reads: one developer float
// per pixel, and three floats per pixel, layer by layer, in the others.
struct Planes {
  std::vector<float> developed, exposure, halide, developer;
};

// Packs the states into planes, runs one develop_cuda step over a width x height grid and returns
// every plane read back with its sentinel tail. Callers can then check both the results and that
// nothing past the planes changed.
Planes step(const std::vector<State>& pixels, int width, int height, float rate, float developerUse,
            float halideUse) {
  Planes in;
  for (const State& s : pixels) {
    in.developer.push_back(s.developer);
    for (int c = 0; c < 3; ++c) {
      in.developed.push_back(s.silver[c]);
      in.exposure.push_back(s.exposure[c]);
      in.halide.push_back(s.halide[c]);
    }
  }
  pvtest::DeviceImage developed(slack(in.developed)), exposure(slack(in.exposure)),
      halide(slack(in.halide)), developer(slack(in.developer));
  // The plane order follows the kernel's arguments: developed, exposure, halide, developer, then
  // the three rates and the size.
  PV_LAUNCH(develop_cuda, pvtest::pixelGrid(width, height), pvtest::pixelBlock(), developed.get(),
            exposure.get(), halide.get(), developer.get(), rate, developerUse, halideUse, width,
            height);
  // Waits for the step to finish so the read-back sees its results.
  cudaDeviceSynchronize();
  return {developed.read(), exposure.read(), halide.read(), developer.read()};
}

TEST(DevelopCuda, OneStepPerPixel) {
  // Each case is one pixel: its state before the step, and the developer, halide and silver
  // expected after it. Exposure is expected back unchanged.
  struct Case {
    const char* what;
    State in;
    float developer, halide[3], silver[3];  // expected after the step
  };
  // rate 0.5, developer use 0.1, halide use 0.2.
  const Case cases[] = {
      // r = (0.5, 0.25, 1), u = E S^2 r = (0.5, 0.5, 0.9).
      {"worked step",
       {1.0f, {1.0f, 0.5f, 2.0f}, {0.1f, 0.2f, 0.3f}, {100.0f, 50.0f, 10.0f}},
       0.81f,
       {0.9f, 0.4f, 1.82f},
       {0.6f, 0.45f, 1.3f}},
      // Nothing used: S grows by D H rate, H and D stay.
      {"zero exposure still develops",
       {0.7f, {0.4f, 0.6f, 0.8f}, {1e-5f, 2e-5f, 3e-5f}, {0.0f, 0.0f, 0.0f}},
       0.7f,
       {0.4f, 0.6f, 0.8f},
       {0.14001f, 0.21002f, 0.28003f}},
      {"no developer, no development",
       {0.0f, {0.4f, 0.6f, 0.8f}, {0.3f, 0.2f, 0.1f}, {500.0f, 600.0f, 700.0f}},
       0.0f,
       {0.4f, 0.6f, 0.8f},
       {0.3f, 0.2f, 0.1f}},
      // Uses of 206720.75 and 1000 are capped at 880.037292 before they
      // reduce D and H; D is floored at 0.
      {"use capped at one linear unit",
       {1.0f, {1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f}, {413441.5f, 2000.0f, 0.0f}},
       0.0f,
       {1.0f - 0.2f * kUseCap, 1.0f - 0.2f * kUseCap, 1.0f},
       {1.5f, 1.5f, 1.5f}},
      // Halide below 0 gives a negative increment; its negative use counts 0.
      {"negative halide uses nothing",
       {1.0f, {-2.0f, 1.0f, 1.0f}, {0.5f, 0.5f, 0.5f}, {100.0f, 0.0f, 0.0f}},
       1.0f,
       {-2.0f, 1.0f, 1.0f},
       {-0.5f, 1.0f, 1.0f}},
      // A use that is not a number counts 0 as well.
      {"NaN use uses nothing",
       {1.0f, {1.0f, 1.0f, 1.0f}, {0.5f, 0.5f, 0.5f}, {0.0f, kNaN, 0.0f}},
       1.0f,
       {1.0f, 1.0f, 1.0f},
       {1.0f, 1.0f, 1.0f}},
  };
  // Each case runs alone on a 1 x 1 image with rate 0.5, developer use 0.1 and halide use 0.2. In
  // the worked step D = 1 - 0.1 x (0.5 + 0.5 + 0.9) = 0.81, H - 0.2 u = (0.9, 0.4, 1.82) and S + r
  // = (0.6, 0.45, 1.3).
  for (const Case& c : cases) {
    const Planes out = step({c.in}, 1, 1, 0.5f, 0.1f, 0.2f);
    EXPECT_NEAR(out.developer[0], c.developer, 1e-5f) << c.what;
    for (int k = 0; k < 3; ++k) {
      // The halide tolerance grows with its size because the capped case expects about -175, where
      // 1e-5 absolute is finer than float resolution.
      EXPECT_NEAR(out.halide[k], c.halide[k], 1e-5f * std::max(1.0f, std::fabs(c.halide[k])))
          << c.what << " layer " << k;
      EXPECT_NEAR(out.developed[k], c.silver[k], 1e-6f) << c.what << " layer " << k;
      // A bit comparison, so the NaN exposure of the last case must also come back unchanged.
      EXPECT_TRUE(sameBits(out.exposure[k], c.in.exposure[k]))
          << c.what << " exposure is read only";
    }
  }
}

// With D = 0 every plane keeps its exact bits.
TEST(DevelopCuda, NoDeveloperChangesNothing) {
  // 33 x 17 leaves a grid with part-filled blocks, whose spare threads must write nothing.
  const int w = 33, h = 17;
  // Nine noise values per pixel: three halide, three silver and three exposure, the exposure
  // scaled by 1000 below.
  const auto noise = pvtest::noise(static_cast<size_t>(w) * h * 9, 0.0f, 3.0f);
  std::vector<State> pixels(w * h);
  for (size_t p = 0; p < pixels.size(); ++p) {
    pixels[p].developer = 0.0f;
    for (int c = 0; c < 3; ++c) {
      pixels[p].halide[c] = noise[9 * p + c];
      pixels[p].silver[c] = noise[9 * p + 3 + c];
      pixels[p].exposure[c] = 1000.0f * noise[9 * p + 6 + c];
    }
  }
  // Huge use factors would make any nonzero use visible, but with D = 0 the increment D H rate is
  // 0, so nothing may change.
  const Planes out = step(pixels, w, h, 1e-5f, 13333333.0f, 4000000.0f);
  for (size_t p = 0; p < pixels.size(); ++p) {
    // A bit check against +0.0, so the step must not leave -0.0 either.
    ASSERT_TRUE(sameBits(out.developer[p], 0.0f));
    for (int c = 0; c < 3; ++c) {
      ASSERT_TRUE(sameBits(out.halide[3 * p + c], pixels[p].halide[c])) << p;
      ASSERT_TRUE(sameBits(out.developed[3 * p + c], pixels[p].silver[c])) << p;
    }
  }
  // The sentinel tails of the one-float plane and, below, of the three-float planes must be
  // untouched.
  for (size_t k = pixels.size(); k < out.developer.size(); ++k)
    ASSERT_EQ(out.developer[k], kSentinel);
  for (size_t k = 3 * pixels.size(); k < out.halide.size(); ++k) {
    ASSERT_EQ(out.halide[k], kSentinel);
    ASSERT_EQ(out.developed[k], kSentinel);
  }
}

// Runs developer_to_layer with 1024-thread blocks on the given grid, turning each of the first
// count cells into cell x keep + add. It then checks that the slack past the plane still holds the
// sentinel.
std::vector<float> toLayer(std::vector<float> plane, float keep, float add, int count, dim3 grid) {
  const size_t n = plane.size();
  pvtest::DeviceImage d(slack(std::move(plane)));
  PV_LAUNCH(developer_to_layer, grid, dim3(1024, 1, 1), d.get(), keep, add, count);
  cudaDeviceSynchronize();
  auto out = d.read();
  for (size_t k = n; k < out.size(); ++k) EXPECT_EQ(out[k], kSentinel) << "past the plane";
  return out;
}

TEST(DeveloperToLayer, KeepOneAddZeroIsTheIdentity) {
  const auto plane = pvtest::noise(2047, -0.5f, 1.5f);
  // 2047 cells fill one block and all but one cell of a second, so the last block is partial.
  const auto out = toLayer(plane, 1.0f, 0.0f, 2047, pv::gridStrideGrid(2047, 28));
  for (size_t k = 0; k < plane.size(); ++k) ASSERT_TRUE(sameBits(out[k], plane[k])) << k;
}

TEST(DeveloperToLayer, PullsEachCellTowardTheReservoir) {
  // 0.2 x 0.75 + 0.3 = 0.45, 1.0 x 0.75 + 0.3 = 1.05 and -0.4 x 0.75 + 0.3 = 0.
  const auto out = toLayer({0.2f, 1.0f, -0.4f}, 0.75f, 0.3f, 3, pv::gridStrideGrid(3, 28));
  EXPECT_NEAR(out[0], 0.45f, 1e-7f);
  EXPECT_NEAR(out[1], 1.05f, 1e-7f);
  EXPECT_NEAR(out[2], 0.0f, 1e-7f);
}

// The developer grid is one block of 1024 per multiprocessor, never more
// blocks than the plane fills (as many as it fills when the count is
// unknown); whatever the grid, the loop covers every cell once.
TEST(DeveloperToLayer, GridStrideLoopCoversEveryCellOnce) {
  // Sizes run below, at and above one block; with one multiprocessor and 5000 cells each thread
  // strides over several cells. A cell visited twice or never would not equal 0.0005 k + 1.
  for (int n : {1, 1024, 2047, 5000}) {
    for (int multiProcessors : {1, 2, 28}) {
      std::vector<float> plane(n);
      for (int k = 0; k < n; ++k) plane[k] = 0.001f * k;
      const auto out = toLayer(plane, 0.5f, 1.0f, n, pv::gridStrideGrid(n, multiProcessors));
      for (int k = 0; k < n; ++k) {
        ASSERT_FLOAT_EQ(out[k], 0.0005f * k + 1.0f)
            << "n " << n << " multiprocessors " << multiProcessors << " k " << k;
      }
    }
  }
  struct Grid {
    int count, multiProcessors;
    unsigned blocks;
  };
  // The expected blocks are min(multiprocessors, ceil(count / 1024)), or ceil(count / 1024) when
  // the multiprocessor count is 0. So 1025 cells get 2 blocks, 1920 x 1080 gets 2025, and 3000
  // cells on 82 multiprocessors get 3.
  for (const Grid g : {Grid{1, 28, 1}, Grid{1024, 28, 1}, Grid{1025, 28, 2}, Grid{5000, 2, 2},
                       Grid{1920 * 1080, 30, 30}, Grid{1920 * 1080, 82, 82},
                       Grid{1920 * 1080, 0, 2025}, Grid{3000, 82, 3}}) {
    EXPECT_EQ(pv::gridStrideGrid(g.count, g.multiProcessors).x, g.blocks)
        << g.count << " cells, " << g.multiProcessors << " multiprocessors";
  }
}

// The refill sets every pixel of the w x h plane to the given concentration over noise and leaves
// the sentinel tail alone.
TEST(ReservoirRefill, FillsEveryPixelAndNothingElse) {
  const int w = 33, h = 17, n = w * h;
  pvtest::DeviceImage d(slack(pvtest::noise(n, 0.0f, 1.0f)));
  PV_LAUNCH(reservoir_developer_concentration_init_two, pvtest::pixelGrid(w, h),
            pvtest::pixelBlock(), d.get(), w, h, 0.8125f);
  cudaDeviceSynchronize();
  const auto out = d.read();
  for (int k = 0; k < n; ++k) ASSERT_EQ(out[k], 0.8125f) << k;
  for (size_t k = n; k < out.size(); ++k) ASSERT_EQ(out[k], kSentinel);
}

}  // namespace
