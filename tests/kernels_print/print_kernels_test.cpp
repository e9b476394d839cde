// The print and display-only kernels on small images: worked values, the
// switches that decide what runs, the blend, and what they write.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "gpu/kernels/corrector/correct_color.cuh"
#include "gpu/kernels/film/bleach_bypass.cuh"
#include "gpu/kernels/film/tone_curve.cuh"
#include "gpu/kernels/film/white_balance.cuh"
#include "gpu/kernels/working_space.cuh"
#include "print_fixture.h"
#include "print_reference.h"

namespace {

using pvtest::printSettings;
using pvtest::runPrint;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// One RGBA pixel per colour, alpha distinct per pixel.
std::vector<float> pixels(const std::vector<std::array<float, 3>>& colours) {
  std::vector<float> image;
  for (std::size_t i = 0; i < colours.size(); ++i) {
    image.insert(image.end(), {colours[i][0], colours[i][1], colours[i][2], 0.1f + 0.05f * i});
  }
  return image;
}

using pvtest::printOnDisplay;

// A neutral 1 through the bleach-off print with the curves and gamma off:
// the appearance model gives 0.47918 in every channel (a neutral), which is
// the D65 white in XYZ; stocks up to 5 adapt it from D55 to D65, bluish
// (0.897, 1.012, 1.210) in Rec.709, and the D55 stocks keep it neutral.
TEST(PrintKernel, EachStockAdaptsOrNotAsItsWhitePointSays) {
  const double bluish[3] = {0.897, 1.012, 1.210};
  for (int stock = 1; stock <= 9; ++stock) {
    const pv::RenderSettings s = printSettings(stock, false);
    const auto out = runPrint(s, pixels({{1, 1, 1}}), 1, 1).dst;
    const double black[3] = {s.printDminRed, s.printDminGreen, s.printDminBlue};
    const double white[3] = {s.printLightsRed, s.printLightsGreen, s.printLightsBlue};
    for (int c = 0; c < 3; ++c) {
      const double linear = 0.47918 * (stock <= 5 ? bluish[c] : 1.0);
      EXPECT_NEAR(out[c], printOnDisplay(linear, black[c], white[c], 1.4084507, 2.0), 1e-3)
          << "stock " << stock << " channel " << c;
    }
  }
}

// The same for the bleach: stock 5 renders cooler than stock 6.
TEST(PrintKernel, BleachStockFiveRendersCoolerThanSix) {
  pv::RenderSettings s5 = printSettings(5, true), s6 = printSettings(6, true);
  for (pv::RenderSettings* s : {&s5, &s6}) {
    s->printDminRed = s->printDminGreen = s->printDminBlue = 0.02f;
    s->printLightsRed = s->printLightsGreen = s->printLightsBlue = 0.95f;
  }
  const auto image = pixels({{0.18f, 0.18f, 0.18f}, {0.6f, 0.3f, 0.2f}});
  const auto five = runPrint(s5, image, 2, 1).dst, six = runPrint(s6, image, 2, 1).dst;
  for (int p = 0; p < 2; ++p) {
    EXPECT_GT(five[4 * p + 2] - five[4 * p], six[4 * p + 2] - six[4 * p] + 0.01) << "pixel " << p;
  }
}

// A print curve with toe, knee and shoulder different per channel (within the
// curve's monotone range), for the renderings' reference tests.
void setPrintCurve(pv::RenderSettings& s) {
  s.printCurve = {0.3f, 0.2f, -0.15f, 0.1f, 0.3f, -0.2f, 0.1f, 0.55f, 0.4f, -0.5f, 0.2f};
  s.printKneePivot = 0.45f;
}

// The print curve of one code, through the tone curve the camera shares.
double curved(const pv::RenderSettings& s, double code, int c) {
  const pv::ToneCurve& k = s.printCurve;
  const float shadow[3] = {k.shadowRed, k.shadowGreen, k.shadowBlue};
  const float midtone[3] = {k.midtoneRed, k.midtoneGreen, k.midtoneBlue};
  const float highlight[3] = {k.highlightRed, k.highlightGreen, k.highlightBlue};
  return pv::applyToneCurve(float(code), k.shadowPivot, k.highlightPivot, s.printKneePivot,
                            shadow[c], midtone[c], highlight[c]);
}

pvtest::PrintDisplay displayOf(const pv::RenderSettings& s) {
  return {s.printProfileIndex,
          {s.printDminRed, s.printDminGreen, s.printDminBlue},
          {s.printLightsRed, s.printLightsGreen, s.printLightsBlue},
          s.printFilmicPivotR,
          s.printFilmicSlopeR};
}

// Bleach on: with the curves, each code is encoded from max(c, 0), curved and
// held to [0.0929, 1] on its way back; without them the linear values reach
// the bleach as they are. The bleach's codes return to linear light without a
// clamp (the deep blue's multiply branch goes below 0.0929), then the model
// in its XYZ form without the toe, the adaptation of the D65 stocks and the
// display. A red far above the working space shows the return's top clamp, a
// negative red under a bright green the curves' encode from max(c, 0). The
// model runs at the kernel's adapting luminance (40 with the curves).
TEST(PrintKernel, BleachOnRendersCurvesThenTheBleachThenTheModelThenTheDisplay) {
  const std::vector<std::array<float, 3>> colours = {
      {0.18f, 0.18f, 0.18f}, {0.6f, 0.3f, 0.2f},   {0.05f, 0.2f, 0.9f},   {3.0f, 2.5f, 1.0f},
      {2000.0f, 0.3f, 0.2f}, {-0.05f, 0.0f, 3.0f}, {0.01f, 0.004f, 0.3f}, {-0.05f, 0.5f, 0.3f}};
  for (int stock : {2, 7}) {
    for (bool curves : {false, true}) {
      pv::RenderSettings s = printSettings(stock, true);
      setPrintCurve(s);
      s.printCurvesOn = curves;
      s.printBleachScaleBlue = 0.2f;  // sends the deep blue's silver code low
      s.printFilmicSlopeR = 0.7f;     // a shallow curve, so the darks show
      s.adaptingLuminance = curves ? 40.0f : 100.0f;
      const auto out = runPrint(s, pixels(colours), int(colours.size()), 1).dst;
      for (std::size_t p = 0; p < colours.size(); ++p) {
        float v[3] = {colours[p][0], colours[p][1], colours[p][2]};
        for (int c = 0; curves && c < 3; ++c) {
          v[c] = float(pvtest::curveReturn(curved(s, pvtest::logC4Code(std::max(v[c], 0.0f)), c)));
        }
        pv::applyBleachBypass(v[0], v[1], v[2], s.printBleachRed, s.printBleachGreen,
                              s.printBleachBlue, s.printBleachScaleRed, s.printBleachScaleGreen,
                              s.printBleachScaleBlue);
        const pvtest::Rgb xyz = pvtest::referenceModel(
            {pvtest::logC4Linear(v[0]), pvtest::logC4Linear(v[1]), pvtest::logC4Linear(v[2])},
            s.adaptingLuminance, false, true);
        const auto want = pvtest::xyzOnPrintDisplay(xyz, displayOf(s));
        for (int c = 0; c < 3; ++c) {
          EXPECT_NEAR(out[4 * p + c], want[c], 2e-4)
              << "stock " << stock << " curves " << curves << " pixel " << p << " channel " << c;
        }
      }
    }
  }
}

// Bleach off: the model in its AWG4 form without the toe, each channel
// encoded from max(c, 0), its print gamma when its own flag is set, the curve
// when on, and the return to linear light through [0.0929, 1] either way;
// then XYZ, the adaptation of the D65 stocks and the display. The red gamma
// sends mid codes below 0.0929, the blue one bright codes above 1; the green
// exponent and scale are not neutral, so its flag shows. The model runs at
// the kernel's adapting luminance (40 with the curves).
TEST(PrintKernel, BleachOffRendersTheModelThenGammaThenCurvesThenTheDisplay) {
  const std::vector<std::array<float, 3>> colours = {
      {0.0f, 0.0f, 0.0f},    {0.18f, 0.18f, 0.18f}, {0.9f, 0.05f, 0.02f}, {0.02f, 0.05f, 0.8f},
      {30.0f, 25.0f, 12.0f}, {0.5f, 0.35f, 0.2f},   {-0.2f, 0.3f, 0.1f},  {0.004f, 0.01f, 0.002f}};
  const bool flagSets[][3] = {{false, false, false}, {true, false, false}, {false, true, true}};
  for (int stock : {5, 6}) {
    for (bool curves : {false, true}) {
      for (const auto& flags : flagSets) {
        pv::RenderSettings s = printSettings(stock, false);
        setPrintCurve(s);
        s.printCurvesOn = curves;
        s.printGammaRed = 1.3f, s.printGammaGreen = 0.8f, s.printGammaBlue = 0.7f;
        s.printGammaScaleRed = 0.25f, s.printGammaScaleGreen = 1.4f, s.printGammaScaleBlue = 2.4f;
        s.printGammaRedOn = flags[0], s.printGammaGreenOn = flags[1], s.printGammaBlueOn = flags[2];
        s.printFilmicSlopeR = 0.7f;  // a shallow curve, so the darks show
        s.adaptingLuminance = curves ? 40.0f : 100.0f;
        const double exponent[3] = {1.3, 0.8, 0.7}, scale[3] = {0.25, 1.4, 2.4};
        const auto out = runPrint(s, pixels(colours), int(colours.size()), 1).dst;
        for (std::size_t p = 0; p < colours.size(); ++p) {
          const pvtest::Rgb model = pvtest::referenceModel(
              {colours[p][0], colours[p][1], colours[p][2]}, s.adaptingLuminance, false, false);
          double v[3] = {model.r, model.g, model.b};
          for (int c = 0; c < 3; ++c) {
            double code = pvtest::logC4Code(std::max(v[c], 0.0));
            if (flags[c]) code = std::pow(code, exponent[c]) * scale[c];
            if (curves) code = curved(s, code, c);
            v[c] = pvtest::curveReturn(code);
          }
          const auto want =
              pvtest::xyzOnPrintDisplay(pvtest::awg4ToXyz({v[0], v[1], v[2]}), displayOf(s));
          for (int c = 0; c < 3; ++c) {
            EXPECT_NEAR(out[4 * p + c], want[c], 2e-4)
                << "stock " << stock << " curves " << curves << " flags " << flags[0] << flags[1]
                << flags[2] << " pixel " << p << " channel " << c;
          }
        }
      }
    }
  }
}

// Saturation exactly 1 skips the step; the float just below 1 runs it. The
// 6e-8 pull towards the luminance shows on the dark channels of saturated
// colours (above the bleach's floor for the bleach).
TEST(PrintKernel, SaturationOneSkipsAndOneMinusAnUlpApplies) {
  const auto image = pixels({{1.0f, 0.0f, 0.0f},
                             {0.0f, 0.0f, 2.0f},
                             {0.05f, 1.5f, 0.05f},
                             {1.5f, 0.05f, 0.08f},
                             {0.06f, 0.05f, 2.0f}});
  for (bool bleach : {false, true}) {
    pv::RenderSettings s = printSettings(2, bleach);
    s.printBlend = 0.0f;
    const auto ungraded = runPrint(s, image, 5, 1).dst;
    s.printBlend = 1.0f;
    EXPECT_TRUE(pvtest::sameBits(runPrint(s, image, 5, 1).dst, ungraded)) << bleach;
    s.printSaturation = std::nextafter(1.0f, 0.0f);
    EXPECT_FALSE(pvtest::sameBits(runPrint(s, image, 5, 1).dst, ungraded)) << bleach;
  }
}

// Bleach off: every code returns to linear light through [0.0929, 1], with
// or without the curves. A black pixel with the curves and every gamma flag
// off leaves at the linear value of code 0.0929 (about 1.1e-5), not 0; a
// gamma scale of 4 lifts every code above 1, so any bright enough input
// leaves as the top of the working space, 469.8.
TEST(PrintKernel, BleachOffCurveReturnClampsBothEndsWithCurvesOnOrOff) {
  const double black[3] = {0.02, 0.03, 0.04}, white[3] = {0.95, 0.9, 0.85};
  const double floor = pvtest::logC4Linear(0.0929);
  for (bool curves : {false, true}) {
    pv::RenderSettings s = printSettings(6, false);
    s.printCurvesOn = curves;    // the identity curve: every curve value 0
    s.printFilmicSlopeR = 0.5f;  // a shallow curve: 469.8 short of white, 1.1e-5 above black
    auto out = runPrint(s, pixels({{0, 0, 0}}), 1, 1).dst;
    for (int c = 0; c < 3; ++c) {
      EXPECT_NEAR(out[c], printOnDisplay(floor, black[c], white[c], 1.4084507, 0.5), 1e-4) << c;
      EXPECT_GT(out[c], black[c] + 0.02) << c;
    }
    s.printGammaRedOn = s.printGammaGreenOn = s.printGammaBlueOn = true;
    s.printGammaScaleRed = s.printGammaScaleGreen = s.printGammaScaleBlue = 4.0f;
    out = runPrint(s, pixels({{1, 1, 1}, {3, 3, 3}}), 2, 1).dst;
    for (int c = 0; c < 3; ++c) {
      EXPECT_NEAR(out[c], printOnDisplay(469.8, black[c], white[c], 1.4084507, 0.5), 1e-4) << c;
      EXPECT_EQ(out[4 + c], out[c]) << c;
    }
  }
}

// Bleach on without curves: the graded values reach the bleach as they are,
// so a negative red lowers the luminance that colours green and blue. With
// the (identity) curves the encode floors it at 0 first.
TEST(PrintKernel, BleachOnWithoutCurvesReceivesNegativeValues) {
  const auto image = pixels({{-0.5f, 0.3f, 0.3f}, {0.0f, 0.3f, 0.3f}});
  pv::RenderSettings s = printSettings(6, true);
  auto out = runPrint(s, image, 2, 1).dst;
  EXPECT_GT(std::fabs(out[1] - out[5]), 1e-3);
  EXPECT_GT(std::fabs(out[2] - out[6]), 1e-3);
  s.printCurvesOn = true;
  out = runPrint(s, image, 2, 1).dst;
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(out[c], out[4 + c], 1e-6) << c;
}

TEST(PrintKernel, NeutralGradeGivesTheSameImageForEveryBlend) {
  const int w = 33, h = 17;
  std::vector<float> image = pvtest::noise(std::size_t(w) * h * 4, 0.0f, 3.0f, 11);
  for (bool bleach : {false, true}) {
    pv::RenderSettings s = printSettings(3, bleach);
    s.printCurvesOn = true;
    s.printCurve.midtoneGreen = 0.2f;
    const auto whole = runPrint(s, image, w, h).dst;
    for (float blend : {0.0f, 0.3f, 0.75f}) {
      s.printBlend = blend;
      const auto mixed = runPrint(s, image, w, h).dst;
      for (std::size_t i = 0; i < whole.size(); ++i) {
        ASSERT_NEAR(mixed[i], whole[i], 1e-6) << "bleach " << bleach << " blend " << blend;
      }
    }
  }
}

// Blend 1 never reads the blend-back copy; blend 0 shows the ungraded
// rendering alone, whatever the grade.
TEST(PrintKernel, BlendOneNeverReadsTheCopyAndBlendZeroIgnoresTheGrade) {
  const int w = 5, h = 3;
  const std::vector<float> image = pvtest::noise(w * h * 4, 0.0f, 2.0f, 5);
  const std::vector<float> nanCopy(image.size(), kNaN);
  for (bool bleach : {false, true}) {
    pv::RenderSettings s = printSettings(4, bleach);
    const auto plain = runPrint(s, image, w, h).dst;
    EXPECT_TRUE(pvtest::sameBits(runPrint(s, image, w, h, nanCopy).dst, plain)) << bleach;

    s.printCastOn = true;
    s.printCast = 35;
    s.printTintGtoM = 0.3f;
    s.printTintRtoC = -0.2f;
    s.printSaturation = 1.4f;
    EXPECT_FALSE(pvtest::sameBits(runPrint(s, image, w, h).dst, plain)) << bleach;
    s.printBlend = 0.0f;
    EXPECT_TRUE(pvtest::sameBits(runPrint(s, image, w, h).dst, plain)) << bleach;
  }
}

// The graded pass is the shared white balance and tints, the colour corrector
// and the print saturation, then the same rendering as the ungraded pass: the
// print with its grade equals the print without it on an image graded here
// (white balance and corrector through the camera's routines, the saturation
// from its formula on the published luminance row). With a blend, each pass
// keeps its own weight and the ungraded one reads the blend-back copy.
TEST(PrintKernel, GradedPassIsTheSharedGradeThenTheRendering) {
  const int w = 6, h = 2;
  const std::vector<float> image = pvtest::noise(std::size_t(w) * h * 4, 0.02f, 1.5f, 21);
  for (bool bleach : {false, true}) {
    pv::RenderSettings s = printSettings(3, bleach);
    s.printCastOn = true, s.printCast = 41;
    s.printTintGtoM = 0.18f, s.printTintRtoC = -0.12f;
    s.printHueUnit.sectorsOn = true;  // red turned, the other sectors neutral
    s.printHueUnit.red = 0.8f;
    s.printHueUnit.magenta = s.printHueUnit.blue = s.printHueUnit.cyan = 0.5f;
    s.printHueUnit.green = s.printHueUnit.yellow = 0.5f;
    s.printHueUnit.strength = 0.7f;
    s.printSaturation = 1.3f;
    std::vector<float> graded = image;
    for (int p = 0; p < w * h; ++p) {
      float& r = graded[4 * p];
      float& g = graded[4 * p + 1];
      float& b = graded[4 * p + 2];
      pv::whiteBalanceAndTint(r, g, b, s.printCastOn, s.printCast, s.printTintGtoM,
                              s.printTintRtoC);
      pv::correctColor(r, g, b, s.printSaturationUnit, s.printHueUnit, s.printChromaUnit,
                       s.printVibranceUnit, 0, s.printRefine, pv::kPrintRefineBands);
      const double y = 0.25452418 * r + 0.78147773 * g - 0.03600191 * b;
      r = float(1.3 * r - 0.3 * y), g = float(1.3 * g - 0.3 * y), b = float(1.3 * b - 0.3 * y);
    }
    pv::RenderSettings plain = printSettings(3, bleach);
    // The ungraded pass reads its own copy, here an image unlike io.
    const std::vector<float> copy = pvtest::noise(image.size(), 0.02f, 1.5f, 22);
    const auto want = runPrint(plain, graded, w, h).dst;
    const auto ungraded = runPrint(plain, copy, w, h).dst;
    for (float blend : {1.0f, 0.35f}) {
      s.printBlend = blend;
      const auto got = runPrint(s, image, w, h, copy).dst;
      for (std::size_t i = 0; i < got.size(); ++i) {
        if (i % 4 == 3) continue;
        EXPECT_NEAR(got[i], blend * want[i] + (1 - blend) * ungraded[i], 2e-5)
            << "bleach " << bleach << " blend " << blend << " value " << i;
      }
    }
  }
}

// With the blend exactly 1 the kernels do not touch the blend-back copy: a
// launch without one renders the same image.
TEST(PrintKernel, BlendOneRendersWithoutTheCopy) {
  const int w = 4, h = 3;
  const std::vector<float> image = pvtest::noise(std::size_t(w) * h * 4, 0.0f, 2.0f, 8);
  for (bool bleach : {false, true}) {
    pv::RenderSettings s = printSettings(8, bleach);
    s.width = w, s.height = h;
    const auto plain = runPrint(s, image, w, h).dst;
    pvtest::DeviceImage io(image), dst(image);
    pv::launchPrint(io.get(), dst.get(), nullptr, pvtest::pixelGrid(w, h), pvtest::pixelBlock(), s);
    EXPECT_TRUE(pvtest::sameBits(dst.read(), plain)) << bleach;
  }
}

// A hue band on red in the first and in the last of the six slots acts only
// with refineOn set; refineOn 0 skips every band whatever its own switch says.
TEST(PrintKernel, RefineOffSkipsEveryBand) {
  const auto image = pixels({{0.8f, 0.2f, 0.1f}, {0.5f, 0.1f, 0.2f}, {0.3f, 0.3f, 0.3f}});
  for (bool bleach : {false, true}) {
    for (int slot : {0, 5}) {
      pv::RenderSettings s = printSettings(2, bleach);
      const auto plain = runPrint(s, image, 3, 1).dst;
      pv::RefineBand& band = s.printRefine[slot];
      band.on = band.hueOn = true;
      band.hueHue = 2.0f;  // centred on red
      band.hueWidth = 1.0f;
      band.hueStrength = 1.0f;
      EXPECT_TRUE(pvtest::sameBits(runPrint(s, image, 3, 1).dst, plain)) << bleach << slot;
      s.printRefineOn = true;
      const auto banded = runPrint(s, image, 3, 1).dst;
      EXPECT_GT(std::fabs(banded[1] - plain[1]), 1e-3) << bleach << slot;
    }
  }
}

// The display-only kernel: a neutral 1 is 0.4694 out of the appearance model,
// y = 0.4694^0.571 = 0.6493, so black + 0.3937 (white - black); black stays
// black, clamped to [0, 1].
TEST(DisplayOnlyKernel, WorkedValues) {
  pv::RenderSettings s = printSettings(0, false);
  s.printDminRed = 0.05f, s.printDminGreen = -0.1f, s.printDminBlue = 0.15f;
  s.printLightsRed = 0.9f, s.printLightsGreen = 0.8f, s.printLightsBlue = 1.6f;
  const auto out = runPrint(s, pixels({{1, 1, 1}, {0, 0, 0}}), 2, 1).dst;
  const double black[3] = {0.05, -0.1, 0.15}, white[3] = {0.9, 0.8, 1.6};
  for (int c = 0; c < 3; ++c) {
    EXPECT_NEAR(out[c], black[c] + 0.3937 * (white[c] - black[c]), 2e-4) << c;
    EXPECT_NEAR(out[4 + c], std::max(0.0, black[c]), 1e-6) << c;
  }
}

// The display-only kernel on colours: the model with its toe in the XYZ form
// at the kernel's adapting luminance, Rec.709 and y = x^0.571 between each
// channel's black and white points; no adaptation.
TEST(DisplayOnlyKernel, ColoursFollowTheModelAndTheDisplayCurve) {
  const std::vector<std::array<float, 3>> colours = {
      {0.8f, 0.3f, 0.1f}, {0.05f, 0.2f, 0.6f}, {4.0f, 3.0f, 0.5f}, {0.02f, 0.01f, 0.005f}};
  for (float la : {100.0f, 40.0f}) {
    pv::RenderSettings s = printSettings(0, false);
    s.adaptingLuminance = la;
    const auto out = runPrint(s, pixels(colours), int(colours.size()), 1).dst;
    const double black[3] = {0.02, 0.03, 0.04}, white[3] = {0.95, 0.9, 0.85};
    for (std::size_t p = 0; p < colours.size(); ++p) {
      const pvtest::Rgb rec = pvtest::xyzToRec709(
          pvtest::referenceModel({colours[p][0], colours[p][1], colours[p][2]}, la, true, true));
      const double x[3] = {rec.r, rec.g, rec.b};
      for (int c = 0; c < 3; ++c) {
        const double y = x[c] > 0 ? std::pow(x[c], 0.571) : 0.0;
        const double want = std::clamp(black[c] + (white[c] - black[c]) * y / (1 + y), 0.0, 1.0);
        EXPECT_NEAR(out[4 * p + c], want, 2e-4)
            << "La " << la << " pixel " << p << " channel " << c;
      }
    }
  }
}

// Every kernel: alpha passes through from io to dst, io keeps its alpha, and
// the colour channels of io and dst are equal.
TEST(PrintKernels, AlphaAndBothBuffers) {
  const int w = 33, h = 17;
  const std::vector<float> image = pvtest::noise(std::size_t(w) * h * 4, -0.2f, 5.0f, 3);
  for (int profile : {0, 7}) {
    for (bool bleach : {false, true}) {
      pv::RenderSettings s = printSettings(profile, bleach);
      s.printBlend = 0.6f;
      const auto run = runPrint(s, image, w, h);
      for (int p = 0; p < w * h; ++p) {
        ASSERT_EQ(run.dst[4 * p + 3], image[4 * p + 3]) << profile << bleach << " pixel " << p;
        ASSERT_EQ(run.io[4 * p + 3], image[4 * p + 3]) << profile << bleach << " pixel " << p;
        for (int c = 0; c < 3; ++c) ASSERT_EQ(run.io[4 * p + c], run.dst[4 * p + c]);
      }
    }
  }
}

// Display-referred output in [0, 1] for any input.
TEST(PrintKernels, HostileInputsGiveDisplayValues) {
  const std::vector<std::array<float, 3>> hostile = {
      {kNaN, 0.2f, 0.3f},   {kInf, kInf, kInf}, {-kInf, 0.5f, 1.0f}, {-3.0f, -1.0f, -0.5f},
      {1e30f, 0.0f, 1e30f}, {kNaN, kNaN, kNaN}, {0.0f, 0.0f, 0.0f},  {469.8f, 1e-30f, kInf}};
  const auto image = pixels(hostile);
  std::vector<float> copy = image;
  std::reverse(copy.begin(), copy.end());
  for (int profile : {0, 1, 6}) {
    for (bool bleach : {false, true}) {
      for (bool graded : {false, true}) {
        pv::RenderSettings s = printSettings(profile, bleach);
        if (graded) {
          s.printCurvesOn = true;
          s.printCurve = {0.3f, 0.2f, -0.3f, 0.1f, 0.3f, -0.2f, 0.1f, 0.45f, 0.5f, -0.5f, 0.9f};
          s.printGammaRedOn = s.printGammaBlueOn = true;
          s.printGammaRed = 1.5f, s.printGammaBlue = 0.6f;
          s.printGammaScaleRed = 1.8f, s.printGammaScaleBlue = 0.6f;
          s.printSaturation = 2.0f;
          s.printCastOn = true, s.printCast = 100, s.printTintGtoM = 0.6f;
          s.printBlend = 0.4f;
        }
        const auto out = runPrint(s, image, int(hostile.size()), 1, copy).dst;
        for (std::size_t p = 0; p < hostile.size(); ++p) {
          for (int c = 0; c < 3; ++c) {
            const float v = out[4 * p + c];
            EXPECT_TRUE(v >= 0.0f && v <= 1.0f)
                << "profile " << profile << " bleach " << bleach << " graded " << graded
                << " pixel " << p << " channel " << c << ": " << v;
          }
        }
      }
    }
  }
}

}  // namespace
