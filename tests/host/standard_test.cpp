// The ofx-host tool, run as a separate process, on plug-ins that differ from
// ours where the OpenFX standard lets them (variant_plugins.cpp): CUDA and
// its stream are offered only to a plug-in that declares them; a plug-in
// whose depths, components, contexts or inputs the host cannot serve is
// refused; positions given as fractions of the project land on the image;
// a failed action is named with its status; and what a plug-in prints never
// reaches the JSON.
#include "host/chart.h"
#include "host/host.h"
#include "host/image_io.h"
#include "host/objects.h"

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
  using Lines = std::vector<std::string>;
  using Fields = std::vector<std::pair<std::string, json>>;  // JSON pointer, value
  const std::string cuda = "render cuda=1 stream=set";
  const std::string filter = "OfxImageEffectContextFilter",
                    general = "OfxImageEffectContextGeneral";
  struct Case {
    const char* what;
    std::vector<std::string> options;
    int status;
    const char* identifier;  // the plug-in that ran (status 0, 1, 3)
    Lines log;               // what the render logged (status 0)
    const char* error;       // in standard error
    Fields fields = {};      // in the JSON
  };
  const Case cases[] = {
      {"CUDA render false: no CudaEnabled, no stream",
       {"--plugin", "test.pallisund.NoCuda"},
       0,
       "test.pallisund.NoCuda",
       {"render cuda=absent stream=absent"},
       ""},
      {"the first plug-in when none is named, in Filter, the first context it offers",
       {},
       0,
       "test.pallisund.NoCuda",
       {"render cuda=absent stream=absent"},
       "",
       {{"/context", filter}}},
      {"streams not declared (chosen by index): CUDA without a stream",
       {"--plugin", "1"},
       0,
       "test.pallisund.NoStream",
       {"render cuda=1 stream=absent"},
       ""},
      {"both declare streams",
       {"--plugin", "test.pallisund.Streams"},
       0,
       "test.pallisund.Streams",
       {cuda},
       ""},
      {"8-bit images only: refused",
       {"--plugin", "test.pallisund.ByteOnly"},
       3,
       "test.pallisund.ByteOnly",
       {},
       "refused: the plug-in supports the pixel depths OfxBitDepthByte; this host renders "
       "OfxBitDepthFloat only"},
      {"RGB clips only: refused",
       {"--plugin", "test.pallisund.RgbOnly"},
       3,
       "test.pallisund.RgbOnly",
       {},
       "refused: the plug-in's Source clip supports the components OfxImageComponentRGB; this "
       "host renders OfxImageComponentRGBA only"},
      {"prints to standard output: the JSON is intact, the text goes to standard error",
       {"--plugin", "test.pallisund.Chatty"},
       0,
       "test.pallisund.Chatty",
       {cuda},
       "chatty write: OfxImageEffectActionRender"},
      {"a context the plug-in does not support",
       {"--plugin", "test.pallisund.FilterOnly", "--context", "General"},
       1,
       "test.pallisund.FilterOnly",
       {},
       "in context OfxImageEffectContextGeneral failed: kOfxStatErrUnsupported"},
      {"the context it supports",
       {"--plugin", "test.pallisund.FilterOnly", "--context", "Filter"},
       0,
       "test.pallisund.FilterOnly",
       {cuda},
       ""},
      {"General only, no context asked: General",
       {"--plugin", "test.pallisund.GeneralOnly"},
       0,
       "test.pallisund.GeneralOnly",
       {cuda},
       "",
       {{"/context", general}}},
      {"neither Filter nor General offered: refused",
       {"--plugin", "test.pallisund.GeneratorOnly"},
       3,
       "test.pallisund.GeneratorOnly",
       {},
       "refused: the plug-in offers the contexts OfxImageEffectContextGenerator; this host runs "
       "OfxImageEffectContextFilter and OfxImageEffectContextGeneral only",
       {{"/context", nullptr}}},
      {"a required second input: refused, nothing rendered",
       {"--plugin", "test.pallisund.TwoInputs"},
       3,
       "test.pallisund.TwoInputs",
       {},
       "refused: the plug-in requires the input clip Background; this host connects Source only",
       {{"/context", general},
        {"/errors/0",
         "the plug-in requires the input clip Background; this host connects "
         "Source only"}}},
      {"an optional second input: rendered, and unconnected",
       {"--plugin", "test.pallisund.Matted"},
       0,
       "test.pallisund.Matted",
       {cuda, "Matte connected=0"},
       ""},
      {"defaults given as fractions of the project: scaled to the 10x4 image",
       {"--plugin", "test.pallisund.Spots"},
       0,
       "test.pallisund.Spots",
       {cuda, "spots centre=2.5,3 size=2 spot=0.75,0.25 reach=0.5 plain=6,1.5"},
       "",
       {{"/parameters/Centre/value", {2.5, 3.0}},
        {"/parameters/Size/value", 2.0},
        {"/parameters/Spot/value", {7.5, 1.0}},
        {"/parameters/Reach/value", 5.0},
        {"/parameters/Plain/value", {6.0, 1.5}}}},
      {"normalised kinds typed in canonical coordinates, the plug-in sees fractions",
       {"--plugin", "test.pallisund.Spots", "--set", "Spot=5,3", "--edit", "Reach=2.5", "--edit",
        "Centre=1,0.5"},
       0,
       "test.pallisund.Spots",
       {cuda, "spots centre=1,0.5 size=2 spot=0.5,0.75 reach=0.25 plain=6,1.5"},
       "",
       {{"/parameters/Centre/value", {1.0, 0.5}},
        {"/parameters/Spot/value", {5.0, 3.0}},
        {"/parameters/Reach/value", 2.5}}},
      {"a failed load names its status",
       {"--plugin", "test.pallisund.LoadFails"},
       1,
       "test.pallisund.LoadFails",
       {},
       "ofx-host: load failed: kOfxStatErrValue",
       {{"/errors/0", "load failed: kOfxStatErrValue"}}},
      {"a failed create-instance names its status",
       {"--plugin", "test.pallisund.Fails", "--set", "Fail=OfxActionCreateInstance"},
       1,
       "test.pallisund.Fails",
       {},
       "ofx-host: create instance failed: kOfxStatErrValue"},
      {"a failed instance-changed names its status",
       {"--plugin", "test.pallisund.Fails", "--edit", "Fail=OfxActionInstanceChanged"},
       1,
       "test.pallisund.Fails",
       {},
       "ofx-host: edit of Fail failed: kOfxStatErrValue"},
      {"a failed is-identity names its status",
       {"--plugin", "test.pallisund.Fails", "--set", "Fail=OfxImageEffectActionIsIdentity"},
       1,
       "test.pallisund.Fails",
       {},
       "ofx-host: is-identity failed: kOfxStatErrValue"},
      {"a failed begin-sequence names its status, and no file is written",
       {"--plugin", "test.pallisund.Fails", "--set",
        "Fail=OfxImageEffectActionBeginSequenceRender"},
       1,
       "test.pallisund.Fails",
       {},
       "ofx-host: begin sequence render failed: kOfxStatErrValue"},
      {"a failed render names its status",
       {"--plugin", "test.pallisund.Fails", "--set", "Fail=OfxImageEffectActionRender"},
       1,
       "test.pallisund.Fails",
       {},
       "ofx-host: render failed: kOfxStatErrValue"},
      {"a failed end-sequence names its status, and no file is written",
       {"--plugin", "test.pallisund.Fails", "--set", "Fail=OfxImageEffectActionEndSequenceRender"},
       1,
       "test.pallisund.Fails",
       {},
       "ofx-host: end sequence render failed: kOfxStatErrValue"},
      {"no such plug-in",
       {"--plugin", "test.pallisund.Nope"},
       2,
       nullptr,
       {},
       "no plug-in 'test.pallisund.Nope' in the bundle: it holds test.pallisund.NoCuda, "
       "test.pallisund.NoStream"},
      {"no such index", {"--plugin", "15"}, 2, nullptr, {}, "no plug-in 15 in the bundle"},
  };
  const std::string out = tempPath("out.exr");
  for (const Case& c : cases) {
    std::remove(out.c_str());
    std::vector<std::string> args = {"run", PV_HOST_VARIANTS_BUNDLE, "--chart", "10x4", "--out",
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
    for (const auto& [pointer, value] : c.fields)
      EXPECT_EQ(j.value(json::json_pointer(pointer), json("(absent)")), value)
          << c.what << ": " << pointer;
    const bool written = std::filesystem::exists(out);
    EXPECT_EQ(j.contains("refused"), c.status == 3) << c.what;
    if (c.status == 3) {
      EXPECT_EQ(j["refused"], true) << c.what;
      EXPECT_FALSE(j.contains("render")) << c.what;
    }
    if (c.status != 0) {
      EXPECT_FALSE(written) << c.what;
      continue;
    }
    EXPECT_EQ(j["render"]["status"], "kOfxStatOK") << c.what;
    EXPECT_EQ(logLines(j), c.log) << c.what;
    ASSERT_TRUE(written) << c.what;
    EXPECT_EQ(ofxhost::readImage(out).pixels, ofxhost::makeChart(10, 4).pixels) << c.what;
  }
  std::remove(out.c_str());
}

TEST(HostStandard, DescribeChoosesTheContextAsRunDoesAndNamesAFailedLoad) {
  struct Case {
    const char* plugin;
    int status;
    json load, describe, context, describeInContext;  // statuses: null for actions not run
    const char* error;                                // in standard error and the JSON; null: none
  } cases[] = {
      {"test.pallisund.GeneralOnly", 0, "kOfxStatOK", "kOfxStatOK", "OfxImageEffectContextGeneral",
       "kOfxStatOK", nullptr},
      {"test.pallisund.GeneratorOnly", 3, "kOfxStatOK", "kOfxStatOK", nullptr, nullptr,
       "the plug-in offers the contexts OfxImageEffectContextGenerator; this host runs "
       "OfxImageEffectContextFilter and OfxImageEffectContextGeneral only"},
      {"test.pallisund.LoadFails", 1, "kOfxStatErrValue", nullptr, nullptr, nullptr,
       "load failed: kOfxStatErrValue"},
      {"test.pallisund.DescribeFails", 1, "kOfxStatOK", "kOfxStatErrValue", nullptr, nullptr,
       "describe failed: kOfxStatErrValue"},
  };
  for (const Case& c : cases) {
    const ToolRun r = tool({"describe", PV_HOST_VARIANTS_BUNDLE, "--plugin", c.plugin});
    EXPECT_EQ(r.status, c.status) << c.plugin << "\n" << r.err;
    json j;
    ASSERT_NO_THROW(j = json::parse(r.out)) << c.plugin;
    EXPECT_EQ(j["load"], c.load) << c.plugin;
    EXPECT_EQ(j["describe"], c.describe) << c.plugin;
    EXPECT_EQ(j["context"], c.context) << c.plugin;
    EXPECT_EQ(j["describeInContext"], c.describeInContext) << c.plugin;
    EXPECT_EQ(j.contains("refused"), c.status == 3) << c.plugin;
    if (!c.error) {
      EXPECT_FALSE(j.contains("errors")) << c.plugin;
      EXPECT_EQ(r.err, "") << c.plugin;
      continue;
    }
    EXPECT_EQ(j["errors"], json::array({c.error})) << c.plugin;
    EXPECT_NE(r.err.find(c.error), std::string::npos) << c.plugin << "\n" << r.err;
  }
}

TEST(HostStandard, PositionsScaleByTheProjectAndAbsoluteOnesMoveByItsOffset) {
  ofxhost::HostOptions options;
  options.project = ofxhost::Project{10.0, 4.0, 1.0, 2.0, 12.0, 8.0};
  ofxhost::Host host(options);
  auto bundle = host.load(PV_HOST_VARIANTS_BUNDLE);
  auto inst = bundle->plugin(11).createInstance(kOfxImageEffectContextFilter);
  ASSERT_EQ(std::string(bundle->plugin(11).record().pluginIdentifier), "test.pallisund.Spots");
  const ofxhost::PropertySet& props = inst->effect().props();
  EXPECT_EQ(props.getDoubles(kOfxImageEffectPropProjectSize), (std::vector<double>{10.0, 4.0}));
  EXPECT_EQ(props.getDoubles(kOfxImageEffectPropProjectOffset), (std::vector<double>{1.0, 2.0}));
  EXPECT_EQ(props.getDoubles(kOfxImageEffectPropProjectExtent), (std::vector<double>{12.0, 8.0}));
  struct Case {
    const char* name;
    std::vector<double> plugin, user;  // what the plug-in reads, what the user sees
  } cases[] = {
      {"Centre", {0.25 * 10 + 1, 0.75 * 4 + 2}, {0.25 * 10 + 1, 0.75 * 4 + 2}},
      {"Size", {0.5 * 4}, {0.5 * 4}},
      {"Spot", {0.75, 0.25}, {0.75 * 10 + 1, 0.25 * 4 + 2}},
      {"Reach", {0.5}, {0.5 * 10}},
      {"Plain", {6.0, 1.5}, {6.0, 1.5}},
  };
  const ofxhost::Project project = ofxhost::projectOf(props);
  for (const Case& c : cases) {
    const ofxhost::Value held = inst->value(c.name);
    EXPECT_EQ(held.numbers, c.plugin) << c.name;
    const ofxhost::PropertySet& p = inst->paramProperties(c.name);
    const std::string type = inst->paramType(c.name);
    const ofxhost::Value user = ofxhost::userValue(p, type, held, project);
    EXPECT_EQ(user.numbers, c.user) << c.name;
    EXPECT_EQ(ofxhost::pluginValue(p, type, user, project).numbers, c.plugin) << c.name;
  }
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
  EXPECT_EQ(j["pluginCount"], 15);
  std::remove(file.c_str());

  const ToolRun bad = tool({"describe", PV_HOST_VARIANTS_BUNDLE, "--json", "/nonexistent/r.json"});
  EXPECT_EQ(bad.status, 2);
  EXPECT_NE(bad.err.find("cannot write the JSON to '/nonexistent/r.json'"), std::string::npos);
}

}  // namespace
