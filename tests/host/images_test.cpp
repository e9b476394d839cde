// Image files and the built-in chart.
#include "host/chart.h"
#include "host/image_io.h"

#include <OpenImageIO/imageio.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

using namespace ofxhost;

namespace {

// The process id is in the name, so test processes running at the same time in the shared temp
// directory do not clash.
std::string tempPath(const std::string& name) {
  return (std::filesystem::temp_directory_path() /
          ("pv_host_" + std::to_string(::getpid()) + "_" + name))
      .string();
}

// Rows are width × 4 floats, and y is widened before multiplying. In a 64-wide image, (2, 14)
// starts at float (14 × 64 + 2) × 4 = 3592.
const float* pixel(const RgbaImage& img, int x, int y) {
  return &img.pixels[(static_cast<std::size_t>(y) * img.width + x) * 4];
}

// Checks the chart at 64×50: the ramps, the highlight, the colours of the patches and the size
// limits.
TEST(Chart, HasItsRampsPatchesAndAHighlightAboveOne) {
  const RgbaImage c = makeChart(64, 50);
  ASSERT_EQ(c.pixels.size(), 64u * 50u * 4u);
  // Grey ramp along the top row, 0 to 1.
  EXPECT_EQ(pixel(c, 0, 0)[0], 0.0f);
  EXPECT_FLOAT_EQ(pixel(c, 63, 0)[1], 1.0f);
  // Alpha ramp along the bottom row, 0 to 1, on mid grey.
  EXPECT_EQ(pixel(c, 0, 49)[3], 0.0f);
  EXPECT_FLOAT_EQ(pixel(c, 63, 49)[3], 1.0f);
  EXPECT_EQ(pixel(c, 10, 49)[0], 0.5f);
  // A highlight well above 1, and alpha 1 everywhere above the last band.
  float brightest = 0.0f, minAlpha = 1.0f;
  // Only rows 0 to 39 are scanned, above the bottom band whose alpha ramps.
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 64; ++x) {
      brightest = std::max(brightest, pixel(c, x, y)[0]);
      minAlpha = std::min(minAlpha, pixel(c, x, y)[3]);
    }
  EXPECT_EQ(brightest, kChartHighlight);
  EXPECT_EQ(minAlpha, 1.0f);
  // Patches are coloured: the first one is red.
  const float* red = pixel(c, 2, 14);
  EXPECT_GT(red[0], red[1]);
  EXPECT_GT(red[0], red[2]);

  EXPECT_NO_THROW(makeChart(1, 1));
  // A zero width has to throw invalid_argument, while 1×1 is the smallest chart allowed.
  EXPECT_THROW(makeChart(0, 5), std::invalid_argument);
}

// Float files must come back exact. PNG may be off by one 8-bit step and DPX by one 16-bit step.
TEST(ImageFiles, RoundTripAsFloatRgbaPerFormat) {
  const RgbaImage chart = makeChart(33, 17);
  struct Case {
    const char* name;
    float tolerance;
  } cases[] = {
      {"a.exr", 0.0f}, {"a.tif", 0.0f}, {"a.png", 1.0f / 255.0f}, {"a.dpx", 1.0f / 65535.0f}};
  for (const auto& c : cases) {
    const std::string path = tempPath(c.name);
    writeImage(path, chart);
    const RgbaImage back = readImage(path);
    std::remove(path.c_str());
    ASSERT_EQ(back.width, 33) << c.name;
    ASSERT_EQ(back.height, 17) << c.name;
    for (std::size_t k = 0; k < chart.pixels.size(); ++k) {
      // Integer formats keep [0, 1] only.
      const float want =
          c.tolerance > 0 ? std::clamp(chart.pixels[k], 0.0f, 1.0f) : chart.pixels[k];
      ASSERT_NEAR(back.pixels[k], want, c.tolerance) << c.name << " value " << k;
    }
  }
}

// Writes 2×2 float files of 3 and 1 channels directly through the image library. Both must read
// back with R and B at 0.25 and alpha at 1, so a grey channel fills all three colours.
TEST(ImageFiles, FilesWithoutAlphaReadWithAlphaOneAndGreyFillsRgb) {
  struct Case {
    const char* name;
    int channels;
  } cases[] = {{"rgb.tif", 3}, {"grey.tif", 1}};
  for (const auto& c : cases) {
    const std::string path = tempPath(c.name);
    const std::vector<float> values(2 * 2 * c.channels, 0.25f);
    auto out = OIIO::ImageOutput::create(path);
    ASSERT_TRUE(out);
    out->open(path, OIIO::ImageSpec(2, 2, c.channels, OIIO::TypeDesc::FLOAT));
    out->write_image(OIIO::TypeDesc::FLOAT, values.data());
    out->close();
    const RgbaImage img = readImage(path);
    std::remove(path.c_str());
    for (int p = 0; p < 4; ++p) {
      EXPECT_EQ(img.pixels[p * 4 + 0], 0.25f) << c.name;
      EXPECT_EQ(img.pixels[p * 4 + 2], 0.25f) << c.name;
      EXPECT_EQ(img.pixels[p * 4 + 3], 1.0f) << c.name;
    }
  }
}

// The read has to throw runtime_error whose message contains the path; FAIL catches a call that
// returns instead.
TEST(ImageFiles, UnreadableFilesNameThemselves) {
  try {
    readImage("/nonexistent/in.exr");
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("/nonexistent/in.exr"), std::string::npos);
  }
}

}  // namespace
