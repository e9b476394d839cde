// Camera-negative and print-side conversions.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "fake_params.h"
#include "plugin/render_settings_fill.h"

namespace {

using pvtest::FakeParams;

// Starting panel for the film tests: halation and detail bypasses are on, input soft clips are
// off, and every negative-side threshold sits at its neutral value (casts 6504, soft-clip ceiling
// 1.0 and floor 0.0, diffusion 1.0), so each test turns on only the switches it sets.
FakeParams panel(int cameraStock, bool printBypass, int printProfile = 0) {
  FakeParams p;
  p.set("InputGamut", 11).set("Exposure", 0.0).set("HalationBypass", 1).set("PitchBypass", 1);
  p.set("SoftClips", 0).set("CameraStock", cameraStock).set("PrintDisplayBypass", printBypass);
  p.set("PrintProfile", printProfile);
  // Neutral film-lab and white-balance values.
  p.set("NegCast", 6504).set("PrintCast", 6504).set("Agitate", 3).set("ToneCurves", 0);
  p.set("VellHighlightCeiling", 1.0).set("VellShadowFloor", 0.0);
  p.set("DiffuseLoMid", 1.0).set("DiffuseMidHi", 1.0).set("Develop", 0.9).set("Replenish", 1.0);
  return p;
}

// Renders a full-HD frame unless given other sizes; the trailing 1 and 2 come back as gpuReady and
// hostReady in the input tests.
pv::RenderSettings render(FakeParams& p, int width = 1920, int height = 1080) {
  return pv::makeRenderSettings(p, {width, height, 1, 2});
}

// True when any recorded read is a negative-side parameter, matched by prefix (rfind at position 0
// is a starts-with test) or by exact name. CameraStock is excluded because it must be read to
// learn that the stage is off.
bool readsCameraSide(const FakeParams& p) {
  for (const std::string& name : p.reads) {
    if (name != "CameraStock" &&
        (name.rfind("Vell", 0) == 0 || name.rfind("Neg", 0) == 0 || name.rfind("Refine", 0) == 0 ||
         name == "ColorCorrection" || name == "ColorRefine" || name == "Develop" ||
         name == "Agitate" || name.rfind("Saturation", 0) == 0)) {
      return true;
    }
  }
  return false;
}

// Stock 0 skips the negative stage: none of its parameters are read, and its fields come out as
// zero.
TEST(CameraSettings, NoStockReadsAndWritesNothingOfTheNegative) {
  FakeParams p = panel(0, true);
  const pv::RenderSettings s = render(p);
  EXPECT_EQ(s.cameraStockIndex, 0);
  EXPECT_FALSE(readsCameraSide(p));
  EXPECT_EQ(s.develop, 0.0f);
  EXPECT_EQ(s.agitate, 0);
  EXPECT_EQ(s.pixelCountScale, 0.0f);
  EXPECT_FALSE(s.negSoftClipOn);
}

TEST(CameraSettings, FilmLabValues) {
  struct Case {
    double develop, replenish;
    float expectDevelop, expectReplenish;
  };
  // Develop 0.0 and 0.05 both give 0.101111114, so low values are held at one floor. Replenish
  // 1.0, 0.5 and 0.0 give 0.2, 1.6 and 3.2.
  const Case cases[] = {
      {0.9, 1.0, 1.0f, 0.2f},
      {0.0, 0.0, 0.101111114f, 3.2f},
      {0.05, 0.5, 0.101111114f, 1.6f},
  };
  for (const Case& c : cases) {
    FakeParams p = panel(2, true);
    p.set("Develop", c.develop).set("Replenish", c.replenish);
    const pv::RenderSettings s = render(p);
    EXPECT_FLOAT_EQ(s.develop, c.expectDevelop) << c.develop;
    EXPECT_FLOAT_EQ(s.replenish, c.expectReplenish) << c.replenish;
  }

  FakeParams p = panel(2, true);
  p.set("PullPush", 0.5).set("SilverRed", 0.0).set("SilverBlue", 1.0);
  // pixelCountScale is the pixel count divided by 2400: 1920 × 1080 = 2073600 gives 864, and 3840
  // × 2160 gives 3456. The silver values shift by 0.5. With the negative soft clip at neutral, the
  // clip stays off and its compression parameter is never read.
  const pv::RenderSettings hd = render(p, 1920, 1080);
  EXPECT_EQ(hd.pixelCountScale, 864.0f);
  EXPECT_FLOAT_EQ(hd.pullPush, 100.0f);
  EXPECT_FLOAT_EQ(hd.silverRed, 0.5f);
  EXPECT_FLOAT_EQ(hd.silverBlue, 1.5f);
  EXPECT_EQ(hd.agitate, 3);
  EXPECT_FALSE(hd.diffuseLoMidOn);
  EXPECT_FALSE(hd.diffuseMidHiOn);
  EXPECT_FALSE(hd.negSoftClipOn);
  EXPECT_EQ(hd.negHighlightCompress, 0.0f);
  EXPECT_FALSE(p.wasRead("VellHighlightCompress"));

  FakeParams uhd = panel(2, true);
  EXPECT_EQ(render(uhd, 3840, 2160).pixelCountScale, 3456.0f);
}

TEST(CameraSettings, AgitationOutsideItsRangeStillGivesARefillPeriod) {
  // Agitate values below 1 come out as 1, and 40 comes out as 12; 5 passes through unchanged.
  for (const auto& [agitate, expected] : {std::pair{0, 1}, {-3, 1}, {5, 5}, {40, 12}}) {
    FakeParams p = panel(2, true);
    p.set("Agitate", agitate);
    EXPECT_EQ(render(p).agitate, expected) << agitate;
  }
}

TEST(CameraSettings, WhiteBalanceCodes) {
  struct Case {
    int kelvin, cast;
    bool on;
  };
  // 6504 is neutral, so both casts stay off and keep 6504. Any other value becomes (kelvin − 4) ×
  // 0.01 + 1, truncated: 5604 gives 57, and 6503 gives 65.99, stored as 65. Print profile 2 with
  // the bypass off makes the print cast convert as well.
  const Case cases[] = {{6504, 6504, false}, {6503, 65, true}, {3000, 30, true},
                        {5600, 56, true},    {5604, 57, true}, {14000, 140, true}};
  for (const Case& c : cases) {
    FakeParams p = panel(2, false, 2);
    p.set("NegCast", c.kelvin).set("PrintCast", c.kelvin);
    const pv::RenderSettings s = render(p);
    EXPECT_EQ(s.negCast, c.cast) << c.kelvin;
    EXPECT_EQ(s.negCastOn, c.on) << c.kelvin;
    EXPECT_EQ(s.printCast, c.cast) << c.kelvin;
    EXPECT_EQ(s.printCastOn, c.on) << c.kelvin;
  }
}

TEST(CameraSettings, ToneCurveBleachAndSoftClip) {
  FakeParams p = panel(5, true);
  p.set("ToneCurves", 2).set("VellCurveShadowPivot", 0.1).set("VellCurveShadowGreen", 0.2);
  p.set("VellCurveMidtoneRed", 0.0)
      .set("VellCurveMidtoneGreen", 0.0)
      .set("VellCurveMidtoneBlue", 0.0);
  p.set("VellCurveHighlightRed", 0.0).set("VellCurveHighlightGreen", 0.0);
  p.set("VellCurveHighlightBlue", 0.0)
      .set("VellCurveShadowRed", 0.0)
      .set("VellCurveShadowBlue", 0.0);
  p.set("VellFilmicPivotR", 0.0).set("VellFilmicSlopeR", 0.0);
  p.set("VellBleachBypass", 1).set("VellCurveBleachPivot", 0.01).set("VellCurveBleachRed", 0.4);
  p.set("VellCurveBleachGreen", 0.0).set("VellCurveBleachBlue", 1.0);
  p.set("VellShadowFloor", 0.2).set("VellShadowExpand", 1.0).set("VellHighlightCompress", 1.0);
  const pv::RenderSettings s = render(p);

  EXPECT_TRUE(s.toneCurvesOn);
  EXPECT_FLOAT_EQ(s.negCurve.shadowPivot, 0.001f);  // max(0.1 - 111.5/1023, 0.001)
  EXPECT_FLOAT_EQ(s.negCurve.shadowGreen, 0.2f);
  // With every highlight amount at 0.0, the shoulder pivot keeps its fixed value of 500/1023 and
  // its parameter is not read.
  EXPECT_FLOAT_EQ(s.negCurve.highlightPivot, 500.0f / 1023.0f);
  EXPECT_FALSE(p.wasRead("VellCurveHighlightPivot"));
  // Filmic pivot 0.0 maps to 1/0.71 = 1.4084507, and slope 0.0 maps to 1.5 on the negative.
  EXPECT_FLOAT_EQ(s.negFilmicPivotR, 1.4084507f);
  EXPECT_FLOAT_EQ(s.negFilmicSlopeR, 1.5f);

  EXPECT_TRUE(s.negBleachBypass);
  // Bleach exponents are 2.5 × the parameter (0.4 gives 1.0, 1.0 gives 2.5). Each scale is pivot /
  // pivot^exponent, with the pivot 0.01 raised to 0.05.
  EXPECT_FLOAT_EQ(s.negCurveBleachRed, 1.0f);
  EXPECT_FLOAT_EQ(s.negCurveBleachBlue, 2.5f);
  EXPECT_FLOAT_EQ(s.negCurveBleachScaleRed, 1.0f);     // exponent 1
  EXPECT_FLOAT_EQ(s.negCurveBleachScaleGreen, 0.05f);  // pivot held at 0.05
  EXPECT_FLOAT_EQ(s.negCurveBleachScaleBlue, 0.05f / std::pow(0.05f, 2.5f));

  EXPECT_TRUE(s.negSoftClipOn);
  // Shadow floor and expand scale by 1.5 and −1.5; highlight compress is 5 × value + 1, so 1.0
  // gives 6.0.
  EXPECT_FLOAT_EQ(s.negShadowFloor, 0.3f);
  EXPECT_FLOAT_EQ(s.negShadowExpand, -1.5f);
  EXPECT_FLOAT_EQ(s.negHighlightCompress, 6.0f);

  // With ToneCurves at 0 the curve parameters are skipped, but the bleach switch is still read.
  FakeParams off = panel(5, true);
  const pv::RenderSettings t = render(off);
  EXPECT_FALSE(t.toneCurvesOn);
  EXPECT_FALSE(off.wasRead("VellCurveShadowPivot"));
  EXPECT_TRUE(off.wasRead("VellBleachBypass"));
}

TEST(PrintSettings, StageBranches) {
  // Display-referred input: stage off whatever the bypass says.
  FakeParams sRgb = panel(0, false, 4);
  sRgb.set("InputGamut", 27);
  const pv::RenderSettings a = render(sRgb);
  EXPECT_TRUE(a.printDisplayBypass);
  EXPECT_EQ(a.printProfileIndex, 0);
  EXPECT_FALSE(sRgb.wasRead("PrintProfile"));
  EXPECT_EQ(a.adaptingLuminance, 0.0f);

  // Display only: mapping values, no print stock values.
  FakeParams display = panel(0, false, 0);
  display.set("PrintDminRed", 0.8).set("PrintLightsBlue", 0.25).set("PrintTintGtoM", 1.0);
  display.set("PrintBlend", 0.25).set("PrintSaturation", 1.2);
  // Profile 0 keeps only the display mapping: adapting luminance 100, DminRed 0.8 to 0.1,
  // LightsBlue 0.25 to 0.5, TintGtoM 1.0 to 0.6, and Blend as 1 − value. Stock gamma and curve
  // values are neither read nor set.
  const pv::RenderSettings b = render(display);
  EXPECT_FALSE(b.printDisplayBypass);
  EXPECT_EQ(b.adaptingLuminance, 100.0f);
  EXPECT_FLOAT_EQ(b.printDminRed, 0.1f);
  EXPECT_FLOAT_EQ(b.printLightsBlue, 0.5f);
  EXPECT_FLOAT_EQ(b.printTintGtoM, 0.6f);
  EXPECT_FLOAT_EQ(b.printBlend, 0.75f);
  EXPECT_FLOAT_EQ(b.printSaturation, 1.2f);
  EXPECT_FALSE(b.printBleachBypass);
  EXPECT_EQ(b.printFilmicSlopeR, 0.0f);
  EXPECT_FALSE(display.wasRead("PrintGammaPivot"));
  EXPECT_FALSE(display.wasRead("PrintSat"));

  // Custom print: display scale and exponent, no gamma or curve.
  FakeParams custom = panel(0, false, 1);
  custom.set("PrintFilmicPivotR", 0.0).set("PrintFilmicSlopeR", 0.0);
  // Profile 1 maps the pivot the same way as the negative does, but maps slope 0.0 to 2.0.
  const pv::RenderSettings c = render(custom);
  EXPECT_FLOAT_EQ(c.printFilmicPivotR, 1.4084507f);
  EXPECT_FLOAT_EQ(c.printFilmicSlopeR, 2.0f);
  EXPECT_FALSE(c.printCurvesOn);
  EXPECT_FALSE(c.printGammaRedOn || c.printGammaGreenOn || c.printGammaBlueOn);
  EXPECT_FALSE(custom.wasRead("PrintGammaRed"));

  // A print stock: per-channel gamma, curve.
  for (int stock = 2; stock <= 9; ++stock) {
    FakeParams p = panel(0, false, stock);
    // Only red leaves the neutral 0.4: its 0.5 becomes exponent 1.25 with scale pivot /
    // pivot^1.25, while green and blue stay off and zero. Slope 0.1 gives 7.0 for every stock from
    // 2 to 9.
    p.set("PrintGammaRed", 0.5).set("PrintGammaGreen", 0.4).set("PrintGammaBlue", 0.4);
    p.set("PrintGammaPivot", 0.5).set("PrintFilmicSlopeR", 0.1);
    const pv::RenderSettings d = render(p);
    EXPECT_EQ(d.printProfileIndex, stock);
    EXPECT_TRUE(d.printCurvesOn);
    EXPECT_TRUE(d.printGammaRedOn);
    EXPECT_FLOAT_EQ(d.printGammaRed, 1.25f);
    EXPECT_FLOAT_EQ(d.printGammaScaleRed, 0.5f / std::pow(0.5f, 1.25f));
    EXPECT_FALSE(d.printGammaGreenOn || d.printGammaBlueOn);
    EXPECT_EQ(d.printGammaGreen, 0.0f);
    EXPECT_FLOAT_EQ(d.printFilmicSlopeR, 7.0f);
  }
}

TEST(PrintSettings, BothBleachBypassesMayBeOn) {
  // Print bleach red 0.4 gives exponent 1, so its scale is 0.3 / 0.3 = 1.
  FakeParams p = panel(3, false, 2);
  p.set("VellBleachBypass", 1).set("PrintBleachBypass", 1).set("PrintBleachPivot", 0.3);
  p.set("PrintBleachRed", 0.4);
  const pv::RenderSettings s = render(p);
  EXPECT_TRUE(s.negBleachBypass);
  EXPECT_TRUE(s.printBleachBypass);
  EXPECT_FLOAT_EQ(s.printBleachScaleRed, 1.0f);
}

}  // namespace
