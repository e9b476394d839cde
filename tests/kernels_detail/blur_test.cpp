#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "cuda_cpu/control.h"
#include "gpu/device_math.h"
#include "gpu/kernels/blur.h"
#include "gpu/separable_blur.h"
#include "tests/common/device_image.h"

namespace {

using pvtest::DeviceImage;

constexpr float kGuard = -12345.0f;

// Blurs channel `c` of a copy of `img` (stride 4) in place and returns it.
std::vector<float> blurChannel(const std::vector<float>& img, int w, int h, int c, float sigma) {
  DeviceImage io(img), plane(std::vector<float>(static_cast<size_t>(w) * h, 0.0f));
  EXPECT_TRUE(pv::separableBlur(io.get() + c, io.get() + c, plane.get(), w, h, sigma, 4));
  return io.read();
}

// Reference: convolution with a sampled, normalised Gaussian along one
// dimension, edges continued with the first and last values.
std::vector<double> gaussian1d(const std::vector<double>& x, double sigma) {
  const int n = static_cast<int>(x.size());
  const int r = static_cast<int>(std::ceil(6 * sigma));
  std::vector<double> out(n);
  for (int i = 0; i < n; ++i) {
    double sum = 0, wsum = 0;
    for (int j = i - r; j <= i + r; ++j) {
      const double wgt = std::exp(-0.5 * (j - i) * (j - i) / (sigma * sigma));
      sum += wgt * x[std::clamp(j, 0, n - 1)];
      wsum += wgt;
    }
    out[i] = sum / wsum;
  }
  return out;
}

// Reference 2-D blur of a w x h plane: rows, then columns.
std::vector<double> gaussian2d(const std::vector<double>& p, int w, int h, double sigma) {
  std::vector<double> tmp(p.size()), out(p.size());
  for (int y = 0; y < h; ++y) {
    const auto row =
        gaussian1d(std::vector<double>(p.begin() + y * w, p.begin() + (y + 1) * w), sigma);
    std::copy(row.begin(), row.end(), tmp.begin() + y * w);
  }
  for (int x = 0; x < w; ++x) {
    std::vector<double> col(h);
    for (int y = 0; y < h; ++y) col[y] = tmp[y * w + x];
    const auto b = gaussian1d(col, sigma);
    for (int y = 0; y < h; ++y) out[y * w + x] = b[y];
  }
  return out;
}

TEST(SeparableBlur, ConstantImageStaysConstant) {
  struct Size {
    int w, h;
  };
  for (const Size s : {Size{33, 17}, Size{1, 1}, Size{1000, 3}}) {
    for (float sigma : {0.4f, 3.2f, 12.8f}) {
      const auto out = blurChannel(std::vector<float>(static_cast<size_t>(s.w * s.h) * 4, 0.7f),
                                   s.w, s.h, 1, sigma);
      // Wide sigmas put the recursion's poles near 1, so rounding builds up
      // a little more there.
      for (size_t i = 1; i < out.size(); i += 4) {
        ASSERT_NEAR(out[i], 0.7f, 1e-5f) << s.w << "x" << s.h << " sigma " << sigma << " at " << i;
      }
    }
  }
}

TEST(SeparableBlur, WritesOnlyItsChannelAndReadsTheSourceOnly) {
  const int w = 33, h = 17;
  const auto img = pvtest::noise(static_cast<size_t>(w * h) * 4, 0.0f, 1.0f);
  // In place: channels 0, 1 and 3 stay bit-identical.
  const auto out = blurChannel(img, w, h, 2, 3.2f);
  for (size_t i = 0; i < img.size(); ++i) {
    if (i % 4 != 2) {
      ASSERT_EQ(out[i], img[i]) << "element " << i;
    }
  }
  // Into another image: the source is untouched and the output's other
  // channels keep what they held.
  const std::vector<float> target(img.size(), 5.0f);
  DeviceImage in(img), dst(target), plane(std::vector<float>(static_cast<size_t>(w * h), 0.0f));
  ASSERT_TRUE(pv::separableBlur(in.get() + 2, dst.get() + 2, plane.get(), w, h, 3.2f, 4));
  EXPECT_EQ(in.read(), img);
  const auto written = dst.read();
  for (size_t i = 0; i < img.size(); ++i) {
    if (i % 4 == 2)
      ASSERT_EQ(written[i], out[i]) << "element " << i;
    else
      ASSERT_EQ(written[i], 5.0f) << "element " << i;
  }
}

TEST(SeparableBlur, StepEdgeBecomesAMonotoneRampWithinItsLevels) {
  const int w = 33, h = 17;
  std::vector<float> img(static_cast<size_t>(w * h) * 4, 0.0f);
  for (int y = 0; y < h; ++y)
    for (int x = 16; x < w; ++x) img[(y * w + x) * 4] = 1.0f;
  for (float sigma : {0.4f, 1.6f, 6.4f}) {
    const auto out = blurChannel(img, w, h, 0, sigma);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const float v = out[(y * w + x) * 4];
        ASSERT_GE(v, -1e-6f);
        ASSERT_LE(v, 1.0f + 1e-6f);
        if (x > 0) {
          ASSERT_GE(v, out[(y * w + x - 1) * 4] - 1e-6f)
              << "sigma " << sigma << " at " << x << "," << y;
        }
      }
      ASSERT_NEAR(out[(y * w + 15) * 4] + out[(y * w + 16) * 4], 1.0f,
                  0.02f);  // symmetric about the edge
    }
  }
}

TEST(SeparableBlur, MatchesAReferenceGaussianConvolution) {
  // A unit step across x, a half step across y and some texture.
  const int w = 41, h = 37;
  std::vector<float> img(static_cast<size_t>(w * h) * 4, 0.0f);
  std::vector<double> plane(static_cast<size_t>(w * h));
  const auto texture = pvtest::noise(plane.size(), 0.0f, 0.2f, 7);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const size_t i = static_cast<size_t>(y) * w + x;
      plane[i] = (x >= 20 ? 1.0 : 0.0) + (y >= 18 ? 0.5 : 0.0) + texture[i];
      img[i * 4 + 1] = static_cast<float>(plane[i]);
    }
  }
  for (float sigma : {0.8f, 1.6f, 3.2f, 6.4f}) {
    const auto ref = gaussian2d(plane, w, h, sigma);
    const auto out = blurChannel(img, w, h, 1, sigma);
    double worst = 0;
    for (size_t i = 0; i < plane.size(); ++i)
      worst = std::max(worst, std::abs(out[i * 4 + 1] - ref[i]));
    // The recursive filter's kernel is close to, not equal to, a Gaussian:
    // on a unit step it stays within about 0.024 of the Gaussian's
    // response, so within 0.036 on these two steps together.
    EXPECT_LT(worst, 0.045) << "sigma " << sigma;
  }
}

TEST(RecursiveGaussian, TinySigmasAndShortColumns) {
  const int w = 5, h = 9;
  const auto col = pvtest::noise(static_cast<size_t>(w * h), 0.0f, 1.0f, 3);
  auto run = [&](const std::vector<float>& in, int width, int height, float sigma) {
    DeviceImage src(in), plane(std::vector<float>(in.size(), kGuard));
    PV_LAUNCH(iir_guassian, dim3(1, 1, 1), dim3(1024, 1, 1), src.get(), plane.get(), width, height,
              sigma, 1);
    return plane.read();
  };
  // Below a tenth of a pixel every sigma blurs alike.
  EXPECT_EQ(run(col, w, h, 0.05f), run(col, w, h, 0.1f));
  // A one-element column comes back as it went in.
  const auto one = run({0.3f, 0.6f, 0.9f}, 3, 1, 3.2f);
  for (int x = 0; x < 3; ++x) EXPECT_NEAR(one[x], 0.3f * (x + 1), 1e-6f);
  // An empty column is left alone instead of being read before its start.
  const auto none = run(col, w, 0, 3.2f);
  for (float v : none) ASSERT_EQ(v, kGuard);
}

uint32_t bits(float v) {
  uint32_t b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

// The column filter as a plain loop, one row after another: the recursive
// Gaussian's coefficients and both passes, each operation in the kernel's
// order, in single precision with the GPU's fast forms.
std::vector<float> plainColumnFilter(const std::vector<float>& src, int width, int height,
                                     float sigma, int stride) {
  const float s = sigma >= 0.1f ? sigma : 0.1f;
  const float alpha = pv::fdiv(1.695f, s);
  const float e1 = pv::fexp2(alpha * -1.442695f);
  const float e2 = pv::fexp2((alpha * -2.0f) * 1.442695f);
  const float b1 = e1 * -2.0f, b2 = e2;
  const float k = pv::fdiv((1.0f - e1) * (1.0f - e1), pv::fma(2.0f * alpha, e1, 1.0f) - e2);
  const float a0 = k, a1 = e1 * ((alpha - 1.0f) * k), a2 = e1 * ((alpha + 1.0f) * k), a3 = e2 * k;
  const float coefp = pv::fdiv(a0 + a1, e2 + (b1 + 1.0f));
  const float coefn = pv::fdiv(a2 - a3, e2 + (b1 + 1.0f));

  std::vector<float> plane(static_cast<size_t>(width) * height);
  for (int x = 0; x < width; ++x) {
    auto in = [&](int n) { return src[(static_cast<size_t>(n) * width + x) * stride]; };
    float xPrev = in(0), yPrev = xPrev * coefp, yPrev2 = yPrev;
    for (int n = 0; n < height; ++n) {
      float y = a0 * in(n);
      y = pv::fma(a1, xPrev, y);
      y = y - b1 * yPrev;
      y = y - b2 * yPrev2;
      plane[static_cast<size_t>(n) * width + x] = y;
      yPrev2 = yPrev, yPrev = y, xPrev = in(n);
    }
    const float xLast = in(height - 1);
    float xNext = xLast, xNext2 = xLast, zNext = xLast * coefn, zNext2 = zNext;
    for (int n = height - 1; n >= 0; --n) {
      const float z = ((a2 * xNext - a3 * xNext2) - b1 * zNext) - b2 * zNext2;
      float& out = plane[static_cast<size_t>(n) * width + x];
      out = out + z;
      zNext2 = zNext, zNext = z, xNext2 = xNext, xNext = in(n);
    }
  }
  return plane;
}

// The kernel loads rows ahead of its arithmetic, 16 at a time forward and 8
// backward; whatever the column's length against those depths, it computes
// exactly what the plain loop does.
TEST(RecursiveGaussian, LoadingAheadGivesThePlainLoopBitForBit) {
  struct Case {
    int width, height, stride;
    float sigma;
  };
  const Case cases[] = {
      {3, 1, 1, 3.2f},     // one row: both passes are a single step
      {4, 7, 4, 0.8f},     // one row short of 8
      {5, 15, 1, 1.6f},    // one row short of 16
      {5, 16, 4, 0.8f},    // exactly 16, four-float pixels
      {5, 17, 4, 12.8f},   // one row past 16
      {70, 31, 4, 0.05f},  // a tiny sigma; two blocks of columns, the second partly idle
      {2, 33, 1, 6.4f},    // one row past 32
      {130, 48, 4, 3.2f},  // a multiple of 16 and 8, three blocks of columns
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.width << "x" << c.height << " stride " << c.stride << " sigma " << c.sigma);
    const size_t pixels = static_cast<size_t>(c.width) * c.height;
    // Channel 1 of the image, or the whole plane with stride 1.
    const auto image = pvtest::noise(pixels * c.stride, -1.0f, 2.0f, 5);
    const int channel = c.stride > 1 ? 1 : 0;
    DeviceImage src(image), plane(std::vector<float>(pixels + 16, kGuard));
    PV_LAUNCH(iir_guassian, dim3(divUp(c.width, 64), 1, 1), dim3(64, 1, 1), src.get() + channel,
              plane.get(), c.width, c.height, c.sigma, c.stride);
    const auto out = plane.read();
    const auto ref = plainColumnFilter(std::vector<float>(image.begin() + channel, image.end()),
                                       c.width, c.height, c.sigma, c.stride);
    for (size_t i = 0; i < pixels; ++i) ASSERT_EQ(bits(out[i]), bits(ref[i])) << "element " << i;
    for (size_t i = pixels; i < out.size(); ++i) ASSERT_EQ(out[i], kGuard) << "element " << i;
    EXPECT_EQ(src.read(), image);
  }
}

TEST(RecursiveGaussian, OneBlockCoversAThousandColumnsAndNoMore) {
  const int w = 1000, h = 3;
  std::vector<float> in(static_cast<size_t>(w * h), 1.0f);
  DeviceImage src(in), plane(std::vector<float>(in.size() + 64, kGuard));
  PV_LAUNCH(iir_guassian, dim3(divUp(w, 1024), 1, 1), dim3(1024, 1, 1), src.get(), plane.get(), w,
            h, 0.8f, 1);
  const auto out = plane.read();
  for (size_t i = 0; i < in.size(); ++i) ASSERT_NEAR(out[i], 1.0f, 1e-6f) << i;
  for (size_t i = in.size(); i < out.size(); ++i) ASSERT_EQ(out[i], kGuard) << i;
}

TEST(TileTranspose, IsExactAndWritesOnlyItsChannel) {
  struct Size {
    int w, h;
  };
  for (const Size s : {Size{33, 17}, Size{1, 1}, Size{1000, 3}}) {
    SCOPED_TRACE(testing::Message() << s.w << "x" << s.h);
    const auto plane = pvtest::noise(static_cast<size_t>(s.w) * s.h, -1.0f, 1.0f, 11);
    const size_t pixels = static_cast<size_t>(s.w) * s.h;
    DeviceImage src(plane), dst(std::vector<float>((pixels + 1) * 4, kGuard));
    PV_LAUNCH(u_d_l_r, pvtest::pixelGrid(s.w, s.h), pvtest::pixelBlock(), src.get(), dst.get() + 1,
              s.w, s.h, 4);
    const auto out = dst.read();
    // Output is s.h wide and s.w tall: pixel (x', y') holds plane (y', x').
    for (int yo = 0; yo < s.w; ++yo) {
      for (int xo = 0; xo < s.h; ++xo) {
        ASSERT_EQ(out[(static_cast<size_t>(yo) * s.h + xo) * 4 + 1],
                  plane[static_cast<size_t>(xo) * s.w + yo]);
      }
    }
    for (size_t i = 0; i < out.size(); ++i) {
      if (i % 4 != 1 || i / 4 >= pixels) {
        ASSERT_EQ(out[i], kGuard) << "element " << i;
      }
    }
    // There and back on plain planes, the return on the transposed grid.
    DeviceImage there(std::vector<float>(pixels, kGuard)), back(std::vector<float>(pixels, kGuard));
    PV_LAUNCH(u_d_l_r, pvtest::pixelGrid(s.w, s.h), pvtest::pixelBlock(), src.get(), there.get(),
              s.w, s.h, 1);
    PV_LAUNCH(u_d_l_r, pvtest::pixelGrid(s.h, s.w), pvtest::pixelBlock(), there.get(), back.get(),
              s.h, s.w, 1);
    EXPECT_EQ(back.read(), plane);
  }
}

TEST(TileTranspose, OtherBlockShapesWriteNothing) {
  const auto plane = pvtest::noise(33 * 17, 0.0f, 1.0f);
  DeviceImage src(plane), dst(std::vector<float>(plane.size(), kGuard));
  PV_LAUNCH(u_d_l_r, dim3(3, 2, 1), dim3(16, 16, 1), src.get(), dst.get(), 33, 17, 1);
  for (float v : dst.read()) ASSERT_EQ(v, kGuard);
}

TEST(SeparableBlur, QueuesFourLaunchesOnTheirOwnGrids) {
  // Wider than one column block of 64 and not a multiple of a tile either way,
  // so every grid has its own size; oversized grids would pass the value
  // tests above unnoticed.
  const int w = 1100, h = 40;
  DeviceImage in(std::vector<float>(static_cast<size_t>(w * h) * 4, 0.5f));
  DeviceImage out(std::vector<float>(static_cast<size_t>(w * h) * 4, 0.0f));
  DeviceImage plane(std::vector<float>(static_cast<size_t>(w * h), 0.0f));
  float* src = in.get() + 2;
  float* dst = out.get() + 2;
  cuda_cpu::control::startRecording();
  ASSERT_TRUE(pv::separableBlur(src, dst, plane.get(), w, h, 3.2f, 4));
  cuda_cpu::control::stopRecording();
  const auto log = cuda_cpu::control::recording();

  auto ptr = [](const float* p) { return cuda_cpu::detail::formatArgument(p); };
  struct Expected {
    const char* kernel;
    dim3 grid, block;
    std::vector<std::string> arguments;
  };
  const std::vector<Expected> expected = {
      {"iir_guassian",
       dim3(18, 1, 1),
       dim3(64, 1, 1),
       {ptr(src), ptr(plane.get()), "1100", "40", "3.20000005", "4"}},
      {"u_d_l_r", dim3(35, 2, 1), dim3(32, 32, 1), {ptr(plane.get()), ptr(dst), "1100", "40", "4"}},
      {"iir_guassian",
       dim3(1, 1, 1),
       dim3(64, 1, 1),
       {ptr(dst), ptr(plane.get()), "40", "1100", "3.20000005", "4"}},
      {"u_d_l_r", dim3(2, 35, 1), dim3(32, 32, 1), {ptr(plane.get()), ptr(dst), "40", "1100", "4"}},
  };
  ASSERT_EQ(log.size(), expected.size());
  for (size_t k = 0; k < expected.size(); ++k) {
    SCOPED_TRACE(log[k].describe());
    EXPECT_EQ(log[k].kind, cuda_cpu::control::Event::Launch);
    EXPECT_EQ(log[k].name, expected[k].kernel);
    EXPECT_FALSE(log[k].rejected);
    EXPECT_EQ(std::vector<unsigned>({log[k].grid.x, log[k].grid.y, log[k].grid.z}),
              std::vector<unsigned>({expected[k].grid.x, expected[k].grid.y, expected[k].grid.z}));
    EXPECT_EQ(
        std::vector<unsigned>({log[k].block.x, log[k].block.y, log[k].block.z}),
        std::vector<unsigned>({expected[k].block.x, expected[k].block.y, expected[k].block.z}));
    EXPECT_EQ(log[k].arguments, expected[k].arguments);
  }
}

TEST(SeparableBlur, RefusesMissingScratchOrEmptyImages) {
  std::vector<float> img(33 * 17 * 4, 0.5f);
  img[100] = 1.0f;
  DeviceImage io(img), plane(std::vector<float>(33 * 17, 0.0f));
  EXPECT_FALSE(pv::separableBlur(io.get(), io.get(), nullptr, 33, 17, 1.0f, 4));
  EXPECT_FALSE(pv::separableBlur(io.get(), io.get(), plane.get(), 0, 17, 1.0f, 4));
  EXPECT_FALSE(pv::separableBlur(io.get(), io.get(), plane.get(), 33, -1, 1.0f, 4));
  EXPECT_EQ(io.read(), img);
}

}  // namespace
