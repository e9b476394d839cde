// The print controls follow the print switch and the input encoding on
// user edits of either; a display-referred input turns the print stage off.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "panel_bundle.h"

namespace {

using pvtest::LoadedPlugin;
using pvtest::number;

bool displayReferred(int gamut) {
  for (int g : {1, 8, 27, 29, 31, 32, 33, 34, 42, 43, 44, 46})
    if (g == gamut) return true;
  return false;
}

// The print controls the rule leaves visible.
std::set<std::string> expectedVisible(bool bypass, int gamut, int profile) {
  if (bypass || displayReferred(gamut)) return {};
  std::set<std::string> shown = {"PrintProfile", "DisplayGamutOutputIntent"};
  for (const char* name : pv::kPrintDensityControls) shown.insert(name);
  if (profile != 0)
    for (const char* name : pv::kPrintLookControls) shown.insert(name);
  return shown;
}

std::set<std::string> visiblePrintControls(ofxhost::Instance& inst) {
  std::set<std::string> shown;
  for (const char* name : pv::kPrintControls)
    if (!inst.secret(name)) shown.insert(name);
  return shown;
}

// The rule's outcome depends only on the state it reads, not on what was
// shown before: each case starts once from every print control shown and
// once from every one hidden.
TEST(BundleVisibility, PrintControlsForBypassEncodingAndProfile) {
  LoadedPlugin loaded;
  for (const char* edited : {"InputGamut", "PrintDisplayBypass"}) {
    for (bool bypass : {false, true}) {
      for (int gamut : {0, 11, 27, 46, 47}) {
        for (int profile : {0, 2}) {
          for (bool startShown : {true, false}) {
            auto inst = loaded.create({{"PrintDisplayBypass", startShown ? 0 : 1},
                                       {"InputGamut", 11},
                                       {"PrintProfile", 2}});
            ASSERT_EQ(visiblePrintControls(*inst).size(), startShown ? 15u : 0u);
            inst->setSilently("InputGamut", number(gamut));
            inst->setSilently("PrintProfile", number(profile));
            inst->setSilently("PrintDisplayBypass", number(bypass));
            const std::string what = std::string(edited) + " bypass " + std::to_string(bypass) +
                                     " gamut " + std::to_string(gamut) + " profile " +
                                     std::to_string(profile);
            const pvtest::Snapshot before = pvtest::snapshot(*inst);
            ASSERT_EQ(inst->userEdit(edited, inst->value(edited)), kOfxStatOK);
            EXPECT_EQ(visiblePrintControls(*inst), expectedVisible(bypass, gamut, profile)) << what;
            // Only a display-referred input with the stage on writes a value.
            const bool forced = !bypass && displayReferred(gamut);
            EXPECT_EQ(inst->value("PrintDisplayBypass").asBool(), bypass || forced) << what;
            for (const std::string& name : pvtest::differences(before, pvtest::snapshot(*inst))) {
              const bool printControl =
                  std::find(pv::kPrintControls.begin(), pv::kPrintControls.end(), name) !=
                  pv::kPrintControls.end();
              EXPECT_TRUE(printControl || (forced && name == "PrintDisplayBypass"))
                  << name << " changed after " << what;
            }
            pvtest::expectHiddenMeansSecret(*inst, what);
          }
        }
      }
    }
  }
}

TEST(BundleVisibility, DisplayReferredThenBackStaysHidden) {
  LoadedPlugin loaded;
  auto inst = loaded.create({{"PrintDisplayBypass", 0}, {"InputGamut", 11}, {"PrintProfile", 2}});
  ASSERT_EQ(visiblePrintControls(*inst).size(), 15u);
  ASSERT_EQ(inst->userEdit("InputGamut", number(27)), kOfxStatOK);
  EXPECT_TRUE(visiblePrintControls(*inst).empty());
  EXPECT_TRUE(inst->value("PrintDisplayBypass").asBool());
  ASSERT_EQ(inst->userEdit("InputGamut", number(11)), kOfxStatOK);
  EXPECT_TRUE(visiblePrintControls(*inst).empty());
  EXPECT_TRUE(inst->value("PrintDisplayBypass").asBool());
  // Only turning the stage back on brings them back.
  ASSERT_EQ(inst->userEdit("PrintDisplayBypass", number(0)), kOfxStatOK);
  EXPECT_EQ(visiblePrintControls(*inst).size(), 15u);
}

// After every panel action, hidden still means disabled and secret.
TEST(BundleVisibility, EnabledIsNotSecretAfterEveryAction) {
  LoadedPlugin loaded;
  auto inst = loaded.create({{"PrintDisplayBypass", 0}, {"InputGamut", 11}});
  pvtest::expectHiddenMeansSecret(*inst, "creation");
  const std::pair<const char*, double> steps[] = {
      {"CameraStock", 14},     {"PrintProfile", 3},       {"VellDminRGB", 0.2},
      {"PrintLightsRed", 0.6}, {"PrintProfile", 0},       {"CameraStock", 0},
      {"CameraStock", 1},      {"InputGamut", 46},        {"PrintDisplayBypass", 0},
      {"InputGamut", 47},      {"PrintDisplayBypass", 0}, {"PrintProfile", 1},
      {"ClearVell", 0},        {"PrintDisplayBypass", 0}};
  for (const auto& [name, value] : steps) {
    if (inst->paramType(name) == kOfxParamTypePushButton)
      inst->press(name);
    else
      inst->userEdit(name, number(value));
    pvtest::expectHiddenMeansSecret(*inst, name);
  }
}

}  // namespace
