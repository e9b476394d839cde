// What a user sees from the print state that no preset writes, on a fresh
// instance in the host: the print bleach values and, under "Custom", the
// print corrector and refine bands start at their neutral values.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "host/chart.h"
#include "panel_bundle.h"

namespace {

using pvtest::LoadedPlugin;
using pvtest::number;

std::vector<float> renderChart(ofxhost::Instance& inst) {
  const ofxhost::RgbaImage chart = ofxhost::makeChart(33, 17);
  ofxhost::RenderRequest request;
  request.width = chart.width;
  request.height = chart.height;
  request.source = chart.pixels;
  const ofxhost::RenderResult result = inst.render(request);
  EXPECT_EQ(ofxhost::statusName(result.status), "kOfxStatOK");
  EXPECT_EQ(result.output.size(), chart.pixels.size());
  return result.output;
}

// A fresh instance with the print stage switched on and the stocks chosen
// on the panel, each choice running its preset.
std::unique_ptr<ofxhost::Instance> withStocks(LoadedPlugin& loaded, int camera, int print) {
  auto inst = loaded.create();
  EXPECT_EQ(inst->userEdit("PrintDisplayBypass", number(0)), kOfxStatOK);
  if (camera != 0) {
    EXPECT_EQ(inst->userEdit("CameraStock", number(camera)), kOfxStatOK);
  }
  EXPECT_EQ(inst->userEdit("PrintProfile", number(print)), kOfxStatOK);
  return inst;
}

float largestDifference(const std::vector<float>& a, const std::vector<float>& b) {
  float most = 0.0f;
  for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
    most = std::max(most, std::fabs(a[i] - b[i]));
  return most;
}

// The presets leave the bleach values alone, so switching print bleach on
// renders from the declared defaults: they must be the pivot and retentions
// a user would type in from the hints.
TEST(BundlePrintDefaults, PrintBleachStartsFromItsHintedValues) {
  struct Case {
    const char* what;
    int camera, print;
  };
  for (const Case& c : {Case{"EK-5203 on EK-2383", 14, 2}, Case{"Agfa XTR on Fuji-DI D55", 3, 8},
                        Case{"custom print", 0, 1}}) {
    SCOPED_TRACE(c.what);
    LoadedPlugin loaded;
    auto fresh = withStocks(loaded, c.camera, c.print);
    auto typed = withStocks(loaded, c.camera, c.print);
    for (auto* inst : {fresh.get(), typed.get()})
      ASSERT_EQ(inst->userEdit("PrintBleachBypass", number(1)), kOfxStatOK);
    const std::map<std::string, double> hinted = {{"PrintBleachPivot", 0.3},
                                                  {"PrintBleachRed", 0.0},
                                                  {"PrintBleachGreen", 0.0},
                                                  {"PrintBleachBlue", 0.0}};
    for (const auto& [name, value] : hinted) {
      EXPECT_EQ(fresh->value(name).asDouble(), value) << name;
      ASSERT_EQ(typed->userEdit(name, number(value)), kOfxStatOK);
    }
    const std::vector<float> a = renderChart(*fresh), b = renderChart(*typed);
    ASSERT_EQ(a.size(), b.size());
    EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(float)), 0)
        << "largest difference " << largestDifference(a, b);
  }
}

// "Custom" switches the print units and bands off and writes none of their
// values; switching one back on with nothing else moved must leave the
// render as it was, every value starting at the unit's neutral 0.5. Any one
// unit switch runs all four units, and any one band switch all six bands.
TEST(BundlePrintDefaults, CustomPrintUnitSwitchedOnAloneChangesNothing) {
  LoadedPlugin loaded;
  auto off = withStocks(loaded, 0, 1);
  ASSERT_EQ(off->value("PrintSat").asInt(), 0);
  const std::vector<float> reference = renderChart(*off);
  for (const char* unit :
       {"PrintSat", "PrintHue", "PrintChr", "PrintVib", "PrintRefineTwo", "PrintRefineSeven"}) {
    SCOPED_TRACE(unit);
    auto on = withStocks(loaded, 0, 1);
    ASSERT_EQ(on->userEdit(unit, number(1)), kOfxStatOK);
    const std::vector<float> image = renderChart(*on);
    ASSERT_EQ(image.size(), reference.size());
    EXPECT_LE(largestDifference(image, reference), 1e-5f);
  }
}

}  // namespace
