// The four corrector units on the worked values of their definitions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "gpu/kernels/corrector/corrector_frame.cuh"
#include "tests/kernels_corrector/corrector_run.h"

namespace {

using corrtest::correctOne;
using corrtest::Grade;
using corrtest::neutralSectors;
using corrtest::Rgb;

void expectRgb(Rgb got, Rgb want, float relTol, const std::string& what) {
  auto tol = [&](float w) { return relTol * std::max(1.0f, std::fabs(w)); };
  EXPECT_NEAR(got.r, want.r, tol(want.r)) << what;
  EXPECT_NEAR(got.g, want.g, tol(want.g)) << what;
  EXPECT_NEAR(got.b, want.b, tol(want.b)) << what;
}

struct UnitCase {
  const char* name;
  Grade grade;
  Rgb in, want;
  float tol;
};

Grade saturationSectors(float sectorValue, float strength) {
  Grade g;
  g.saturation = neutralSectors(1.0f, strength);
  g.saturation.red = sectorValue;
  return g;
}

Grade saturationCustom() {
  Grade g;
  g.saturation.customOn = true;
  g.saturation.customHue = 3.0f;
  g.saturation.customWidth = 1.0f / 3.0f;
  g.saturation.customStrength = 2.0f;
  return g;
}

Grade hueRed(float value) {
  Grade g;
  g.hue = neutralSectors(0.0f, 1.0f);
  g.hue.red = value;
  return g;
}

Grade chromaRed() {
  Grade g;
  g.chroma = neutralSectors(0.0f, 0.5f);
  g.chroma.red = 0.25f;  // gain 2^(4 x 0.25) = 2
  return g;
}

Grade vibranceRed(float value) {
  Grade g;
  g.vibrance = neutralSectors(0.0f, 0.0f);
  g.vibrance.red = value;
  return g;
}

Grade vibranceYellowStrength() {
  Grade g;
  g.vibrance = neutralSectors(0.0f, 1.0f);
  return g;
}

TEST(CorrectorUnits, WorkedValues) {
  const UnitCase cases[] = {
      {"saturation, all sectors 1, strength 1",
       saturationSectors(1.0f, 1.0f),
       {0.5f, 0.2f, 0.1f},
       {0.5f, 0.2f, 0.1f},
       2e-5f},
      {"saturation, strength 0: grey of the cone mean",
       saturationSectors(1.0f, 0.0f),
       {0.5f, 0.2f, 0.1f},
       {0.20947f, 0.20947f, 0.20947f},
       1e-5f},
      {"saturation custom band on magenta",
       saturationCustom(),
       {1.0f, 0.0f, 1.0f},
       {0.764135f, 0.0f, 1.573027f},
       1e-5f},
      {"saturation custom band misses red",
       saturationCustom(),
       {1.0f, 0.0f, 0.0f},
       {1.0f, 0.0f, 0.0f},
       1e-5f},
      {"hue, red +1", hueRed(1.0f), {1.0f, 0.0f, 0.0f}, {1.0f, 0.34f, 0.0f}, 1e-5f},
      {"chroma, red gain 2, strength 0.5",
       chromaRed(),
       {1.0f, 0.0f, 0.0f},
       {1.666667f, 0.0f, 0.0f},
       1e-5f},
      {"vibrance, red +1",
       vibranceRed(1.0f),
       {1.0f, 0.5f, 0.5f},
       {0.98125f, 0.29375f, 0.29375f},
       1e-5f},
      {"vibrance, red -1",
       vibranceRed(-1.0f),
       {1.0f, 0.5f, 0.5f},
       {1.014685f, 0.661535f, 0.661535f},
       1e-5f},
      // Yellow's strength factor has base 2: strength 1 gives exponent 2
      // (base 3 would give 0.3125 in blue).
      {"vibrance, yellow, strength 1",
       vibranceYellowStrength(),
       {1.0f, 1.0f, 0.5f},
       {1.0f, 1.0f, 0.375f},
       1e-5f},
  };
  for (const UnitCase& c : cases) {
    expectRgb(correctOne(c.grade, c.in), c.want, c.tol, c.name);
  }
}

TEST(CorrectorUnits, HueSectorsTurnPrimariesForwardAndSecondariesBack) {
  // Green +1 turns green towards cyan (blue rises); yellow +1 turns yellow
  // towards red (green falls, red rises: the sector steps clamp only to the
  // working range); a negative value turns the other way.
  Grade green = hueRed(0.0f);
  green.hue.green = 1.0f;
  expectRgb(correctOne(green, {0.0f, 1.0f, 0.0f}), {0.0f, 1.0f, 0.34f}, 1e-5f, "green +1");
  Grade yellow = hueRed(0.0f);
  yellow.hue.yellow = 1.0f;
  expectRgb(correctOne(yellow, {1.0f, 1.0f, 0.0f}), {1.34f, 0.66f, 0.0f}, 1e-5f, "yellow +1");
  expectRgb(correctOne(hueRed(-1.0f), {1.0f, 0.0f, 0.0f}), {1.0f, 0.0f, 0.34f}, 1e-5f, "red -1");
}

TEST(CorrectorUnits, ChromaKeepsHueAndSaturation) {
  Grade g = chromaRed();
  const Rgb out = correctOne(g, {0.9f, 0.3f, 0.2f});
  // A common gain: the channel ratios stay.
  EXPECT_GT(out.r, 0.9f);
  EXPECT_NEAR(out.g / out.r, 0.3f / 0.9f, 1e-6f);
  EXPECT_NEAR(out.b / out.r, 0.2f / 0.9f, 1e-6f);
}

TEST(CorrectorUnits, CustomOnlyPathsUseTheirFixedStrengths) {
  // Hue custom band at red (centre value 2), amplitude 1: the hue-shift weight
  // uses 0.33, which for a fully saturated colour still gives 0.34.
  Grade hue;
  hue.hue.customOn = true;
  hue.hue.customHue = 2.0f;
  hue.hue.customWidth = 1.0f;
  hue.hue.customStrength = 1.0f;
  expectRgb(correctOne(hue, {1.0f, 0.0f, 0.0f}), {1.0f, 0.34f, 0.0f}, 1e-5f, "hue custom");
  // ... and less for a weakly saturated one: n = (1, 0.5, 0.5), k = 0.665,
  // s = 1 - 0.5 / 0.665, w = 0.34 s + 0.66 s (1 - s).
  const float s = 1.0f - 0.5f / 0.665f;
  const float w = 0.34f * s + 0.66f * s * (1.0f - s);
  expectRgb(correctOne(hue, {1.0f, 0.5f, 0.5f}), {1.0f, 0.5f + w, 0.5f - w}, 1e-5f,
            "hue custom, weak");
  // Chroma custom band at red, gain 2: q = 0.2 gives the response 1 / 1.2.
  Grade chroma;
  chroma.chroma.customOn = true;
  chroma.chroma.customHue = 2.0f;
  chroma.chroma.customWidth = 0.5f;
  chroma.chroma.customStrength = 2.0f;
  const float e = 1.0f / 1.2f;
  expectRgb(correctOne(chroma, {1.0f, 0.0f, 0.0f}), {2.0f * e + (1.0f - e), 0.0f, 0.0f}, 1e-5f,
            "chroma custom");
}

TEST(CorrectorUnits, SaturationZonesConfineTheSectors) {
  // Red sector 0 (full desaturation) with the high zone only: a dark pixel
  // barely changes, a bright one moves most of the way to grey.
  Grade g = saturationSectors(0.0f, 1.0f);
  g.saturation.zoneMode = 2;
  g.saturation.zoneHigh = 1.0f;
  g.saturation.zoneHighRange = 1.0f;
  const Rgb dark = correctOne(g, {0.02f, 0.01f, 0.01f});
  const Rgb bright = correctOne(g, {40.0f, 20.0f, 20.0f});
  EXPECT_NEAR(dark.r, 0.02f, 0.0005f);
  EXPECT_LT(bright.r - bright.g, 0.05f * 20.0f);
  // With the low zone (level 1, the neutral level) the sectors apply in full.
  Grade low = saturationSectors(0.0f, 1.0f);
  low.saturation.zoneMode = 1;
  low.saturation.zoneLow = 1.0f;
  low.saturation.zoneLowRange = 1.0f;
  const Rgb full = correctOne(low, {0.5f, 0.2f, 0.2f});
  EXPECT_NEAR(full.r, full.g, 2e-5f);
  EXPECT_NEAR(full.g, full.b, 2e-5f);
}

TEST(CorrectorUnits, FlushedLowZoneWeightSkipsTheSaturationSectors) {
  // zoneMode 1 with exponent 16: for a cone mean near 350 the low-zone
  // weight (Y + 1)^-16 is about 2^-135, below the smallest normal float, so
  // flush-to-zero makes it 0 and neither the low-zone mix nor the sector
  // changes apply. A dim pixel of the same hue gets the full desaturation.
  Grade g = saturationSectors(0.0f, 1.0f);
  g.saturation.zoneMode = 1;
  g.saturation.zoneLow = 0.5f;
  g.saturation.zoneLowRange = 16.0f;
  const Rgb bright = correctOne(g, {420.0f, 330.0f, 330.0f});
  expectRgb(bright, {420.0f, 330.0f, 330.0f}, 2e-5f, "flushed weight");
  const Rgb dim = correctOne(g, {0.042f, 0.033f, 0.033f});
  EXPECT_NEAR(dim.r, dim.g, 1e-6f);
  EXPECT_NEAR(dim.g, dim.b, 1e-6f);
}

}  // namespace

namespace {

// The saturation unit's custom band with one zone: the band's mix K(X) =
// 2X - Y at its centre, blended in cone space by the zone weight w.
Rgb customInZone(Rgb c, float w) {
  float l, m, s;
  pv::toConeSpace(c.r, c.g, c.b, l, m, s);
  const float y = (l + m + s) / 3.0f;
  auto blend = [&](float x) { return std::max(0.0f, (1.0f - w) * x + w * (2.0f * x - y)); };
  Rgb out;
  pv::fromConeSpace(blend(l), blend(m), blend(s), out.r, out.g, out.b);
  return {std::max(out.r, 0.0f), std::max(out.g, 0.0f), std::max(out.b, 0.0f)};
}

TEST(CorrectorUnits, SaturationCustomBandConfinedToItsZone) {
  const Rgb magenta{0.6f, 0.1f, 0.5f};  // h_in = 5 - 0.1/0.5: inside the band
  Grade g = saturationCustom();
  g.saturation.customWidth = 1.0f;
  float l, m, s;
  pv::toConeSpace(magenta.r, magenta.g, magenta.b, l, m, s);
  const float y = (l + m + s) / 3.0f;
  const float t = 1.0f - std::fabs(pv::sectorCoordinate(4.8f, 3.0f) - 2.0f);
  const float wc = t * t * (3.0f - 2.0f * t);
  // High zone only (level 1, so the high-zone mix itself is neutral).
  g.saturation.zoneMode = 2;
  g.saturation.zoneHigh = 1.0f;
  g.saturation.zoneHighRange = 1.0f;
  expectRgb(correctOne(g, magenta), customInZone(magenta, wc * y / (y + 1.0f)), 2e-5f, "high");
  // Low zone only (level 1): the band acts with the low-zone weight.
  g.saturation.zoneMode = 1;
  g.saturation.zoneLow = 1.0f;
  g.saturation.zoneLowRange = 1.0f;
  expectRgb(correctOne(g, magenta), customInZone(magenta, wc / (y + 1.0f)), 2e-5f, "low");
}

}  // namespace

namespace {

TEST(CorrectorUnits, SaturationLeavesAColourWhoseConeMeanIsNotAboveZero) {
  // (-0.2, -0.3, 0.1) has a negative cone mean: the unit does nothing, and
  // the stage's final clamp only lifts the negative channels to 0.
  Grade g = saturationSectors(1.6f, 0.5f);
  g.saturation.customOn = true;
  g.saturation.customHue = 4.0f;
  g.saturation.customWidth = 1.0f;
  g.saturation.customStrength = 1.8f;
  expectRgb(correctOne(g, {-0.2f, -0.3f, 0.1f}), {0.0f, 0.0f, 0.1f}, 1e-7f, "negative mean");
}

}  // namespace
