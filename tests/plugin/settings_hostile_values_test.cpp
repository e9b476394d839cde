// Values outside their declared range, as a look file or a host that does
// not clamp can deliver them: no conversion divides by zero, overflows or
// leads a stage past the end of a table. Values inside the range keep their
// formulas (the other settings tests pin those).
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>

#include "fake_params.h"
#include "plugin/render_settings_fill.h"

namespace {

using pvtest::FakeParams;

// Camera stock 3 and print stock 4 with both bleach bypasses on, so that
// every curve, gamma and cast conversion runs.
FakeParams everyStageOn() {
  FakeParams p;
  p.set("InputGamut", 11).set("CameraStock", 3).set("PrintDisplayBypass", 0);
  p.set("PrintProfile", 4).set("ToneCurves", 1).set("VellBleachBypass", 1);
  p.set("PrintBleachBypass", 1).set("NegCast", 5600).set("PrintCast", 5600).set("Agitate", 3);
  return p;
}

TEST(HostileValues, ConversionsStayFiniteOrRefuseTheRender) {
  const float kMax = std::numeric_limits<float>::max();
  struct Case {
    const char* what;
    std::function<void(FakeParams&)> set;
    std::function<void(const pv::RenderSettings&)> check;
  };
  const Case cases[] = {
      {"filmic pivot at the pole of its scale",
       [](FakeParams& p) { p.set("VellFilmicPivotR", 0.71 / 0.7); },
       [](const pv::RenderSettings& s) { EXPECT_FLOAT_EQ(s.negFilmicPivotR, 100.0f); }},
      {"filmic pivot beyond the pole", [](FakeParams& p) { p.set("VellFilmicPivotR", 3.0); },
       [](const pv::RenderSettings& s) { EXPECT_FLOAT_EQ(s.negFilmicPivotR, 100.0f); }},
      {"display pivot at the pole", [](FakeParams& p) { p.set("PrintFilmicPivotR", 0.71 / 0.7); },
       [](const pv::RenderSettings& s) { EXPECT_FLOAT_EQ(s.printFilmicPivotR, 100.0f); }},
      {"filmic pivot at the top of its range is untouched",
       [](FakeParams& p) { p.set("VellFilmicPivotR", 1.0); },
       [](const pv::RenderSettings& s) { EXPECT_FLOAT_EQ(s.negFilmicPivotR, 100.0f); }},
      {"negative bleach exponent 40",
       [](FakeParams& p) { p.set("VellCurveBleachRed", 16.0).set("VellCurveBleachPivot", 0.0); },
       [&](const pv::RenderSettings& s) {
         EXPECT_EQ(s.negCurveBleachRed, 40.0f);
         EXPECT_EQ(s.negCurveBleachScaleRed, kMax);
       }},
      {"print bleach exponent 40",
       [](FakeParams& p) { p.set("PrintBleachGreen", 16.0).set("PrintBleachPivot", 0.05); },
       [&](const pv::RenderSettings& s) { EXPECT_EQ(s.printBleachScaleGreen, kMax); }},
      {"print gamma exponent 40",
       [](FakeParams& p) { p.set("PrintGammaBlue", 16.0).set("PrintGammaPivot", 0.05); },
       [&](const pv::RenderSettings& s) {
         EXPECT_TRUE(s.printGammaBlueOn);
         EXPECT_EQ(s.printGammaScaleBlue, kMax);
       }},
      {"the print's default bleach exponent 5 keeps its formula",
       [](FakeParams& p) { p.set("PrintBleachRed", 2.0).set("PrintBleachPivot", 0.05); },
       [](const pv::RenderSettings& s) {
         EXPECT_FLOAT_EQ(s.printBleachScaleRed, 0.05f / std::pow(0.05f, 5.0f));
       }},
      {"negative cast INT_MIN", [](FakeParams& p) { p.set("NegCast", INT_MIN); },
       [](const pv::RenderSettings& s) {
         EXPECT_TRUE(s.negCastOn);
         EXPECT_EQ(s.negCast, static_cast<int>((double(INT_MIN) - 4.0) * 0.01 + 1.0));
       }},
      {"print cast INT_MAX", [](FakeParams& p) { p.set("PrintCast", INT_MAX); },
       [](const pv::RenderSettings& s) {
         EXPECT_EQ(s.printCast, static_cast<int>((double(INT_MAX) - 4.0) * 0.01 + 1.0));
       }},
  };
  for (const Case& c : cases) {
    FakeParams p = everyStageOn();
    c.set(p);
    const pv::RenderSettings s = pv::makeRenderSettings(p, {64, 32, 1, 2});
    SCOPED_TRACE(c.what);
    c.check(s);
  }
}

TEST(HostileValues, ChoicesOutsideTheirOptionsRefuseTheRender) {
  const std::pair<const char*, int> refused[] = {
      {"CameraStock", 25},  {"CameraStock", -3}, {"PrintProfile", 10},
      {"PrintProfile", -1}, {"InputGamut", 49},  {"InputGamut", INT_MIN},
  };
  for (const auto& [name, value] : refused) {
    FakeParams p = everyStageOn();
    p.set(name, value);
    EXPECT_THROW(pv::makeRenderSettings(p, {64, 32, 1, 2}), std::out_of_range)
        << name << " " << value;
  }
  // The last option of each is still a render.
  for (const auto& [name, value] : {std::pair{"CameraStock", 24}, std::pair{"PrintProfile", 9}}) {
    FakeParams p = everyStageOn();
    p.set(name, value);
    EXPECT_NO_THROW(pv::makeRenderSettings(p, {64, 32, 1, 2})) << name;
  }
}

// The render reads neither as an index: a look file's ColorRefine 12
// renders as 11, and the display choice has no effect on the image.
TEST(HostileValues, SwitchesBeyondTheirRangeRenderAsTheirLastValue) {
  FakeParams eleven = everyStageOn();
  eleven.set("ColorRefine", 11).set("DisplayGamutOutputIntent", 14);
  eleven.set("RefineTwoSatStrength", 0.8);
  FakeParams twelve = everyStageOn();
  twelve.set("ColorRefine", 12).set("DisplayGamutOutputIntent", 15);
  twelve.set("RefineTwoSatStrength", 0.8);
  const pv::RenderSettings a = pv::makeRenderSettings(eleven, {64, 32, 1, 2});
  const pv::RenderSettings b = pv::makeRenderSettings(twelve, {64, 32, 1, 2});
  EXPECT_EQ(a.negRefineOn, 1);
  EXPECT_EQ(b.negRefineOn, 1);
  EXPECT_EQ(b.negRefine[0].satStrength, a.negRefine[0].satStrength);
  EXPECT_EQ(eleven.reads, twelve.reads);
}

}  // namespace
