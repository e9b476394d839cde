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

// Which print controls each print option leaves on view while the print
// stage is on, by group: the stock list, the five look controls, the eight
// density controls and the display choice. Only "None" takes the look
// controls away; "Custom" keeps them like every stock.
struct PrintOptionView {
  int option;
  const char* text;
  bool profile, look, density, display;
};
const PrintOptionView kPrintOptionViews[] = {
    {0, "None", true, false, true, true},
    {1, "Custom", true, true, true, true},
    {2, "EK-2383, D65. Ver-A", true, true, true, true},
    {3, "EK-2393, D65. Ver-A", true, true, true, true},
    {4, "Fuji-DI, D65. Ver-A", true, true, true, true},
    {5, "Fuji-XD, D65. Ver-A", true, true, true, true},
    {6, "EK-2383, D55. Ver-A", true, true, true, true},
    {7, "EK-2393, D55. Ver-A", true, true, true, true},
    {8, "Fuji-DI, D55. Ver-A", true, true, true, true},
    {9, "Fuji-XD, D55. Ver-A", true, true, true, true},
};

void expectPrintView(ofxhost::Instance& inst, const PrintOptionView& view,
                     const std::string& when) {
  auto shown = [&](const char* name) { return !inst.secret(name) && inst.enabled(name); };
  EXPECT_EQ(shown("PrintProfile"), view.profile) << "PrintProfile " << when;
  for (const char* name :
       {"PrintCast", "PrintTintGtoM", "PrintTintRtoC", "PrintSaturation", "PrintBlend"})
    EXPECT_EQ(shown(name), view.look) << name << " " << when;
  for (const char* name :
       {"PrintDminRGB", "PrintDminRed", "PrintDminGreen", "PrintDminBlue", "PrintLightsRGB",
        "PrintLightsRed", "PrintLightsGreen", "PrintLightsBlue"})
    EXPECT_EQ(shown(name), view.density) << name << " " << when;
  EXPECT_EQ(shown("DisplayGamutOutputIntent"), view.display) << "DisplayGamutOutputIntent " << when;
}

// Every path that sets the print controls, for every print option: the
// instance created with it, the visibility rule (the stage turned on from
// all hidden, and an encoding change with the look controls the other way
// round) and the print-stock preset chosen from the other state and from
// all hidden.
TEST(BundleVisibility, PrintControlsForEveryPrintOption) {
  LoadedPlugin loaded;
  for (const PrintOptionView& view : kPrintOptionViews) {
    ASSERT_STREQ(pvtest::catalogueRow("PrintProfile").options[view.option].text, view.text);
    const std::string option = std::to_string(view.option) + " \"" + view.text + "\"";
    // A look-control state unlike this option's, to start from.
    const int other = view.option == 0 ? 2 : 0;
    {
      auto inst = loaded.create(
          {{"PrintDisplayBypass", 0}, {"InputGamut", 11}, {"PrintProfile", view.option}});
      expectPrintView(*inst, view, "after creation with " + option);
    }
    {
      auto inst = loaded.create(
          {{"PrintDisplayBypass", 1}, {"InputGamut", 11}, {"PrintProfile", view.option}});
      ASSERT_EQ(inst->userEdit("PrintDisplayBypass", number(0)), kOfxStatOK);
      expectPrintView(*inst, view, "after the print stage is turned on with " + option);
    }
    {
      auto inst =
          loaded.create({{"PrintDisplayBypass", 0}, {"InputGamut", 11}, {"PrintProfile", other}});
      inst->setSilently("PrintProfile", number(view.option));
      ASSERT_EQ(inst->userEdit("InputGamut", number(47)), kOfxStatOK);
      expectPrintView(*inst, view, "after an encoding change with " + option);
    }
    {
      auto inst =
          loaded.create({{"PrintDisplayBypass", 0}, {"InputGamut", 11}, {"PrintProfile", other}});
      ASSERT_EQ(inst->userEdit("PrintProfile", number(view.option)), kOfxStatOK);
      expectPrintView(*inst, view, "after choosing " + option);
    }
    {
      // From every print control hidden, the preset's own shows alone: it
      // leaves the stock list and the display choice as they were.
      auto inst =
          loaded.create({{"PrintDisplayBypass", 1}, {"InputGamut", 11}, {"PrintProfile", other}});
      inst->setSilently("PrintDisplayBypass", number(0));
      ASSERT_EQ(inst->userEdit("PrintProfile", number(view.option)), kOfxStatOK);
      PrintOptionView presetOnly = view;
      presetOnly.profile = presetOnly.display = false;
      expectPrintView(*inst, presetOnly, "after choosing " + option + " with all hidden");
    }
  }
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
