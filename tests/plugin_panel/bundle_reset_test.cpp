// The reset button in the host.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "panel_bundle.h"

namespace {

using pvtest::LoadedPlugin;
using pvtest::number;

// A project with every stage on and the stage controls shown.
std::unique_ptr<ofxhost::Instance> gradedInstance(LoadedPlugin& loaded) {
  auto inst = loaded.create({{"InputGamut", 27},
                             {"PrintDisplayBypass", 0},
                             {"HalationBypass", 0},
                             {"PitchBypass", 0},
                             {"EnsemblePitch", 4.5},
                             {"SoftClips", 1},
                             {"SoftClipsHighlightsCeiling", 0.8},
                             {"Exposure", 0.4},
                             {"HDRcomp", 1},
                             {"ProcessLinear", 1},
                             {"PrintBleachPivot", 0.7},
                             {"PrintBleachRed", 0.2},
                             {"Agitate", 5},
                             {"ColorCorrection", 2},
                             {"SaturationRed", 0.61}});
  // InputGamut 27 forces the print bypass on, so it is held at 11 silently while the print stage
  // and stocks are chosen, then restored silently so no rule runs on it. HalationBypass is also
  // put back to 0 silently after the presets.
  inst->setSilently("InputGamut", number(11));
  inst->userEdit("PrintDisplayBypass", number(0));
  inst->userEdit("CameraStock", number(14));
  inst->userEdit("PrintProfile", number(2));
  inst->setSilently("HalationBypass", number(0));
  inst->setSilently("InputGamut", number(27));
  return inst;
}

// A 5×3 RGBA source whose values step by 0.05 from 0 to 0.8 and repeat every 17, so neighbouring
// channels differ and an identity render can be compared exactly.
ofxhost::RenderRequest chart() {
  ofxhost::RenderRequest r;
  r.width = 5;
  r.height = 3;
  for (int i = 0; i < r.width * r.height * 4; ++i)
    r.source.push_back(0.05f * static_cast<float>(i % 17));
  return r;
}

TEST(BundleReset, WritesFiftyOneValuesAndLeavesAnIdentity) {
  LoadedPlugin loaded;
  auto inst = gradedInstance(loaded);
  // It must not be an identity before the press, so the identity afterwards is the reset's doing.
  ASSERT_FALSE(inst->isIdentity(0.0, {0, 0, 5, 3}).identity);
  inst->clearChanges();
  ASSERT_EQ(inst->press("ClearVell"), kOfxStatOK);

  const std::vector<pvtest::Write> writes = pvtest::pluginWrites(*inst);
  EXPECT_EQ(writes.size(), 51u);
  EXPECT_EQ(writes.front().name, "Exposure");
  EXPECT_EQ(writes.back(), (pvtest::Write{"PrintDisplayBypass", 1.0}));
  for (const auto& [name, value] :
       std::vector<std::pair<std::string, double>>{{"CameraStock", 0},
                                                   {"PrintProfile", 0},
                                                   {"DisplayGamutOutputIntent", 0},
                                                   {"HalationBypass", 1},
                                                   {"PitchBypass", 1},
                                                   {"EnsemblePitch", 3.0},
                                                   {"SoftClips", 0},
                                                   {"SoftClipsHighlightsCeiling", 1.0},
                                                   {"Agitate", 3},
                                                   {"PrintBleachPivot", 0.3},
                                                   {"PrintBleachRed", 0.0},
                                                   {"Exposure", 0.0}}) {
    EXPECT_EQ(inst->value(name).asDouble(), value) << name;
  }
  // Neither the encoding nor the linear switches nor the stock presets'
  // values are the reset's.
  EXPECT_EQ(inst->value("InputGamut").asInt(), 27);
  EXPECT_TRUE(inst->value("HDRcomp").asBool());
  EXPECT_TRUE(inst->value("ProcessLinear").asBool());
  EXPECT_EQ(inst->value("ColorCorrection").asInt(), 2);
  // 0.5595 rather than the project's 0.61 is the value the stock presets left, and the reset keeps
  // it.
  EXPECT_EQ(inst->value("SaturationRed").asDouble(), 0.5595);
  for (const char* name : pv::kNegativeControls) EXPECT_TRUE(inst->secret(name)) << name;
  for (const char* name : pv::kPrintControls) EXPECT_TRUE(inst->secret(name)) << name;
  pvtest::expectHiddenMeansSecret(*inst, "reset");

  EXPECT_TRUE(inst->isIdentity(0.0, {0, 0, 5, 3}).identity);
  const ofxhost::RenderRequest request = chart();
  const ofxhost::RenderResult result = inst->render(request);
  ASSERT_EQ(result.status, kOfxStatOK);
  // An identity must return the source exactly, not merely close to it.
  EXPECT_EQ(result.output, request.source);
}

// A second press writes the same 51 values again rather than nothing, and leaves every value as
// the first press left it.
TEST(BundleReset, ASecondPressChangesNothingMore) {
  LoadedPlugin loaded;
  auto inst = gradedInstance(loaded);
  inst->clearChanges();
  ASSERT_EQ(inst->press("ClearVell"), kOfxStatOK);
  const std::vector<pvtest::Write> first = pvtest::pluginWrites(*inst);
  const pvtest::Snapshot after = pvtest::snapshot(*inst);
  inst->clearChanges();
  ASSERT_EQ(inst->press("ClearVell"), kOfxStatOK);
  EXPECT_EQ(pvtest::pluginWrites(*inst), first);
  EXPECT_TRUE(pvtest::differences(after, pvtest::snapshot(*inst)).empty());
}

TEST(BundleReset, StagesComeBackAfterAReset) {
  LoadedPlugin loaded;
  auto inst = gradedInstance(loaded);
  // Set silently before the reset so the print stage can be switched on later without being forced
  // off.
  inst->setSilently("InputGamut", number(11));
  ASSERT_EQ(inst->press("ClearVell"), kOfxStatOK);
  inst->clearChanges();
  ASSERT_EQ(inst->userEdit("CameraStock", number(14)), kOfxStatOK);
  for (const char* name : pv::kNegativeControls) EXPECT_FALSE(inst->secret(name)) << name;
  // The glow switch and the whole preset but its three switches, which the
  // reset left on; PrintProfile is 0, so the print densities are written.
  EXPECT_EQ(pvtest::pluginWrites(*inst).size(), 1u + 269u - 3u);
  // With the print stage on and PrintProfile at 0, the profile, the output intent and the density
  // controls show, while the look controls stay secret.
  ASSERT_EQ(inst->userEdit("PrintDisplayBypass", number(0)), kOfxStatOK);
  EXPECT_FALSE(inst->secret("PrintProfile"));
  EXPECT_FALSE(inst->secret("DisplayGamutOutputIntent"));
  for (const char* name : pv::kPrintDensityControls) EXPECT_FALSE(inst->secret(name)) << name;
  for (const char* name : pv::kPrintLookControls) EXPECT_TRUE(inst->secret(name)) << name;
}

}  // namespace
