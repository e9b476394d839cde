// The camera negative end to end: ofx-host renders the built-in chart
// through the plug-in bundle with a camera stock and the print and display
// stage bypassed, so the negative is the picture.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "host/chart.h"
#include "host/image_io.h"

namespace {

// Renders a chart of the given size with a camera stock (or none) and the
// bleach switch; returns the output image.
ofxhost::RgbaImage render(int width, int height, int cameraStock, bool bleach) {
  const std::string size = std::to_string(width) + "x" + std::to_string(height);
  const std::string out = testing::TempDir() + "negative_render_" + size + "_" +
                          std::to_string(cameraStock) + (bleach ? "_bleach" : "") + ".exr";
  const std::string command =
      "'" PV_OFX_HOST "' run '" PV_BUNDLE_PATH "' --chart " + size + " --out '" + out +
      "' --edit PrintDisplayBypass=1 --edit CameraStock=" + std::to_string(cameraStock) +
      " --edit VellBleachBypass=" + (bleach ? "1" : "0");
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) throw std::runtime_error("cannot run " + command);
  std::string output;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
    output.append(buffer, n);
  }
  EXPECT_EQ(pclose(pipe), 0) << command;
  const nlohmann::json run = nlohmann::json::parse(output);
  EXPECT_EQ(run.at("render").at("status"), "kOfxStatOK") << command;
  EXPECT_TRUE(run.at("messages").empty()) << command;
  return ofxhost::readImage(out);
}

double meanDifference(const ofxhost::RgbaImage& a, const ofxhost::RgbaImage& b) {
  double sum = 0.0;
  for (std::size_t i = 0; i < a.pixels.size(); ++i) {
    if (i % 4 != 3) sum += std::fabs(a.pixels[i] - b.pixels[i]);
  }
  return sum / static_cast<double>(a.pixels.size() / 4 * 3);
}

struct Size {
  int width, height;
};

class NegativeRender : public testing::TestWithParam<bool> {};

// Finite pixels and the chart's alpha at every size, including one pixel
// and a size that leaves partial blocks on both axes.
TEST_P(NegativeRender, ACameraStockGivesAFiniteImageWithTheChartsAlpha) {
  const bool bleach = GetParam();
  for (const Size size : {Size{48, 27}, Size{1, 1}, Size{33, 17}}) {
    SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
    const ofxhost::RgbaImage image = render(size.width, size.height, 3, bleach);
    const ofxhost::RgbaImage chart = ofxhost::makeChart(size.width, size.height);
    ASSERT_EQ(image.pixels.size(), chart.pixels.size());
    for (std::size_t p = 0; p < image.pixels.size() / 4; ++p) {
      for (int c = 0; c < 3; ++c) {
        ASSERT_TRUE(std::isfinite(image.pixels[4 * p + c])) << "pixel " << p << " channel " << c;
      }
      ASSERT_EQ(image.pixels[4 * p + 3], chart.pixels[4 * p + 3]) << "alpha of pixel " << p;
    }
  }
}

// The negative's look: the picture moves well away from the chart, which
// the plug-in passes through unchanged without a camera stock.
TEST_P(NegativeRender, TheNegativeVisiblyChangesTheChart) {
  const bool bleach = GetParam();
  const ofxhost::RgbaImage chart = ofxhost::makeChart(48, 27);
  EXPECT_LT(meanDifference(render(48, 27, 0, bleach), chart), 1e-6);
  EXPECT_GT(meanDifference(render(48, 27, 3, bleach), chart), 0.02);
}

INSTANTIATE_TEST_SUITE_P(BleachSwitch, NegativeRender, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                           return info.param ? std::string("bleach") : std::string("plain");
                         });

}  // namespace
