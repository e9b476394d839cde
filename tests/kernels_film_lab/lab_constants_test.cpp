// The development loop's host values and its agitation steps.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "gpu/film_lab_constants.h"

namespace {

pv::RenderSettings frame(int width, int height, float pixelCountScale) {
  pv::RenderSettings s{};
  s.width = width;
  s.height = height;
  s.stride = 4;
  s.pixelCountScale = pixelCountScale;
  s.pullPush = 100.0f;
  s.replenish = 0.2f;
  s.agitate = 1;
  s.spectrumBand = 0.25f;
  s.diffuseLoMid = 0.3f;
  return s;
}

TEST(LabConstants, WorkedValuesAt1920x1080) {
  const pv::FilmLabConstants lab = pv::computeLabConstants(frame(1920, 1080, 864.0f));
  EXPECT_FLOAT_EQ(lab.labScale, 1000.0f);
  EXPECT_NEAR(lab.layerArea, 2400.0, 2400.0 * 1e-6);
  EXPECT_NEAR(lab.mixWeight, 1.0 / 1086.4, 1e-6 / 1086.4);
  EXPECT_NEAR(lab.decayFactor, 4.1666667e-8, 4.1666667e-8 * 1e-6);
  // pullPush 100: a development time of 100 / 12.
  const double time = 100.0 / 12.0;
  EXPECT_NEAR(lab.developTime, time, 1e-6);
  EXPECT_NEAR(lab.rate, 1e-5 * time, 1e-11);
  EXPECT_NEAR(lab.keep, std::pow(0.2, time / 20.0), 1e-6);
  // time x 2400 x 0.04 is 800, whose square root 28.284 times the factor gives 12.80, so the first
  // sigma is about 3.20 and the second about 3.84.
  const double sigma = std::sqrt(time * 2400.0 * 0.04) * 0.45261669;  // 12.8019...
  EXPECT_NEAR(lab.firstDiffusionSigma, 0.25 * sigma, 1e-4);
  EXPECT_NEAR(lab.secondDiffusionSigma, 0.3 * sigma, 1e-4);
}

// The reservoir grows with the frame; the layer's cell stays 2400.
TEST(LabConstants, ScaleWithTheFrame) {
  const pv::FilmLabConstants uhd = pv::computeLabConstants(frame(3840, 2160, 3456.0f));
  EXPECT_FLOAT_EQ(uhd.labScale, 4000.0f);
  EXPECT_NEAR(uhd.layerArea, 2400.0, 2400.0 * 1e-6);
  // Without a pixel-count scale the stage works it out as the set-up does.
  const pv::FilmLabConstants unset = pv::computeLabConstants(frame(1920, 1080, 0.0f));
  EXPECT_FLOAT_EQ(unset.labScale, 1000.0f);
}

// Collects the steps from 0 to kDevelopmentSteps - 1 that isAgitationStep marks for the given
// agitate; the agitate 12 case expects 0 through 12, so the loop covers 13 steps.
std::vector<int> agitationSteps(int agitate) {
  pv::RenderSettings s = frame(1920, 1080, 864.0f);
  s.agitate = agitate;
  const pv::FilmLabConstants lab = pv::computeLabConstants(s);
  std::vector<int> steps;
  for (int i = 0; i < pv::kDevelopmentSteps; ++i) {
    if (pv::isAgitationStep(lab, i)) steps.push_back(i);
  }
  return steps;
}

TEST(LabConstants, RefillStepsForEachAgitation) {
  struct Case {
    int agitate, period, offset;
    std::vector<int> steps;
  };
  // period is 12 divided by the held agitate with integer division (12 / 5 gives 2), and offset is
  // half the period rounded down; the step lists are checked on their own, since for agitate 4
  // they start at 2, not at the offset 1.
  const Case cases[] = {
      {1, 12, 6, {6}},
      {2, 6, 3, {3, 9}},
      {3, 4, 2, {2, 6, 10}},
      {4, 3, 1, {2, 5, 8, 11}},
      {5, 2, 1, {1, 3, 5, 7, 9, 11}},
      // Outside the parameter's range agitate is held within [1, 12].
      {0, 12, 6, {6}},
      {-4, 12, 6, {6}},
      {12, 1, 0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
      {13, 1, 0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
  };
  for (const Case& c : cases) {
    pv::RenderSettings s = frame(1920, 1080, 864.0f);
    s.agitate = c.agitate;
    const pv::FilmLabConstants lab = pv::computeLabConstants(s);
    EXPECT_EQ(lab.refillPeriod, c.period) << "agitate " << c.agitate;
    EXPECT_EQ(lab.refillOffset, c.offset) << "agitate " << c.agitate;
    EXPECT_EQ(agitationSteps(c.agitate), c.steps) << "agitate " << c.agitate;
  }
}

// A replenishment above 1 keeps more than the layer holds: keep above 1.
TEST(LabConstants, KeepFollowsTheReplenishment) {
  pv::RenderSettings s = frame(1920, 1080, 864.0f);
  s.replenish = 1.0f;
  EXPECT_FLOAT_EQ(pv::computeLabConstants(s).keep, 1.0f);
  s.replenish = 3.2f;
  // 3.2 raised to 100 / 12 / 20 is about 1.62, so keep rises past 1 rather than being capped
  // there.
  EXPECT_NEAR(pv::computeLabConstants(s).keep, std::pow(3.2, 100.0 / 12.0 / 20.0), 1e-5);
  EXPECT_GT(pv::computeLabConstants(s).keep, 1.0f);
  s.pullPush = 0.0f;  // no development time: everything kept
  EXPECT_FLOAT_EQ(pv::computeLabConstants(s).keep, 1.0f);
}

}  // namespace
