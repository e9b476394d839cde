// The ofx-host command line, run in-process on the fixture plug-in.
#include "host/chart.h"
#include "host/cli.h"
#include "host/image_io.h"

#include "cuda_cpu/control.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>

using namespace ofxhost;
using nlohmann::json;

namespace {

struct CliRun {
  int status;
  std::string out, err;
  json j() const { return json::parse(out); }
};

CliRun cli(std::vector<std::string> args) {
  std::ostringstream out, err;
  const int status = runCommandLine(args, out, err);
  return CliRun{status, out.str(), err.str()};
}

std::string tempPath(const std::string& name) {
  return (std::filesystem::temp_directory_path() /
          ("pv_cli_" + std::to_string(::getpid()) + "_" + name))
      .string();
}

TEST(Cli, DescribePrintsTheRecordEffectClipsAndEveryParameterProperty) {
  const CliRun r = cli({"describe", PV_HOST_FIXTURE_BUNDLE, "--context", "General"});
  ASSERT_EQ(r.status, 0) << r.err;
  const json j = r.j();
  EXPECT_EQ(j["plugin"]["pluginIdentifier"], "test.pallisund.HostFixture");
  EXPECT_EQ(j["plugin"]["pluginApi"], "OfxImageEffectPluginAPI");
  EXPECT_EQ(j["context"], "OfxImageEffectContextGeneral");
  EXPECT_EQ(j["effect"]["OfxPropLabel"], "Host Fixture");
  EXPECT_EQ(j["effect"]["OfxImageEffectPropSupportedContexts"],
            json::array({"OfxImageEffectContextFilter", "OfxImageEffectContextGeneral"}));
  ASSERT_EQ(j["clips"].size(), 2u);
  EXPECT_EQ(j["clips"][0]["name"], "Source");
  ASSERT_EQ(j["parameters"].size(), 11u);
  const json& gain = j["parameters"][0];
  EXPECT_EQ(gain["name"], "Gain");
  EXPECT_EQ(gain["type"], "OfxParamTypeDouble");
  EXPECT_EQ(gain["properties"]["OfxParamPropMax"], 2.0);
  EXPECT_EQ(gain["properties"]["OfxParamPropDigits"], 3);
  EXPECT_EQ(gain["properties"]["OfxParamPropHint"], "How much");
  EXPECT_EQ(j["parameters"][5]["properties"]["OfxParamPropDefault"], json::array({0.5, -0.5}));
}

TEST(Cli, RunRendersTheChartAndReportsEverything) {
  const std::string out = tempPath("out.exr");
  const CliRun r = cli({"run", PV_HOST_FIXTURE_BUNDLE, "--chart", "33x17", "--out", out, "--set",
                        "Gain=0.5", "--edit", "Count=6", "--edit", "Mode=C", "--press", "Ask",
                        "--reply", "yes", "--time", "3"});
  ASSERT_EQ(r.status, 0) << r.err << r.out;
  const json j = r.j();
  EXPECT_EQ(j["time"], 3.0);
  EXPECT_EQ(j["identity"]["identity"], false);
  EXPECT_EQ(j["render"]["status"], "kOfxStatOK");
  EXPECT_EQ(j["render"]["performed"], true);
  EXPECT_EQ(j["render"]["outputGuardIntact"], true);
  const json& p = j["parameters"];
  EXPECT_EQ(p["Count"]["value"], 6);
  EXPECT_EQ(p["Gain"]["value"], 1.5);  // written by the plug-in from Count
  EXPECT_EQ(p["Mode"]["value"], 2);
  EXPECT_EQ(p["Mode"]["option"], "C");
  EXPECT_EQ(p["Path"]["value"], "mode2");
  EXPECT_EQ(p["Flag"]["value"], true);
  EXPECT_EQ(p["Overrun"]["enabled"], false);
  EXPECT_EQ(p["Overrun"]["secret"], true);
  EXPECT_FALSE(p["Ask"].contains("value"));
  // Edits and presses in command-line order, each plug-in write after it.
  std::vector<std::string> order;
  for (const auto& c : j["changes"])
    order.push_back(c["name"].get<std::string>() + ":" + c["reason"].get<std::string>());
  EXPECT_EQ(order,
            (std::vector<std::string>{"Path:OfxChangePluginEdited", "Count:OfxChangeUserEdited",
                                      "Gain:OfxChangePluginEdited", "Mode:OfxChangeUserEdited",
                                      "Path:OfxChangePluginEdited", "Ask:OfxChangeUserEdited",
                                      "Flag:OfxChangePluginEdited"}));
  bool asked = false;
  for (const auto& m : j["messages"])
    if (m["type"] == "OfxMessageQuestion") asked = m["reply"] == "yes";
  EXPECT_TRUE(asked);

  // The fixture copies: the file holds the chart.
  const RgbaImage written = readImage(out);
  std::remove(out.c_str());
  EXPECT_EQ(written.pixels, makeChart(33, 17).pixels);
}

// The JSON's shape as a caller reads it: a number's kind matters (an index
// is an integer, a time a float).
std::string kindOf(const json& v) {
  if (v.is_boolean()) return "bool";
  if (v.is_number_integer()) return "int";
  if (v.is_number_float()) return "float";
  if (v.is_string()) return "string";
  if (v.is_array()) return "array";
  if (v.is_object()) return "object";
  return v.is_null() ? "null" : "other";
}

TEST(Cli, EveryFieldACallerReadsHasItsNameKindAndValue) {
  // Renaming, dropping or swapping a field of the describe or run JSON
  // fails here: each field is pinned to a value on the fixture that no
  // neighbour shares where the fixture allows it.
  const std::string b = PV_HOST_FIXTURE_BUNDLE, out = tempPath("fields.exr"),
                    spilt = tempPath("spilt.exr");
  const CliRun d = cli({"describe", b, "--context", "General"});
  const CliRun r = cli({"run", b, "--chart", "5x3", "--out", out, "--set", "Gain=0.5", "--edit",
                        "Count=6", "--press", "Ask", "--reply", "yes", "--time", "3"});
  const CliRun o =
      cli({"run", b, "--chart", "5x3", "--out", spilt, "--set", "Gain=0.5", "--set", "Overrun=8"});
  ASSERT_EQ(d.status, 0) << d.err;
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(o.status, 1) << o.err;
  const json describe = d.j(), run = r.j(), overrun = o.j();
  struct Field {
    const json& doc;
    const char* pointer;
    const char* kind;
    json value;
  };
  const Field fields[] = {
      {describe, "/pluginCount", "int", 1},
      {describe, "/plugin/index", "int", 0},
      {describe, "/plugin/pluginApi", "string", "OfxImageEffectPluginAPI"},
      {describe, "/plugin/apiVersion", "int", 1},
      {describe, "/plugin/pluginIdentifier", "string", "test.pallisund.HostFixture"},
      {describe, "/plugin/pluginVersionMajor", "int", 1},
      {describe, "/plugin/pluginVersionMinor", "int", 0},
      {describe, "/plugin/setHost", "bool", true},
      {describe, "/plugin/mainEntry", "bool", true},
      {describe, "/context", "string", "OfxImageEffectContextGeneral"},
      {describe, "/load", "string", "kOfxStatOK"},
      {describe, "/describe", "string", "kOfxStatOK"},
      {describe, "/describeInContext", "string", "kOfxStatOK"},
      {describe, "/effect/OfxPropLabel", "string", "Host Fixture"},
      {describe, "/effect/OfxImageEffectPropSupportsTiles", "int", 0},
      {describe, "/clips/0/name", "string", "Source"},
      {describe, "/clips/1/name", "string", "Output"},
      {describe,
       "/clips/1/properties/OfxImageEffectPropSupportedComponents",
       "array",
       {"OfxImageComponentRGBA"}},
      {describe, "/parameters/1/name", "string", "Count"},
      {describe, "/parameters/1/type", "string", "OfxParamTypeInteger"},
      {describe, "/parameters/1/properties/OfxParamPropDefault", "int", 3},
      {describe, "/parameters/5/properties/OfxParamPropDefault", "array", {0.5, -0.5}},
      {describe, "/messages", "array", json::array()},

      {run, "/plugin/pluginIdentifier", "string", "test.pallisund.HostFixture"},
      {run, "/context", "string", "OfxImageEffectContextFilter"},
      {run, "/time", "float", 3.0},
      {run, "/identity/status", "string", "kOfxStatReplyDefault"},
      {run, "/identity/identity", "bool", false},
      {run, "/identity/clip", "string", ""},
      {run, "/identity/time", "float", 3.0},
      {run, "/render/output", "string", out},
      {run, "/render/performed", "bool", true},
      {run, "/render/status", "string", "kOfxStatOK"},
      {run, "/render/imagesFetched", "int", 2},
      {run, "/render/imagesReleased", "int", 2},
      {run, "/render/written", "bool", true},
      {run, "/messages/0/type", "string", "OfxMessageLog"},
      {run, "/messages/0/id", "string", "fixture"},
      {run, "/messages/0/text", "string", "create count=3"},
      {run, "/messages/5/type", "string", "OfxMessageQuestion"},
      {run, "/messages/5/text", "string", "Proceed?"},
      {run, "/messages/5/reply", "string", "yes"},
      {run, "/changes/0/name", "string", "Path"},
      {run, "/changes/0/reason", "string", "OfxChangePluginEdited"},
      {run, "/changes/0/time", "float", 0.0},
      {run, "/changes/1/name", "string", "Count"},
      {run, "/changes/1/reason", "string", "OfxChangeUserEdited"},
      {run, "/changes/1/time", "float", 3.0},
      {run, "/changes/1/status", "string", "kOfxStatOK"},
      {run, "/parameters/Gain/type", "string", "OfxParamTypeDouble"},
      {run, "/parameters/Gain/value", "float", 1.5},
      {run, "/parameters/Count/value", "int", 6},
      {run, "/parameters/Flag/value", "bool", true},
      {run, "/parameters/Mode/value", "int", 1},
      {run, "/parameters/Mode/option", "string", "B"},
      {run, "/parameters/Path/value", "string", "created"},
      {run, "/parameters/Offset/value", "array", {0.5, -0.5}},
      {run, "/parameters/Overrun/enabled", "bool", false},
      {run, "/parameters/Overrun/secret", "bool", true},
      {run, "/parameters/Lift/enabled", "bool", true},
      {run, "/parameters/Lift/secret", "bool", false},

      {overrun, "/render/sourceGuardIntact", "bool", true},
      {overrun, "/render/outputGuardIntact", "bool", false},
      {overrun, "/render/written", "bool", false},
      {overrun, "/errors", "array", {"the plug-in wrote past the end of an image"}},
  };
  for (const Field& f : fields) {
    const json::json_pointer at(f.pointer);
    ASSERT_TRUE(f.doc.contains(at)) << f.pointer;
    EXPECT_EQ(kindOf(f.doc.at(at)), f.kind) << f.pointer;
    EXPECT_EQ(f.doc.at(at), f.value) << f.pointer;
  }
  // Fields that appear only when something went wrong.
  for (const char* absent : {"/errors", "/refused"}) {
    EXPECT_FALSE(describe.contains(json::json_pointer(absent))) << absent;
    EXPECT_FALSE(run.contains(json::json_pointer(absent))) << absent;
  }
  EXPECT_FALSE(run.contains(json::json_pointer("/parameters/Ask/value")));
  std::remove(out.c_str());
}

TEST(Cli, IdentityPassesTheSourceThroughWithoutRendering) {
  const std::string in = tempPath("in.exr"), out = tempPath("id.exr");
  writeImage(in, makeChart(8, 6));
  const CliRun r = cli({"run", PV_HOST_FIXTURE_BUNDLE, "--in", in, "--out", out});
  ASSERT_EQ(r.status, 0) << r.err;
  const json j = r.j();
  EXPECT_EQ(j["identity"]["identity"], true);
  EXPECT_EQ(j["identity"]["clip"], "Source");
  EXPECT_EQ(j["render"]["performed"], false);
  EXPECT_EQ(readImage(out).pixels, makeChart(8, 6).pixels);
  std::remove(in.c_str());
  std::remove(out.c_str());
}

TEST(Cli, MistakesAndFailuresExitNonZeroWithAClearMessage) {
  const std::string b = PV_HOST_FIXTURE_BUNDLE, out = tempPath("x.exr");
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* message;
  } cases[] = {
      {{"run", b, "--set", "Nope=1"}, 2, "unknown parameter 'Nope'"},
      {{"run", b, "--edit", "Count=many"}, 2, "bad value 'many' for Count"},
      {{"run", b, "--set", "Mode=7"}, 2, "bad value '7' for Mode"},
      {{"run", b, "--set", "Flag=maybe"}, 2, "bad value 'maybe' for Flag"},
      {{"run", b, "--set", "Offset=1"}, 2, "expected 2 values"},
      {{"run", b, "--set", "Ask=1"}, 2, "push button"},
      {{"run", b, "--press", "Gain"}, 2, "not a push button"},
      {{"run", b, "--in", "/nonexistent/in.exr", "--out", out}, 2, "/nonexistent/in.exr"},
      {{"run", b, "--chart", "8x8", "--in", "a.exr"}, 2, "cannot be used together"},
      {{"run", b, "--out", out}, 2, "--out needs --in or --chart"},
      {{"run", b, "--reply", "maybe"}, 2, "yes or no"},
      {{"run", "/nonexistent.ofx.bundle"}, 2, "/nonexistent.ofx.bundle"},
      {{"describe", b, "--context", "Paint"}, 2, "unknown context"},
      {{"frobnicate", b}, 2, "unknown command"},
      {{"run", b, "--chart", "8x8", "--out", out, "--set", "Gain=0.5", "--set", "Overrun=8"},
       1,
       "wrote past the end"},
      {{"run", b, "--set", "Count=10"}, 1, "create instance failed: kOfxStatFailed"},
  };
  for (const auto& c : cases) {
    const CliRun r = cli(c.args);
    EXPECT_EQ(r.status, c.status) << c.message;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    if (c.status == 2) {
      EXPECT_TRUE(r.out.empty()) << c.message;
    }
  }
  std::remove(out.c_str());
}

TEST(Cli, TextThatIsNotUtf8IsReplacedAndTheRunSucceeds) {
  // A string value and an output file name with bytes that are not UTF-8.
  const std::string bad = "caf\xe9\xff";
  const std::string out = tempPath(bad + ".exr");
  const CliRun r = cli({"run", PV_HOST_FIXTURE_BUNDLE, "--chart", "4x3", "--out", out, "--set",
                        "Gain=0.5", "--edit", "Path=" + bad});
  ASSERT_EQ(r.status, 0) << r.err;
  json j;
  ASSERT_NO_THROW(j = r.j());
  EXPECT_EQ(j["parameters"]["Path"]["value"], "caf\uFFFD\uFFFD");
  EXPECT_EQ(j["render"]["output"], tempPath("caf\uFFFD\uFFFD.exr"));
  EXPECT_TRUE(std::filesystem::exists(out));
  std::remove(out.c_str());
}

TEST(Cli, AFailedRenderExitsOneWithItsJsonAndWritesNoFile) {
  const std::string b = PV_HOST_FIXTURE_BUNDLE, out = tempPath("failed.exr");
  struct Case {
    const char* what;
    std::vector<std::string> options;
    int failAllocation;  // the k-th device allocation of the run fails
    const char* error;
  } cases[] = {
      {"the output image cannot be allocated", {}, 2, "render failed: device allocation of 64"},
      {"the source image cannot be allocated", {}, 1, "render failed: device allocation of 64"},
      {"the plug-in writes past the output",
       {"--set", "Overrun=8"},
       0,
       "the plug-in wrote past the end of an image"},
      {"nothing fails (the control)", {}, 0, nullptr},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"run", b, "--chart", "4x1", "--out", out, "--set", "Gain=0.5"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    cuda_cpu::control::failAllocation(c.failAllocation);
    const CliRun r = cli(args);
    cuda_cpu::control::failAllocation(0);
    if (!c.error) {
      // A control run: everything succeeds and the file is written.
      EXPECT_EQ(r.status, 0) << c.what << r.err;
      EXPECT_TRUE(std::filesystem::exists(out)) << c.what;
      std::remove(out.c_str());
      continue;
    }
    EXPECT_EQ(r.status, 1) << c.what << r.err;
    EXPECT_NE(r.err.find(c.error), std::string::npos) << c.what << r.err;
    json j;
    ASSERT_NO_THROW(j = r.j()) << c.what;
    EXPECT_EQ(j["render"]["performed"], true) << c.what;
    EXPECT_EQ(j["render"]["written"], false) << c.what;
    EXPECT_NE(j["errors"].dump().find(c.error), std::string::npos) << c.what;
    EXPECT_FALSE(std::filesystem::exists(out)) << c.what;
  }
}

}  // namespace
