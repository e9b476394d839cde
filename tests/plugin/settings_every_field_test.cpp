// The whole record from one set of parameter values in which every
// parameter holds a value of its own: a field filled from the wrong
// parameter, two swapped fields, a dropped inversion or a wrong scale all
// change some field. The expected record is written out here from the
// conversion rules, field by field, not computed by the code under test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "fake_params.h"
#include "plugin/catalogue/catalogue_table.h"
#include "plugin/render_settings_fill.h"

namespace {

using pvtest::FakeParams;

// Each expected formula is evaluated in double and narrowed once to the float type of the record
// fields.
float f(double x) {
  return static_cast<float>(x);
}

// Every catalogue double gets 0.2 + 0.00101 * its row number (0.2 .. 0.74:
// distinct, never a neutral 0.4, 0.5 or 1.0); switches and integers are
// chosen so that every stage, unit, band and zone is on.
FakeParams everyParameterDistinct() {
  // i counts every catalogue row, non-double kinds included, so the doubles get distinct values
  // whose steps of 0.00101 are not always consecutive.
  FakeParams p;
  const pv::RowSpan rows = pv::catalogueRows();
  for (size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].kind == pv::ParamKind::Double) p.set(rows[i].name, 0.2 + 0.00101 * double(i));
  }
  // These fixed values turn each stage on and pick indices that the expected record repeats:
  // CameraStock 7 and PrintProfile 4 become the stock and profile indices, and NegCast 5611 and
  // PrintCast 4827 become casts 57 and 49.
  const std::map<std::string, double> switches = {
      {"InputGamut", 11},  // a log encoding: exposure is an offset
      {"HalationBypass", 0},   {"HDRcomp", 1},      {"SoftClips", 2},
      {"PitchBypass", 0},      {"CameraStock", 7},  {"NegCast", 5611},
      {"ColorCorrection", 2},  {"ColorRefine", 7},  {"ToneCurves", 4},
      {"VellBleachBypass", 1}, {"Agitate", 3},      {"PrintDisplayBypass", 0},
      {"PrintProfile", 4},     {"PrintCast", 4827}, {"PrintBleachBypass", 1},
  };
  for (const auto& [name, value] : switches) p.set(name, value);
  // Turns on the zones of every corrector unit on both sides, plus the four print unit gates.
  for (const char* zone :
       {"SatZone", "HueZone", "ChrZone", "VibZone", "PrintSatZone", "PrintHueZone", "PrintChrZone",
        "PrintVibZone", "PrintSat", "PrintHue", "PrintChr", "PrintVib"}) {
    p.set(zone, 1);
  }
  // Camera band zones get switch 2 and print band zones switch 1; Expect::zones expects mode 1
  // with zoneBoth for both, since every zone here has both levels away from 0.5.
  for (const char* word : {"Two", "Three", "Four", "Five", "Six", "Seven", "Eight", "Nine", "Ten",
                           "Eleven", "Twelve"}) {
    p.set(std::string("Refine") + word + "Zone", 2);
  }
  for (const char* word : {"Two", "Three", "Four", "Five", "Six", "Seven"}) {
    p.set(std::string("PrintRefine") + word, 1);
    p.set(std::string("PrintRefine") + word + "Zone", 1);
  }
  return p;
}

// Rebuilds the expected sub-records by hand from the fixture's values; it holds a reference, so
// the FakeParams must outlive it.
class Expect {
 public:
  explicit Expect(const FakeParams& p) : p_(p) {}
  // at() throws for a name the fixture never set, so a misspelt parameter in the expectations
  // fails the test instead of reading a default.
  double v(const std::string& name) const { return p_.values.at(name); }

  // Level and exponent of both luminance zones (both are set in the fixture).
  template <typename Z>
  void zones(Z& z, const std::string& prefix) const {
    // prefix names the zone group, for example "SatZone" for SatZoneLow and SatZoneLowRange;
    // levels double and a range r gives 1/2^(8r-4), so r = 0.5 gives 1 and r = 0.25 gives 4.
    z.zoneMode = 1;
    z.zoneBoth = true;
    z.zoneLow = f(2 * v(prefix + "Low"));
    z.zoneLowRange = f(1 / std::exp2(8 * v(prefix + "LowRange") - 4));
    z.zoneHigh = f(2 * v(prefix + "High"));
    z.zoneHighRange = f(1 / std::exp2(8 * v(prefix + "HighRange") - 4));
  }

  enum Unit { kSat, kHue, kChroma, kVib };
  // x prefixes the unit's sector and custom parameters and z its zone parameters, for example
  // "Saturation" and "SatZone"; the fixture turns every switch on, so sectors, custom part and
  // zones are all expected on.
  pv::CorrectorUnit unit(Unit kind, bool print, const std::string& x, const std::string& z) const {
    pv::CorrectorUnit u{};
    const auto sector = [&](const char* s) {
      const double value = v(x + s);
      // Saturation sectors scale around 1 and the others centre on 0: a value of 0.3 gives 0.6 for
      // saturation and -0.4 for hue, chroma and vibrance.
      return f(kind == kSat ? 2 * value : 2 * value - 1);
    };
    u.sectorsOn = true;
    u.red = sector("Red");
    u.magenta = sector("Magenta");
    u.blue = sector("Blue");
    u.cyan = sector("Cyan");
    u.green = sector("Green");
    u.yellow = sector("Yellow");
    const double s = v(x + "Strength"), cs = v(x + "CustomStrength"), w = v(x + "CustomWidth");
    u.customOn = true;
    u.customHue = f(v(x + "CustomHue") / 60);
    // Only the hue width may reach 0; a width of 0 gives 0.001 for the other three kinds.
    u.customWidth = f(kind == kHue ? w / 180 : std::max(w / 180, 0.001));
    switch (kind) {
      case kSat:
        u.strength = f(2 * s);
        u.customStrength = f(2 * cs);
        break;
      case kHue:
        u.strength = f(std::max(s, 0.001));
        // The hue custom strength is weighted by width/180 and ramps more steeply on print: cs 0.6
        // and w 90 give 0.1 on camera and 0.15 on print.
        u.customStrength = f(print ? (w / 180) * (3 * cs - 1.5) : (w / 180) * (2 * cs - 1));
        break;
      case kChroma:
        u.strength = f(s);
        // Exponential in cs: 0.5 gives 2^0 = 1, 1.0 gives 2^8 = 256.
        u.customStrength = f(std::exp2(4 * (4 * cs - 2)));
        break;
      case kVib:
        u.strength = f(2 * s - 1);
        u.customStrength = f(2 * cs - 1);
        break;
    }
    zones(u, z);
    return u;
  }

  // b prefixes all of a band's parameters, for example "RefineTwo" or "PrintRefineTwo"; the
  // sub-adjustments follow the custom rules of the units above, except that hue strength is 4hs-2
  // on camera and 5hs-2.5 on print.
  pv::RefineBand band(bool print, const std::string& b) const {
    pv::RefineBand r{};
    r.on = r.satOn = r.hueOn = r.chrOn = r.vibOn = true;
    r.satStrength = f(2 * v(b + "SatStrength"));
    r.satHue = f(v(b + "SatHue") / 60);
    r.satWidth = f(std::max(v(b + "SatWidth") / 180, 0.001));
    const double hs = v(b + "HueStrength");
    r.hueStrength = f(print ? 5 * hs - 2.5 : 4 * hs - 2);
    r.hueHue = f(v(b + "HueHue") / 60);
    r.hueWidth = f(v(b + "HueWidth") / 180);
    r.chrStrength = f(std::exp2(4 * (4 * v(b + "ChrStrength") - 2)));
    r.chrHue = f(v(b + "ChrHue") / 60);
    r.chrWidth = f(std::max(v(b + "ChrWidth") / 180, 0.001));
    r.vibStrength = f(2 * v(b + "VibStrength") - 1);
    r.vibHue = f(v(b + "VibHue") / 60);
    r.vibWidth = f(std::max(v(b + "VibWidth") / 180, 0.001));
    zones(r, b + "Zone");
    return r;
  }

  // Both pivots are shifted down by fixed offsets and floored, the shadow at 0.001 and the
  // highlight at 0; the nine colour values pass through unchanged.
  pv::ToneCurve curve(const std::string& c) const {
    pv::ToneCurve t{};
    t.shadowPivot = f(std::max(v(c + "ShadowPivot") - 0.108993157, 0.001));
    t.shadowRed = f(v(c + "ShadowRed"));
    t.shadowGreen = f(v(c + "ShadowGreen"));
    t.shadowBlue = f(v(c + "ShadowBlue"));
    t.midtoneRed = f(v(c + "MidtoneRed"));
    t.midtoneGreen = f(v(c + "MidtoneGreen"));
    t.midtoneBlue = f(v(c + "MidtoneBlue"));
    t.highlightPivot = f(std::max(v(c + "HighlightPivot") - 0.011241447, 0.0));
    t.highlightRed = f(v(c + "HighlightRed"));
    t.highlightGreen = f(v(c + "HighlightGreen"));
    t.highlightBlue = f(v(c + "HighlightBlue"));
    return t;
  }

  // pivot / pivot^exponent on the stored single-precision values.
  static float curveScale(double pivot, float exponent) {
    const float p = f(std::max(pivot, 0.05));
    return p / powf(p, exponent);
  }

 private:
  const FakeParams& p_;
};

// width, height, gpuReady and hostReady come from the {1920, 1080, 1, 2} that the test passes to
// makeRenderSettings, while stride 4 is a constant not among those inputs. The fields are grouped
// by stage: input, halation, negative, print.
pv::RenderSettings expectedRecord(const FakeParams& p) {
  const Expect e(p);
  const auto v = [&](const std::string& name) { return e.v(name); };
  pv::RenderSettings s{};
  s.width = 1920;
  s.height = 1080;
  s.stride = 4;
  s.gpuReady = 1;
  s.hostReady = 2;

  // InputGamut 11 is copied as the colour space and goes with exposure mode 2.
  s.colourSpace = 11;
  s.exposure = f(0.2 * v("Exposure"));
  s.exposureMode = 2;
  s.hdrCompOn = true;
  s.softClipsOn = 1;
  s.softClipsHighlightsCeiling = f(v("SoftClipsHighlightsCeiling"));
  // Highlight recovery maps v to 5v+1; the shadow values scale by 1.5, with recovery negated: v =
  // 0.4 gives 3, 0.6 and -0.6.
  s.softClipsHighlightsRecover = f(5 * v("SoftClipsHighlightsRecover") + 1);
  s.softClipsShadowsCeiling = f(1.5 * v("SoftClipsShadowsCeiling"));
  s.softClipsShadowsRecover = f(-1.5 * v("SoftClipsShadowsRecover"));
  s.pitchBypass = false;
  // Pitches centre on 0.5: v = 0.5 gives 0.5, and the range 0 to 1 maps to 0.4 to 0.6.
  s.ensemblePitch = f(0.2 * v("EnsemblePitch") + 0.4);
  s.sopranoPitch = f(0.2 * v("SopranoPitch") + 0.4);
  s.mezzoSopranoPitch = f(0.2 * v("MezzoSopranoPitch") + 0.4);
  s.altoPitch = f(0.2 * v("AltoPitch") + 0.4);
  s.tenorPitch = f(0.2 * v("TenorPitch") + 0.4);
  s.baritonePitch = f(0.2 * v("BaritonePitch") + 0.4);
  s.bassPitch = f(0.2 * v("BassPitch") + 0.4);

  s.halationBypass = false;
  s.halationBreadth = f(0.5 * v("HalationBreadth"));
  s.halationSaturation = f(v("HalationSaturation"));
  s.halationCyanRed = f(v("HalationCyanRed"));
  s.halationMagentaGreen = f(v("HalationMagentaGreen"));
  s.halationYellowBlue = f(v("HalationYellowBlue"));
  // Blend parameters are inverted: v = 0.3 gives 0.7.
  s.halationBlendR = f(1 - v("HalationBlendR"));
  s.halationBlendG = f(1 - v("HalationBlendG"));
  s.halationBlendB = f(1 - v("HalationBlendB"));

  s.cameraStockIndex = 7;
  s.negSoftClipOn = true;
  s.negHighlightCeiling = f(v("VellHighlightCeiling"));
  s.negHighlightCompress = f(5 * v("VellHighlightCompress") + 1);
  s.negShadowFloor = f(1.5 * v("VellShadowFloor"));
  s.negShadowExpand = f(-1.5 * v("VellShadowExpand"));
  s.silverRed = f(v("SilverRed") + 0.5);
  s.silverGreen = f(v("SilverGreen") + 0.5);
  s.silverBlue = f(v("SilverBlue") + 0.5);
  // v = 0.5 gives 0.8 * 125 = 100.
  s.pullPush = f((v("PullPush") + 0.3) * 125);
  // Develop is floored at 0.091 before scaling, so any lower value gives 0.091 * 1.111111111,
  // about 0.1011.
  s.develop = f(1.111111111 * std::max(v("Develop"), 0.091));
  s.agitate = 3;
  // Inverted, scaled and floored: v = 0.5 gives 1.6, and v = 1 gives 0 raised to the 0.2 floor.
  s.replenish = f(std::max((1 - v("Replenish")) * 3.2, 0.2));
  s.spectrumBand = f(v("SpectrumBand"));
  s.diffuseLoMidOn = true;
  s.diffuseLoMid = f(1 - v("DiffuseLoMid"));
  s.diffuseMidHiOn = true;
  s.diffuseMidHi = f(2 * v("DiffuseMidHi") - 1);
  // The 1/2400 factor is rounded to float first and the products are taken in float: 1920/2400 =
  // 0.8, times 1080 gives 864.
  s.pixelCountScale = 1080.0f * (f(1.0 / 2400) * 1920.0f);
  s.negSaturationUnit = e.unit(Expect::kSat, false, "Saturation", "SatZone");
  s.negHueUnit = e.unit(Expect::kHue, false, "Hue", "HueZone");
  s.negChromaUnit = e.unit(Expect::kChroma, false, "Chroma", "ChrZone");
  s.negVibranceUnit = e.unit(Expect::kVib, false, "Vibrance", "VibZone");
  s.negRefineOn = 1;
  // One word list serves both sides: the camera loop uses all kCameraRefineBands names after
  // "Refine", and the print loop uses the first kPrintRefineBands after "PrintRefine".
  const char* words[] = {"Two",   "Three", "Four", "Five",   "Six",   "Seven",
                         "Eight", "Nine",  "Ten",  "Eleven", "Twelve"};
  for (int b = 0; b < pv::kCameraRefineBands; ++b) {
    s.negRefine[b] = e.band(false, std::string("Refine") + words[b]);
  }
  s.negBleachBypass = true;
  s.negCurveBleachRed = f(2.5 * v("VellCurveBleachRed"));
  s.negCurveBleachGreen = f(2.5 * v("VellCurveBleachGreen"));
  s.negCurveBleachBlue = f(2.5 * v("VellCurveBleachBlue"));
  const double negBleachPivot = v("VellCurveBleachPivot");
  // Each scale uses the float exponent already stored in the record, as curveScale expects.
  s.negCurveBleachScaleRed = Expect::curveScale(negBleachPivot, s.negCurveBleachRed);
  s.negCurveBleachScaleGreen = Expect::curveScale(negBleachPivot, s.negCurveBleachGreen);
  s.negCurveBleachScaleBlue = Expect::curveScale(negBleachPivot, s.negCurveBleachBlue);
  s.toneCurvesOn = true;
  s.negCurve = e.curve("VellCurve");
  // The reciprocal of 0.72 less a remapped level: v = 0.5 gives 1/(0.72-0.36), about 2.778.
  s.negFilmicPivotR = f(1 / (0.72 - (0.7 * v("VellFilmicPivotR") + 0.01)));
  // The negative's slope offset is 1.5; the print's below is 2.0.
  s.negFilmicSlopeR = f(50 * v("VellFilmicSlopeR") + 1.5);
  s.negDminRed = f(0.125 * v("VellDminRed"));
  s.negDminGreen = f(0.125 * v("VellDminGreen"));
  s.negDminBlue = f(0.125 * v("VellDminBlue"));
  s.negDmaxRed = f(2 * v("VellDmaxRed"));
  s.negDmaxGreen = f(2 * v("VellDmaxGreen"));
  s.negDmaxBlue = f(2 * v("VellDmaxBlue"));
  s.negCastOn = true;
  s.negCast = 57;  // (5611 - 4) * 0.01 + 1, truncated
  s.negTintGtoM = f(0.4 * v("NegTintGtoM"));
  s.negTintRtoC = f(0.4 * v("NegTintRtoC"));
  s.negBlend = f(1 - v("NegBlend"));

  s.printDisplayBypass = false;
  s.printProfileIndex = 4;
  s.printBleachBypass = true;
  s.printBleachRed = f(2.5 * v("PrintBleachRed"));
  s.printBleachGreen = f(2.5 * v("PrintBleachGreen"));
  s.printBleachBlue = f(2.5 * v("PrintBleachBlue"));
  const double printBleachPivot = v("PrintBleachPivot");
  s.printBleachScaleRed = Expect::curveScale(printBleachPivot, s.printBleachRed);
  s.printBleachScaleGreen = Expect::curveScale(printBleachPivot, s.printBleachGreen);
  s.printBleachScaleBlue = Expect::curveScale(printBleachPivot, s.printBleachBlue);
  s.printSaturationUnit = e.unit(Expect::kSat, true, "PrintSaturation", "PrintSatZone");
  s.printHueUnit = e.unit(Expect::kHue, true, "PrintHue", "PrintHueZone");
  s.printChromaUnit = e.unit(Expect::kChroma, true, "PrintChroma", "PrintChrZone");
  s.printVibranceUnit = e.unit(Expect::kVib, true, "PrintVibrance", "PrintVibZone");
  s.printRefineOn = true;
  for (int b = 0; b < pv::kPrintRefineBands; ++b) {
    s.printRefine[b] = e.band(true, std::string("PrintRefine") + words[b]);
  }
  const double gammaPivot = v("PrintGammaPivot");
  s.printGammaRedOn = s.printGammaGreenOn = s.printGammaBlueOn = true;
  s.printGammaRed = f(2.5 * v("PrintGammaRed"));
  s.printGammaGreen = f(2.5 * v("PrintGammaGreen"));
  s.printGammaBlue = f(2.5 * v("PrintGammaBlue"));
  s.printGammaScaleRed = Expect::curveScale(gammaPivot, s.printGammaRed);
  s.printGammaScaleGreen = Expect::curveScale(gammaPivot, s.printGammaGreen);
  s.printGammaScaleBlue = Expect::curveScale(gammaPivot, s.printGammaBlue);
  s.printCurvesOn = true;
  s.printCurve = e.curve("PrintCurve");
  s.printFilmicPivotR = f(1 / (0.72 - (0.7 * v("PrintFilmicPivotR") + 0.01)));
  s.printFilmicSlopeR = f(50 * v("PrintFilmicSlopeR") + 2.0);
  // A constant; no parameter feeds it.
  s.adaptingLuminance = 100.0f;
  s.printDminRed = f(0.125 * v("PrintDminRed"));
  s.printDminGreen = f(0.125 * v("PrintDminGreen"));
  s.printDminBlue = f(0.125 * v("PrintDminBlue"));
  s.printLightsRed = f(2 * v("PrintLightsRed"));
  s.printLightsGreen = f(2 * v("PrintLightsGreen"));
  s.printLightsBlue = f(2 * v("PrintLightsBlue"));
  s.printCastOn = true;
  s.printCast = 49;  // (4827 - 4) * 0.01 + 1, truncated
  s.printTintGtoM = f(0.6 * v("PrintTintGtoM"));
  s.printTintRtoC = f(0.6 * v("PrintTintRtoC"));
  s.printSaturation = f(v("PrintSaturation"));
  s.printBlend = f(1 - v("PrintBlend"));

  // 0.5 + (0.391-0.5)*0.5 = 0.4455, shared by both stages.
  s.negKneePivot = s.printKneePivot = f(0.5 + (0.391 - 0.5) * 0.5);  // LogC3's mid grey
  return s;
}

// A failure names the field; EXPECT_FLOAT_EQ allows the few ulps by which
// single-precision library functions may differ.
#define PV_SAME(field) \
  EXPECT_FLOAT_EQ(double(actual.field), double(expected.field)) << where << #field

// PV_SAME refers to the names actual, expected and where, so every comparer and the test must
// declare exactly those; where prefixes the field in a failure message, as in "negHueUnit.red".
// Bool and int fields are compared through double as well.
void compareUnit(const pv::CorrectorUnit& actual, const pv::CorrectorUnit& expected,
                 const std::string& where) {
  PV_SAME(sectorsOn);
  PV_SAME(red);
  PV_SAME(magenta);
  PV_SAME(blue);
  PV_SAME(cyan);
  PV_SAME(green);
  PV_SAME(yellow);
  PV_SAME(strength);
  PV_SAME(customOn);
  PV_SAME(customHue);
  PV_SAME(customWidth);
  PV_SAME(customStrength);
  PV_SAME(zoneMode);
  PV_SAME(zoneBoth);
  PV_SAME(zoneLow);
  PV_SAME(zoneLowRange);
  PV_SAME(zoneHigh);
  PV_SAME(zoneHighRange);
}

void compareBand(const pv::RefineBand& actual, const pv::RefineBand& expected,
                 const std::string& where) {
  PV_SAME(on);
  PV_SAME(satHue);
  PV_SAME(satWidth);
  PV_SAME(satStrength);
  PV_SAME(satOn);
  PV_SAME(hueHue);
  PV_SAME(hueWidth);
  PV_SAME(hueStrength);
  PV_SAME(hueOn);
  PV_SAME(chrHue);
  PV_SAME(chrWidth);
  PV_SAME(chrStrength);
  PV_SAME(chrOn);
  PV_SAME(vibHue);
  PV_SAME(vibWidth);
  PV_SAME(vibStrength);
  PV_SAME(vibOn);
  PV_SAME(zoneMode);
  PV_SAME(zoneBoth);
  PV_SAME(zoneLow);
  PV_SAME(zoneLowRange);
  PV_SAME(zoneHigh);
  PV_SAME(zoneHighRange);
}

void compareCurve(const pv::ToneCurve& actual, const pv::ToneCurve& expected,
                  const std::string& where) {
  PV_SAME(shadowPivot);
  PV_SAME(shadowRed);
  PV_SAME(shadowGreen);
  PV_SAME(shadowBlue);
  PV_SAME(midtoneRed);
  PV_SAME(midtoneGreen);
  PV_SAME(midtoneBlue);
  PV_SAME(highlightPivot);
  PV_SAME(highlightRed);
  PV_SAME(highlightGreen);
  PV_SAME(highlightBlue);
}

// The record under test and the expected record come from the same fixture; each field is compared
// on its own so that a failure names it, and the sub-records go through the compare helpers with a
// prefix for each unit or band.
TEST(EveryField, EachParameterReachesItsOwnField) {
  FakeParams params = everyParameterDistinct();
  const pv::RenderSettings actual = pv::makeRenderSettings(params, {1920, 1080, 1, 2});
  const pv::RenderSettings expected = expectedRecord(params);
  // Top-level fields need no prefix, so where stays empty.
  const std::string where;

  PV_SAME(colourSpace);
  PV_SAME(exposure);
  PV_SAME(exposureMode);
  PV_SAME(hdrCompOn);
  PV_SAME(softClipsOn);
  PV_SAME(softClipsHighlightsCeiling);
  PV_SAME(softClipsHighlightsRecover);
  PV_SAME(softClipsShadowsCeiling);
  PV_SAME(softClipsShadowsRecover);
  PV_SAME(width);
  PV_SAME(height);
  PV_SAME(stride);
  PV_SAME(gpuReady);
  PV_SAME(hostReady);
  PV_SAME(pitchBypass);
  PV_SAME(sopranoPitch);
  PV_SAME(mezzoSopranoPitch);
  PV_SAME(altoPitch);
  PV_SAME(tenorPitch);
  PV_SAME(baritonePitch);
  PV_SAME(bassPitch);
  PV_SAME(ensemblePitch);

  PV_SAME(cameraStockIndex);
  PV_SAME(negCast);
  PV_SAME(negCastOn);
  PV_SAME(negTintGtoM);
  PV_SAME(negTintRtoC);
  PV_SAME(negSoftClipOn);
  PV_SAME(negHighlightCeiling);
  PV_SAME(negHighlightCompress);
  PV_SAME(negShadowFloor);
  PV_SAME(negShadowExpand);
  PV_SAME(negDminRed);
  PV_SAME(negDminGreen);
  PV_SAME(negDminBlue);
  PV_SAME(negDmaxRed);
  PV_SAME(negDmaxGreen);
  PV_SAME(negDmaxBlue);
  PV_SAME(negBlend);
  PV_SAME(negBleachBypass);
  PV_SAME(silverRed);
  PV_SAME(silverGreen);
  PV_SAME(silverBlue);
  PV_SAME(pullPush);
  PV_SAME(develop);
  PV_SAME(agitate);
  PV_SAME(replenish);
  PV_SAME(spectrumBand);
  PV_SAME(diffuseLoMidOn);
  PV_SAME(diffuseMidHiOn);
  PV_SAME(diffuseLoMid);
  PV_SAME(diffuseMidHi);
  compareUnit(actual.negSaturationUnit, expected.negSaturationUnit, "negSaturationUnit.");
  compareUnit(actual.negHueUnit, expected.negHueUnit, "negHueUnit.");
  compareUnit(actual.negChromaUnit, expected.negChromaUnit, "negChromaUnit.");
  compareUnit(actual.negVibranceUnit, expected.negVibranceUnit, "negVibranceUnit.");
  PV_SAME(negRefineOn);
  for (int b = 0; b < pv::kCameraRefineBands; ++b) {
    compareBand(actual.negRefine[b], expected.negRefine[b],
                "negRefine[" + std::to_string(b) + "].");
  }
  PV_SAME(negKneePivot);
  PV_SAME(negCurveBleachRed);
  PV_SAME(negCurveBleachGreen);
  PV_SAME(negCurveBleachBlue);
  compareCurve(actual.negCurve, expected.negCurve, "negCurve.");
  PV_SAME(negFilmicPivotR);
  PV_SAME(negFilmicSlopeR);
  PV_SAME(negCurveBleachScaleRed);
  PV_SAME(negCurveBleachScaleGreen);
  PV_SAME(negCurveBleachScaleBlue);
  PV_SAME(toneCurvesOn);
  PV_SAME(pixelCountScale);

  PV_SAME(halationBypass);
  PV_SAME(halationBreadth);
  PV_SAME(halationSaturation);
  PV_SAME(halationCyanRed);
  PV_SAME(halationMagentaGreen);
  PV_SAME(halationYellowBlue);
  PV_SAME(halationBlendR);
  PV_SAME(halationBlendG);
  PV_SAME(halationBlendB);

  PV_SAME(printKneePivot);
  PV_SAME(printDisplayBypass);
  PV_SAME(printProfileIndex);
  PV_SAME(printCastOn);
  PV_SAME(printCast);
  PV_SAME(printTintGtoM);
  PV_SAME(printTintRtoC);
  PV_SAME(printSaturation);
  compareUnit(actual.printSaturationUnit, expected.printSaturationUnit, "printSaturationUnit.");
  compareUnit(actual.printHueUnit, expected.printHueUnit, "printHueUnit.");
  compareUnit(actual.printChromaUnit, expected.printChromaUnit, "printChromaUnit.");
  compareUnit(actual.printVibranceUnit, expected.printVibranceUnit, "printVibranceUnit.");
  PV_SAME(printRefineOn);
  for (int b = 0; b < pv::kPrintRefineBands; ++b) {
    compareBand(actual.printRefine[b], expected.printRefine[b],
                "printRefine[" + std::to_string(b) + "].");
  }
  PV_SAME(printGammaRed);
  PV_SAME(printGammaGreen);
  PV_SAME(printGammaBlue);
  PV_SAME(printBleachRed);
  PV_SAME(printBleachGreen);
  PV_SAME(printBleachBlue);
  compareCurve(actual.printCurve, expected.printCurve, "printCurve.");
  PV_SAME(printGammaRedOn);
  PV_SAME(printGammaGreenOn);
  PV_SAME(printGammaBlueOn);
  PV_SAME(printGammaScaleRed);
  PV_SAME(printGammaScaleGreen);
  PV_SAME(printGammaScaleBlue);
  PV_SAME(printBleachScaleRed);
  PV_SAME(printBleachScaleGreen);
  PV_SAME(printBleachScaleBlue);
  PV_SAME(printCurvesOn);
  PV_SAME(printDminRed);
  PV_SAME(printDminGreen);
  PV_SAME(printDminBlue);
  PV_SAME(printLightsRed);
  PV_SAME(printLightsGreen);
  PV_SAME(printLightsBlue);
  PV_SAME(printBlend);
  PV_SAME(printBleachBypass);
  PV_SAME(printFilmicPivotR);
  PV_SAME(printFilmicSlopeR);
  PV_SAME(adaptingLuminance);
}

// The fixture really is distinct: no two doubles share a value, so any
// swap of two fields filled straight from parameters shows above.
TEST(EveryField, FixtureGivesEveryDoubleItsOwnValue) {
  const FakeParams params = everyParameterDistinct();
  // Maps each value to the first name that held it; emplace returns false on a repeat, and
  // seen[value] then names the earlier parameter.
  std::map<double, std::string> seen;
  for (const auto& [name, value] : params.values) {
    // Switches and integers are skipped by their catalogue kind; every name the fixture sets must
    // have a catalogue row for this lookup.
    if (pv::findCatalogueRow(name)->kind != pv::ParamKind::Double) continue;
    EXPECT_TRUE(seen.emplace(value, name).second) << name << " shares " << seen[value];
    // At a neutral value a dropped conversion can go unseen; at 0.5, for example, an inversion 1 -
    // v gives 0.5 again.
    EXPECT_TRUE(value != 0.4 && value != 0.5 && value != 1.0) << name;
  }
  // Pins the number of double parameters in the catalogue; adding or removing one changes this
  // count and needs a matching field expectation above.
  EXPECT_EQ(seen.size(), 478u);
}

}  // namespace
