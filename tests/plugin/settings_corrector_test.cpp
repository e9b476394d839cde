// Colour-corrector units and refine bands on both sides.
#include <gtest/gtest.h>

#include <cmath>

#include "fake_params.h"
#include "plugin/render_settings_fill.h"

namespace {

using pv::CorrectorSide;
using pvtest::FakeParams;

// The four units in saturation, hue, chroma, vibrance order; all points at them in that order so
// fillCorrector can fill them through it.
struct Units {
  pv::CorrectorUnit sat{}, hue{}, chr{}, vib{};
  pv::CorrectorUnit* all[4] = {&sat, &hue, &chr, &vib};
};

Units corrector(FakeParams& p, CorrectorSide side) {
  Units u;
  pv::fillCorrector(p, side, u.all);
  return u;
}

// No sector or custom value is set, so every unit keeps its neutral values and is expected off
// even though both sides' gates are on.
TEST(CorrectorSettings, NeutralUnitsStayOff) {
  for (CorrectorSide side : {CorrectorSide::kCamera, CorrectorSide::kPrint}) {
    FakeParams p;
    p.set("ColorCorrection", 1).set("PrintSat", 1);
    p.set("SatZone", 1).set("PrintSatZone", 1);
    const Units u = corrector(p, side);
    for (const pv::CorrectorUnit* unit : u.all) {
      EXPECT_FALSE(unit->sectorsOn);
      EXPECT_FALSE(unit->customOn);
      EXPECT_EQ(unit->zoneMode, 0);
    }
    // The negative never looks at the zones of an idle unit.
    EXPECT_EQ(p.wasRead("SatZone"), false);
    // On the print side the zone switch is read although the unit is idle, so only the camera
    // expectation is false.
    EXPECT_EQ(p.wasRead("PrintSatZone"), side == CorrectorSide::kPrint);
  }
}

// Worked values: saturation sectors and strengths double (0.75 to 1.5, 0.6 to 1.2, unset magenta
// comes out 1.0), hue sectors map v to 2v-1 (0.25 to -0.5), custom hues divide by 60 (90 to 1.5,
// 360 to 6), custom widths divide by 180 with a 0.001 floor except for hue, and hue strength has a
// 0.001 floor.
TEST(CorrectorSettings, UnitRules) {
  FakeParams p;
  p.set("ColorCorrection", 2);
  p.set("SaturationRed", 0.75).set("SaturationStrength", 0.6);
  p.set("SaturationCustomStrength", 0.7).set("SaturationCustomHue", 90.0);
  p.set("SaturationCustomWidth", 0.0);
  p.set("HueBlue", 0.25).set("HueStrength", 0.0);
  p.set("HueCustomStrength", 0.6).set("HueCustomWidth", 0.0).set("HueCustomHue", 360.0);
  // Chroma custom strength is 2^(4(4v-2)): 1.0 gives 2^8 = 256, and width 90 gives 0.5.
  p.set("ChromaCustomStrength", 1.0).set("ChromaCustomWidth", 90.0).set("ChromaCustomHue", 0.0);
  // Vibrance strength 0 maps to 2*0-1 = -1 and width 360 to 2; the custom part is on because -1 is
  // not neutral.
  p.set("VibranceCustomStrength", 0.0).set("VibranceCustomWidth", 360.0);
  const Units u = corrector(p, CorrectorSide::kCamera);

  EXPECT_TRUE(u.sat.sectorsOn);
  EXPECT_FLOAT_EQ(u.sat.red, 1.5f);
  EXPECT_FLOAT_EQ(u.sat.magenta, 1.0f);
  EXPECT_FLOAT_EQ(u.sat.strength, 1.2f);
  EXPECT_TRUE(u.sat.customOn);
  EXPECT_FLOAT_EQ(u.sat.customHue, 1.5f);
  EXPECT_FLOAT_EQ(u.sat.customWidth, 0.001f);
  EXPECT_FLOAT_EQ(u.sat.customStrength, 1.4f);

  EXPECT_TRUE(u.hue.sectorsOn);
  EXPECT_FLOAT_EQ(u.hue.blue, -0.5f);
  EXPECT_FLOAT_EQ(u.hue.red, 0.0f);
  EXPECT_FLOAT_EQ(u.hue.strength, 0.001f);
  EXPECT_TRUE(u.hue.customOn);
  EXPECT_FLOAT_EQ(u.hue.customHue, 6.0f);
  EXPECT_EQ(u.hue.customWidth, 0.0f);  // the hue width is not limited

  EXPECT_FALSE(u.chr.sectorsOn);
  // With no chroma sector value set, the sectors stay off and their strength is never read.
  EXPECT_FALSE(p.wasRead("ChromaStrength"));
  EXPECT_TRUE(u.chr.customOn);
  EXPECT_FLOAT_EQ(u.chr.customStrength, 256.0f);
  EXPECT_FLOAT_EQ(u.chr.customWidth, 0.5f);

  EXPECT_TRUE(u.vib.customOn);
  EXPECT_FLOAT_EQ(u.vib.customStrength, -1.0f);
  EXPECT_FLOAT_EQ(u.vib.customWidth, 2.0f);
}

// The hue custom strength is weighted by width/180 with a steeper ramp on print: camera
// 0.5*(2*0.6-1) = 0.1, print 0.5*(3*0.6-1.5) = 0.15; at 0.5 both ramps give 0 and the custom part
// stays off.
TEST(CorrectorSettings, HueCustomStrengthDiffersBySide) {
  struct Case {
    CorrectorSide side;
    double strength;
    bool on;
    float customStrength;  // width 90 degrees
  };
  const Case cases[] = {
      {CorrectorSide::kCamera, 0.5, false, 0.0f},
      {CorrectorSide::kPrint, 0.5, false, 0.0f},
      {CorrectorSide::kCamera, 0.6, true, 0.5f * 0.2f},
      {CorrectorSide::kPrint, 0.6, true, 0.5f * 0.3f},
  };
  for (const Case& c : cases) {
    FakeParams p;
    p.set("ColorCorrection", 1).set("PrintHue", 1);
    p.set("HueCustomStrength", c.strength).set("PrintHueCustomStrength", c.strength);
    p.set("HueCustomWidth", 90.0).set("PrintHueCustomWidth", 90.0);
    const Units u = corrector(p, c.side);
    EXPECT_EQ(u.hue.customOn, c.on) << c.strength;
    EXPECT_FLOAT_EQ(u.hue.customStrength, c.customStrength) << c.strength;
  }
}

// Any one of the four print unit switches enables every print unit; with none set, the saturation
// sector is not even read.
TEST(CorrectorSettings, PrintSwitchesActAsOneGate) {
  FakeParams off;
  off.set("PrintSaturationRed", 0.9);
  EXPECT_FALSE(corrector(off, CorrectorSide::kPrint).sat.sectorsOn);
  EXPECT_FALSE(off.wasRead("PrintSaturationRed"));

  FakeParams hueOnly;
  hueOnly.set("PrintHue", 1).set("PrintSaturationRed", 0.9);
  EXPECT_TRUE(corrector(hueOnly, CorrectorSide::kPrint).sat.sectorsOn);

  FakeParams cameraOff;
  cameraOff.set("ColorCorrection", 0).set("SaturationRed", 0.9);
  EXPECT_FALSE(corrector(cameraOff, CorrectorSide::kCamera).sat.sectorsOn);
}

// Zone level 0.5 is neutral: a changed low gives mode 1, only a changed high gives mode 2, and
// both changed give mode 1 with zoneBoth. A range r maps to 1/2^(8r-4), so 0 gives 16, 1 gives
// 0.0625 and 0.5 gives 1, and the low range is read only when the low level is not neutral.
TEST(CorrectorSettings, ZoneModes) {
  struct Case {
    double low, high;
    int mode;
    bool both;
  };
  const Case cases[] = {
      {0.5, 0.5, 0, false}, {0.7, 0.5, 1, false}, {0.5, 0.2, 2, false}, {0.7, 0.2, 1, true}};
  for (const Case& c : cases) {
    FakeParams p;
    p.set("ColorCorrection", 1).set("SaturationRed", 0.9).set("SatZone", 2);
    p.set("SatZoneLow", c.low).set("SatZoneHigh", c.high);
    p.set("SatZoneLowRange", 0.0).set("SatZoneHighRange", 1.0);
    const Units u = corrector(p, CorrectorSide::kCamera);
    EXPECT_EQ(u.sat.zoneMode, c.mode) << c.low << "/" << c.high;
    EXPECT_EQ(u.sat.zoneBoth, c.both) << c.low << "/" << c.high;
    if (c.low != 0.5) {
      EXPECT_FLOAT_EQ(u.sat.zoneLow, static_cast<float>(2 * c.low));
      EXPECT_FLOAT_EQ(u.sat.zoneLowRange, 16.0f);
    }
    if (c.high != 0.5) {
      EXPECT_FLOAT_EQ(u.sat.zoneHighRange, 0.0625f);
    }
    EXPECT_EQ(p.wasRead("SatZoneLowRange"), c.low != 0.5);
  }

  FakeParams midRange;
  midRange.set("ColorCorrection", 1).set("SaturationRed", 0.9).set("SatZone", 1);
  midRange.set("SatZoneLow", 0.3).set("SatZoneLowRange", 0.5);
  EXPECT_FLOAT_EQ(corrector(midRange, CorrectorSide::kCamera).sat.zoneLowRange, 1.0f);

  FakeParams switchOff;
  switchOff.set("ColorCorrection", 1).set("SaturationRed", 0.9).set("SatZone", 0);
  switchOff.set("SatZoneLow", 0.3);
  EXPECT_EQ(corrector(switchOff, CorrectorSide::kCamera).sat.zoneMode, 0);
  // Zone switch 0 keeps the mode at 0 and leaves the zone levels unread.
  EXPECT_FALSE(switchOff.wasRead("SatZoneLow"));
}

// Camera bands run Two to Twelve in array order, so Twelve is bands[10]; with ColorRefine 0 the
// fill returns false without reading any band value.
TEST(RefineSettings, CameraBandsBehindColorRefine) {
  FakeParams off;
  off.set("ColorRefine", 0).set("RefineTwelveSatStrength", 0.8);
  pv::RefineBand bands[11]{};
  EXPECT_FALSE(pv::fillRefineBands(off, CorrectorSide::kCamera, bands, 11));
  EXPECT_FALSE(off.wasRead("RefineTwelveSatStrength"));

  FakeParams on;
  on.set("ColorRefine", 1).set("RefineTwelveSatStrength", 0.8);
  on.set("RefineTwelveSatHue", 120.0).set("RefineTwelveSatWidth", 0.0);
  on.set("RefineTwelveZone", 2)
      .set("RefineTwelveZoneHigh", 0.9)
      .set("RefineTwelveZoneHighRange", 0.5);
  on.set("RefineTwoZone", 1);
  EXPECT_TRUE(pv::fillRefineBands(on, CorrectorSide::kCamera, bands, 11));
  const pv::RefineBand& twelve = bands[10];
  EXPECT_TRUE(twelve.on);
  EXPECT_TRUE(twelve.satOn);
  // 0.8 doubles to 1.6, hue 120/60 = 2, width 0 is floored to 0.001, high level 0.9 doubles to
  // 1.8, and range 0.5 gives 1.
  EXPECT_FLOAT_EQ(twelve.satStrength, 1.6f);
  EXPECT_FLOAT_EQ(twelve.satHue, 2.0f);
  EXPECT_FLOAT_EQ(twelve.satWidth, 0.001f);
  EXPECT_FALSE(twelve.hueOn || twelve.chrOn || twelve.vibOn);
  EXPECT_EQ(twelve.zoneMode, 2);
  EXPECT_FLOAT_EQ(twelve.zoneHigh, 1.8f);
  EXPECT_FLOAT_EQ(twelve.zoneHighRange, 1.0f);
  EXPECT_FALSE(bands[0].on);
  EXPECT_FALSE(on.wasRead("RefineTwoZone")) << "an idle camera band reads no zone";
  EXPECT_FALSE(on.wasRead("RefineTwoSatHue"));
}

// Hue strength differs by side: camera 4*0.9-2 = 1.6, print 5*0.9-2.5 = 2.0. Hue width is not
// floored, while vibrance width 90 gives 0.5. Print passes 6 bands, camera 11.
TEST(RefineSettings, SubAdjustmentRulesBySide) {
  struct Case {
    CorrectorSide side;
    const char* prefix;
    float hue, chr, vib;
  };
  // Strengths 0.9 (hue), 1.0 (chroma), 0.0 (vibrance).
  const Case cases[] = {{CorrectorSide::kCamera, "RefineTwo", 1.6f, 256.0f, -1.0f},
                        {CorrectorSide::kPrint, "PrintRefineTwo", 2.0f, 256.0f, -1.0f}};
  for (const Case& c : cases) {
    const std::string b = c.prefix;
    FakeParams p;
    // ColorRefine gates the camera side and PrintRefineFive the print side, so one setup serves
    // both cases.
    p.set("ColorRefine", 3).set("PrintRefineFive", 1);
    p.set(b + "HueStrength", 0.9).set(b + "HueWidth", 0.0).set(b + "HueHue", 30.0);
    p.set(b + "ChrStrength", 1.0).set(b + "VibStrength", 0.0).set(b + "VibWidth", 90.0);
    pv::RefineBand bands[11]{};
    EXPECT_TRUE(pv::fillRefineBands(p, c.side, bands, c.side == CorrectorSide::kCamera ? 11 : 6));
    EXPECT_FLOAT_EQ(bands[0].hueStrength, c.hue) << c.prefix;
    EXPECT_EQ(bands[0].hueWidth, 0.0f) << c.prefix;
    EXPECT_FLOAT_EQ(bands[0].hueHue, 0.5f) << c.prefix;
    EXPECT_FLOAT_EQ(bands[0].chrStrength, c.chr) << c.prefix;
    EXPECT_FLOAT_EQ(bands[0].vibStrength, c.vib) << c.prefix;
    EXPECT_FLOAT_EQ(bands[0].vibWidth, 0.5f) << c.prefix;
    EXPECT_FALSE(bands[0].satOn);
  }
}

TEST(RefineSettings, PrintBandsGateOnAnyOfSixSwitches) {
  // gateBand -1 sets no switch; 0 to 5 each set one of the six print band switches.
  for (int gateBand = -1; gateBand < 6; ++gateBand) {
    static const char* const kWords[] = {"Two", "Three", "Four", "Five", "Six", "Seven"};
    FakeParams p;
    if (gateBand >= 0) p.set(std::string("PrintRefine") + kWords[gateBand], 1);
    // Band Seven's own zone switch is 0, so its zone stays off and its low level unread even while
    // the band runs.
    p.set("PrintRefineSevenSatStrength", 0.2).set("PrintRefineSevenZone", 0);
    p.set("PrintRefineSevenZoneLow", 0.9);
    pv::RefineBand bands[6]{};
    const bool on = pv::fillRefineBands(p, CorrectorSide::kPrint, bands, 6);
    EXPECT_EQ(on, gateBand >= 0) << gateBand;
    EXPECT_EQ(bands[5].satOn, gateBand >= 0) << "band Seven runs whichever switch is set";
    EXPECT_EQ(bands[5].zoneMode, 0);
    EXPECT_FALSE(p.wasRead("PrintRefineSevenZoneLow"));
  }
}

}  // namespace
