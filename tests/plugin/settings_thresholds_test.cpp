// Switches the render set-up derives by comparing a parameter with its
// neutral value: the neutral value turns the switch off, and a value on
// either side of it (just below as well as just above, even past the
// declared range, as a look file or a host that does not clamp can deliver)
// turns it on. A comparison written as < or > in place of "not equal", or a
// dropped term of an "either" condition, fails one of these rows.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "fake_params.h"
#include "plugin/render_settings_fill.h"

namespace {

using pvtest::FakeParams;

// Every stage that has a threshold runs (a log encoding, camera stock 3,
// print stock 4, tone curve on), and every thresholded value sits at its
// neutral value.
FakeParams neutralThresholds() {
  FakeParams p;
  p.set("InputGamut", 11).set("Exposure", 0.0).set("HDRcomp", 0);
  p.set("HalationBypass", 0).set("HalationBreadth", 0.0);
  p.set("PitchBypass", 0).set("EnsemblePitch", 3.0);
  p.set("SoftClips", 0).set("SoftClipsHighlightsCeiling", 1.0).set("SoftClipsShadowsCeiling", 0.0);
  p.set("CameraStock", 3).set("Agitate", 3).set("NegCast", 6504).set("ToneCurves", 1);
  p.set("VellHighlightCeiling", 1.0).set("VellShadowFloor", 0.0);
  p.set("DiffuseLoMid", 1.0).set("DiffuseMidHi", 1.0);
  p.set("PrintDisplayBypass", 0).set("PrintProfile", 4).set("PrintCast", 6504);
  p.set("PrintGammaRed", 0.4).set("PrintGammaGreen", 0.4).set("PrintGammaBlue", 0.4);
  for (const char* side : {"VellCurve", "PrintCurve"}) {
    for (const char* group : {"Shadow", "Midtone", "Highlight"}) {
      for (const char* channel : {"Red", "Green", "Blue"}) {
        p.set(std::string(side) + group + channel, 0.0);
      }
    }
  }
  p.set("VellCurveShadowPivot", 0.5).set("VellCurveHighlightPivot", 0.6);
  p.set("PrintCurveShadowPivot", 0.5).set("PrintCurveHighlightPivot", 0.6);
  return p;
}

pv::RenderSettings render(FakeParams& p) {
  return pv::makeRenderSettings(p, {64, 32, 1, 1});
}

using Field = std::function<double(const pv::RenderSettings&)>;

struct Row {
  std::string parameter;
  double value;
  std::string field;
  Field read;
  double expected;
};

#define PV_FIELD(expr) #expr, [](const pv::RenderSettings& s) { return double(s.expr); }

// The fixed toe and shoulder pivots (10-bit codes 400 and 500), and the
// moved ones from the pivots 0.5 and 0.6 of the fixture.
const double kFixedShadowPivot = float(400.0 / 1023.0);
const double kFixedHighlightPivot = float(500.0 / 1023.0);
const double kMovedShadowPivot = float(0.5 - 0.108993157);
const double kMovedHighlightPivot = float(0.6 - 0.011241447);

// A single curve amount away from 0.0, on either side, sets its group: the
// amount is passed and the group's pivot moves; the other groups keep 0.0
// and their fixed pivots.
void curveRows(std::vector<Row>& rows) {
  const char* const groups[] = {"Shadow", "Midtone", "Highlight"};
  const char* const channels[] = {"Red", "Green", "Blue"};
  for (const bool print : {false, true}) {
    const std::string side = print ? "PrintCurve" : "VellCurve";
    const auto curve = [print](const pv::RenderSettings& s) {
      return print ? s.printCurve : s.negCurve;
    };
    for (int g = 0; g < 3; ++g) {
      for (int c = 0; c < 3; ++c) {
        for (const double amount : {-0.1, 0.1}) {
          const std::string name = side + groups[g] + channels[c];
          rows.push_back({name, amount, side + " amount",
                          [=](const pv::RenderSettings& s) {
                            const pv::ToneCurve t = curve(s);
                            const float* amounts[3][3] = {
                                {&t.shadowRed, &t.shadowGreen, &t.shadowBlue},
                                {&t.midtoneRed, &t.midtoneGreen, &t.midtoneBlue},
                                {&t.highlightRed, &t.highlightGreen, &t.highlightBlue}};
                            return double(*amounts[g][c]);
                          },
                          double(float(amount))});
          rows.push_back({name, amount, side + " shadow pivot",
                          [=](const pv::RenderSettings& s) { return double(curve(s).shadowPivot); },
                          g == 0 ? kMovedShadowPivot : kFixedShadowPivot});
          rows.push_back(
              {name, amount, side + " highlight pivot",
               [=](const pv::RenderSettings& s) { return double(curve(s).highlightPivot); },
               g == 2 ? kMovedHighlightPivot : kFixedHighlightPivot});
        }
      }
    }
  }
}

TEST(SettingsThresholds, FixtureHoldsEveryThresholdAtNeutral) {
  FakeParams p = neutralThresholds();
  const pv::RenderSettings s = render(p);
  EXPECT_EQ(s.exposure, 0.0f);
  EXPECT_TRUE(s.halationBypass);
  EXPECT_FALSE(s.hdrCompOn);
  EXPECT_EQ(s.softClipsOn, 0);
  EXPECT_TRUE(s.pitchBypass);
  EXPECT_EQ(s.cameraStockIndex, 3);
  EXPECT_FALSE(s.negSoftClipOn);
  EXPECT_FALSE(s.diffuseLoMidOn);
  EXPECT_FALSE(s.diffuseMidHiOn);
  EXPECT_FALSE(s.negCastOn);
  EXPECT_TRUE(s.toneCurvesOn);
  EXPECT_FALSE(s.printDisplayBypass);
  EXPECT_EQ(s.printProfileIndex, 4);
  EXPECT_FALSE(s.printCastOn);
  EXPECT_TRUE(s.printCurvesOn);
  EXPECT_FALSE(s.printGammaRedOn || s.printGammaGreenOn || s.printGammaBlueOn);
  for (const pv::ToneCurve& t : {s.negCurve, s.printCurve}) {
    EXPECT_FLOAT_EQ(t.shadowPivot, kFixedShadowPivot);
    EXPECT_FLOAT_EQ(t.highlightPivot, kFixedHighlightPivot);
  }
  EXPECT_TRUE(p.writes.empty());
}

TEST(SettingsThresholds, EachSwitchOnBothSidesOfItsNeutralValue) {
  std::vector<Row> rows = {
      // Halation runs for any breadth but 0.0.
      {"HalationBreadth", -0.1, PV_FIELD(halationBypass), 0},
      {"HalationBreadth", -0.1, PV_FIELD(halationBreadth), double(float(-0.05))},
      {"HalationBreadth", 0.1, PV_FIELD(halationBypass), 0},
      {"HalationBreadth", 0.1, PV_FIELD(halationBreadth), double(float(0.05))},
      // The detail pass runs for any ensemble gain but 1.0 (parameter 3.0).
      {"EnsemblePitch", 2.9, PV_FIELD(pitchBypass), 0},
      {"EnsemblePitch", 2.9, PV_FIELD(ensemblePitch), double(float(0.98))},
      {"EnsemblePitch", 3.1, PV_FIELD(pitchBypass), 0},
      {"EnsemblePitch", 3.1, PV_FIELD(ensemblePitch), double(float(1.02))},
      // Diffusion runs for any value but 1.0.
      {"DiffuseLoMid", 0.9, PV_FIELD(diffuseLoMidOn), 1},
      {"DiffuseLoMid", 0.9, PV_FIELD(diffuseLoMid), double(float(0.1))},
      {"DiffuseLoMid", 1.1, PV_FIELD(diffuseLoMidOn), 1},
      {"DiffuseLoMid", 1.1, PV_FIELD(diffuseLoMid), double(float(-0.1))},
      {"DiffuseMidHi", 0.9, PV_FIELD(diffuseMidHiOn), 1},
      {"DiffuseMidHi", 0.9, PV_FIELD(diffuseMidHi), double(float(0.8))},
      {"DiffuseMidHi", 1.1, PV_FIELD(diffuseMidHiOn), 1},
      {"DiffuseMidHi", 1.1, PV_FIELD(diffuseMidHi), double(float(1.2))},
      // The tone curve runs for any integer but 0.
      {"ToneCurves", 0, PV_FIELD(toneCurvesOn), 0},
      {"ToneCurves", -1, PV_FIELD(toneCurvesOn), 1},
      // Print gamma runs per channel for any value but 0.4 (exponent 1.0).
      {"PrintGammaRed", 0.3, PV_FIELD(printGammaRedOn), 1},
      {"PrintGammaRed", 0.3, PV_FIELD(printGammaRed), double(float(0.75))},
      {"PrintGammaRed", 0.5, PV_FIELD(printGammaRedOn), 1},
      {"PrintGammaRed", 0.3, PV_FIELD(printGammaGreenOn), 0},
      {"PrintGammaGreen", 0.3, PV_FIELD(printGammaGreenOn), 1},
      {"PrintGammaGreen", 0.3, PV_FIELD(printGammaGreen), double(float(0.75))},
      {"PrintGammaGreen", 0.5, PV_FIELD(printGammaGreenOn), 1},
      {"PrintGammaGreen", 0.5, PV_FIELD(printGammaBlueOn), 0},
      {"PrintGammaBlue", 0.3, PV_FIELD(printGammaBlueOn), 1},
      {"PrintGammaBlue", 0.3, PV_FIELD(printGammaBlue), double(float(0.75))},
      {"PrintGammaBlue", 0.5, PV_FIELD(printGammaBlueOn), 1},
      {"PrintGammaBlue", 0.5, PV_FIELD(printGammaRedOn), 0},
  };
  curveRows(rows);
  for (const Row& r : rows) {
    FakeParams p = neutralThresholds();
    p.set(r.parameter, r.value);
    const pv::RenderSettings s = render(p);
    EXPECT_FLOAT_EQ(float(r.read(s)), float(r.expected))
        << r.parameter << " " << r.value << " -> " << r.field;
  }
}

#undef PV_FIELD

// Both soft clips are off only while both of their thresholds are neutral:
// each threshold on either side of neutral, with the other neutral or not,
// turns the clip on.
TEST(SettingsThresholds, SoftClipThresholdsInEveryCombination) {
  const double highs[] = {0.999, 1.0, 1.001};
  const double lows[] = {-0.1, 0.0, 0.1};
  for (const double high : highs) {
    for (const double low : lows) {
      const bool neutral = high == 1.0 && low == 0.0;
      for (const int softClips : {1, 2}) {
        FakeParams p = neutralThresholds();
        p.set("SoftClips", softClips).set("SoftClipsHighlightsCeiling", high);
        p.set("SoftClipsShadowsCeiling", low);
        const pv::RenderSettings s = render(p);
        SCOPED_TRACE(testing::Message() << "input soft clip " << softClips << ", ceiling " << high
                                        << ", floor " << low);
        EXPECT_EQ(s.softClipsOn, neutral ? 0 : 1);
        EXPECT_FLOAT_EQ(s.softClipsShadowsCeiling, float(1.5 * low));
        // Only the neutral pair shows the soft clip as off on the panel.
        const std::vector<std::pair<std::string, int>> offOnThePanel = {{"SoftClips", 0}};
        EXPECT_EQ(p.writes, neutral ? offOnThePanel : decltype(p.writes){});
      }

      FakeParams p = neutralThresholds();
      p.set("VellHighlightCeiling", high).set("VellShadowFloor", low);
      p.set("VellHighlightCompress", 0.2).set("VellShadowExpand", 0.4);
      const pv::RenderSettings s = render(p);
      SCOPED_TRACE(testing::Message()
                   << "negative soft clip, ceiling " << high << ", floor " << low);
      EXPECT_EQ(s.negSoftClipOn, !neutral);
      EXPECT_FLOAT_EQ(s.negHighlightCeiling, float(high));
      EXPECT_FLOAT_EQ(s.negShadowFloor, float(1.5 * low));
      // The recovery values go with the switch; the negative never writes
      // a parameter back.
      EXPECT_FLOAT_EQ(s.negHighlightCompress, neutral ? 0.0f : 2.0f);
      EXPECT_FLOAT_EQ(s.negShadowExpand, neutral ? 0.0f : -0.6f);
      EXPECT_TRUE(p.writes.empty());
    }
  }
}

// Per input encoding: the exposure rule of its class, the print and display
// stage off for the display-referred ones, and HDR compensation following
// its switch whatever the encoding.
TEST(SettingsThresholds, EncodingClassesAndHdrCompensation) {
  const std::vector<int> sceneLinear = {0, 4, 5, 30};
  const std::vector<int> gammaEncoded = {1, 27, 29, 31, 32, 33, 34, 46};
  const std::vector<int> displayReferred = {1, 8, 27, 29, 31, 32, 33, 34, 42, 43, 44, 46};
  const auto in = [](const std::vector<int>& set, int mode) {
    for (int m : set) {
      if (m == mode) return true;
    }
    return false;
  };
  for (int mode = 0; mode < 49; ++mode) {
    for (const bool hdr : {false, true}) {
      FakeParams p = neutralThresholds();
      p.set("InputGamut", mode).set("Exposure", 0.5).set("HDRcomp", hdr);
      const pv::RenderSettings s = render(p);
      SCOPED_TRACE(testing::Message() << "encoding " << mode << ", HDR " << hdr);
      EXPECT_EQ(s.hdrCompOn, hdr);
      if (in(sceneLinear, mode)) {
        EXPECT_EQ(s.exposureMode, 1);
        EXPECT_FLOAT_EQ(s.exposure, 32.0f);
      } else if (in(gammaEncoded, mode)) {
        EXPECT_EQ(s.exposureMode, 1);
        EXPECT_FLOAT_EQ(s.exposure, float(std::exp2(2.5)));
      } else {
        EXPECT_EQ(s.exposureMode, 2);
        EXPECT_FLOAT_EQ(s.exposure, 0.1f);
      }
      const bool stageOff = in(displayReferred, mode);
      EXPECT_EQ(s.printDisplayBypass, stageOff);
      EXPECT_EQ(s.printProfileIndex, stageOff ? 0 : 4);
      EXPECT_EQ(s.adaptingLuminance, stageOff ? 0.0f : 100.0f);
    }
  }
}

}  // namespace
