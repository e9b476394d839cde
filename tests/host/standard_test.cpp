// The ofx-host tool, run as a separate process, on plug-ins that differ from
// ours where the OpenFX standard lets them (variant_plugins.cpp): CUDA and
// its stream are offered only to a plug-in that declares them, a plug-in
// whose depths or components the host does not render is refused, and what
// a plug-in prints never reaches the JSON.
#include "host/chart.h"
#include "host/image_io.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

using nlohmann::json;

namespace {

std::string tempPath(const std::string& name) {
  return (std::filesystem::temp_directory_path() /
          ("pv_std_" + std::to_string(::getpid()) + "_" + name))
      .string();
}

std::string slurp(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

struct ToolRun {
  int status = -1;
  std::string out, err;
};

ToolRun tool(const std::vector<std::string>& args) {
  const std::string errFile = tempPath("stderr.txt");
  std::string cmd = "'" PV_OFX_HOST "'";
  for (const auto& a : args) cmd += " '" + a + "'";
  cmd += " 2>'" + errFile + "'";
  ToolRun r;
  FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) r.out.append(buf, n);
  const int st = ::pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  r.err = slurp(errFile);
  std::remove(errFile.c_str());
  return r;
}

std::vector<std::string> logLines(const json& j) {
  std::vector<std::string> lines;
  for (const auto& m : j["messages"])
    if (m["type"] == "OfxMessageLog") lines.push_back(m["text"]);
  return lines;
}

TEST(HostStandard, PluginsThatDifferFromOursAreTreatedAsTheStandardSays) {
  struct Case {
    const char* what;
    std::vector<std::string> options;
    int status;
    const char* identifier;  // the plug-in that ran (status 0, 1, 3)
    const char* renderLine;  // what the render was given (status 0)
    const char* error;       // in standard error
  };
  const Case cases[] = {
      {"CUDA render false: no CudaEnabled, no stream",
       {"--plugin", "test.pallisund.NoCuda"},
       0,
       "test.pallisund.NoCuda",
       "render cuda=absent stream=absent",
       ""},
      {"the first plug-in when none is named",
       {},
       0,
       "test.pallisund.NoCuda",
       "render cuda=absent stream=absent",
       ""},
      {"streams not declared (chosen by index): CUDA without a stream",
       {"--plugin", "1"},
       0,
       "test.pallisund.NoStream",
       "render cuda=1 stream=absent",
       ""},
      {"both declare streams",
       {"--plugin", "test.pallisund.Streams"},
       0,
       "test.pallisund.Streams",
       "render cuda=1 stream=set",
       ""},
      {"8-bit images only: refused",
       {"--plugin", "test.pallisund.ByteOnly"},
       3,
       "test.pallisund.ByteOnly",
       nullptr,
       "refused: the plug-in supports the pixel depths OfxBitDepthByte; this host renders "
       "OfxBitDepthFloat only"},
      {"RGB clips only: refused",
       {"--plugin", "test.pallisund.RgbOnly"},
       3,
       "test.pallisund.RgbOnly",
       nullptr,
       "refused: the plug-in's Source clip supports the components OfxImageComponentRGB; this "
       "host renders OfxImageComponentRGBA only"},
      {"prints to standard output: the JSON is intact, the text goes to standard error",
       {"--plugin", "test.pallisund.Chatty"},
       0,
       "test.pallisund.Chatty",
       "render cuda=1 stream=set",
       "chatty write: OfxImageEffectActionRender"},
      {"a context the plug-in does not support",
       {"--plugin", "test.pallisund.FilterOnly", "--context", "General"},
       1,
       "test.pallisund.FilterOnly",
       nullptr,
       "in context OfxImageEffectContextGeneral failed: kOfxStatErrUnsupported"},
      {"the context it supports",
       {"--plugin", "test.pallisund.FilterOnly", "--context", "Filter"},
       0,
       "test.pallisund.FilterOnly",
       "render cuda=1 stream=set",
       ""},
      {"no such plug-in",
       {"--plugin", "test.pallisund.Nope"},
       2,
       nullptr,
       nullptr,
       "no plug-in 'test.pallisund.Nope' in the bundle: it holds test.pallisund.NoCuda, "
       "test.pallisund.NoStream"},
      {"no such index", {"--plugin", "7"}, 2, nullptr, nullptr, "no plug-in 7 in the bundle"},
  };
  const std::string out = tempPath("out.exr");
  for (const Case& c : cases) {
    std::remove(out.c_str());
    std::vector<std::string> args = {"run", PV_HOST_VARIANTS_BUNDLE, "--chart", "6x4", "--out",
                                     out};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const ToolRun r = tool(args);
    EXPECT_EQ(r.status, c.status) << c.what << "\n" << r.err;
    EXPECT_NE(r.err.find(c.error), std::string::npos) << c.what << "\n" << r.err;
    if (c.status == 2) {
      EXPECT_TRUE(r.out.empty()) << c.what;
      continue;
    }
    json j;
    ASSERT_NO_THROW(j = json::parse(r.out)) << c.what << "\n" << r.out;
    EXPECT_EQ(j["plugin"]["pluginIdentifier"], c.identifier) << c.what;
    const bool written = std::filesystem::exists(out);
    if (c.status == 3) {
      EXPECT_EQ(j["refused"], true) << c.what;
      EXPECT_FALSE(written) << c.what;
    }
    if (c.status != 0) continue;
    EXPECT_EQ(j["render"]["status"], "kOfxStatOK") << c.what;
    EXPECT_EQ(logLines(j), std::vector<std::string>{c.renderLine}) << c.what;
    ASSERT_TRUE(written) << c.what;
    EXPECT_EQ(ofxhost::readImage(out).pixels, ofxhost::makeChart(6, 4).pixels) << c.what;
  }
  std::remove(out.c_str());
}

TEST(HostStandard, JsonFileLeavesStandardOutputToNobody) {
  // With --json the JSON goes to the file; the plug-in's printing still goes
  // to standard error, so standard output stays empty.
  const std::string file = tempPath("report.json");
  const ToolRun r = tool(
      {"describe", PV_HOST_VARIANTS_BUNDLE, "--plugin", "test.pallisund.Chatty", "--json", file});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("chatty printf: OfxActionDescribe"), std::string::npos) << r.err;
  json j;
  ASSERT_NO_THROW(j = json::parse(slurp(file)));
  EXPECT_EQ(j["plugin"]["pluginIdentifier"], "test.pallisund.Chatty");
  EXPECT_EQ(j["pluginCount"], 7);
  std::remove(file.c_str());

  const ToolRun bad = tool({"describe", PV_HOST_VARIANTS_BUNDLE, "--json", "/nonexistent/r.json"});
  EXPECT_EQ(bad.status, 2);
  EXPECT_NE(bad.err.find("cannot write the JSON to '/nonexistent/r.json'"), std::string::npos);
}

}  // namespace
