// A host whose locale reads a decimal comma: the look file's numbers are
// still read with a point.
#include <gtest/gtest.h>

#include <cstdlib>

#include "decimal_comma_locale.h"
#include "log_panel.h"
#include "look_fixture.h"
#include "plugin/look_file/look_parse.h"
#include "plugin/panel/look_file_action.h"

namespace {

TEST(LookLocale, DecimalCommaHostReadsPointNumbers) {
  pvtest::DecimalCommaLocale locale;
  if (!locale.active()) GTEST_SKIP() << "no decimal-comma locale on this machine";
  // The process's own reading of "0.25" stops at the point.
  ASSERT_EQ(std::strtod("0.25", nullptr), 0.0);

  pvtest::LookFixture fixture;
  fixture.set(2, "0.25").set(4, "0.75").set(200, "12.5").set(304, "-0.125").set(46, "5600");
  const pv::LookFileParse parse = pv::parseLookFile(fixture.text());
  ASSERT_TRUE(parse.complete());
  EXPECT_EQ(parse.at(2).value, 0.25);
  EXPECT_EQ(parse.at(4).value, 0.75);
  EXPECT_EQ(parse.at(200).value, 12.5);
  EXPECT_EQ(parse.at(304).value, -0.125);
  EXPECT_EQ(parse.at(46).value, 5600);

  pvtest::TempDir dir;
  fixture.set(3, "0").write(dir / "look.prm");
  pvtest::LogPanel panel(dir.path(), "look");
  panel.reply({true});
  pv::loadLookFile(panel);
  EXPECT_TRUE(panel.messages.empty());
  EXPECT_EQ(panel.value("Exposure"), 0.25);
  EXPECT_EQ(panel.value("HalationBreadth"), 0.75);
  EXPECT_EQ(panel.value("RefineSevenHueWidth"), 12.5);
  EXPECT_EQ(panel.value("VellCurveShadowRed"), -0.125);
}

}  // namespace
