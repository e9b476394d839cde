// Every one of the 372 lines against the format's own listing: label,
// kind, accepted range, replacement, the parameter it feeds and its range
// message. The listed lines are typed out; the corrector units and the
// refine bands are built from their row patterns, as the format gives them.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>

#include "plugin/look_file/look_lines.h"

namespace {

// Short names for the two line kinds, so that each table row fits.
constexpr pv::LineKind kInt = pv::LineKind::Integer;
constexpr pv::LineKind kReal = pv::LineKind::Real;
// NaN marks a row that has no replacement; because NaN equals nothing, the test checks it with
// isnan instead of comparing values.
constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
const char kSpaced[] = "Vell : Set '";
const char kTight[] = "Vell: Set '";

// The message tails.
const char kGamut[] = " to a range between 0 and 48";
// Each tail follows the quoted label in the range message. Some tails, such as kGamut,
// kCameraStock and kCast, end without "Using Default UI value".
const char kMinusOneToOne[] = " to a range between -1.0 and 1.0. Using Default UI value";
const char kOffOn[] = " to 0(Off) or 1(On). Using Default UI value";
const char kZeroToOne[] = " to a range between 0 and 1.0. Using Default UI value";
const char kZeroOneTwo[] = " to 0, 1, or 2. Using Default UI value";
const char kFormat[] = " to a range between 0 and 33. Using Default UI value";
// kInputSize and kOutputWidth say "10 - 12288", while kOutputHeight says "10 and 12288", so lines
// with equal ranges still need separate tails.
const char kInputSize[] = " to a range between 10 - 12288. Using Clip Input resolution";
const char kOutputWidth[] = " to a range between 10 - 12288. Using Clip Output resolution";
const char kOutputHeight[] = " to a range between 10 and 12288. Using Clip Output resolution";
const char kZeroToTen[] = " to a range between 0.0 and 10.0. Using Default UI value";
const char kCameraStock[] = " to a range between 0 and 24";
const char kCast[] = " to a range between 3000 - 14000";
const char kTint[] = " to a range between -1.0 - 1.0. Using Default UI value";
const char kCorrector[] = " to 0, 1, 2, 3, or 4";
const char kRefine[] = " to 0 - 12";
const char kTones[] = " to 0, 1, 2, 3, 4, or 5";
// kToe and kKnee cover the same range but word it differently ("-" against "and"), so each keeps
// its own tail.
const char kToe[] = " to a range between -0.5 - 0.5. Using Default UI value";
const char kKnee[] = " to a range between -0.5 and 0.5. Using Default UI value";
const char kShoulderPivot[] = " to a range between 0.1 and 1.0. Using Default UI value";
const char kAgitation[] = " to a range between 1 and 5. Using Default UI value";
const char kDispersion[] = " to 0, 1, 2, 3, or 4. Using Default UI value";
const char kGrainSize[] = " to a range between 0.0 and 50.0. Using Default UI value";
const char kPrintStock[] = " to a range between 0 and 9. Using Default UI value";
const char kPointZeroToOne[] = " to a range between 0.0 - 1.0. Using Default UI value";
const char kDisplayGamut[] = " to a range between 0 and 15";
const char kZeroTo360[] = " to a range between 0 and 360.0. Using Default UI value";

// One expected line of the look format, compared field by field with pv::lookLine in the test
// below.
struct Row {
  // The position runs from 1 to 372 and is also the key in the expected map.
  int position;
  std::string title;  // the label without its padding
  pv::LineKind kind;
  double lo, hi;
  double replacement;  // kNone: the line has none
  std::string target;  // the one parameter it feeds, or empty
  // One of kSpaced or kTight; rangeMessage begins with it.
  const char* prefix;
  const char* tail;
};

// The title padded with "-" to 35 characters, then "|".
std::string label(const std::string& title) {
  // The label is always 36 characters for titles up to 35 characters. "Exposure(-1.0 - 1.0)" is 20
  // characters, so it gets 15 dashes and then "|". A longer title gets no dashes and fails the
  // size check in the test.
  return title + std::string(title.size() < 35 ? 35 - title.size() : 0, '-') + "|";
}

std::map<int, Row> expectedLines() {
  const Row listed[] = {
      {1, "In | Out Color Space(0 - 50)", kInt, 0.0, 48.0, 0, "InputGamut", kSpaced, kGamut},
      {2, "Exposure(-1.0 - 1.0)", kReal, -1.0, 1.0, 0.0, "Exposure", kSpaced, kMinusOneToOne},
      {3, "Halation Bypass Off/On(0, 1)", kInt, 0.0, 1.0, 0, "", kSpaced, kOffOn},
      {4, "Halation Breadth(0 - 1.0)", kReal, 0.0, 1.0, 0.25, "HalationBreadth", kSpaced,
       kZeroToOne},
      {5, "Halation Saturation(0 - 1.0)", kReal, 0.0, 1.0, 0.0, "HalationSaturation", kSpaced,
       kZeroToOne},
      {6, "Halation Cyan -> Red(0 - 1.0)", kReal, 0.0, 1.0, 0.0, "HalationCyanRed", kSpaced,
       kZeroToOne},
      {7, "Halation Magenta -> Green(0 - 1.0)", kReal, 0.0, 1.0, 0.0, "HalationMagentaGreen",
       kSpaced, kZeroToOne},
      {8, "Halation Yellow -> Blue(0 - 1.0)", kReal, 0.0, 1.0, 0.0, "HalationYellowBlue", kSpaced,
       kZeroToOne},
      {9, "Halation Blend-R(0 - 1.0)", kReal, 0.0, 1.0, 0.0, "HalationBlendR", kSpaced, kZeroToOne},
      {10, "Halation Blend-G(0 - 1.0)", kReal, 0.0, 1.0, 0.0, "HalationBlendG", kSpaced,
       kZeroToOne},
      {11, "Halation Blend-B(0 - 1.0)", kReal, 0.0, 1.0, 0.0, "HalationBlendB", kSpaced,
       kZeroToOne},
      {12, "Camera SoftClips(0,1,2)", kInt, 0.0, 2.0, 0, "SoftClips", kSpaced, kZeroOneTwo},
      {13, "Highlights Soft Peak(-1.0 - 1.0)", kReal, -1.0, 1.0, 1.0, "SoftClipsHighlightsCeiling",
       kSpaced, kMinusOneToOne},
      {14, "Highlights Recover(0 - 1.0)", kReal, 0.0, 1.0, 0.0, "SoftClipsHighlightsRecover",
       kSpaced, kZeroToOne},
      {15, "Shadows Soft Floor(0 - 1.0)", kReal, 0.0, 1.0, 0.0, "SoftClipsShadowsCeiling", kSpaced,
       kZeroToOne},
      {16, "Shadows Recover(0 - 1.0)", kReal, 0.0, 1.0, 0.0, "SoftClipsShadowsRecover", kSpaced,
       kZeroToOne},
      {17, "HDR Off/On(0, 1)", kInt, 0.0, 1.0, 0, "HDRcomp", kSpaced, kOffOn},
      {18, "Process Linear Off/On(0, 1)", kInt, 0.0, 1.0, 0, "ProcessLinear", kSpaced, kOffOn},
      {19, "Input Format | Res(0 - 40)", kInt, 0.0, 33.0, kNone, "", kSpaced, kFormat},
      {20, "Source Width(10 - 12288)", kInt, 10.0, 12288.0, kNone, "", kSpaced, kInputSize},
      {21, "Source Height(10 - 12288)", kInt, 10.0, 12288.0, kNone, "", kSpaced, kInputSize},
      {22, "Source Width offset(0 - 1.0)", kReal, 0.0, 1.0, kNone, "", kSpaced, kZeroToOne},
      {23, "Source Height offset(0 - 1.0)", kReal, 0.0, 1.0, kNone, "", kSpaced, kZeroToOne},
      {24, "Output Format | Res(0 - 40)", kInt, 0.0, 33.0, kNone, "", kSpaced, kFormat},
      {25, "Target Width(10 - 12288)", kInt, 10.0, 12288.0, kNone, "", kSpaced, kOutputWidth},
      {26, "Target Height(10 - 12288)", kInt, 10.0, 12288.0, kNone, "", kSpaced, kOutputHeight},
      {27, "Target Width offset(0 - 1.0)", kReal, 0.0, 1.0, kNone, "", kSpaced, kZeroToOne},
      {28, "Target Height offset(0 - 1.0)", kReal, 0.0, 1.0, kNone, "", kSpaced, kZeroToOne},
      {29, "Texture|Detail enhancers(0,1,2)", kInt, 0.0, 2.0, kNone, "", kSpaced, kZeroOneTwo},
      {30, "Horizontal Enhancer(0 - 10.0)", kReal, 0.0, 10.0, kNone, "", kSpaced, kZeroToTen},
      {31, "Vertical Enhancer(0 - 10.0)", kReal, 0.0, 10.0, kNone, "", kSpaced, kZeroToTen},
      {32, "Enhancer amount(0 - 10.0)", kReal, 0.0, 10.0, kNone, "", kSpaced, kZeroToTen},
      {33, "Pitch Bypass Off/On(0, 1)", kInt, 0.0, 1.0, 0, "PitchBypass", kSpaced, kOffOn},
      {34, "Pitch - Soprano(0 - 10.0)", kReal, 0.0, 10.0, 3.0, "SopranoPitch", kSpaced, kZeroToTen},
      {35, "Pitch - Mezzo(0 - 10.0)", kReal, 0.0, 10.0, 3.0, "MezzoSopranoPitch", kSpaced,
       kZeroToTen},
      {36, "Pitch - Alto(0 - 10.0)", kReal, 0.0, 10.0, 3.0, "AltoPitch", kSpaced, kZeroToTen},
      {37, "Pitch - Tenor(0 - 10.0)", kReal, 0.0, 10.0, 3.0, "TenorPitch", kSpaced, kZeroToTen},
      {38, "Pitch - Baritone(0 - 10.0)", kReal, 0.0, 10.0, 3.0, "BaritonePitch", kSpaced,
       kZeroToTen},
      {39, "Pitch - Bass(0 - 10.0)", kReal, 0.0, 10.0, 3.0, "BassPitch", kSpaced, kZeroToTen},
      {40, "Vell Bypass Off/On(0, 1)", kInt, 0.0, 1.0, 0, "", kSpaced, kOffOn},
      {41, "Vell High Soft Peak(-1.0 - 1.0)", kReal, -1.0, 1.0, 1.0, "VellHighlightCeiling",
       kSpaced, kMinusOneToOne},
      {42, "Vell High Recover(0 - 1.0)", kReal, 0.0, 1.0, 0.0, "VellHighlightCompress", kSpaced,
       kZeroToOne},
      {43, "Vell Shadow Soft Floor(0 - 1.0)", kReal, 0.0, 1.0, 0.0, "VellShadowFloor", kSpaced,
       kZeroToOne},
      {44, "Vell Shadow Recover(0 - 1.0)", kReal, 0.0, 1.0, 0.0, "VellShadowExpand", kSpaced,
       kZeroToOne},
      {45, "Vell Camera Film Stock(0 - 60)", kInt, 0.0, 24.0, 0, "CameraStock", kSpaced,
       kCameraStock},
      {46, "Vell Camera Cast(3000 - 14000)", kInt, 3000.0, 14000.0, 6504, "NegCast", kTight, kCast},
      {47, "Vell Camera Tint-G->M(-1.0 - 1.0)", kReal, -1.0, 1.0, 0.0, "NegTintGtoM", kTight,
       kTint},
      {48, "Vell Camera Tint-R->C(-1.0 - 1.0)", kReal, -1.0, 1.0, 0.0, "NegTintRtoC", kTight,
       kTint},
      {49, "Vell Color Corrector(0,1,2,3,4)", kInt, 0.0, 4.0, 0, "ColorCorrection", kSpaced,
       kCorrector},
      {110, "Vell Refine(0 - 12)", kInt, 0.0, 12.0, 0, "ColorRefine", kSpaced, kRefine},
      {298, "Vell Tones(0,1,2,3,4,5)", kInt, 0.0, 5.0, 0, "ToneCurves", kSpaced, kTones},
      {299, "Vell Bleach Pivot(0 - 1.0)", kReal, 0.0, 1.0, 0.3, "VellCurveBleachPivot", kTight,
       kZeroToOne},
      {300, "Vell Bleach-R(0 - 1.0)", kReal, 0.0, 1.0, 0.0, "VellCurveBleachRed", kTight,
       kZeroToOne},
      {301, "Vell Bleach-G(0 - 1.0)", kReal, 0.0, 1.0, 0.0, "VellCurveBleachGreen", kTight,
       kZeroToOne},
      {302, "Vell Bleach-B(0 - 1.0)", kReal, 0.0, 1.0, 0.0, "VellCurveBleachBlue", kTight,
       kZeroToOne},
      {303, "Vell Toe Pivot(0 - 1.0)", kReal, 0.0, 1.0, 0.5, "VellCurveShadowPivot", kTight,
       kZeroToOne},
      {304, "Vell Toe-R(-0.5 - 0.5)", kReal, -0.5, 0.5, 0.0, "VellCurveShadowRed", kTight, kToe},
      {305, "Vell Toe-G(-0.5 - 0.5)", kReal, -0.5, 0.5, 0.0, "VellCurveShadowGreen", kTight, kToe},
      {306, "Vell Toe-B(-0.5 - 0.5)", kReal, -0.5, 0.5, 0.0, "VellCurveShadowBlue", kTight, kToe},
      {307, "Vell Knee-R(-0.5 - 0.5)", kReal, -0.5, 0.5, 0.0, "VellCurveMidtoneRed", kTight, kKnee},
      {308, "Vell Knee-G(-0.5 - 0.5)", kReal, -0.5, 0.5, 0.0, "VellCurveMidtoneGreen", kTight,
       kKnee},
      {309, "Vell Knee-B(-0.5 - 0.5)", kReal, -0.5, 0.5, 0.0, "VellCurveMidtoneBlue", kTight,
       kKnee},
      {310, "Vell Shoulder Pivot(0 - 1.0)", kReal, 0.0, 1.0, 0.5, "VellCurveHighlightPivot", kTight,
       kShoulderPivot},
      {311, "Vell Shoulder-R(-1.0 - 1.0)", kReal, -1.0, 1.0, 0.0, "VellCurveHighlightRed", kTight,
       kMinusOneToOne},
      {312, "Vell Shoulder-G(-1.0 - 1.0)", kReal, -1.0, 1.0, 0.0, "VellCurveHighlightGreen", kTight,
       kMinusOneToOne},
      {313, "Vell Shoulder-B(-1.0 - 1.0)", kReal, -1.0, 1.0, 0.0, "VellCurveHighlightBlue", kTight,
       kMinusOneToOne},
      {314, "Vell Filmic Contrast(0 - 1.0)", kReal, 0.0, 1.0, 0.0, "VellFilmicPivotR", kTight,
       kZeroToOne},
      {315, "Vell Filmic Slope(0 - 1.0)", kReal, 0.0, 1.0, 0.0, "VellFilmicSlopeR", kTight,
       kZeroToOne},
      {316, "Lab Silver-R(0 - 1.0)", kReal, 0.0, 1.0, 0.5, "SilverRed", kSpaced, kZeroToOne},
      {317, "Lab Silver-G(0 - 1.0)", kReal, 0.0, 1.0, 0.5, "SilverGreen", kSpaced, kZeroToOne},
      {318, "Lab Silver-B(0 - 1.0)", kReal, 0.0, 1.0, 0.5, "SilverBlue", kSpaced, kZeroToOne},
      {319, "Lab Bleach Bypass Off/On(0, 1)", kInt, 0.0, 1.0, 0, "VellBleachBypass", kSpaced,
       kOffOn},
      {320, "Lab Pull | Push(0 - 1.0)", kReal, 0.0, 1.0, 0.5, "PullPush", kSpaced, kZeroToOne},
      {321, "Lab Developer(0 - 1.0)", kReal, 0.0, 1.0, 0.9, "Develop", kTight, kZeroToOne},
      {322, "Lab Agitation(1 - 5)", kInt, 1.0, 5.0, 3, "Agitate", kTight, kAgitation},
      {323, "Lab Replenisher(0 - 1.0)", kReal, 0.0, 1.0, 1.0, "Replenish", kTight, kZeroToOne},
      {324, "Lab Spectra(0 - 1.0)", kReal, 0.0, 1.0, 0.5, "SpectrumBand", kTight, kZeroToOne},
      {325, "Lab Diffuse Lo-Mid(0 - 1.0)", kReal, 0.0, 1.0, 1.0, "DiffuseLoMid", kTight,
       kZeroToOne},
      {326, "Lab Diffuse Mid-Hi(0 - 1.0)", kReal, 0.0, 1.0, 1.0, "DiffuseMidHi", kTight,
       kZeroToOne},
      {327, "Vell Dmin-R(-1.0 - 1.0)", kReal, -1.0, 1.0, 0.584, "VellDminRed", kTight,
       kMinusOneToOne},
      {328, "Vell Dmin-G(-1.0 - 1.0)", kReal, -1.0, 1.0, 0.584, "VellDminGreen", kTight,
       kMinusOneToOne},
      {329, "Vell Dmin-B(-1.0 - 1.0)", kReal, -1.0, 1.0, 0.584, "VellDminBlue", kTight,
       kMinusOneToOne},
      {330, "Vell Dmax-R(0.0 - 1.0)", kReal, 0.0, 1.0, 0.838, "VellDmaxRed", kTight, kZeroToOne},
      {331, "Vell Dmax-G(0.0 - 1.0)", kReal, 0.0, 1.0, 0.838, "VellDmaxGreen", kTight, kZeroToOne},
      {332, "Vell Dmax-B(0.0 - 1.0)", kReal, 0.0, 1.0, 0.838, "VellDmaxBlue", kTight, kZeroToOne},
      {333, "Grain Bypass Off/On(0, 1)", kInt, 0.0, 1.0, kNone, "", kSpaced, kOffOn},
      {334, "Grain Linear Off/On(0, 1)", kInt, 0.0, 1.0, kNone, "", kSpaced, kOffOn},
      {335, "Grain Dispersion(0,1,2,3,4)", kInt, 0.0, 4.0, kNone, "", kSpaced, kDispersion},
      {336, "Grain Pattern(0 - 10.0)", kReal, 0.0, 10.0, kNone, "", kSpaced, kZeroToTen},
      {337, "Grain Size-R(0 - 50.0)", kReal, 0.0, 50.0, kNone, "", kSpaced, kGrainSize},
      {338, "Grain Size-G(0 - 50.0)", kReal, 0.0, 50.0, kNone, "", kSpaced, kGrainSize},
      {339, "Grain Size-B(0 - 50.0)", kReal, 0.0, 50.0, kNone, "", kSpaced, kGrainSize},
      {340, "Grain Granularity-R(0 - 10.0)", kReal, 0.0, 10.0, kNone, "", kSpaced, kZeroToTen},
      {341, "Grain Granularity-G(0 - 10.0)", kReal, 0.0, 10.0, kNone, "", kSpaced, kZeroToTen},
      {342, "Grain Granularity-B(0 - 10.0)", kReal, 0.0, 10.0, kNone, "", kSpaced, kZeroToTen},
      {343, "Grain Softness-R(0 - 10.0)", kReal, 0.0, 10.0, kNone, "", kSpaced, kZeroToTen},
      {344, "Grain Softness-G(0 - 10.0)", kReal, 0.0, 10.0, kNone, "", kSpaced, kZeroToTen},
      {345, "Grain Softness-B(0 - 10.0)", kReal, 0.0, 10.0, kNone, "", kSpaced, kZeroToTen},
      {346, "Grain Variance-R(0 - 10.0)", kReal, 0.0, 10.0, kNone, "", kSpaced, kZeroToTen},
      {347, "Grain Variance-G(0 - 10.0)", kReal, 0.0, 10.0, kNone, "", kSpaced, kZeroToTen},
      {348, "Grain Variance-B(0 - 10.0)", kReal, 0.0, 10.0, kNone, "", kSpaced, kZeroToTen},
      {349, "Grain Strength-R(0 - 10.0)", kReal, 0.0, 10.0, kNone, "", kSpaced, kZeroToTen},
      {350, "Grain Strength-G(0 - 10.0)", kReal, 0.0, 10.0, kNone, "", kSpaced, kZeroToTen},
      {351, "Grain Strength-B(0 - 10.0)", kReal, 0.0, 10.0, kNone, "", kSpaced, kZeroToTen},
      {352, "Print Bypass Off/On(0, 1)", kInt, 0.0, 1.0, 0, "PrintDisplayBypass", kSpaced, kOffOn},
      {353, "Print Film Stock(0 - 20)", kInt, 0.0, 9.0, 0, "PrintProfile", kSpaced, kPrintStock},
      {354, "Print Cast(3000 - 14000)", kInt, 3000.0, 14000.0, 6504, "PrintCast", kSpaced, kCast},
      {355, "Print Tint - G->M(-1.0 - 1.0)", kReal, -1.0, 1.0, 0.0, "PrintTintGtoM", kSpaced,
       kTint},
      {356, "Print Tint - R->C(-1.0 - 1.0)", kReal, -1.0, 1.0, 0.0, "PrintTintRtoC", kSpaced,
       kTint},
      {357, "Print Saturation(0 - 1.0)", kReal, 0.0, 1.0, 1.0, "PrintSaturation", kSpaced,
       kPointZeroToOne},
      {358, "Print Bleach Bypass Off/On(0, 1)", kInt, 0.0, 1.0, 0, "PrintBleachBypass", kSpaced,
       kOffOn},
      {359, "Print Bleach Pivot(0 - 1.0)", kReal, 0.0, 1.0, 0.3, "PrintBleachPivot", kSpaced,
       kZeroToOne},
      {360, "Print Bleach-R(0 - 1.0)", kReal, 0.0, 1.0, 0.0, "PrintBleachRed", kSpaced, kZeroToOne},
      {361, "Print Bleach-G(0 - 1.0)", kReal, 0.0, 1.0, 0.0, "PrintBleachGreen", kSpaced,
       kZeroToOne},
      {362, "Print Bleach-B(0 - 1.0)", kReal, 0.0, 1.0, 0.0, "PrintBleachBlue", kSpaced,
       kZeroToOne},
      {363, "Print Display Contrast(0 - 1.0)", kReal, 0.0, 1.0, 0.0, "PrintFilmicPivotR", kSpaced,
       kZeroToOne},
      {364, "Print Display Slope(0 - 1.0)", kReal, 0.0, 1.0, 0.0, "PrintFilmicSlopeR", kSpaced,
       kZeroToOne},
      {365, "Print Display Gamut(0 - 30)", kInt, 0.0, 15.0, 0, "DisplayGamutOutputIntent", kSpaced,
       kDisplayGamut},
      {366, "Print Peak White(0 - 1.0)", kReal, 0.0, 1.0, kNone, "", kSpaced, kPointZeroToOne},
      {367, "Print Black-R(-1.0 - 1.0)", kReal, -1.0, 1.0, 0.14100000262260437, "PrintDminRed",
       kSpaced, kMinusOneToOne},
      {368, "Print Black-G(-1.0 - 1.0)", kReal, -1.0, 1.0, 0.14100000262260437, "PrintDminGreen",
       kSpaced, kMinusOneToOne},
      {369, "Print Black-B(-1.0 - 1.0)", kReal, -1.0, 1.0, 0.14100000262260437, "PrintDminBlue",
       kSpaced, kMinusOneToOne},
      {370, "Print White-R(0.0 - 1.0)", kReal, 0.0, 1.0, 0.909, "PrintLightsRed", kSpaced,
       kZeroToOne},
      {371, "Print White-G(0.0 - 1.0)", kReal, 0.0, 1.0, 0.909, "PrintLightsGreen", kSpaced,
       kZeroToOne},
      {372, "Print White-B(0.0 - 1.0)", kReal, 0.0, 1.0, 0.909, "PrintLightsBlue", kSpaced,
       kZeroToOne},
  };
  std::map<int, Row> lines;
  // emplace never replaces an existing key, so a repeated position would be dropped silently. The
  // size check of 372 in the test would then catch the missing line.
  for (const Row& r : listed) lines.emplace(r.position, r);

  // Lines 50 to 109: the four corrector units, 15 lines each.
  struct Unit {
    // The unit's first position; consecutive units start 15 apart, one line for each of six
    // sectors plus nine further lines.
    int first;
    // a names the sector lines, b the strength and zone lines, and c the custom lines. parameter
    // and zone are the prefixes of the fed parameter names.
    std::string a, b, c, parameter, zone;
    // This is the only replacement that varies between units: 0.2 for Saturation and 0.5 for the
    // other three.
    double customStrength;
  };
  const Unit units[] = {{50, "Saturation", "Sat", "Sat", "Saturation", "Sat", 0.2},
                        {65, "Hue", "Hue", "Hue", "Hue", "Hue", 0.5},
                        {80, "Chroma", "Chroma", "Chroma", "Chroma", "Chr", 0.5},
                        {95, "Vibrance", "Vibr", "Vibrance", "Vibrance", "Vib", 0.5}};
  for (const Unit& u : units) {
    // The letter goes into the title and the word into the parameter name. For example, the
    // Saturation unit's first line is "Vell Saturation-R(0 - 1.0)" and feeds SaturationRed.
    const char* sectors[][2] = {{"R", "Red"},  {"M", "Magenta"}, {"B", "Blue"},
                                {"C", "Cyan"}, {"G", "Green"},   {"Y", "Yellow"}};
    // k steps through the six sector lines, so after the loop it is first + 6, which is 56 for the
    // Saturation unit.
    int k = u.first;
    for (const auto& s : sectors) {
      lines.emplace(k, Row{k, "Vell " + u.a + "-" + s[0] + "(0 - 1.0)", kReal, 0, 1, 0.5,
                           u.parameter + s[1], kSpaced, kZeroToOne});
      ++k;
    }
    // These nine rows take positions first + 6 to first + 14, which is 56 to 64 for Saturation and
    // 101 to 109 for Vibrance.
    const Row rest[] = {
        {k, "Vell " + u.b + "-Strength(0 - 1.0)", kReal, 0, 1, 0.5, u.parameter + "Strength",
         kSpaced, kZeroToOne},
        {k + 1, "Vell " + u.c + "-CusH(0 - 360.0)", kReal, 0, 360, 180, u.parameter + "CustomHue",
         kSpaced, kZeroTo360},
        {k + 2, "Vell " + u.c + "-CusW(0 - 360.0)", kReal, 0, 360, 60, u.parameter + "CustomWidth",
         kSpaced, kZeroTo360},
        {k + 3, "Vell " + u.c + "-CusS(0 - 1.0)", kReal, 0, 1, u.customStrength,
         u.parameter + "CustomStrength", kSpaced, kZeroToOne},
        {k + 4, "Vell " + u.b + "-Zones(0,1,2)", kInt, 0, 2, 0, u.zone + "Zone", kSpaced,
         kZeroOneTwo},
        {k + 5, "Vell " + u.b + "-Zone Low(0 - 1.0)", kReal, 0, 1, 0.5, u.zone + "ZoneLow", kSpaced,
         kZeroToOne},
        {k + 6, "Vell " + u.b + "-L range(0 - 1.0)", kReal, 0, 1, 0.5, u.zone + "ZoneLowRange",
         kSpaced, kZeroToOne},
        {k + 7, "Vell " + u.b + "-Zone High(0 - 1.0)", kReal, 0, 1, 0.5, u.zone + "ZoneHigh",
         kSpaced, kZeroToOne},
        {k + 8, "Vell " + u.b + "-H range(0 - 1.0)", kReal, 0, 1, 0.5, u.zone + "ZoneHighRange",
         kSpaced, kZeroToOne},
    };
    for (const Row& r : rest) lines.emplace(r.position, r);
  }
  lines.at(91).prefix = kTight;  // the one unit line with the other prefix

  // Lines 111 to 297: refine bands 2 to 12, 17 lines each.
  struct Fragment {
    // The text is appended after "Vell Refine-<band>-" to form the title.
    const char* text;
    pv::LineKind kind;
    // The low end is always 0 for refine lines, so only hi is listed.
    double hi, replacement;
    // Appended after "Refine" and the band word to form the fed parameter name.
    const char* suffix;
    const char* tail;
  };
  // There are 17 fragments, one for each line of a band, in file order.
  const Fragment fragments[] = {
      {"Sat-H(0 - 360.0)", kReal, 360, 180, "SatHue", kZeroTo360},
      {"Sat-W(0 - 360.0)", kReal, 360, 60, "SatWidth", kZeroTo360},
      {"Sat-S(0 - 1.0)", kReal, 1, 0.2, "SatStrength", kZeroToOne},
      {"Hue-H(0 - 360.0)", kReal, 360, 180, "HueHue", kZeroTo360},
      {"Hue-W(0 - 360.0)", kReal, 360, 60, "HueWidth", kZeroTo360},
      {"Hue-S(0 - 1.0)", kReal, 1, 0.5, "HueStrength", kZeroToOne},
      {"Chr-H(0 - 360.0)", kReal, 360, 180, "ChrHue", kZeroTo360},
      {"Chr-W(0 - 360.0)", kReal, 360, 60, "ChrWidth", kZeroTo360},
      {"Chr-S(0 - 1.0)", kReal, 1, 0.5, "ChrStrength", kZeroToOne},
      {"Vib-H(0 - 360.0)", kReal, 360, 180, "VibHue", kZeroTo360},
      {"Vib-W(0 - 360.0)", kReal, 360, 60, "VibWidth", kZeroTo360},
      {"Vib-S(0 - 1.0)", kReal, 1, 0.5, "VibStrength", kZeroToOne},
      {"Zone(0,1,2)", kInt, 2, 0, "Zone", kZeroOneTwo},
      {"Zone-L(0 - 1.0)", kReal, 1, 0.5, "ZoneLow", kZeroToOne},
      {"Zone-LR(0 - 1.0)", kReal, 1, 0.5, "ZoneLowRange", kZeroToOne},
      {"Zone-H(0 - 1.0)", kReal, 1, 0.5, "ZoneHigh", kZeroToOne},
      {"Zone-HR(0 - 1.0)", kReal, 1, 0.5, "ZoneHighRange", kZeroToOne},
  };
  // Band words are indexed by b - 2, so "Two" belongs to band 2.
  const char* bands[] = {"Two",   "Three", "Four", "Five",   "Six",   "Seven",
                         "Eight", "Nine",  "Ten",  "Eleven", "Twelve"};
  for (int b = 2; b <= 12; ++b) {
    for (int i = 0; i < 17; ++i) {
      const Fragment& f = fragments[i];
      // Bands are 17 lines apart from 111. For example, b = 3 and i = 2 gives 111 + 17 + 2 = 130,
      // titled "Vell Refine-3-Sat-S(0 - 1.0)" and feeding RefineThreeSatStrength. The last one, b
      // = 12 and i = 16, gives 297.
      const int k = 111 + 17 * (b - 2) + i;
      lines.emplace(
          k, Row{k, "Vell Refine-" + std::to_string(b) + "-" + f.text, f.kind, 0, f.hi,
                 f.replacement, std::string("Refine") + bands[b - 2] + f.suffix, kSpaced, f.tail});
    }
  }
  return lines;
}

TEST(LookLineList, EveryLineAsTheFormatListsIt) {
  const std::map<int, Row> expected = expectedLines();
  // The map keys are distinct, so 372 entries whose smallest key is 1 and largest is 372 mean
  // every position appears exactly once.
  ASSERT_EQ(expected.size(), 372u);
  ASSERT_EQ(expected.begin()->first, 1);
  ASSERT_EQ(expected.rbegin()->first, 372);
  for (const auto& [k, row] : expected) {
    // Tags every failure below with the position being checked.
    SCOPED_TRACE(k);
    const pv::LookLine& line = pv::lookLine(k);
    const std::string text = label(row.title);
    // ASSERT stops this position at once, before the label and messages are compared against a
    // label that is already wrong.
    ASSERT_EQ(text.size(), 36u) << row.title;
    EXPECT_EQ(line.label, text);
    EXPECT_EQ(line.kind, row.kind);
    // The comparison is exact: the listed bounds must equal the table's doubles bit for bit.
    EXPECT_EQ(line.lo, row.lo);
    EXPECT_EQ(line.hi, row.hi);
    // A row with NaN must have no replacement, and a row with a number must have one.
    EXPECT_EQ(line.hasReplacement, !std::isnan(row.replacement));
    if (line.hasReplacement) {
      // Only compared when the table has a replacement, since the value is meaningless otherwise.
      EXPECT_EQ(line.replacement, row.replacement);
    }
    if (row.target.empty()) {
      EXPECT_EQ(line.target, nullptr);
    } else {
      // ASSERT_NE guards the comparison below, which compares the table's character pointer with a
      // std::string by content and must not receive a null pointer.
      ASSERT_NE(line.target, nullptr);
      EXPECT_EQ(line.target, row.target);
    }
    EXPECT_EQ(pv::rangeMessage(line), row.prefix + text + "'" + row.tail);
    // The unreadable message always uses the spaced prefix, whatever prefix the row's range
    // message has.
    EXPECT_EQ(pv::unreadableMessage(line),
              "Vell : Unable to read '" + text +
                  "'. Aborting reads beyond this point in the Looks file...");
  }
}

}  // namespace
