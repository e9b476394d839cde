// Preset, reset, link and group values against excerpts typed from the stock
// lists, independent of the tables the sections read.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "plugin/panel/control_groups.h"
#include "plugin/panel/sections.h"
#include "recording_panel.h"

namespace {

using pvtest::RecordingPanel;
using pvtest::Write;

// Collapses a panel's write log into each parameter's final value. A name written more than once
// keeps only its last value, and the order of the writes is lost. The tests below that use it
// check what a preset leaves behind, not how it got there. An empty log gives an empty map.
std::map<std::string, double> lastValues(const RecordingPanel& panel) {
  std::map<std::string, double> out;
  // Later writes overwrite earlier ones in the map. For example, writes VellDminRed=0.5 and then
  // VellDminRed=0.584 leave 0.584.
  for (const Write& w : panel.writes) out[w.name] = w.value;
  return out;
}

// Per CameraStock option: Dmin, Dmax, shadow pivot, shadow R G B, midtone
// R G B, highlight pivot, highlight R G B, filmic pivot, filmic slope.
// clang-format off
const double kCurveAndDensities[25][15] = {
    {0.584, 0.838, 0.5, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.5, 0.0, 0.0, 0.0, 0.0, 0.0},  // 0
    {0.584, 0.838, 0.669, 0.02, 0.02, 0.02, -0.093, -0.093, -0.093, 0.334, 0.145, 0.145, 0.145, 0.0, 0.014},  // 1
    {0.517, 0.702, 0.687, 0.039, 0.096, 0.1275, -0.01, -0.003, -0.013, 0.35, 0.294, 0.221, 0.248, 0.0, 0.011},  // 2
    {0.517, 0.781, 0.492, 0.155, 0.227, 0.2575, -0.045, -0.048, -0.049, 0.2845, -0.2693, -0.2333, -0.2243, 0.0, 0.013},  // 3
    {0.505, 0.8885, 0.55, 0.2005, 0.2005, 0.2005, -0.05, -0.05, -0.05, 0.2355, -0.268, -0.268, -0.268, 0.0, 0.018},  // 4
    {0.431, 0.783, 0.87, 0.0945, 0.0945, 0.0945, 0.009, 0.009, 0.009, 0.3835, 0.17, 0.17, 0.17, 0.0, 0.015},  // 5
    {0.633, 0.742, 0.9155, 0.031, 0.031, 0.031, 0.0, 0.0, 0.0, 0.35, 0.137, 0.137, 0.137, 0.0, 0.015},  // 6
    {0.722, 0.765, 0.536, -0.0635, -0.0635, -0.0635, -0.113, -0.113, -0.113, 0.288, 0.218, 0.218, 0.218, 0.0, 0.011},  // 7
    {0.637, 0.8219, 0.536, -0.0795, -0.0795, -0.0795, -0.238, -0.238, -0.238, 0.2825, -0.383, -0.383, -0.383, 0.0, 0.003},  // 8
    {0.339, 0.4449, 0.953, 0.0035, 0.0035, 0.0035, 0.066, 0.066, 0.066, 0.315, 0.428, 0.428, 0.428, 0.23, 0.001},  // 9
    {-0.206, 0.7209, 0.9535, 0.237, 0.237, 0.237, -0.029, -0.029, -0.029, 0.352, 0.345, 0.345, 0.345, 0.0, 0.014},  // 10
    {0.429, 0.814, 0.843, 0.163, 0.163, 0.163, 0.0, 0.0, 0.0, 0.3175, 0.149, 0.149, 0.149, 0.0, 0.021},  // 11
    {0.645, 0.7795, 0.5, 0.0, 0.0, 0.0, -0.064, -0.064, -0.064, 0.321, 0.193, 0.193, 0.193, 0.0, 0.014},  // 12
    {0.643, 0.757, 0.517, 0.0235, 0.0235, 0.0235, -0.002, -0.002, -0.002, 0.45, 0.087, 0.087, 0.087, 0.0, 0.015},  // 13
    {0.658, 0.7305, 0.6515, -0.004, 0.047, 0.126, -0.031, -0.016, -0.031, 0.3115, 0.167, 0.106, 0.117, 0.0, 0.014},  // 14
    {0.516, 0.6785, 0.6265, 0.0795, 0.0795, 0.0795, 0.028, 0.028, 0.028, 0.276, 0.051, 0.051, 0.051, 0.0, 0.01},  // 15
    {0.514, 0.8245, 0.569, 0.17, 0.17, 0.17, -0.071, -0.066, -0.076, 0.26, -0.061, -0.073, -0.301, 0.0, 0.014},  // 16
    {0.504, 0.768, 0.434, 0.254, 0.254, 0.254, 0.0, 0.0, 0.0, 0.5, 0.0, 0.0, 0.0, 0.0, 0.014},  // 17
    {0.718, 0.769, 0.729, 0.03, 0.03, 0.03, -0.058, -0.058, -0.058, 0.333, 0.24, 0.24, 0.24, 0.0, 0.015},  // 18
    {0.284, 0.873, 0.597, 0.339, 0.339, 0.339, 0.005, 0.005, 0.005, 0.394, 0.136, 0.136, 0.136, 0.0, 0.021},  // 19
    {0.515, 0.777, 0.58, 0.094, 0.094, 0.094, -0.051, -0.051, -0.051, 0.3375, 0.205, 0.205, 0.205, 0.0, 0.012},  // 20
    {0.39, 0.893, 0.668, 0.041, 0.041, 0.041, -0.121, -0.121, -0.121, 0.274, 0.103, 0.103, 0.103, 0.0, 0.012},  // 21
    {0.538, 0.697, 0.661, 0.004, 0.004, 0.004, -0.091, -0.091, -0.091, 0.0725, 0.085, 0.085, 0.085, 0.0, 0.008},  // 22
    {0.57, 0.717, 0.5, 0.093, 0.076, 0.051, -0.036, -0.036, -0.036, 0.3595, 0.311, 0.232, 0.315, 0.0, 0.01},  // 23
    {0.522, 0.621, 0.417, 0.081, 0.119, 0.1815, 0.062, 0.05, 0.041, 0.3935, 0.401, 0.335, 0.375, 0.0, 0.008},  // 24
};
// clang-format on

const char* const kCurveNames[13] = {
    "VellCurveShadowPivot",    "VellCurveShadowRed",      "VellCurveShadowGreen",
    "VellCurveShadowBlue",     "VellCurveMidtoneRed",     "VellCurveMidtoneGreen",
    "VellCurveMidtoneBlue",    "VellCurveHighlightPivot", "VellCurveHighlightRed",
    "VellCurveHighlightGreen", "VellCurveHighlightBlue",  "VellFilmicPivotR",
    "VellFilmicSlopeR"};

// Checks every CameraStock option from 0 to 24 against the matching row of kCurveAndDensities,
// whose row index is the option number. The four Dmin channels must all equal column 0 and the
// four Dmax channels column 1. The thirteen curve and filmic names must equal columns 2 to 14.
TEST(PresetValues, EveryCameraOptionWritesItsCurveAndDensities) {
  for (int option = 0; option <= 24; ++option) {
    // Each option gets a fresh panel, so no write from a previous option can leak into this
    // option's final values.
    RecordingPanel panel({{"CameraStock", option}, {"PrintProfile", 2}});
    pv::applyCameraStock(panel);
    const std::map<std::string, double> got = lastValues(panel);
    // Column 0 is Dmin, column 1 is Dmax, and kCurveNames[k] reads column 2+k. For example, option
    // 9's VellFilmicPivotR is k=11, which is column 13, 0.23. Option 9 is the only row with a
    // nonzero value there.
    const double* row = kCurveAndDensities[option];
    for (const char* family : {"VellDminRed", "VellDminGreen", "VellDminBlue", "VellDminRGB"}) {
      // Stops this test on a missing name, so the at() call on the next line is never reached for
      // a name that was not written.
      ASSERT_TRUE(got.count(family)) << option << " " << family;
      EXPECT_EQ(got.at(family), row[0]) << option << " " << family;
    }
    for (const char* family : {"VellDmaxRed", "VellDmaxGreen", "VellDmaxBlue", "VellDmaxRGB"}) {
      ASSERT_TRUE(got.count(family)) << option << " " << family;
      EXPECT_EQ(got.at(family), row[1]) << option << " " << family;
    }
    // Thirteen names starting at offset 2 end exactly at column 14, the last of the row's 15
    // columns.
    for (int k = 0; k < 13; ++k) {
      ASSERT_TRUE(got.count(kCurveNames[k])) << option << " " << kCurveNames[k];
      EXPECT_EQ(got.at(kCurveNames[k]), row[2 + k]) << option << " " << kCurveNames[k];
    }
  }
}

// The hue centre of refine bands Two to Twelve per CameraStock option (row 0
// unused: "None" writes no band); each band's four centres (Sat, Hue, Chr,
// Vib) are the same.
// clang-format off
const double kBandCentres[25][11] = {
    {},  // 0
    {180.0, 180.0, 180.0, 180.0, 180.0, 180.0, 180.0, 180.0, 180.0, 180.0, 180.0},  // 1
    {66.0, 76.0, 50.0, 120.0, 212.3, 310.0, 180.0, 180.0, 180.0, 180.0, 180.0},  // 2
    {66.0, 76.0, 50.0, 120.0, 212.3, 310.0, 180.0, 180.0, 180.0, 180.0, 180.0},  // 3
    {66.0, 76.0, 50.0, 120.0, 212.3, 310.0, 180.0, 180.0, 180.0, 180.0, 180.0},  // 4
    {66.0, 76.0, 50.0, 120.0, 212.3, 310.0, 180.0, 180.0, 180.0, 180.0, 180.0},  // 5
    {66.0, 76.0, 50.0, 120.0, 212.3, 310.0, 180.0, 180.0, 180.0, 180.0, 180.0},  // 6
    {66.0, 76.0, 50.0, 120.0, 212.3, 310.0, 180.0, 180.0, 180.0, 180.0, 180.0},  // 7
    {66.0, 76.0, 50.0, 120.0, 212.3, 310.0, 180.0, 180.0, 180.0, 180.0, 180.0},  // 8
    {66.0, 76.0, 50.0, 120.0, 212.3, 310.0, 180.0, 180.0, 180.0, 180.0, 180.0},  // 9
    {66.0, 76.0, 50.0, 120.0, 212.3, 310.0, 180.0, 180.0, 180.0, 180.0, 180.0},  // 10
    {66.0, 76.0, 50.0, 120.0, 212.3, 310.0, 180.0, 180.0, 180.0, 180.0, 180.0},  // 11
    {66.0, 76.0, 50.0, 120.0, 212.3, 310.0, 180.0, 180.0, 180.0, 180.0, 180.0},  // 12
    {66.0, 76.0, 50.0, 120.0, 212.3, 310.0, 180.0, 180.0, 180.0, 180.0, 180.0},  // 13
    {66.0, 76.0, 50.0, 120.0, 212.3, 310.0, 180.0, 180.0, 180.0, 180.0, 180.0},  // 14
    {66.0, 76.0, 50.0, 120.0, 212.3, 310.0, 180.0, 180.0, 180.0, 180.0, 180.0},  // 15
    {67.0, 76.0, 50.0, 120.0, 212.3, 310.0, 180.0, 180.0, 180.0, 180.0, 180.0},  // 16
    {66.0, 76.0, 50.0, 120.0, 212.3, 310.0, 180.0, 180.0, 180.0, 180.0, 180.0},  // 17
    {66.0, 76.0, 50.0, 120.0, 212.3, 300.0, 180.0, 180.0, 180.0, 180.0, 180.0},  // 18
    {66.0, 76.0, 50.0, 120.0, 212.3, 310.0, 180.0, 180.0, 180.0, 180.0, 180.0},  // 19
    {66.0, 76.0, 50.0, 120.0, 212.3, 310.0, 180.0, 180.0, 180.0, 180.0, 180.0},  // 20
    {66.0, 76.0, 50.0, 120.0, 212.3, 310.0, 180.0, 180.0, 180.0, 180.0, 180.0},  // 21
    {66.0, 76.0, 50.0, 120.0, 212.3, 310.0, 180.0, 180.0, 180.0, 180.0, 180.0},  // 22
    {67.0, 76.0, 50.0, 120.0, 212.3, 310.0, 180.0, 180.0, 180.0, 180.0, 180.0},  // 23
    {67.0, 76.0, 50.0, 120.0, 212.3, 310.0, 180.0, 180.0, 180.0, 180.0, 180.0},  // 24
};
// clang-format on

TEST(PresetValues, EveryCameraOptionWritesItsBandCentres) {
  // Band names in the column order of kBandCentres, so b indexes both the name and the expected
  // centre.
  const char* const bands[11] = {"Two",   "Three", "Four", "Five",   "Six",   "Seven",
                                 "Eight", "Nine",  "Ten",  "Eleven", "Twelve"};
  // Starts at 1 because row 0 of kBandCentres is empty and option 0 writes no band, so there is
  // nothing to look up for it.
  for (int option = 1; option <= 24; ++option) {
    RecordingPanel panel({{"CameraStock", option}, {"PrintProfile", 2}});
    pv::applyCameraStock(panel);
    const std::map<std::string, double> got = lastValues(panel);
    for (int b = 0; b < 11; ++b) {
      for (const char* part : {"Sat", "Hue", "Chr", "Vib"}) {
        // Builds names such as RefineSevenSatHue. For example, option 18 with b=5 ("Seven")
        // expects 300.0 for all four of RefineSevenSatHue, RefineSevenHueHue, RefineSevenChrHue
        // and RefineSevenVibHue. The other options expect 310.0 there.
        const std::string name = std::string("Refine") + bands[b] + part + "Hue";
        ASSERT_TRUE(got.count(name)) << option << " " << name;
        EXPECT_EQ(got.at(name), kBandCentres[option][b]) << option << " " << name;
      }
    }
  }
}

// "None | Vell Bypass": the glow off, the three switches and the camera
// bleach to neutral, row 0's curve and densities, no blend; nothing else.
TEST(PresetValues, CameraNoneWritesExactlyItsList) {
  // ColorCorrection and ToneCurves start at 2 and 3, yet the expected list writes both to 0. The
  // preset therefore sets these switches whatever they held before.
  RecordingPanel panel({{"CameraStock", 0}, {"ColorCorrection", 2}, {"ToneCurves", 3}});
  pv::applyCameraStock(panel);
  // The expected values match row 0 of kCurveAndDensities: shadow and highlight pivots 0.5, Dmin
  // 0.584, Dmax 0.838, and the curve offsets 0. In order, the 31 writes are the glow switch, three
  // switches, the bleach switch and four bleach values, thirteen curve values, eight densities,
  // and NegBlend.
  const std::vector<Write> want = {{"HalationBypass", 1},
                                   {"ColorCorrection", 0},
                                   {"ColorRefine", 0},
                                   {"ToneCurves", 0},
                                   {"VellBleachBypass", 0},
                                   {"VellCurveBleachPivot", 0.3},
                                   {"VellCurveBleachRed", 0.0},
                                   {"VellCurveBleachGreen", 0.0},
                                   {"VellCurveBleachBlue", 0.0},
                                   {"VellCurveShadowPivot", 0.5},
                                   {"VellCurveShadowRed", 0.0},
                                   {"VellCurveShadowGreen", 0.0},
                                   {"VellCurveShadowBlue", 0.0},
                                   {"VellCurveMidtoneRed", 0.0},
                                   {"VellCurveMidtoneGreen", 0.0},
                                   {"VellCurveMidtoneBlue", 0.0},
                                   {"VellCurveHighlightPivot", 0.5},
                                   {"VellCurveHighlightRed", 0.0},
                                   {"VellCurveHighlightGreen", 0.0},
                                   {"VellCurveHighlightBlue", 0.0},
                                   {"VellFilmicPivotR", 0.0},
                                   {"VellFilmicSlopeR", 0.0},
                                   {"VellDminRed", 0.584},
                                   {"VellDminGreen", 0.584},
                                   {"VellDminBlue", 0.584},
                                   {"VellDminRGB", 0.584},
                                   {"VellDmaxRed", 0.838},
                                   {"VellDmaxGreen", 0.838},
                                   {"VellDmaxBlue", 0.838},
                                   {"VellDmaxRGB", 0.838},
                                   {"NegBlend", 0.0}};
  // Vector equality checks length, order and every name and value. An extra write, a missing write
  // or a reordered write fails here.
  EXPECT_EQ(panel.writes, want);
}

// Checks the length first, so the subtraction inside compare never wraps around for a tail longer
// than the string. An empty tail always matches.
bool endsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// "Custom": every corrector and refine value neutral (centres 180, widths
// 60, everything else 0.5), the same for all 232 of them.
TEST(PresetValues, CameraCustomCorrectorAndBandsAreNeutral) {
  // Option 1 is the Custom choice. Its count excludes these 232 corrector and refine writes whose
  // values are checked below.
  RecordingPanel panel({{"CameraStock", 1}, {"PrintProfile", 2}});
  pv::applyCameraStock(panel);
  int checked = 0;
  for (const Write& w : panel.writes) {
    const std::string& n = w.name;
    // Calling rfind with position 0 can only match at the start, so this is a prefix test. Names
    // such as PrintSaturationRed or HalationSaturation do not count, because the prefix must begin
    // the name.
    const bool corrector = n.rfind("Saturation", 0) == 0 || n.rfind("Sat", 0) == 0 ||
                           n.rfind("Hue", 0) == 0 || n.rfind("Chroma", 0) == 0 ||
                           n.rfind("Chr", 0) == 0 || n.rfind("Vibrance", 0) == 0 ||
                           n.rfind("Vib", 0) == 0 || n.rfind("Refine", 0) == 0;
    if (!corrector) continue;
    ++checked;
    // Width is tested before Hue, so a name ending in Width always expects 60. For example,
    // SaturationCustomWidth expects 60, RefineTwoSatHue expects 180, and HueRed expects 0.5.
    const double want = endsWith(n, "Width") ? 60.0 : endsWith(n, "Hue") ? 180.0 : 0.5;
    EXPECT_EQ(w.value, want) << n;
  }
  // Pins the exact number of matching writes. Adding or dropping a write under these prefixes
  // fails even when its value is neutral, and a name written twice is counted twice.
  EXPECT_EQ(checked, 56 + 176);
}

// The print stocks' own values, one column per stock: EK-2383, EK-2393,
// Fuji-DI, Fuji-XD.
struct PrintExcerpt {
  // The parameter the excerpt row checks.
  const char* name;
  // Expected values in column order. Column c is checked against both PrintProfile options 2+c and
  // 6+c.
  std::array<double, 4> value;
};
// clang-format off
const PrintExcerpt kPrintStockValues[] = {
    {"PrintSaturationRed", {0.488, 0.488, 0.48, 0.48}},
    {"PrintSaturationMagenta", {0.468, 0.468, 0.3855, 0.3855}},
    {"PrintSaturationBlue", {0.486, 0.486, 0.474, 0.48}},
    {"PrintSaturationCyan", {0.56, 0.56, 0.5, 0.5}},
    {"PrintSaturationGreen", {0.569, 0.569, 0.431, 0.431}},
    {"PrintSaturationYellow", {0.642, 0.642, 0.587, 0.587}},
    {"PrintSaturationStrength", {0.468, 0.468, 0.5, 0.5}},
    {"PrintSaturationCustomWidth", {54.0, 60.0, 60.0, 60.0}},
    {"PrintSaturationCustomStrength", {0.3395, 0.3485, 0.3855, 0.3855}},
    {"PrintHueRed", {0.588, 0.588, 0.583, 0.583}},
    {"PrintHueBlue", {0.4955, 0.4955, 0.486, 0.481}},
    {"PrintHueCyan", {0.3945, 0.3945, 0.413, 0.413}},
    {"PrintHueGreen", {0.202, 0.202, 0.1835, 0.1835}},
    {"PrintHueYellow", {0.376, 0.376, 0.3855, 0.3855}},
    {"PrintHueCustomWidth", {62.82, 62.82, 60.0, 60.0}},
    {"PrintHueCustomStrength", {0.211, 0.2845, 0.2845, 0.2845}},
    {"PrintChromaRed", {0.478, 0.478, 0.4615, 0.4615}},
    {"PrintChromaMagenta", {0.4035, 0.4035, 0.47, 0.47}},
    {"PrintChromaBlue", {0.3865, 0.3865, 0.4225, 0.4215}},
    {"PrintChromaCyan", {0.4495, 0.4495, 0.4495, 0.4515}},
    {"PrintChromaGreen", {0.358, 0.358, 0.355, 0.355}},
    {"PrintChromaYellow", {0.532, 0.532, 0.5595, 0.5595}},
    {"PrintChromaCustomWidth", {63.18, 63.18, 60.0, 60.0}},
    {"PrintChromaCustomStrength", {0.514, 0.517, 0.5065, 0.5055}},
    {"PrintRefineTwoSatStrength", {0.532, 0.5, 0.5, 0.5}},
    {"PrintRefineTwoHueWidth", {66.06, 66.06, 99.0, 99.0}},
    {"PrintRefineTwoHueStrength", {0.3485, 0.367, 0.422, 0.3395}},
    {"PrintRefineTwoChrWidth", {99.0, 99.0, 98.82, 98.82}},
    {"PrintRefineTwoChrStrength", {0.485, 0.4875, 0.4845, 0.4845}},
    {"PrintRefineThreeSatStrength", {0.5, 0.526, 0.5, 0.5}},
    {"PrintRefineThreeHueWidth", {85.86, 85.86, 99.0, 99.0}},
    {"PrintRefineThreeHueStrength", {0.4505, 0.4495, 0.4495, 0.4955}},
    {"PrintRefineThreeChrStrength", {0.503, 0.497, 0.4965, 0.4965}},
    {"PrintRefineFourSatWidth", {46.08, 46.08, 60.0, 60.0}},
    {"PrintRefineFourSatStrength", {0.6515, 0.624, 0.6515, 0.6515}},
    {"PrintRefineFourHueWidth", {43.2, 60.0, 80.4825, 80.4825}},
    {"PrintRefineFourHueStrength", {0.3395, 0.3305, 0.376, 0.3985}},
    {"PrintRefineFourChrWidth", {57.96, 57.96, 75.6, 75.6}},
    {"PrintRefineFourChrStrength", {0.479, 0.471, 0.467, 0.467}},
    {"PrintRefineFiveSatStrength", {0.49, 0.49, 0.48, 0.48}},
    {"PrintRefineFiveHueStrength", {0.376, 0.376, 0.4036, 0.4036}},
    {"PrintRefineFiveChrStrength", {0.478, 0.478, 0.498, 0.5005}},
    {"PrintRefineSixSatStrength", {0.477, 0.486, 0.5045, 0.5045}},
    {"PrintRefineSixHueStrength", {0.4955, 0.4955, 0.468, 0.4955}},
    {"PrintRefineSixChrWidth", {97.74, 97.74, 60.0, 60.0}},
    {"PrintRefineSixChrStrength", {0.535, 0.534, 0.5215, 0.5135}},
    {"PrintRefineSevenSatStrength", {0.486, 0.4495, 0.4955, 0.4955}},
    {"PrintRefineSevenHueStrength", {0.5045, 0.4495, 0.5045, 0.5505}},
    {"PrintRefineSevenChrStrength", {0.4925, 0.477, 0.48, 0.481}},
    {"PrintGammaPivot", {0.173, 0.172, 0.229, 0.122}},
    {"PrintGammaRed", {0.3485, 0.359, 0.359, 0.363}},
    {"PrintGammaGreen", {0.339, 0.349, 0.333, 0.353}},
    {"PrintGammaBlue", {0.3095, 0.32, 0.298, 0.338}},
    {"PrintCurveShadowPivot", {0.432, 0.432, 0.432, 0.436}},
    {"PrintCurveShadowRed", {0.289, 0.26, 0.328, 0.281}},
    {"PrintCurveShadowGreen", {0.287, 0.259, 0.322, 0.3}},
    {"PrintCurveShadowBlue", {0.266, 0.238, 0.231, 0.273}},
    {"PrintCurveHighlightPivot", {0.274, 0.27, 0.259, 0.235}},
    {"PrintCurveHighlightRed", {0.205, 0.248, 0.241, 0.364}},
    {"PrintCurveHighlightGreen", {0.394, 0.344, 0.315, 0.384}},
    {"PrintCurveHighlightBlue", {0.293, 0.187, 0.306, 0.339}},
    {"PrintFilmicPivotR", {0.14, 0.192, 0.086, 0.207}},
    {"PrintDminRed", {-0.688, -0.688, -0.704, -0.738}},
    {"PrintDminGreen", {-0.688, -0.688, -0.704, -0.738}},
    {"PrintDminBlue", {-0.688, -0.688, -0.704, -0.738}},
    {"PrintDminRGB", {-0.688, -0.688, -0.704, -0.738}},
    {"PrintLightsRed", {0.75, 0.75, 0.747, 0.752}},
    {"PrintLightsGreen", {0.75, 0.75, 0.747, 0.752}},
    {"PrintLightsBlue", {0.75, 0.75, 0.747, 0.752}},
    {"PrintLightsRGB", {0.75, 0.75, 0.747, 0.752}},
};
// clang-format on

TEST(PresetValues, PrintStocksWriteTheirOwnValuesAndShareTheRest) {
  // Holds one map of final values per column. The inner loop overwrites written[column], so after
  // the loop each map holds option 6+column's values. Both options are checked against the excerpt
  // before the overwrite.
  std::map<std::string, double> written[4];
  for (int column = 0; column < 4; ++column) {
    // Pairs options four apart under one column. For example, column 1 checks options 3 and 7
    // against the EK-2393 values.
    for (int option : {2 + column, 6 + column}) {
      // Each run starts from a fresh panel with only these two values set, so one option's writes
      // cannot carry over into the next.
      RecordingPanel panel({{"PrintDisplayBypass", 0}, {"PrintProfile", option}});
      pv::applyPrintStock(panel);
      written[column] = lastValues(panel);
      for (const PrintExcerpt& e : kPrintStockValues) {
        ASSERT_TRUE(written[column].count(e.name)) << option << " " << e.name;
        EXPECT_EQ(written[column].at(e.name), e.value[column]) << option << " " << e.name;
      }
    }
  }
  // Everything outside the excerpt is common to the four stocks (the
  // Fuji-DI golden log pins those values).
  std::set<std::string> own;
  // Names in the excerpt are allowed to differ between stocks. Every other name written by column
  // 0 must be identical across all four.
  for (const PrintExcerpt& e : kPrintStockValues) own.insert(e.name);
  // Only names written by column 0 are compared. A name written by another stock alone is not
  // checked.
  for (const auto& [name, value] : written[0]) {
    if (own.count(name)) continue;
    // The at() call throws if another stock never wrote a name that column 0 wrote, which gtest
    // reports as a failure of this test.
    for (int column = 1; column < 4; ++column)
      EXPECT_EQ(written[column].at(name), value) << name << " stock " << column;
  }
}

// Resets from a state where CameraStock and PrintProfile are nonzero. It expects exactly 51 writes
// in this order, with both selectors written back to 0.
TEST(PresetValues, ResetWritesItsListInOrder) {
  // InputGamut starts at 27 and appears nowhere in the expected list. Because the comparison is
  // exact, the reset must not write it.
  RecordingPanel panel({{"InputGamut", 27}, {"CameraStock", 14}, {"PrintProfile", 3}});
  pv::resetToNeutral(panel);
  // Pitch entries are written as 3.0 while Agitate is written as an integer, 3. Both compare equal
  // as doubles in Write.
  const std::vector<Write> want = {{"Exposure", 0.0},
                                   {"HalationBypass", 1},
                                   {"HalationBreadth", 0.25},
                                   {"HalationSaturation", 1.0},
                                   {"HalationCyanRed", 1.0},
                                   {"HalationMagentaGreen", 0.15},
                                   {"HalationYellowBlue", 0.07},
                                   {"HalationBlendR", 0.3},
                                   {"HalationBlendG", 0.3},
                                   {"HalationBlendB", 0.3},
                                   {"SoftClips", 0},
                                   {"SoftClipsHighlightsCeiling", 1.0},
                                   {"SoftClipsHighlightsRecover", 0.0},
                                   {"SoftClipsShadowsCeiling", 0.0},
                                   {"SoftClipsShadowsRecover", 0.0},
                                   {"PitchBypass", 1},
                                   {"SopranoPitch", 3.0},
                                   {"MezzoSopranoPitch", 3.0},
                                   {"AltoPitch", 3.0},
                                   {"TenorPitch", 3.0},
                                   {"BaritonePitch", 3.0},
                                   {"BassPitch", 3.0},
                                   {"EnsemblePitch", 3.0},
                                   {"CameraStock", 0},
                                   {"VellHighlightCeiling", 1.0},
                                   {"VellHighlightCompress", 0.0},
                                   {"VellShadowFloor", 0.0},
                                   {"VellShadowExpand", 0.0},
                                   {"SilverRed", 0.5},
                                   {"SilverGreen", 0.5},
                                   {"SilverBlue", 0.5},
                                   {"PullPush", 0.5},
                                   {"Develop", 0.9},
                                   {"Agitate", 3},
                                   {"Replenish", 1.0},
                                   {"SpectrumBand", 0.5},
                                   {"DiffuseLoMid", 1.0},
                                   {"DiffuseMidHi", 1.0},
                                   {"VellBleachBypass", 0},
                                   {"VellCurveBleachPivot", 0.3},
                                   {"VellCurveBleachRed", 0.0},
                                   {"VellCurveBleachGreen", 0.0},
                                   {"VellCurveBleachBlue", 0.0},
                                   {"PrintProfile", 0},
                                   {"DisplayGamutOutputIntent", 0},
                                   {"PrintBleachBypass", 0},
                                   {"PrintBleachPivot", 0.3},
                                   {"PrintBleachRed", 0.0},
                                   {"PrintBleachGreen", 0.0},
                                   {"PrintBleachBlue", 0.0},
                                   {"PrintDisplayBypass", 1}};
  // An exact comparison, as in the camera list above. The count of 51 matches the total of the two
  // reset tables.
  EXPECT_EQ(panel.writes, want);
  // The twelve negative controls, then the fifteen print controls.
  ASSERT_EQ(panel.visibility.size(), 27u);
  // Every visibility change the reset records must hide, none may show.
  for (const pvtest::Visibility& v : panel.visibility) EXPECT_TRUE(v.hidden) << v.name;
  // Only the ends of each group are pinned here: index 0 and 11 bound the negative group, and 12
  // and 26 bound the print group. The order inside each group is checked by the ControlGroups
  // test.
  EXPECT_EQ(panel.visibility[0].name, "NegCast");
  EXPECT_EQ(panel.visibility[11].name, "VellDmaxBlue");
  EXPECT_EQ(panel.visibility[12].name, "PrintProfile");
  EXPECT_EQ(panel.visibility[26].name, "DisplayGamutOutputIntent");
}

// Compares each pv group, copied into a vector, with a list typed here. Vector equality requires
// the same length and the same order, not just the same members.
TEST(PresetValues, ControlGroups) {
  const std::vector<std::string> look = {"PrintCast", "PrintTintGtoM", "PrintTintRtoC",
                                         "PrintSaturation", "PrintBlend"};
  const std::vector<std::string> density = {"PrintDminRGB",     "PrintDminRed",   "PrintDminGreen",
                                            "PrintDminBlue",    "PrintLightsRGB", "PrintLightsRed",
                                            "PrintLightsGreen", "PrintLightsBlue"};
  const std::vector<std::string> negative = {"NegCast",       "NegTintGtoM",   "NegTintRtoC",
                                             "NegBlend",      "VellDminRGB",   "VellDminRed",
                                             "VellDminGreen", "VellDminBlue",  "VellDmaxRGB",
                                             "VellDmaxRed",   "VellDmaxGreen", "VellDmaxBlue"};
  // The print group is PrintProfile, then the look controls, then the density controls, then
  // DisplayGamutOutputIntent, 1 + 5 + 8 + 1 = 15 names.
  std::vector<std::string> print = {"PrintProfile"};
  print.insert(print.end(), look.begin(), look.end());
  print.insert(print.end(), density.begin(), density.end());
  print.push_back("DisplayGamutOutputIntent");
  // Copying from begin() to end() makes the comparison work whatever container type the group
  // constants use.
  EXPECT_EQ(std::vector<std::string>(pv::kPrintLookControls.begin(), pv::kPrintLookControls.end()),
            look);
  EXPECT_EQ(
      std::vector<std::string>(pv::kPrintDensityControls.begin(), pv::kPrintDensityControls.end()),
      density);
  EXPECT_EQ(std::vector<std::string>(pv::kNegativeControls.begin(), pv::kNegativeControls.end()),
            negative);
  EXPECT_EQ(std::vector<std::string>(pv::kPrintControls.begin(), pv::kPrintControls.end()), print);
}

// A host that stores what it is given: the link clamps a channel that the
// hand-on pushes past a bound itself.
TEST(PresetValues, MasterLinkClampsWhatTheHandOnPushesPastABound) {
  // Red and green start near the top of their range, so the shift drives them past 1.0. Blue
  // starts at 0.0.
  RecordingPanel panel(
      {{"VellDmaxRed", 0.9}, {"VellDmaxGreen", 0.9}, {"VellDmaxBlue", 0.0}, {"VellDmaxRGB", 0.95}});
  // Only the master's name is passed. The channels are then read from the panel and written back,
  // and the master itself is never written.
  pv::linkRgbMaster(panel, "VellDmaxRGB");
  // Shifted 1.25, 1.25, 0.35; red and green each hand 0.125 to the others.
  ASSERT_EQ(panel.writes.size(), 3u);
  // Red and green are each 0.25 over the bound, so giving away 0.125 to each other channel leaves
  // them at 1.0. The value 1.0 is compared exactly.
  EXPECT_EQ(panel.writes[0], (Write{"VellDmaxRed", 1.0}));
  EXPECT_EQ(panel.writes[1], (Write{"VellDmaxGreen", 1.0}));
  EXPECT_EQ(panel.writes[2].name, "VellDmaxBlue");
  // Blue is 0.35 plus 0.125 from red and 0.125 from green, which is 0.6. A tolerance is used
  // because these sums of decimal fractions need not equal 0.6 exactly in double.
  EXPECT_NEAR(panel.writes[2].value, 0.6, 1e-12);
}

}  // namespace
