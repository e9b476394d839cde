// Which changes the panel acts on, against a scripted panel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plugin/catalogue/catalogue_table.h"
#include "plugin/panel/dispatch.h"
#include "recording_panel.h"

namespace {

// Each entry is compared with panelSectionName at the same index, so adding or moving a name here
// must follow the order the panel reports.
const std::vector<std::string> kSectionNames = {
    "InputGamut",         "CameraStock",    "VellDminRGB",    "VellDminRed",      "VellDminGreen",
    "VellDminBlue",       "VellDmaxRGB",    "VellDmaxRed",    "VellDmaxGreen",    "VellDmaxBlue",
    "PrintDisplayBypass", "PrintProfile",   "PrintDminRGB",   "PrintDminRed",     "PrintDminGreen",
    "PrintDminBlue",      "PrintLightsRGB", "PrintLightsRed", "PrintLightsGreen", "PrintLightsBlue",
    "ClearVell",          "LoadParams",     "About",          "CudaInfo"};

TEST(PanelDispatch, TheTwentyFourNamesInOrderAreCatalogueParameters) {
  ASSERT_EQ(pv::panelSectionCount(), static_cast<int>(kSectionNames.size()));
  for (int i = 0; i < pv::panelSectionCount(); ++i) {
    EXPECT_EQ(pv::panelSectionName(i), kSectionNames[i]) << i;
    EXPECT_NE(pv::findCatalogueRow(pv::panelSectionName(i)), nullptr) << i;
  }
}

TEST(PanelDispatch, OnlyUserEditsOfTheSectionNamesRunASection) {
  for (const std::string& name : kSectionNames) {
    // Plug-in edits and time changes of a section name are not acted on: dispatch returns false
    // and the panel records no call.
    for (pv::ChangeReason reason : {pv::ChangeReason::PluginEdit, pv::ChangeReason::Time}) {
      pvtest::RecordingPanel panel;
      EXPECT_FALSE(pv::dispatchParamChange(panel, reason, name)) << name;
      EXPECT_TRUE(panel.untouched()) << name;
    }
    pvtest::RecordingPanel panel;
    // Only a user edit of a section name makes dispatch return true; the test does not check what
    // the section then does to the panel.
    EXPECT_TRUE(pv::dispatchParamChange(panel, pv::ChangeReason::UserEdit, name)) << name;
  }
  // Whole names only, case-sensitive.
  for (const char* name : {"Exposure", "HalationBreadth", "camerastock", "CameraStock ", "About2",
                           "VellDminRGBx", ""}) {
    pvtest::RecordingPanel panel;
    // A trailing space, a different case, a suffix or an empty name each fail the exact match, and
    // so do parameter names outside the section list.
    EXPECT_FALSE(pv::dispatchParamChange(panel, pv::ChangeReason::UserEdit, name)) << name;
    EXPECT_TRUE(panel.untouched()) << name;
  }
}

}  // namespace
