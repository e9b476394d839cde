// The unit and band records rebuilt inside a kernel from its scalar
// parameters equal the records the launch expanded, field by field.
#include <gtest/gtest.h>

#include <cstring>

#include "gpu/render_settings.h"

namespace {

// The layout follows the call: four units, then refineOn, then the camera bands.
struct Rebuilt {
  pv::CorrectorUnit units[4];
  int refineOn;
  pv::RefineBand bands[pv::kCameraRefineBands];
};

// Stands in for a camera kernel's parameter list and its device-side repacking.
Rebuilt rebuild(PV_UNITS_PARAMS, int refineOn, PV_NEG_BANDS_PARAMS) {
  // Units are rebuilt in the order saturation, hue, chroma, vibrance, and the test compares them
  // with the settings' units in that same order.
  Rebuilt r{
      {PV_UNIT_RECORD(sat), PV_UNIT_RECORD(hue), PV_UNIT_RECORD(chroma), PV_UNIT_RECORD(vibrance)},
      refineOn,
      {PV_NEG_BANDS_RECORDS}};
  return r;
}

void fillUnit(pv::CorrectorUnit& u, float base) {
  float* fields[] = {&u.red,     &u.magenta,      &u.blue,      &u.cyan,         &u.green,
                     &u.yellow,  &u.strength,     &u.customHue, &u.customWidth,  &u.customStrength,
                     &u.zoneLow, &u.zoneLowRange, &u.zoneHigh,  &u.zoneHighRange};
  // The 14 float fields get base+1 through base+14. With bases 0, 100, 200 and 300 no value
  // repeats across units, so a swapped field or unit changes some compared value.
  float v = base;
  for (float* f : fields) *f = (v += 1.0f);
  u.sectorsOn = true;
  u.customOn = false;
  // zoneMode becomes 2, 102, 202 or 302, distinct for each unit.
  u.zoneMode = static_cast<int>(base) + 2;
  u.zoneBoth = true;
}

void fillBand(pv::RefineBand& b, float base) {
  float* fields[] = {&b.satHue,      &b.satWidth,     &b.satStrength, &b.hueHue,
                     &b.hueWidth,    &b.hueStrength,  &b.chrHue,      &b.chrWidth,
                     &b.chrStrength, &b.vibHue,       &b.vibWidth,    &b.vibStrength,
                     &b.zoneLow,     &b.zoneLowRange, &b.zoneHigh,    &b.zoneHighRange};
  // The 16 float fields get base+1 through base+16. Band bases 1000 + 100k keep every band's
  // values disjoint.
  float v = base;
  for (float* f : fields) *f = (v += 1.0f);
  const int k = static_cast<int>(base);
  // The flags come from different moduli of k, so the on-switches differ in pattern from band to
  // band and a shifted band shows.
  b.on = k % 2;
  b.satOn = k % 3;
  b.hueOn = !(k % 2);
  b.chrOn = k % 5;
  b.vibOn = !(k % 3);
  b.zoneMode = k + 7;
  b.zoneBoth = k % 4;
}

void expectUnit(const pv::CorrectorUnit& a, const pv::CorrectorUnit& b) {
  // Integer and flag fields are compared one by one; the floats are compared as a single byte
  // block, which also catches bit-level differences.
  EXPECT_EQ(a.sectorsOn, b.sectorsOn);
  EXPECT_EQ(a.customOn, b.customOn);
  EXPECT_EQ(a.zoneMode, b.zoneMode);
  EXPECT_EQ(a.zoneBoth, b.zoneBoth);
  const float af[] = {a.red,     a.magenta,      a.blue,      a.cyan,         a.green,
                      a.yellow,  a.strength,     a.customHue, a.customWidth,  a.customStrength,
                      a.zoneLow, a.zoneLowRange, a.zoneHigh,  a.zoneHighRange};
  const float bf[] = {b.red,     b.magenta,      b.blue,      b.cyan,         b.green,
                      b.yellow,  b.strength,     b.customHue, b.customWidth,  b.customStrength,
                      b.zoneLow, b.zoneLowRange, b.zoneHigh,  b.zoneHighRange};
  EXPECT_EQ(std::memcmp(af, bf, sizeof af), 0);
}

void expectBand(const pv::RefineBand& a, const pv::RefineBand& b) {
  EXPECT_EQ(a.on, b.on);
  EXPECT_EQ(a.satOn, b.satOn);
  EXPECT_EQ(a.hueOn, b.hueOn);
  EXPECT_EQ(a.chrOn, b.chrOn);
  EXPECT_EQ(a.vibOn, b.vibOn);
  EXPECT_EQ(a.zoneMode, b.zoneMode);
  EXPECT_EQ(a.zoneBoth, b.zoneBoth);
  const float af[] = {a.satHue,      a.satWidth,     a.satStrength, a.hueHue,
                      a.hueWidth,    a.hueStrength,  a.chrHue,      a.chrWidth,
                      a.chrStrength, a.vibHue,       a.vibWidth,    a.vibStrength,
                      a.zoneLow,     a.zoneLowRange, a.zoneHigh,    a.zoneHighRange};
  const float bf[] = {b.satHue,      b.satWidth,     b.satStrength, b.hueHue,
                      b.hueWidth,    b.hueStrength,  b.chrHue,      b.chrWidth,
                      b.chrStrength, b.vibHue,       b.vibWidth,    b.vibStrength,
                      b.zoneLow,     b.zoneLowRange, b.zoneHigh,    b.zoneHighRange};
  EXPECT_EQ(std::memcmp(af, bf, sizeof af), 0);
}

TEST(CorrectorRecords, RebuiltFromKernelParametersInOrder) {
  pv::RenderSettings s{};
  fillUnit(s.negSaturationUnit, 0.0f);
  fillUnit(s.negHueUnit, 100.0f);
  fillUnit(s.negChromaUnit, 200.0f);
  fillUnit(s.negVibranceUnit, 300.0f);
  // Using 5 rather than 1 shows that the value passes through unchanged.
  s.negRefineOn = 5;
  for (int k = 0; k < pv::kCameraRefineBands; ++k) {
    fillBand(s.negRefine[k], 1000.0f + 100.0f * static_cast<float>(k));
  }
  const Rebuilt r = rebuild(PV_NEG_UNITS_ARGS(s), s.negRefineOn, PV_NEG_BANDS_ARGS(s));
  expectUnit(r.units[0], s.negSaturationUnit);
  expectUnit(r.units[1], s.negHueUnit);
  expectUnit(r.units[2], s.negChromaUnit);
  expectUnit(r.units[3], s.negVibranceUnit);
  EXPECT_EQ(r.refineOn, 5);
  for (int k = 0; k < pv::kCameraRefineBands; ++k) expectBand(r.bands[k], s.negRefine[k]);
}

}  // namespace
