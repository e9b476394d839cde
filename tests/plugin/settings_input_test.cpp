/*
 * Checks the input-side conversions of makeRenderSettings. Each test starts from a panel whose
 * camera, print, halation and detail stages are off, changes one group of parameters, and compares
 * the resulting RenderSettings with the reads and write-backs that FakeParams records. The tests
 * cover frame fields, exposure per input encoding, knee pivots, refused encodings, input soft
 * clips, the detail pass and halation.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "fake_params.h"
#include "plugin/render_settings_fill.h"

namespace {

using pvtest::FakeParams;

// Every stage past the input is off and exposure is 0.0, so the render reads only input parameters
// and writes none back.
FakeParams neutralPanel() {
  FakeParams p;
  p.set("InputGamut", 11).set("Exposure", 0.0).set("HalationBypass", 1).set("PitchBypass", 1);
  p.set("SoftClips", 0).set("CameraStock", 0).set("PrintDisplayBypass", 1);
  return p;
}

pv::RenderSettings render(FakeParams& p, int width = 64, int height = 32) {
  return pv::makeRenderSettings(p, {width, height, 1, 2});
}

// The frame's 1 and 2 come back as gpuReady and hostReady, and stride is 4.
TEST(InputSettings, FrameFieldsAndNeutralStages) {
  FakeParams p = neutralPanel();
  const pv::RenderSettings s = render(p, 1920, 1080);
  EXPECT_EQ(s.width, 1920);
  EXPECT_EQ(s.height, 1080);
  EXPECT_EQ(s.stride, 4);
  EXPECT_EQ(s.gpuReady, 1);
  EXPECT_EQ(s.hostReady, 2);
  EXPECT_EQ(s.colourSpace, 11);
  EXPECT_EQ(s.exposure, 0.0f);
  EXPECT_EQ(s.exposureMode, 0);
  EXPECT_TRUE(s.halationBypass);
  EXPECT_TRUE(s.pitchBypass);
  EXPECT_EQ(s.softClipsOn, 0);
  EXPECT_EQ(s.cameraStockIndex, 0);
  EXPECT_TRUE(s.printDisplayBypass);
  EXPECT_EQ(s.printProfileIndex, 0);
  EXPECT_TRUE(p.writes.empty());
}

TEST(InputSettings, ExposureByInputClass) {
  struct Case {
    int gamut;
    double exposure;
    float amount;
    int mode;
  };
  // Mode 1 multiplies by a power of two: 2^(10 × exposure) for gamuts 0 and 30 (1.0 gives 1024,
  // −1.0 gives 1/1024), and 2^(5 × exposure) for 1 and 27 (0.1 gives √2). Mode 2 adds 0.2 ×
  // exposure, so 0.5 gives 0.1. Exposure 0.0 gives 0 and mode 0.
  const Case cases[] = {
      {0, 1.0, 1024.0f, 1},
      {1, 1.0, 32.0f, 1},
      {11, 1.0, 0.2f, 2},
      {42, 1.0, 0.2f, 2},
      {8, -1.0, -0.2f, 2},
      {44, 0.5, 0.1f, 2},
      {30, -1.0, 1.0f / 1024.0f, 1},
      {27, 0.1, static_cast<float>(std::sqrt(2.0)), 1},
      {0, 0.0, 0.0f, 0},
      {27, 0.0, 0.0f, 0},  // zero exposure leaves the mode unwritten
  };
  for (const Case& c : cases) {
    FakeParams p = neutralPanel();
    p.set("InputGamut", c.gamut).set("Exposure", c.exposure);
    const pv::RenderSettings s = render(p);
    EXPECT_FLOAT_EQ(s.exposure, c.amount) << "gamut " << c.gamut << " exposure " << c.exposure;
    EXPECT_EQ(s.exposureMode, c.mode) << "gamut " << c.gamut << " exposure " << c.exposure;
  }
}

TEST(InputSettings, KneePivotFromTheEncodingsMidGrey) {
  // There is one pivot per encoding, and in every row the print pivot equals the negative's.
  const std::pair<int, float> cases[] = {
      {0, 0.34f},       {1, 0.4525f},      {2, 0.4794922f},   {11, 0.4455f},
      {12, 0.416665f},  {19, 0.46142578f}, {40, 0.59f},       {44, 0.356f},
      {45, 0.4180215f}, {47, 0.3892f},     {48, 0.44178084f},
  };
  for (const auto& [gamut, knee] : cases) {
    FakeParams p = neutralPanel();
    p.set("InputGamut", gamut);
    const pv::RenderSettings s = render(p);
    EXPECT_FLOAT_EQ(s.negKneePivot, knee) << "gamut " << gamut;
    EXPECT_EQ(s.printKneePivot, s.negKneePivot);
  }
}

TEST(InputSettings, EncodingOutsideTheChoiceIsRefused) {
  // 48 is the last accepted encoding; −1 and values from 49 up throw std::out_of_range.
  for (int gamut : {-1, 49, 60}) {
    FakeParams p = neutralPanel();
    p.set("InputGamut", gamut);
    EXPECT_THROW(render(p), std::out_of_range) << "gamut " << gamut;
  }
}

TEST(InputSettings, SoftClipNeutralCeilingsSwitchTheParameterOff) {
  FakeParams p = neutralPanel();
  // Neutral ceilings of 1.0 and 0.0 turn the clip off and write SoftClips 0 back to the panel as
  // the only write.
  p.set("SoftClips", 2).set("SoftClipsHighlightsCeiling", 1.0).set("SoftClipsShadowsCeiling", 0.0);
  EXPECT_EQ(render(p).softClipsOn, 0);
  ASSERT_EQ(p.writes.size(), 1u);
  EXPECT_EQ(p.writes[0], std::make_pair(std::string("SoftClips"), 0));

  FakeParams q = neutralPanel();
  q.set("SoftClips", 2).set("SoftClipsHighlightsCeiling", 0.9).set("SoftClipsShadowsCeiling", 0.2);
  // Shadows ceiling scales by 1.5 (0.2 to 0.3), highlights recover is 5 × value + 1 (0.2 to 2.0),
  // and shadows recover is −1.5 × value (0.4 to −0.6).
  q.set("SoftClipsHighlightsRecover", 0.2).set("SoftClipsShadowsRecover", 0.4);
  const pv::RenderSettings s = render(q);
  EXPECT_EQ(s.softClipsOn, 1);
  EXPECT_FLOAT_EQ(s.softClipsHighlightsCeiling, 0.9f);
  EXPECT_FLOAT_EQ(s.softClipsHighlightsRecover, 2.0f);
  EXPECT_FLOAT_EQ(s.softClipsShadowsCeiling, 0.3f);
  EXPECT_FLOAT_EQ(s.softClipsShadowsRecover, -0.6f);
  EXPECT_TRUE(q.writes.empty());
}

TEST(InputSettings, DetailPassFromTheEnsemble) {
  FakeParams neutralEnsemble = neutralPanel();
  // EnsemblePitch 3.0 is neutral, so the pass is bypassed even with PitchBypass at 0, and the band
  // parameters are never read.
  neutralEnsemble.set("PitchBypass", 0).set("EnsemblePitch", 3.0).set("SopranoPitch", 8.0);
  const pv::RenderSettings off = render(neutralEnsemble);
  EXPECT_TRUE(off.pitchBypass);
  EXPECT_EQ(off.sopranoPitch, 0.0f);
  EXPECT_FALSE(neutralEnsemble.wasRead("SopranoPitch"));

  FakeParams on = neutralPanel();
  on.set("PitchBypass", 0).set("EnsemblePitch", 2.0);
  for (const char* band : {"SopranoPitch", "MezzoSopranoPitch", "AltoPitch", "TenorPitch",
                           "BaritonePitch", "BassPitch"}) {
    on.set(band, 3.0);
  }
  // Gains are 1 + (value − 3) × 0.2: ensemble 2.0 gives 0.8, bands at 3.0 give 1.0, and bass 10.0
  // gives 2.4.
  on.set("BassPitch", 10.0);
  const pv::RenderSettings s = render(on);
  EXPECT_FALSE(s.pitchBypass);
  EXPECT_FLOAT_EQ(s.ensemblePitch, 0.8f);
  EXPECT_FLOAT_EQ(s.sopranoPitch, 1.0f);
  EXPECT_FLOAT_EQ(s.baritonePitch, 1.0f);
  EXPECT_FLOAT_EQ(s.bassPitch, 2.4f);
}

TEST(InputSettings, Halation) {
  FakeParams zeroBreadth = neutralPanel();
  // Breadth 0.0 forces the bypass and skips the other halation reads.
  zeroBreadth.set("HalationBypass", 0).set("HalationBreadth", 0.0);
  EXPECT_TRUE(render(zeroBreadth).halationBypass);
  EXPECT_FALSE(zeroBreadth.wasRead("HalationSaturation"));

  FakeParams on = neutralPanel();
  // Breadth is halved (0.5 to 0.25), and blends become 1 − value (0.3 to 0.7, 1.0 to 0.0); CyanRed
  // passes through unchanged.
  on.set("HalationBypass", 0).set("HalationBreadth", 0.5).set("HalationBlendR", 0.3);
  on.set("HalationBlendG", 1.0).set("HalationCyanRed", 0.7);
  const pv::RenderSettings s = render(on);
  EXPECT_FALSE(s.halationBypass);
  EXPECT_FLOAT_EQ(s.halationBreadth, 0.25f);
  EXPECT_FLOAT_EQ(s.halationBlendR, 0.7f);
  EXPECT_FLOAT_EQ(s.halationBlendG, 0.0f);
  EXPECT_FLOAT_EQ(s.halationCyanRed, 0.7f);
}

}  // namespace
