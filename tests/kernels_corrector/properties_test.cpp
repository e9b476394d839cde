// Properties of the whole corrector that do not depend on its formulas'
// details: switches off change nothing, grey and black stay, zones never act
// alone, width-0 bands select nothing, hostile colours come out finite.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "tests/kernels_corrector/corrector_run.h"

namespace {

using corrtest::correct;
using corrtest::Grade;
using corrtest::neutralSectors;
using corrtest::Rgb;
using corrtest::Side;

// Quiet NaN and infinity are used to build the hostile pixels that mixedPixels and the finiteness
// test feed in.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
// Upper bound of the working range: every output channel of a hostile pixel must lie in [0, kTop].
constexpr float kTop = 469.799988f;

// A hue ring at two brightnesses plus hostile values.
std::vector<Rgb> mixedPixels() {
  // The first 36 entries are a hue ring, and the four hostile pixels follow at indices 36 to 39.
  // BandOfWidthZeroActsOnNothing relies on that order when it keeps only the ring.
  std::vector<Rgb> v;
  for (int i = 0; i < 36; ++i) {
    // 36 steps of 0.17453 radians cover one full turn. The three channels are cosines offset by
    // 2.094 radians, so each channel stays within [0.1k, k] and is always positive.
    const float t = 0.17453f * static_cast<float>(i);
    // Even indices get brightness 30 and odd ones 0.6. For i = 0 this gives r = 30 and g = b ≈
    // 30·(0.55 − 0.225) = 9.75.
    const float k = i % 2 ? 0.6f : 30.0f;
    v.push_back({k * (0.55f + 0.45f * std::cos(t)), k * (0.55f + 0.45f * std::cos(t - 2.094f)),
                 k * (0.55f + 0.45f * std::cos(t + 2.094f))});
  }
  v.push_back({kNaN, 0.5f, 0.2f});
  v.push_back({-0.3f, 0.5f, 0.2f});
  v.push_back({kInf, 1.0f, -kInf});
  v.push_back({1e30f, 2.0f, 0.0f});
  return v;
}

// Compares raw bytes with memcmp rather than float equality, so a NaN input counts as unchanged
// only if it comes back with the same bits, and a zero whose sign flips counts as changed.
void expectBitIdentical(const std::vector<Rgb>& out, const std::vector<Rgb>& in,
                        const std::string& what) {
  ASSERT_EQ(out.size(), in.size()) << what;
  for (std::size_t i = 0; i < in.size(); ++i) {
    EXPECT_EQ(std::memcmp(&out[i], &in[i], sizeof(Rgb)), 0) << what << " pixel " << i;
  }
}

// Zone values that would act strongly if the zones ran.
void setZones(pv::CorrectorUnit& u, int mode, bool both) {
  // The low factor 0.1 and the high factor 1.9 both lie far from 1, so any zone pass that ran
  // would visibly move a colour.
  u.zoneMode = mode;
  u.zoneBoth = both;
  u.zoneLow = 0.1f;
  u.zoneLowRange = 0.5f;
  u.zoneHigh = 1.9f;
  u.zoneHighRange = 2.0f;
}

// Every unit with sectors, custom band and both zones, far from neutral.
Grade strongGrade() {
  Grade g;
  g.saturation = neutralSectors(1.0f, 0.8f);
  g.saturation.red = 1.7f;
  g.saturation.cyan = 0.2f;
  g.hue = neutralSectors(0.0f, 0.4f);
  g.hue.green = 0.8f;
  g.hue.magenta = -0.6f;
  g.chroma = neutralSectors(0.0f, 0.3f);
  g.chroma.blue = 0.9f;
  g.chroma.yellow = -0.7f;
  g.vibrance = neutralSectors(0.0f, 0.5f);
  g.vibrance.red = -0.9f;
  g.vibrance.cyan = 0.8f;
  // The order is saturation, hue, chroma, vibrance, matching the customStrength values paired with
  // them below.
  pv::CorrectorUnit* units[] = {&g.saturation, &g.hue, &g.chroma, &g.vibrance};
  const float customStrength[] = {1.8f, 0.9f, 40.0f, -0.8f};
  for (int i = 0; i < 4; ++i) {
    units[i]->customOn = true;
    // Custom hue centres 1.5, 2.5, 3.5 and 4.5 give each unit its own band.
    units[i]->customHue = 1.5f + static_cast<float>(i);
    units[i]->customWidth = 0.7f;
    units[i]->customStrength = customStrength[i];
    setZones(*units[i], 1, true);
  }
  g.refineOn = 1;
  // Every camera band is switched on, with hue centres stepping by 0.5. Chroma strength alternates
  // between 0.01 and 20.01, zone mode alternates between 1 and 2, and every third band uses both
  // zones.
  for (int k = 0; k < pv::kCameraRefineBands; ++k) {
    pv::RefineBand& b = g.bands[k];
    b.on = b.satOn = b.hueOn = b.chrOn = b.vibOn = true;
    b.satHue = b.hueHue = b.chrHue = b.vibHue = 0.5f * static_cast<float>(k);
    b.satWidth = b.hueWidth = b.chrWidth = b.vibWidth = 0.6f;
    b.satStrength = 1.9f;
    b.hueStrength = -1.5f;
    b.chrStrength = 0.01f + 20.0f * static_cast<float>(k % 2);
    b.vibStrength = k % 2 ? 0.9f : -0.9f;
    b.zoneMode = 1 + k % 2;
    b.zoneBoth = k % 3 == 0;
    b.zoneLow = 1.8f;
    b.zoneLowRange = 4.0f;
    b.zoneHigh = 0.2f;
    b.zoneHighRange = 0.25f;
  }
  return g;
}

TEST(CorrectorProperties, EverySwitchOffIsBitIdentical) {
  const std::vector<Rgb> in = mixedPixels();
  // All off, whatever else the records hold.
  Grade g = strongGrade();
  // Only the switches go off; sector values, zones and bands keep their strong settings, so the
  // records' contents alone must change nothing.
  for (pv::CorrectorUnit* u : {&g.saturation, &g.hue, &g.chroma, &g.vibrance}) {
    u->sectorsOn = u->customOn = false;
  }
  g.refineOn = 0;
  for (Side side : {Side::kCamera, Side::kPrint}) {
    expectBitIdentical(correct(g, in, side), in, "all off");
  }
  // Refine on but every band off.
  g.refineOn = 1;
  // Refine stays on with every band off, which must still return the input bit for bit.
  for (pv::RefineBand& b : g.bands) b.on = false;
  expectBitIdentical(correct(g, in), in, "bands off");
}

TEST(CorrectorProperties, ZonesNeverActAlone) {
  const std::vector<Rgb> in = mixedPixels();
  // Each pair is {zoneMode, zoneBoth}, covering low, high, low with both, and high with both.
  const int modes[][2] = {{1, 0}, {2, 0}, {1, 1}, {2, 1}};
  for (const auto& m : modes) {
    // Only zone fields are set on a default Grade, and the output must still equal the input bit
    // for bit.
    Grade g;
    for (pv::CorrectorUnit* u : {&g.saturation, &g.hue, &g.chroma, &g.vibrance}) {
      setZones(*u, m[0], m[1] != 0);
    }
    expectBitIdentical(correct(g, in), in, "zone mode " + std::to_string(m[0]));
  }
}

TEST(CorrectorProperties, GreyAndBlackUnchangedByEveryUnit) {
  // Six grey levels from black up to 400, all below kTop.
  const float levels[] = {0.0f, 0.004f, 0.18f, 1.0f, 12.0f, 400.0f};
  std::vector<Rgb> in;
  for (float v : levels) in.push_back({v, v, v});
  const Grade strong = strongGrade();
  // Pointers to members select one unit per pass. They are const, so the assignment below needs a
  // const_cast.
  const pv::CorrectorUnit Grade::*members[] = {&Grade::saturation, &Grade::hue, &Grade::chroma,
                                               &Grade::vibrance};
  for (int unit = 0; unit < 4; ++unit) {
    for (int variant = 0; variant < 4; ++variant) {
      Grade g;
      pv::CorrectorUnit u = strong.*members[unit];
      // Variant 0 is sectors only, 1 is custom only, 2 is both, and 3 is both with the high zone
      // alone.
      u.sectorsOn = variant != 1;  // sectors, custom only, both, both with high zone
      u.customOn = variant != 0;
      if (variant == 3) setZones(u, 2, false);
      g.*const_cast<pv::CorrectorUnit Grade::*>(members[unit]) = u;
      const std::vector<Rgb> out = correct(g, in);
      ASSERT_EQ(out.size(), in.size());
      for (std::size_t i = 0; i < in.size(); ++i) {
        // The saturation unit's cone values of a grey agree to about 4e-6,
        // which its levels away from 1 magnify.
        const float tol = (unit == 0 ? 1e-4f : 2e-5f) * std::max(levels[i], 1e-3f);
        EXPECT_NEAR(out[i].r, levels[i], tol) << "unit " << unit << " variant " << variant;
        EXPECT_NEAR(out[i].g, levels[i], tol) << "unit " << unit << " variant " << variant;
        EXPECT_NEAR(out[i].b, levels[i], tol) << "unit " << unit << " variant " << variant;
      }
    }
  }
}

// With every width at 0 and band zones off, the refine bands are the only active stage and must
// leave the ring unchanged.
TEST(CorrectorProperties, BandOfWidthZeroActsOnNothing) {
  Grade g = strongGrade();
  for (pv::CorrectorUnit* u : {&g.saturation, &g.hue, &g.chroma, &g.vibrance}) {
    u->sectorsOn = u->customOn = false;
  }
  for (pv::RefineBand& b : g.bands) {
    b.satWidth = b.hueWidth = b.chrWidth = b.vibWidth = 0.0f;
    b.zoneMode = 0;
  }
  std::vector<Rgb> in = mixedPixels();
  in.resize(36);  // the ring only: hostile values are clamped once a band runs
  const std::vector<Rgb> out = correct(g, in);
  ASSERT_EQ(out.size(), in.size());
  for (std::size_t i = 0; i < in.size(); ++i) {
    // The tolerance is relative to the pixel's largest channel, so a ring pixel at brightness 30
    // may move by up to 3e-3.
    const float tol = 1e-4f * std::max(in[i].r, std::max(in[i].g, in[i].b));
    EXPECT_NEAR(out[i].r, in[i].r, tol) << i;
    EXPECT_NEAR(out[i].g, in[i].g, tol) << i;
    EXPECT_NEAR(out[i].b, in[i].b, tol) << i;
  }
}

TEST(CorrectorProperties, HostileColoursComeOutFiniteInTheWorkingRange) {
  // NaN, infinities, negatives, 1e30, a denormal, values at and above kTop, and tiny mixed-sign
  // values.
  const std::vector<Rgb> hostile = {
      {kNaN, kNaN, kNaN},    {kNaN, 0.5f, 0.2f},      {kInf, kInf, kInf},   {kInf, 1.0f, 0.0f},
      {-kInf, 0.3f, 0.1f},   {-0.5f, -0.2f, -0.1f},   {-0.3f, 0.8f, 0.4f},  {0.9f, -0.4f, 0.2f},
      {1e30f, 1e30f, 0.0f},  {1e30f, 0.5f, -1e30f},   {1e-40f, 0.0f, 0.0f}, {469.8f, 469.8f, 0.0f},
      {3000.0f, 5.0f, 1.0f}, {0.0f, -1e-30f, 2e-30f}, {kNaN, -kInf, 1e30f},
  };
  Grade strong = strongGrade();
  // Grade 0 is the full strong grade, grades 1 to 4 are each unit alone on a default Grade, and
  // grade 5 is the bands alone.
  std::vector<Grade> grades = {strong};
  // Each unit alone, and the bands alone.
  const pv::CorrectorUnit Grade::*members[] = {&Grade::saturation, &Grade::hue, &Grade::chroma,
                                               &Grade::vibrance};
  for (auto member : members) {
    Grade g;
    g.*const_cast<pv::CorrectorUnit Grade::*>(member) = strong.*member;
    grades.push_back(g);
  }
  Grade bands = strong;
  for (pv::CorrectorUnit* u : {&bands.saturation, &bands.hue, &bands.chroma, &bands.vibrance}) {
    u->sectorsOn = u->customOn = false;
  }
  grades.push_back(bands);
  for (std::size_t gi = 0; gi < grades.size(); ++gi) {
    for (Side side : {Side::kCamera, Side::kPrint}) {
      const std::vector<Rgb> out = correct(grades[gi], hostile, side);
      ASSERT_EQ(out.size(), hostile.size());
      for (std::size_t i = 0; i < out.size(); ++i) {
        for (float v : {out[i].r, out[i].g, out[i].b}) {
          // A NaN fails both comparisons, so this check also rejects NaN outputs.
          EXPECT_TRUE(v >= 0.0f && v <= kTop) << "grade " << gi << " pixel " << i << ": " << v;
        }
      }
    }
  }
}

}  // namespace
