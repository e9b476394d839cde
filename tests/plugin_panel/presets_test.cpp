// The camera-stock and print-stock sections against a scripted panel.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "plugin/panel/control_groups.h"
#include "plugin/panel/sections.h"
#include "recording_panel.h"

namespace {

using pvtest::RecordingPanel;
using pvtest::Visibility;
using pvtest::Write;

// The value last written to `name`, or nothing.
const Write* lastWrite(const RecordingPanel& panel, const std::string& name) {
  // Keeps overwriting `found` so the result is the final write to `name` when a preset writes the
  // same control twice; the pointer points into `panel.writes` and is valid only while that panel
  // lives.
  const Write* found = nullptr;
  for (const Write& w : panel.writes)
    if (w.name == name) found = &w;
  return found;
}

// `before` is taken by value, so the caller's map is left alone; any `CameraStock` entry in it is
// replaced by `option`, and every unlisted control reads as its catalogue default.
RecordingPanel camera(int option, std::map<std::string, double> before = {}) {
  before["CameraStock"] = option;
  RecordingPanel panel(before);
  pv::applyCameraStock(panel);
  return panel;
}

// `PrintDisplayBypass` is forced to 0 only when the caller gave no value, so the print stage runs
// unless a test sets it to 1 as `NothingHappensWhileThePrintStageIsOff` does.
RecordingPanel print(int option, std::map<std::string, double> before = {}) {
  before["PrintProfile"] = option;
  if (!before.count("PrintDisplayBypass")) before["PrintDisplayBypass"] = 0;
  RecordingPanel panel(before);
  pv::applyPrintStock(panel);
  return panel;
}

// Builds the expected visibility log in the order of `names`, each entry with the same `hidden`
// flag; `Names` is any range of C strings, such as `pv::kNegativeControls`.
template <class Names>
std::vector<Visibility> group(const Names& names, bool hidden) {
  std::vector<Visibility> out;
  for (const char* name : names) out.push_back({name, hidden});
  return out;
}

// Covers options 0 to 24, starting each with `HalationBypass` at 0, so the write of 1 must come
// from the preset and be its very first write.
TEST(CameraStockPreset, EveryChoiceTurnsTheGlowOffFirst) {
  for (int option = 0; option <= 24; ++option) {
    const RecordingPanel panel = camera(option, {{"HalationBypass", 0}});
    ASSERT_FALSE(panel.writes.empty());
    EXPECT_EQ(panel.writes.front(), (Write{"HalationBypass", 1.0})) << option;
  }
}

TEST(CameraStockPreset, NoneHidesTheNegativeAndKeepsTheCorrector) {
  const std::map<std::string, double> before = {{"SaturationRed", 0.61},
                                                {"RefineFourHueWidth", 33.0},
                                                {"ColorCorrection", 2},
                                                {"ColorRefine", 4},
                                                {"ToneCurves", 3},
                                                {"SatZone", 2},
                                                {"VellCurveBleachRed", 0.4},
                                                {"PrintDminRed", 0.2},
                                                {"NegCast", 5000}};
  // Comparing the whole visibility vector means option 0 may hide exactly the negative controls,
  // in that order, and show or hide nothing else.
  const RecordingPanel panel = camera(0, before);
  EXPECT_EQ(panel.visibility, group(pv::kNegativeControls, true));
  // These started at non-default values and must not be written at all, not merely left equal.
  for (const char* kept :
       {"SaturationRed", "RefineFourHueWidth", "SatZone", "PrintDminRed", "NegCast"}) {
    EXPECT_EQ(lastWrite(panel, kept), nullptr) << kept;
  }
  // The map runs in name order, not write order; only each control's last written value is
  // checked.
  for (const auto& [name, value] : std::map<std::string, double>{{"ColorCorrection", 0},
                                                                 {"ColorRefine", 0},
                                                                 {"ToneCurves", 0},
                                                                 {"VellBleachBypass", 0},
                                                                 {"VellCurveBleachPivot", 0.3},
                                                                 {"VellCurveBleachRed", 0.0},
                                                                 {"VellCurveShadowPivot", 0.5},
                                                                 {"VellCurveHighlightPivot", 0.5},
                                                                 {"VellCurveMidtoneGreen", 0.0},
                                                                 {"VellFilmicSlopeR", 0.0},
                                                                 {"VellDminRGB", 0.584},
                                                                 {"VellDmaxBlue", 0.838},
                                                                 {"NegBlend", 0.0}}) {
    ASSERT_NE(lastWrite(panel, name), nullptr) << name;
    EXPECT_EQ(lastWrite(panel, name)->value, value) << name;
  }
  // The exact count pins the `HalationBypass` write plus 30 resets, so any extra write on option 0
  // fails here even though only 13 resets are named above.
  EXPECT_EQ(panel.writes.size(), 1u + 30u);
}

TEST(CameraStockPreset, SwitchesTurnOnOnlyFromZero) {
  struct Case {
    int option;
    double before, wantCorrection, wantTone;
  };
  // A stock turns the corrector, refine bands and tone curves on when off
  // and keeps a mode the user chose; the custom profile turns the first two
  // off whatever they were.
  for (const Case& c : {Case{2, 0, 1, 5}, Case{2, 3, 3, 3}, Case{14, 0, 1, 5}, Case{14, 3, 3, 3},
                        Case{1, 0, 0, 5}, Case{1, 3, 0, 3}, Case{5, 1, 1, 1}}) {
    const RecordingPanel panel = camera(
        c.option,
        {{"ColorCorrection", c.before}, {"ColorRefine", c.before}, {"ToneCurves", c.before}});
    EXPECT_EQ(panel.value("ColorCorrection"), c.wantCorrection) << c.option << " " << c.before;
    EXPECT_EQ(panel.value("ColorRefine"), c.wantCorrection) << c.option << " " << c.before;
    EXPECT_EQ(panel.value("ToneCurves"), c.wantTone) << c.option << " " << c.before;
    // A non-zero tone mode must be kept by not writing `ToneCurves`, not by writing back the same
    // value.
    if (c.before != 0) {
      EXPECT_EQ(lastWrite(panel, "ToneCurves"), nullptr);
    }
  }
}

TEST(CameraStockPreset, PrintDensitiesOnlyWithoutAPrintStock) {
  struct Case {
    int camera, print;
    bool written;
    double dmin, lights;
  };
  // Camera 1 or 14 with print profile 0 or 1 writes all eight densities, e.g. camera 14 gives dmin
  // -0.7045 and lights 0.75; print profile 2, camera 3 with profile 9, and camera 0 write none of
  // them.
  for (const Case& c :
       {Case{1, 0, true, 0.141, 0.909}, Case{1, 1, true, 0.141, 0.909}, Case{1, 2, false, 0, 0},
        Case{14, 0, true, -0.7045, 0.75}, Case{14, 1, true, -0.7045, 0.75},
        Case{14, 2, false, 0, 0}, Case{3, 9, false, 0, 0}, Case{0, 0, false, 0, 0}}) {
    const RecordingPanel panel = camera(c.camera, {{"PrintProfile", c.print}});
    for (const char* name : {"PrintDminRed", "PrintDminGreen", "PrintDminBlue", "PrintDminRGB"}) {
      const Write* w = lastWrite(panel, name);
      // Each of the four channels must be written exactly when the case says so, not just some of
      // them.
      EXPECT_EQ(w != nullptr, c.written) << c.camera << " " << c.print << " " << name;
      if (w != nullptr) {
        EXPECT_EQ(w->value, c.dmin) << name;
      }
    }
    for (const char* name :
         {"PrintLightsRed", "PrintLightsGreen", "PrintLightsBlue", "PrintLightsRGB"}) {
      const Write* w = lastWrite(panel, name);
      EXPECT_EQ(w != nullptr, c.written) << c.camera << " " << c.print << " " << name;
      if (w != nullptr) {
        EXPECT_EQ(w->value, c.lights) << name;
      }
    }
  }
}

TEST(CameraStockPreset, StocksShowTheNegativeBeforeWriting) {
  // The visibility log must be only the negative controls shown, so no stock hides anything.
  for (int option : {1, 2, 14, 24}) {
    const RecordingPanel panel = camera(option);
    EXPECT_EQ(panel.visibility, group(pv::kNegativeControls, false)) << option;
  }
}

TEST(CameraStockPreset, StockRowsAndBandCentres) {
  struct Case {
    int option;
    const char* name;
    double value;
  };
  // Spot checks of single rows per stock, using the last write, so a value the stock overwrites
  // later counts at its final value; options 17 and 18 give the same band different centres.
  for (const Case& c :
       {Case{7, "VellCurveShadowGreen", -0.0635}, Case{8, "VellCurveShadowGreen", -0.0795},
        Case{10, "VellDminRed", -0.206},          Case{10, "VellDmaxRGB", 0.7209},
        Case{9, "VellFilmicPivotR", 0.23},        Case{24, "VellCurveMidtoneBlue", 0.041},
        Case{2, "RefineTwoHueHue", 66.0},         Case{16, "RefineTwoChrHue", 67.0},
        Case{23, "RefineTwoSatHue", 67.0},        Case{24, "RefineTwoVibHue", 67.0},
        Case{17, "RefineSevenHueHue", 310.0},     Case{18, "RefineSevenHueHue", 300.0},
        Case{18, "RefineTwoHueHue", 66.0},        Case{5, "RefineEightSatHue", 180.0},
        Case{5, "SaturationCustomHue", 44.0},     Case{5, "SaturationRed", 0.5},
        Case{14, "SaturationRed", 0.5595},        Case{1, "SaturationCustomHue", 180.0},
        Case{1, "RefineFourHueHue", 180.0},       Case{1, "HueCustomWidth", 60.0},
        Case{1, "VellCurveMidtoneRed", -0.093}}) {
    const RecordingPanel panel = camera(c.option);
    ASSERT_NE(lastWrite(panel, c.name), nullptr) << c.option << " " << c.name;
    EXPECT_EQ(lastWrite(panel, c.name)->value, c.value) << c.option << " " << c.name;
  }
}

TEST(PrintStockPreset, NothingHappensWhileThePrintStageIsOff) {
  for (int option = 0; option <= 9; ++option) {
    // With the print stage bypassed, no option may write or change visibility; reads are not
    // checked.
    const RecordingPanel panel = print(option, {{"PrintDisplayBypass", 1}});
    EXPECT_TRUE(panel.writes.empty()) << option;
    EXPECT_TRUE(panel.visibility.empty()) << option;
  }
}

TEST(PrintStockPreset, NoneAndCustomFollowTheNegative) {
  struct Case {
    int option, camera;
    double dmin, lights;
  };
  // The densities follow the camera stock, not the print option: cameras 0 and 1 give 0.141 and
  // 0.909, cameras 14 and 2 give -0.7045 and 0.75.
  for (const Case& c :
       {Case{0, 0, 0.141, 0.909}, Case{0, 14, -0.7045, 0.75}, Case{1, 0, 0.141, 0.909},
        Case{1, 14, -0.7045, 0.75}, Case{0, 1, 0.141, 0.909}, Case{1, 2, -0.7045, 0.75}}) {
    const RecordingPanel panel = print(c.option, {{"CameraStock", c.camera},
                                                  {"PrintBleachBypass", 1},
                                                  {"PrintSat", 1},
                                                  {"PrintVib", 1},
                                                  {"PrintRefineFour", 1},
                                                  {"PrintFilmicPivotR", 0.4}});
    // `want` is compared with `==` against the whole write log, so order and count both matter:
    // eight densities, then `PrintBlend`, then the branch below.
    std::vector<Write> want;
    for (const char* n : {"PrintDminRed", "PrintDminGreen", "PrintDminBlue", "PrintDminRGB"})
      want.push_back({n, c.dmin});
    for (const char* n :
         {"PrintLightsRed", "PrintLightsGreen", "PrintLightsBlue", "PrintLightsRGB"})
      want.push_back({n, c.lights});
    want.push_back({"PrintBlend", 0.0});
    std::vector<Visibility> shown;
    // Option 0 resets only the bleach switch and hides the look controls; option 1 zeroes the
    // filmic pivot (started at 0.4) and slope and all ten look switches, then shows the look
    // controls.
    if (c.option == 0) {
      want.push_back({"PrintBleachBypass", 0.0});
      shown = group(pv::kPrintLookControls, true);
    } else {
      want.push_back({"PrintFilmicPivotR", 0.0});
      want.push_back({"PrintFilmicSlopeR", 0.0});
      for (const char* n :
           {"PrintSat", "PrintHue", "PrintChr", "PrintVib", "PrintRefineTwo", "PrintRefineThree",
            "PrintRefineFour", "PrintRefineFive", "PrintRefineSix", "PrintRefineSeven"})
        want.push_back({n, 0.0});
      shown = group(pv::kPrintLookControls, false);
    }
    // In both branches the density controls are shown after the look controls.
    const std::vector<Visibility> density = group(pv::kPrintDensityControls, false);
    shown.insert(shown.end(), density.begin(), density.end());
    EXPECT_EQ(panel.writes, want) << c.option << " " << c.camera;
    EXPECT_EQ(panel.visibility, shown) << c.option << " " << c.camera;
  }
}

TEST(PrintStockPreset, D55OptionsRepeatTheirD65Twins) {
  // Options 6 to 9 must log the same writes and visibility changes as options 2 to 5.
  for (int option = 2; option <= 5; ++option) {
    const RecordingPanel d65 = print(option), d55 = print(option + 4);
    EXPECT_EQ(d65.writes, d55.writes) << option;
    EXPECT_EQ(d65.visibility, d55.visibility) << option;
  }
  // The four stocks differ from one another.
  EXPECT_NE(print(2).writes, print(3).writes);
  EXPECT_NE(print(4).writes, print(5).writes);
}

TEST(PrintStockPreset, StocksSetTheirSwitchesWhateverTheyWere) {
  // Starting at 0, 1 and 7 proves the switches are written outright rather than turned on only
  // from 0, unlike the camera presets.
  for (double before : {0.0, 1.0, 7.0}) {
    const RecordingPanel panel = print(3, {{"PrintSat", before},
                                           {"PrintHue", before},
                                           {"PrintChr", before},
                                           {"PrintVib", before},
                                           {"PrintRefineSix", before},
                                           {"PrintSatZone", before}});
    EXPECT_EQ(panel.value("PrintSat"), 1.0);
    EXPECT_EQ(panel.value("PrintHue"), 1.0);
    EXPECT_EQ(panel.value("PrintChr"), 1.0);
    EXPECT_EQ(panel.value("PrintVib"), 0.0);
    EXPECT_EQ(panel.value("PrintRefineSix"), 1.0);
    EXPECT_EQ(panel.value("PrintSatZone"), 0.0);
    // Never the bleach curve, the display choice or a camera value.
    for (const char* name : {"PrintBleachPivot", "PrintBleachRed", "DisplayGamutOutputIntent",
                             "PrintProfile", "SaturationRed", "VellDminRed"})
      EXPECT_EQ(lastWrite(panel, name), nullptr) << name;
    // The visibility count is fixed at 13 whatever the starting switch values were.
    EXPECT_EQ(panel.visibility.size(), 5u + 8u);
  }
}

}  // namespace
