// The plug-in as a host sees it when it loads and describes it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <ofxGPURender.h>

#include "bundle_fixture.h"
#include "expected_effect.h"
#include "plugin/description.h"
#include "pv_build_info.h"

namespace {

using pvtest::LoadedPlugin;

// Loads the bundle through the headless host and checks the single plug-in record it exports: the
// image-effect API at version 1, with plug-in version 1.4.
TEST(BundleDescribe, PluginRecord) {
  LoadedPlugin p;
  ASSERT_EQ(p.bundle->pluginCount(), 1);
  const OfxPlugin& record = p.plugin().record();
  EXPECT_STREQ(record.pluginApi, "OfxImageEffectPluginAPI");
  EXPECT_EQ(record.apiVersion, 1);
  EXPECT_EQ(record.pluginVersionMajor, 1u);
  EXPECT_EQ(record.pluginVersionMinor, 4u);
  // The identifier only has to contain a dot, as in a reverse-domain name, not match a fixed
  // string.
  EXPECT_NE(std::string(record.pluginIdentifier).find('.'), std::string::npos);
}

TEST(BundleDescribe, EffectDescription) {
  LoadedPlugin p;
  // describeStatus must be OK before the descriptor's properties can be trusted to hold the
  // plug-in's values.
  ASSERT_EQ(p.plugin().describeStatus(), kOfxStatOK);
  const ofxhost::PropertySet& props = p.plugin().descriptor()->props();
  for (const char* label : {kOfxPropLabel, kOfxPropShortLabel, kOfxPropLongLabel}) {
    EXPECT_EQ(props.getString(label), "Vell_Resolve_1_4") << label;
  }
  EXPECT_EQ(props.getString(kOfxImageEffectPluginPropGrouping), "Pallisund");
  // The expected text comes from the plug-in's own builder, given the build's minimum driver
  // version, so it follows any change to either.
  EXPECT_EQ(props.getString(kOfxPropPluginDescription),
            pv::pluginDescription(PV_MIN_DRIVER_VERSION));
  EXPECT_EQ(
      props.getStrings(kOfxImageEffectPropSupportedContexts),
      (std::vector<std::string>{kOfxImageEffectContextFilter, kOfxImageEffectContextGeneral}));
  EXPECT_EQ(props.getStrings(kOfxImageEffectPropSupportedPixelDepths),
            std::vector<std::string>{kOfxBitDepthFloat});

  // The flag tables are shared with the command-line describe test, so the in-process view and the
  // JSON report are checked against the same values.
  for (const auto& [name, value] : pvtest::kEffectIntFlags)
    EXPECT_EQ(props.getInt(name), value) << name;
  for (const auto& [name, value] : pvtest::kEffectStringFlags) {
    EXPECT_EQ(props.getString(name), value) << name;
  }
}

// Both contexts must expose the same parameters, in the same order and with the same types. The
// bound of 500 is a floor that catches a catalogue that stops early.
TEST(BundleDescribe, BothContextsDescribeTheSameCatalogue) {
  LoadedPlugin p;
  ASSERT_EQ(p.plugin().describeInContext(pvtest::kFilter), kOfxStatOK);
  ASSERT_EQ(p.plugin().describeInContext(pvtest::kGeneral), kOfxStatOK);
  const auto& filter = p.plugin().contextDescriptor(pvtest::kFilter)->params().params();
  const auto& general = p.plugin().contextDescriptor(pvtest::kGeneral)->params().params();
  ASSERT_EQ(filter.size(), general.size());
  EXPECT_GT(filter.size(), 500u);
  for (std::size_t i = 0; i < filter.size(); ++i) {
    EXPECT_EQ(filter[i]->name(), general[i]->name());
    EXPECT_EQ(filter[i]->type(), general[i]->type());
  }
  // The general context must also declare its Source and Output clips.
  ASSERT_NE(p.plugin().contextDescriptor(pvtest::kGeneral)->clip("Source"), nullptr);
  ASSERT_NE(p.plugin().contextDescriptor(pvtest::kGeneral)->clip("Output"), nullptr);
}

}  // namespace
