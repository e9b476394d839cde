// The look-file button through ofx-host's command line: the strings name
// the file, the button is pressed and the question answered Yes, and the
// render afterwards uses the loaded look.
#include <gtest/gtest.h>

#include <cstdio>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "look_fixture.h"

namespace {

// Runs ofx-host with the given arguments and parses its standard output as JSON. A nonzero exit is
// recorded, but parsing still goes ahead.
nlohmann::json runHost(const std::string& arguments) {
  const std::string command = "'" PV_OFX_HOST "' run '" PV_BUNDLE_PATH "' " + arguments;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) throw std::runtime_error("cannot run " + command);
  std::string output;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
    output.append(buffer, n);
  }
  EXPECT_EQ(pclose(pipe), 0) << command;
  return nlohmann::json::parse(output);
}

// at() throws if the run reports no such parameter or no value, so a missing one fails loudly.
double value(const nlohmann::json& run, const char* name) {
  return run.at("parameters").at(name).at("value").get<double>();
}

TEST(CliLook, PressLoadParamsAndRender) {
  pvtest::TempDir dir;
  // Lines are set by number in the fixture. The trailing comments give the parameter each line
  // feeds.
  pvtest::LookFixture()
      .set(2, 0.25)   // Exposure
      .set(3, 0)      // halation on
      .set(4, 0.6)    // HalationBreadth
      .set(45, 14)    // CameraStock
      .set(46, 5200)  // NegCast
      .set(322, 9)    // Agitate, out of range
      .write(dir / "look 1.prm");
  const std::string out = dir / "out.exr";
  // The file name contains a space, so it travels inside single quotes. --reply yes answers the
  // load question.
  const nlohmann::json run =
      runHost("--chart 12x6 --out '" + out + "' --set 'pathload=" + dir.path() +
              "' --set 'nameload=look 1' --press LoadParams --reply yes");
  EXPECT_EQ(value(run, "Exposure"), 0.25);
  EXPECT_EQ(value(run, "HalationBreadth"), 0.6);
  EXPECT_EQ(run.at("parameters").at("HalationBypass").at("value"), false);
  EXPECT_EQ(value(run, "CameraStock"), 14);
  EXPECT_EQ(value(run, "NegCast"), 5200);
  // The out-of-range 9 is replaced by 3, the value the message below calls the default.
  EXPECT_EQ(value(run, "Agitate"), 3);
  // A parameter the file's edits did not touch reads 0.0 after the load.
  EXPECT_EQ(value(run, "EnsemblePitch"), 0.0);
  EXPECT_EQ(run.at("parameters").at("NegCast").at("secret"), false);

  const nlohmann::json& messages = run.at("messages");
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].at("text"),
            "Load Pallisund Look file 'look 1.prm' from '" + dir.path() + "'?");
  EXPECT_EQ(messages[0].at("reply"), "yes");
  EXPECT_EQ(messages[1].at("text"),
            "Vell: Set 'Lab Agitation(1 - 5)---------------|' to a range between 1 and 5. Using "
            "Default UI value");
  // identity false: the loaded look must change the image.
  EXPECT_FALSE(run.at("identity").at("identity").get<bool>());
  EXPECT_TRUE(run.at("render").at("performed").get<bool>());
  EXPECT_EQ(run.at("render").at("status"), "kOfxStatOK");
}

}  // namespace
