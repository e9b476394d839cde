// The RGB masters of the density controls in the host.
#include <gtest/gtest.h>

#include <string>

#include "panel_bundle.h"

namespace {

using pvtest::LoadedPlugin;
using pvtest::number;

// One master edit: the starting channels, the new master and the channels expected after the
// shift.
struct MasterCase {
  const char* family;  // master and channel prefix
  const char* master;
  double red, green, blue;
  // The channels move by the master's distance from their old mean, and a channel past its bound
  // hands the excess to the other two.
  double newMaster;
  double wantRed, wantGreen, wantBlue;
};

TEST(BundleLinks, MasterEditsShiftTheChannelsHandingOnOverflow) {
  // Trace of the first case: the mean is -0.3, so the shift is -0.5. Red would reach -1.4; it
  // stops at -1.0, and the 0.4 excess splits 0.2 each, so green and blue end at 0 - 0.5 - 0.2 =
  // -0.7.
  const MasterCase cases[] = {
      {"VellDmin", "VellDminRGB", -0.9, 0.0, 0.0, -0.8, -1.0, -0.7, -0.7},
      {"VellDmin", "VellDminRGB", 0.9, 0.0, 0.0, 0.6, 1.0, 0.4, 0.4},
      {"PrintLights", "PrintLightsRGB", 0.0, 0.5, 0.5, 0.1, 0.0, 0.15, 0.15},
      {"VellDmax", "VellDmaxRGB", 0.0, 0.5, 1.0, 0.2, 0.0, 0.05, 0.55},
      // The overflow goes to the other two whichever channel it comes from.
      {"PrintDmin", "PrintDminRGB", 0.0, 0.0, -0.9, -0.8, -0.7, -0.7, -1.0},
      {"VellDmax", "VellDmaxRGB", 0.5, 1.0, 0.0, 0.2, 0.05, 0.55, 0.0},
      // A master at the channels' mean leaves them as they are.
      {"PrintDmin", "PrintDminRGB", 0.11, -0.23, 0.42, (0.11 + -0.23 + 0.42) / 3.0, 0.11, -0.23,
       0.42},
  };
  LoadedPlugin loaded;
  for (const MasterCase& c : cases) {
    const std::string f = c.family;
    auto inst = loaded.create({{f + "Red", c.red}, {f + "Green", c.green}, {f + "Blue", c.blue}});
    ASSERT_EQ(inst->userEdit(c.master, number(c.newMaster)), kOfxStatOK);
    EXPECT_NEAR(inst->value(f + "Red").asDouble(), c.wantRed, 1e-12) << c.master;
    EXPECT_NEAR(inst->value(f + "Green").asDouble(), c.wantGreen, 1e-12) << c.master;
    EXPECT_NEAR(inst->value(f + "Blue").asDouble(), c.wantBlue, 1e-12) << c.master;
    // The master keeps what the user set.
    EXPECT_EQ(inst->value(c.master).asDouble(), c.newMaster);
    const auto writes = pvtest::pluginWrites(*inst);
    // Three writes in red, green, blue order; the plug-in does not write the master back.
    ASSERT_EQ(writes.size(), 3u);
    EXPECT_EQ(writes[0].name, f + "Red");
    EXPECT_EQ(writes[1].name, f + "Green");
    EXPECT_EQ(writes[2].name, f + "Blue");
  }
}

// With channels 0.1, 0.2, 0.3 and blue set to 0.6, the mean is (0.1+0.2+0.6)/3 = 0.3. Red and
// green must stay put, which they would not if the master write were handled as a master edit.
TEST(BundleLinks, ChannelEditsSetTheMasterToTheMean) {
  LoadedPlugin loaded;
  for (const char* family : {"VellDmin", "VellDmax", "PrintDmin", "PrintLights"}) {
    const std::string f = family;
    auto inst =
        loaded.create({{f + "Red", 0.1}, {f + "Green", 0.2}, {f + "Blue", 0.3}, {f + "RGB", 0.9}});
    ASSERT_EQ(inst->userEdit(f + "Blue", number(0.6)), kOfxStatOK);
    EXPECT_NEAR(inst->value(f + "RGB").asDouble(), 0.3, 1e-12) << family;
    EXPECT_EQ(inst->value(f + "Red").asDouble(), 0.1) << family;
    EXPECT_EQ(inst->value(f + "Green").asDouble(), 0.2) << family;
  }
}

}  // namespace
