// The corrector's shared measures and weights: entry hue, sector and band
// tents, zone weights and the hue rotation, against their definitions.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "gpu/kernels/corrector/corrector_frame.cuh"

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

struct HueCase {
  float r, g, b, hue;
};

TEST(CorrectorFrame, EntryHueInSextantsWithTiesToRedThenGreen) {
  const HueCase cases[] = {
      {1.0f, 0.0f, 0.0f, 0.0f},     // red
      {1.0f, 1.0f, 0.0f, 1.0f},     // yellow: the tie goes to red
      {0.0f, 1.0f, 0.0f, 2.0f},     // green
      {0.0f, 1.0f, 1.0f, 3.0f},     // cyan: the tie goes to green
      {0.0f, 0.0f, 1.0f, 4.0f},     // blue
      {1.0f, 0.0f, 1.0f, 5.0f},     // magenta: the tie goes to red
      {1.0f, 0.5f, 0.0f, 0.5f},     // halfway red-yellow
      {2.0f, 0.0f, 1.0f, 5.5f},     // red side of magenta, wrapped below 6
      {0.3f, 0.3f, 0.3f, 0.0f},     // grey
      {0.0f, 0.0f, 0.0f, 0.0f},     // black
      {-1.0f, -2.0f, -0.5f, 0.0f},  // no channel above 0: n_in is 0
  };
  for (const HueCase& c : cases) {
    const pv::CorrectorEntry e = pv::measureEntry(c.r, c.g, c.b);
    EXPECT_NEAR(e.hue, c.hue, 1e-6f) << c.r << " " << c.g << " " << c.b;
  }
  const pv::CorrectorEntry e = pv::measureEntry(0.8f, 0.4f, 0.2f);
  EXPECT_FLOAT_EQ(e.nr, 1.0f);
  EXPECT_FLOAT_EQ(e.ng, 0.5f);
  EXPECT_FLOAT_EQ(e.nb, 0.25f);
  const pv::CorrectorEntry black = pv::measureEntry(0.0f, -1.0f, 0.0f);
  EXPECT_EQ(black.nr, 0.0f);
  EXPECT_EQ(black.ng, 0.0f);
  EXPECT_EQ(black.nb, 0.0f);
}

TEST(CorrectorFrame, SectorWeightsAtYellowAndHalfwayRedYellow) {
  using pv::sectorCoordinate;
  // Pure yellow: yellow's tent and weight are 1, red's and green's 0.
  EXPECT_EQ(pv::sectorTent(sectorCoordinate(1.0f, pv::kYellowOffset)), 1.0f);
  EXPECT_EQ(pv::sectorWeight(sectorCoordinate(1.0f, pv::kYellowOffset)), 1.0f);
  EXPECT_EQ(pv::sectorWeight(sectorCoordinate(1.0f, pv::kRedOffset)), 0.0f);
  EXPECT_EQ(pv::sectorWeight(sectorCoordinate(1.0f, pv::kGreenOffset)), 0.0f);
  // h = 0.5: red and yellow tents 0.5 each, and their smoothsteps too.
  EXPECT_FLOAT_EQ(pv::sectorTent(sectorCoordinate(0.5f, pv::kRedOffset)), 0.5f);
  EXPECT_FLOAT_EQ(pv::sectorTent(sectorCoordinate(0.5f, pv::kYellowOffset)), 0.5f);
  EXPECT_FLOAT_EQ(pv::sectorWeight(sectorCoordinate(0.5f, pv::kRedOffset)), 0.5f);
  EXPECT_FLOAT_EQ(pv::sectorWeight(sectorCoordinate(0.5f, pv::kYellowOffset)), 0.5f);
  // h = 0.25: the tent is linear, the weight a smoothstep (0.75 -> 0.84375).
  EXPECT_FLOAT_EQ(pv::sectorTent(sectorCoordinate(0.25f, pv::kRedOffset)), 0.75f);
  EXPECT_FLOAT_EQ(pv::sectorWeight(sectorCoordinate(0.25f, pv::kRedOffset)), 0.84375f);
  // A NaN hue sits just above coordinate 0, in no sector.
  EXPECT_EQ(sectorCoordinate(kNaN, pv::kRedOffset), 0.00001f);
}

TEST(CorrectorFrame, NeighbouringSectorsSumToOneAroundTheCircle) {
  const float offsets[6] = {pv::kRedOffset,  pv::kYellowOffset, pv::kGreenOffset,
                            pv::kCyanOffset, pv::kBlueOffset,   pv::kMagentaOffset};
  for (int i = 0; i < 600; ++i) {
    const float h = 0.01f * static_cast<float>(i);
    float tents = 0.0f, weights = 0.0f, primaries = 0.0f, secondaries = 0.0f;
    int nonZeroPrimaries = 0, nonZeroSecondaries = 0;
    for (int k = 0; k < 6; ++k) {
      const float x = pv::sectorCoordinate(h, offsets[k]);
      tents += pv::sectorTent(x);
      weights += pv::sectorWeight(x);
      const bool primary = k % 2 == 0;  // red, green, blue
      (primary ? primaries : secondaries) += pv::sectorWeight(x);
      if (pv::sectorWeight(x) != 0.0f) ++(primary ? nonZeroPrimaries : nonZeroSecondaries);
    }
    EXPECT_NEAR(tents, 1.0f, 2e-6f) << h;
    EXPECT_NEAR(weights, 1.0f, 2e-6f) << h;
    EXPECT_LE(nonZeroPrimaries, 1) << h;
    EXPECT_LE(nonZeroSecondaries, 1) << h;
    EXPECT_LE(primaries, 1.0f + 1e-6f);
    EXPECT_LE(secondaries, 1.0f + 1e-6f);
  }
}

TEST(CorrectorFrame, BandCentredAtTwoMinusItsCentreValue) {
  // Centre value 3 with half-width 1/3 selects magenta (h = 5).
  const float third = 1.0f / 3.0f;
  auto band = [&](float h) { return pv::bandTent(pv::sectorCoordinate(h, 3.0f), third); };
  EXPECT_FLOAT_EQ(band(5.0f), 1.0f);
  EXPECT_EQ(band(4.66f), 0.0f);
  EXPECT_EQ(band(4.5f), 0.0f);
  EXPECT_EQ(band(5.34f), 0.0f);
  EXPECT_EQ(band(5.9f), 0.0f);
  EXPECT_NEAR(band(5.0f + third / 2.0f), 0.5f, 1e-5f);
  EXPECT_NEAR(band(5.0f - third / 2.0f), 0.5f, 1e-5f);
  // Centre values 0, 1, 2, 4, 5 select green, yellow, red, blue, cyan.
  const float centres[] = {0.0f, 1.0f, 2.0f, 4.0f, 5.0f};
  const float hues[] = {2.0f, 1.0f, 0.0f, 4.0f, 3.0f};
  for (int i = 0; i < 5; ++i) {
    EXPECT_FLOAT_EQ(pv::bandTent(pv::sectorCoordinate(hues[i], centres[i]), 0.5f), 1.0f);
  }
}

TEST(CorrectorFrame, BandOfWidthZeroSelectsNothing) {
  for (int i = 0; i < 60; ++i) {
    const float x = 0.1f * static_cast<float>(i);
    EXPECT_EQ(pv::bandTent(x, 0.0f), 0.0f) << x;
    EXPECT_EQ(pv::bandTent(x, -0.5f), 0.0f) << x;
    EXPECT_EQ(pv::bandTent(x, kNaN), 0.0f) << x;
  }
}

TEST(CorrectorFrame, ZoneWeights) {
  EXPECT_EQ(pv::zoneHighWeight(0.0f, 1.0f), 0.0f);
  EXPECT_EQ(pv::zoneLowWeight(0.0f, 1.0f), 1.0f);
  EXPECT_NEAR(pv::zoneHighWeight(1.0f, 1.0f), 0.5f, 1e-6f);
  EXPECT_NEAR(pv::zoneLowWeight(3.0f, 2.0f), 1.0f / 16.0f, 1e-7f);
  EXPECT_NEAR(pv::zoneHighWeight(3.0f, 2.0f), 9.0f / 16.0f, 1e-6f);
  // A negative luminance counts as black rather than giving NaN.
  EXPECT_EQ(pv::zoneHighWeight(-0.5f, 1.0f), 0.0f);
  EXPECT_EQ(pv::zoneLowWeight(-2.0f, 1.0f), 1.0f);
}

TEST(CorrectorFrame, HueRotationAmountsAtTheSixPositions) {
  struct Case {
    float centre, a, b, c;
  };
  // Amplitude 2: each position turns the colour towards the next hue.
  const Case cases[] = {
      {0.0f, 0.0f, 2.0f, 0.0f},  {1.0f, 0.0f, 0.0f, -2.0f}, {2.0f, 2.0f, 0.0f, 0.0f},
      {3.0f, 0.0f, -2.0f, 0.0f}, {4.0f, 0.0f, 0.0f, 2.0f},  {5.0f, -2.0f, 0.0f, 0.0f},
      {6.0f, 0.0f, 2.0f, 0.0f},  {2.5f, 1.0f, -1.0f, 0.0f},
  };
  for (const Case& c : cases) {
    float a, b, cc;
    pv::hueRotation(c.centre, 2.0f, a, b, cc);
    EXPECT_FLOAT_EQ(a + 0.0f, c.a) << c.centre;
    EXPECT_FLOAT_EQ(b + 0.0f, c.b) << c.centre;
    EXPECT_FLOAT_EQ(cc + 0.0f, c.c) << c.centre;
  }
}

TEST(CorrectorFrame, ConeSpaceMapsWhiteToOneAndRoundTrips) {
  float l, m, s;
  pv::toConeSpace(1.0f, 1.0f, 1.0f, l, m, s);
  EXPECT_NEAR(l, 1.0f, 4e-6f);
  EXPECT_NEAR(m, 1.0f, 4e-6f);
  EXPECT_NEAR(s, 1.0f, 4e-6f);
  pv::toConeSpace(0.8f, 0.3f, 0.1f, l, m, s);
  float r, g, b;
  pv::fromConeSpace(l, m, s, r, g, b);
  EXPECT_NEAR(r, 0.8f, 2e-5f);
  EXPECT_NEAR(g, 0.3f, 2e-5f);
  EXPECT_NEAR(b, 0.1f, 2e-5f);
}

TEST(CorrectorFrame, HueShiftWeight) {
  // Fully saturated: 0.34 whatever the strength; grey: 0.
  EXPECT_NEAR(pv::hueShiftWeight(0.0f, 0.33f), 0.34f, 1e-7f);
  EXPECT_EQ(pv::hueShiftWeight(1.0f, 0.7f), 0.0f);
  // n_min 0.5, strength 1: s = 0.5 -> 0.17 + 0.165.
  EXPECT_NEAR(pv::hueShiftWeight(0.5f, 1.0f), 0.335f, 1e-6f);
  // A negative smallest channel counts as 0 (it would otherwise make k
  // negative and the weight negative or infinite).
  EXPECT_NEAR(pv::hueShiftWeight(-0.5f, 0.001f), 0.34f, 1e-7f);
  EXPECT_NEAR(pv::hueShiftWeight(-1.0f, 0.5f), 0.34f, 1e-7f);
}

TEST(CorrectorFrame, ChromaResponseAndStageRatio) {
  // Fully saturated entry colour: s = 1 and the response is 1 / (q + 1).
  EXPECT_NEAR(pv::chromaResponse(2.0f, 0.5f, 0.0f), 1.0f / 1.5f, 1e-6f);
  // Grey entry colour: no response.
  EXPECT_EQ(pv::chromaResponse(2.0f, 0.5f, 1.0f), 0.0f);
  // A saturation measure above 1 (negative smallest channel) counts as 1,
  // one at or below 0 as 0.
  EXPECT_NEAR(pv::chromaResponse(4.0f, 0.2f, -0.1f), 1.0f / 1.2f, 1e-6f);
  EXPECT_EQ(pv::chromaResponse(4.0f, 0.2f, -0.5f), 0.0f);
  // A strength above 1 makes q negative: the response exceeds 1 and stops at 2.
  EXPECT_NEAR(pv::chromaResponse(2.0f, -0.25f, 0.0f), 1.0f / 0.75f, 1e-6f);
  EXPECT_EQ(pv::chromaResponse(2.0f, -0.6f, 0.0f), 2.0f);
  // Gains up to 2 use the sector weight as it is, larger ones narrow it.
  EXPECT_NEAR(pv::chromaGain(0.5f, 2.0f), 1.5f, 1e-6f);
  EXPECT_NEAR(pv::chromaGain(0.5f, 4.0f), 4.0f * (1.0f - std::sqrt(0.5f)) + std::sqrt(0.5f), 1e-5f);
  // stageRatio: s = 0.5, one weight 0.5 with exponent 3 -> 1.375; s = 0 -> 1.
  EXPECT_NEAR(pv::stageRatio(0.5f, 0.5f, pv::stageTerm(0.5f, 0.5f, 3.0f)), 1.375f, 1e-6f);
  EXPECT_EQ(pv::stageRatio(0.0f, 0.5f, 0.0f), 1.0f);
  EXPECT_EQ(pv::stageRatio(1.5f, 0.5f, 0.0f), 1.0f);
}

}  // namespace
