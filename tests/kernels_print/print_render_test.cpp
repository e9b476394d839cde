// The print and display stage end to end: ofx-host renders the built-in
// chart through the plug-in bundle with every print profile, with and
// without a camera stock, with each print bleach switch.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "host/chart.h"
#include "host/image_io.h"

namespace {

// Chart size shared by every render and by the makeChart readback below. Both must match, or the
// size check fails before any pixel is compared.
constexpr int kWidth = 48, kHeight = 27;

// Renders the chart with the user edits given and returns the output image.
ofxhost::RgbaImage render(const std::string& name, const std::string& edits) {
  // Each case writes its own EXR under the test temp dir, named from the look. Parameterised cases
  // therefore never overwrite one another's output.
  const std::string out = testing::TempDir() + "print_render_" + name + ".exr";
  // PrintDisplayBypass=0 comes before the caller's edits, so the print and display stage is
  // switched on in every render. The host and bundle paths are single-quoted for the shell.
  const std::string command = "'" PV_OFX_HOST "' run '" PV_BUNDLE_PATH "' --chart " +
                              std::to_string(kWidth) + "x" + std::to_string(kHeight) + " --out '" +
                              out + "' --edit PrintDisplayBypass=0 " + edits;
  // Mode "r" captures the host's standard output, which is then parsed as one JSON document
  // describing the run.
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) throw std::runtime_error("cannot run " + command);
  std::string output;
  char buffer[4096];
  // Reads in 4 KiB chunks until fread returns 0, so output of any length is collected whole.
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
    output.append(buffer, n);
  }
  // EXPECT rather than ASSERT: a nonzero exit is recorded, and the reply is still parsed and
  // checked.
  EXPECT_EQ(pclose(pipe), 0) << command;
  const nlohmann::json run = nlohmann::json::parse(output);
  EXPECT_EQ(run.at("render").at("status"), "kOfxStatOK") << command;
  EXPECT_TRUE(run.at("render").at("performed").get<bool>()) << command;
  // Any message the run reports fails the render, not only errors.
  EXPECT_TRUE(run.at("messages").empty()) << command;
  // The pixels come from the file the host wrote, not from the pipe.
  return ofxhost::readImage(out);
}

struct Look {
  int printProfile;  // 0 None, 1 Custom, 2..9 the stocks
  int cameraStock;   // 0 none
  bool printBleach;
};

// Builds case names such as print3_camera0_bleach. Every look must give a distinct name made only
// of letters, digits and underscores.
std::string lookName(const testing::TestParamInfo<Look>& info) {
  return "print" + std::to_string(info.param.printProfile) + "_camera" +
         std::to_string(info.param.cameraStock) + (info.param.printBleach ? "_bleach" : "");
}

class PrintProfiles : public testing::TestWithParam<Look> {};

TEST_P(PrintProfiles, RenderTheChartOnTheDisplayWithItsAlpha) {
  const Look& look = GetParam();
  // lookName doubles as the file name; the look is wrapped in a TestParamInfo with index 0, since
  // only its param is read.
  const ofxhost::RgbaImage image = render(
      lookName({look, 0}), "--edit CameraStock=" + std::to_string(look.cameraStock) +
                               " --edit PrintProfile=" + std::to_string(look.printProfile) +
                               " --edit PrintBleachBypass=" + (look.printBleach ? "1" : "0"));
  const ofxhost::RgbaImage chart = ofxhost::makeChart(kWidth, kHeight);
  ASSERT_EQ(image.pixels.size(), chart.pixels.size());
  for (std::size_t p = 0; p < image.pixels.size() / 4; ++p) {
    for (int c = 0; c < 3; ++c) {
      const float v = image.pixels[4 * p + c];
      ASSERT_TRUE(v >= 0.0f && v <= 1.0f) << "pixel " << p << " channel " << c << ": " << v;
    }
    // Alpha must come through bit for bit equal to the source chart's alpha. Colour channels only
    // need to stay within [0, 1].
    ASSERT_EQ(image.pixels[4 * p + 3], chart.pixels[4 * p + 3]) << "alpha of pixel " << p;
  }
}

// 2 camera settings × 10 print profiles × 2 bleach switches gives 40 cases.
std::vector<Look> everyLook() {
  std::vector<Look> looks;
  for (int camera : {0, 3}) {
    for (int print = 0; print <= 9; ++print) {
      for (bool bleach : {false, true}) looks.push_back({print, camera, bleach});
    }
  }
  return looks;
}

INSTANTIATE_TEST_SUITE_P(EveryOption, PrintProfiles, testing::ValuesIn(everyLook()), lookName);

double meanDifference(const ofxhost::RgbaImage& a, const ofxhost::RgbaImage& b) {
  double sum = 0.0;
  for (std::size_t i = 0; i < a.pixels.size(); ++i) {
    if (i % 4 != 3) sum += std::fabs(a.pixels[i] - b.pixels[i]);
  }
  // Mean absolute difference over colour channels only, with alpha skipped. For 48×27 = 1296
  // pixels, the divisor is 1296 × 3 = 3888.
  return sum / (a.pixels.size() / 4 * 3);
}

// The demo's look: the print stock shows against the display mapping alone.
TEST(PrintLook, TheDemoPrintStockShowsAgainstTheDisplayMappingAlone) {
  // The camera stock is given by its label rather than an index; the quotes keep its spaces and
  // commas in one shell argument.
  const std::string camera = "--edit 'CameraStock=Agfa XTR 250, 250T. Ver-A' ";
  const ofxhost::RgbaImage printed =
      render("demo_print", camera + "--edit 'PrintProfile=EK-2383, D65. Ver-A'");
  const ofxhost::RgbaImage displayed = render("demo_display", camera + "--edit PrintProfile=0");
  // With PrintProfile=0 ("None" per Look), the stock must move the colour channels by more than
  // 0.02 on average.
  EXPECT_GT(meanDifference(printed, displayed), 0.02);
}

}  // namespace
