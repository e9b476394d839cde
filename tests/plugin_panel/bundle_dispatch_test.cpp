// Which changes the instance acts on, in the host: only the user's edits of
// the panel parameters, never its own writes reported back or time moving,
// and its own writes set off nothing even when the host reports them back
// inside the write.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "panel_bundle.h"

namespace {

using pvtest::LoadedPlugin;
using pvtest::number;

// A state in which each section has something to do: print stage on with a
// stock, a camera stock, masters away from their channels' mean.
const std::map<std::string, double> kBusyProject = {
    {"PrintDisplayBypass", 0}, {"InputGamut", 11},   {"PrintProfile", 2},   {"CameraStock", 5},
    {"VellDminRGB", 0.1},      {"VellDmaxRGB", 0.2}, {"PrintDminRGB", 0.3}, {"PrintLightsRGB", 0.4},
    {"HalationBypass", 0},     {"Exposure", 0.25}};

// The user edit per section name that makes the section act, with the value
// the edit sets (push buttons have none).
struct UserEdit {
  // Parameter name as the host knows it. UserEditsOfPanelParametersAct erases it from the
  // differences, because a change there is the edit itself and not the section acting.
  const char* name;
  // Ignored for push buttons, which are pressed rather than edited; 0 only fills the slot.
  double value;
};
// The master values repeat those in kBusyProject, so for those entries the edit moves no value of
// its own and only the section's response can pass the check.
const UserEdit kActingEdits[] = {{"InputGamut", 27},
                                 {"CameraStock", 14},
                                 {"VellDminRGB", 0.1},
                                 {"VellDminRed", 0.6},
                                 {"VellDminGreen", 0.6},
                                 {"VellDminBlue", 0.6},
                                 {"VellDmaxRGB", 0.2},
                                 {"VellDmaxRed", 0.7},
                                 {"VellDmaxGreen", 0.7},
                                 {"VellDmaxBlue", 0.7},
                                 {"PrintDisplayBypass", 1},
                                 {"PrintProfile", 3},
                                 {"PrintDminRGB", 0.3},
                                 {"PrintDminRed", 0.1},
                                 {"PrintDminGreen", 0.1},
                                 {"PrintDminBlue", 0.1},
                                 {"PrintLightsRGB", 0.4},
                                 {"PrintLightsRed", 0.8},
                                 {"PrintLightsGreen", 0.8},
                                 {"PrintLightsBlue", 0.8},
                                 {"ClearVell", 0},
                                 {"About", 0},
                                 {"CudaInfo", 0}};

// Push buttons carry no value, so the tests send them through press rather than userEdit.
bool isButton(ofxhost::Instance& inst, const std::string& name) {
  return inst.paramType(name) == kOfxParamTypePushButton;
}

// Each edit gets a fresh instance from kBusyProject, so one section's work can neither mask nor
// cause another's. The check fails only if all three signs stay still: no parameter other than the
// edited one changed, the plug-in wrote nothing, and the host gained no message.
TEST(BundleDispatch, UserEditsOfPanelParametersAct) {
  LoadedPlugin loaded;
  for (const UserEdit& edit : kActingEdits) {
    auto inst = loaded.create(kBusyProject);
    const pvtest::Snapshot before = pvtest::snapshot(*inst);
    const std::size_t messages = loaded.host->messages().size();
    // Clears the recorded changes so pluginWrites reports only what follows this edit.
    inst->clearChanges();
    const OfxStatus st = isButton(*inst, edit.name) ? inst->press(edit.name)
                                                    : inst->userEdit(edit.name, number(edit.value));
    EXPECT_EQ(st, kOfxStatOK) << edit.name;
    std::vector<std::string> changed = pvtest::differences(before, pvtest::snapshot(*inst));
    changed.erase(std::remove(changed.begin(), changed.end(), edit.name), changed.end());
    EXPECT_FALSE(changed.empty() && pvtest::pluginWrites(*inst).empty() &&
                 loaded.host->messages().size() == messages)
        << "nothing happened after a user edit of " << edit.name;
  }
}

// Every name is delivered with both the plug-in-edited and the time reason on one shared instance,
// so any stray action would pile up. The plug-in must not even read a parameter for these reasons,
// and at the end no value, message or write may have appeared.
TEST(BundleDispatch, PluginEditsAndTimeChangesActOnNothing) {
  LoadedPlugin loaded;
  auto inst = loaded.create(kBusyProject);
  const std::size_t messages = loaded.host->messages().size();
  const pvtest::Snapshot before = pvtest::snapshot(*inst);
  // Besides the acting names, the list includes LoadParams, Exposure and HalationBreadth, so
  // parameters outside the sections are sent these reasons too.
  const std::vector<std::string> names = {"InputGamut",
                                          "CameraStock",
                                          "VellDminRGB",
                                          "VellDminRed",
                                          "VellDminGreen",
                                          "VellDminBlue",
                                          "VellDmaxRGB",
                                          "VellDmaxRed",
                                          "VellDmaxGreen",
                                          "VellDmaxBlue",
                                          "PrintDisplayBypass",
                                          "PrintProfile",
                                          "PrintDminRGB",
                                          "PrintDminRed",
                                          "PrintDminGreen",
                                          "PrintDminBlue",
                                          "PrintLightsRGB",
                                          "PrintLightsRed",
                                          "PrintLightsGreen",
                                          "PrintLightsBlue",
                                          "ClearVell",
                                          "LoadParams",
                                          "About",
                                          "CudaInfo",
                                          "Exposure",
                                          "HalationBreadth"};
  for (const std::string& name : names) {
    for (const char* reason : {kOfxChangePluginEdited, kOfxChangeTime}) {
      // Reads are cleared before each delivery so a failure points at the exact name and reason.
      inst->clearReads();
      EXPECT_EQ(pvtest::deliverChange(*inst, name, reason), kOfxStatOK) << name;
      EXPECT_TRUE(inst->reads().empty()) << name << " " << reason;
    }
  }
  EXPECT_TRUE(pvtest::differences(before, pvtest::snapshot(*inst)).empty());
  EXPECT_EQ(loaded.host->messages().size(), messages);
  EXPECT_TRUE(pvtest::pluginWrites(*inst).empty());
}

// One instance is reused across the four edits, so the snapshot is retaken each round. Each edit
// must change only its own parameter and cause no plug-in write.
TEST(BundleDispatch, EditsOutsideThePanelSectionsChangeNothingElse) {
  LoadedPlugin loaded;
  auto inst = loaded.create(kBusyProject);
  for (const char* name : {"Exposure", "HalationBreadth", "SaturationRed", "PrintCast"}) {
    const pvtest::Snapshot before = pvtest::snapshot(*inst);
    inst->clearChanges();
    // PrintCast gets 5000 and the others 0.37. Each value must differ from the current one, or the
    // difference list would be empty and the equality would fail.
    ASSERT_EQ(inst->userEdit(name, number(name == std::string("PrintCast") ? 5000 : 0.37)),
              kOfxStatOK);
    EXPECT_EQ(pvtest::differences(before, pvtest::snapshot(*inst)), std::vector<std::string>{name});
    EXPECT_TRUE(pvtest::pluginWrites(*inst).empty()) << name;
  }
}

// Every section reads at the change's time.
TEST(BundleDispatch, SectionsReadAtTheChangesTime) {
  LoadedPlugin loaded;
  for (const UserEdit& edit : kActingEdits) {
    auto inst = loaded.create(kBusyProject);
    // Time 7.0 is set before clearing the reads, so only reads caused by the edit are checked, and
    // any read taken at another time shows.
    inst->setTime(7.0);
    inst->clearReads();
    if (isButton(*inst, edit.name))
      inst->press(edit.name);
    else
      inst->userEdit(edit.name, number(edit.value));
    for (const ofxhost::ParamRead& read : inst->reads()) {
      // An untimed read fails at once, since dereferencing the time on the next line needs a
      // value.
      ASSERT_TRUE(read.time.has_value()) << read.name << " read untimed after " << edit.name;
      EXPECT_EQ(*read.time, 7.0) << read.name;
    }
  }
}

// Hosts that report the plug-in's writes back inside the write itself, and
// hosts that queue them: no section sets off another either way.
class NestedCallbacks : public ::testing::TestWithParam<bool> {
 protected:
  // True makes the host report the plug-in's writes back inside the write call; false queues them.
  // Each NestedCallbacks test runs under both settings.
  ofxhost::HostOptions options() const {
    ofxhost::HostOptions o;
    o.deliverPluginEditsImmediately = GetParam();
    return o;
  }
};

// The instance starts on camera stock 14 with non-default values in parameters that the None
// preset would set. Pressing ClearVell zeroes CameraStock, but that write must not run the preset,
// so the values stay. Nested delivery must also add nothing to the reset's 51 writes.
TEST_P(NestedCallbacks, ResetRunsNoCameraPreset) {
  LoadedPlugin loaded(options());
  auto inst = loaded.create({{"CameraStock", 14},
                             {"ColorCorrection", 2},
                             {"ColorRefine", 3},
                             {"ToneCurves", 4},
                             {"VellCurveShadowPivot", 0.61},
                             {"VellDminRed", 0.42}});
  ASSERT_EQ(inst->press("ClearVell"), kOfxStatOK);
  EXPECT_EQ(inst->value("CameraStock").asInt(), 0);
  // The camera-stock "None" preset would have set these.
  EXPECT_EQ(inst->value("ColorCorrection").asInt(), 2);
  EXPECT_EQ(inst->value("ColorRefine").asInt(), 3);
  EXPECT_EQ(inst->value("ToneCurves").asInt(), 4);
  EXPECT_EQ(inst->value("VellCurveShadowPivot").asDouble(), 0.61);
  EXPECT_EQ(inst->value("VellDminRed").asDouble(), 0.42);
  EXPECT_EQ(pvtest::pluginWrites(*inst).size(), 51u);
}

// Editing red sets the master to the mean, (0.7+0.2+0.3)/3 = 0.4. If that master write were
// handled as a master edit, it would shift the channels, so the log must hold only the master
// write.
TEST_P(NestedCallbacks, ChannelEditWritesTheMasterAndShiftsNoChannel) {
  LoadedPlugin loaded(options());
  auto inst = loaded.create(
      {{"VellDminRed", 0.1}, {"VellDminGreen", 0.2}, {"VellDminBlue", 0.3}, {"VellDminRGB", 0.9}});
  ASSERT_EQ(inst->userEdit("VellDminRed", number(0.7)), kOfxStatOK);
  EXPECT_NEAR(inst->value("VellDminRGB").asDouble(), (0.7 + 0.2 + 0.3) / 3.0, 1e-12);
  EXPECT_EQ(inst->value("VellDminRed").asDouble(), 0.7);
  EXPECT_EQ(inst->value("VellDminGreen").asDouble(), 0.2);
  EXPECT_EQ(inst->value("VellDminBlue").asDouble(), 0.3);
  EXPECT_EQ(pvtest::pluginWrites(*inst),
            (std::vector<pvtest::Write>{{"VellDminRGB", (0.7 + 0.2 + 0.3) / 3.0}}));
}

// InputGamut 27 forces PrintDisplayBypass on as the single write. Under either delivery, that
// forced write must not set off further writes.
TEST_P(NestedCallbacks, ForcedBypassDoesNotRerunTheVisibilityRule) {
  LoadedPlugin loaded(options());
  auto inst = loaded.create({{"PrintDisplayBypass", 0}, {"InputGamut", 11}});
  ASSERT_EQ(inst->userEdit("InputGamut", number(27)), kOfxStatOK);
  EXPECT_TRUE(inst->value("PrintDisplayBypass").asBool());
  EXPECT_EQ(pvtest::pluginWrites(*inst), (std::vector<pvtest::Write>{{"PrintDisplayBypass", 1.0}}));
}

// Names the instances Queued and Immediate after the delivery setting.
INSTANTIATE_TEST_SUITE_P(Delivery, NestedCallbacks, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Immediate" : "Queued"; });

}  // namespace
