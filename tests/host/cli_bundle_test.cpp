// The ofx-host tool, run as its own process on the plug-in bundle built
// here, the way the demo and people use it.
#include "host/chart.h"
#include "host/image_io.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

using nlohmann::json;

namespace {

struct ToolRun {
  int status;
  json report;
};

std::string quoted(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

ToolRun tool(const std::vector<std::string>& args) {
  std::string command = quoted(PV_OFX_HOST);
  for (const auto& a : args) command += " " + quoted(a);
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) throw std::runtime_error("cannot run " + command);
  std::string out;
  char buf[4096];
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, pipe)) > 0;) out.append(buf, n);
  const int status = ::pclose(pipe);
  return ToolRun{WIFEXITED(status) ? WEXITSTATUS(status) : -1,
                 out.empty() ? json() : json::parse(out)};
}

std::string tempPath(const std::string& name) {
  return (std::filesystem::temp_directory_path() /
          ("pv_tool_" + std::to_string(::getpid()) + "_" + name))
      .string();
}

TEST(ToolOnBundle, DescribeAndRunReportTheSameParametersInFull) {
  const ToolRun d = tool({"describe", PV_BUNDLE_PATH, "--context", "General"});
  ASSERT_EQ(d.status, 0);
  EXPECT_EQ(d.report["describeInContext"], "kOfxStatOK");
  EXPECT_EQ(d.report["plugin"]["pluginVersionMinor"], 4);
  ASSERT_EQ(d.report["clips"].size(), 2u);
  std::set<std::string> clips;
  for (const auto& c : d.report["clips"]) {
    clips.insert(c["name"].get<std::string>());
    EXPECT_EQ(c["properties"]["OfxImageEffectPropSupportedComponents"],
              json::array({"OfxImageComponentRGBA"}));
  }
  EXPECT_EQ(clips, (std::set<std::string>{"Source", "Output"}));

  std::vector<std::string> described;
  for (const auto& p : d.report["parameters"]) {
    described.push_back(p["name"]);
    EXPECT_EQ(p["properties"]["OfxPropName"], p["name"]);
    EXPECT_EQ(p["properties"]["OfxParamPropType"], p["type"]);
  }
  ASSERT_EQ(described.size(), 538u);  // every parameter and the page

  const ToolRun r = tool({"run", PV_BUNDLE_PATH});
  ASSERT_EQ(r.status, 0);
  EXPECT_TRUE(r.report["render"].is_null());
  EXPECT_EQ(r.report["identity"]["status"], "kOfxStatOK");
  EXPECT_TRUE(r.report["messages"].is_array());
  std::vector<std::string> reported;
  for (const auto& [name, state] : r.report["parameters"].items()) {
    reported.push_back(name);
    EXPECT_TRUE(state["enabled"].is_boolean()) << name;
    EXPECT_TRUE(state["secret"].is_boolean()) << name;
    const std::string type = state["type"];
    const bool valued = type != "OfxParamTypePushButton" && type != "OfxParamTypePage";
    EXPECT_EQ(state.contains("value"), valued) << name;
  }
  std::sort(described.begin(), described.end());
  std::sort(reported.begin(), reported.end());
  EXPECT_EQ(reported, described);
}

TEST(ToolOnBundle, RendersTheChartThroughTheFilmLookAndPassesItThroughAtDefaults) {
  const std::string film = tempPath("film.png"), plain = tempPath("plain.exr");
  const ToolRun r =
      tool({"run", PV_BUNDLE_PATH, "--chart", "33x17", "--out", film, "--edit",
            "PrintDisplayBypass=0", "--edit", "CameraStock=1", "--edit", "PrintProfile=1"});
  ASSERT_EQ(r.status, 0) << r.report.dump(1);
  const json& render = r.report["render"];
  EXPECT_EQ(r.report["identity"]["identity"], false);
  EXPECT_EQ(render["performed"], true);
  EXPECT_EQ(render["status"], "kOfxStatOK");
  EXPECT_EQ(render["sourceGuardIntact"], true);
  EXPECT_EQ(render["outputGuardIntact"], true);
  EXPECT_EQ(render["imagesFetched"], 2);
  EXPECT_EQ(render["imagesReleased"], 2);
  EXPECT_EQ(r.report["parameters"]["CameraStock"]["value"], 1);
  EXPECT_EQ(r.report["parameters"]["PrintDisplayBypass"]["value"], false);
  const ofxhost::RgbaImage written = ofxhost::readImage(film);
  EXPECT_EQ(written.width, 33);
  EXPECT_EQ(written.height, 17);

  // At the defaults the effect is an identity: the host passes the chart
  // through, which is how the demo writes its input picture.
  const ToolRun id = tool({"run", PV_BUNDLE_PATH, "--chart", "33x17", "--out", plain});
  ASSERT_EQ(id.status, 0);
  EXPECT_EQ(id.report["identity"]["clip"], "Source");
  EXPECT_EQ(id.report["render"]["performed"], false);
  EXPECT_EQ(ofxhost::readImage(plain).pixels, ofxhost::makeChart(33, 17).pixels);
  std::remove(film.c_str());
  std::remove(plain.c_str());
}

}  // namespace
