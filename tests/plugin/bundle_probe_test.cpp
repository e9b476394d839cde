// The load-time probe of a bundle loaded by a separate host process whose
// GPUs and NVML are scripted through the environment.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "expected_effect.h"
#include "plugin/description.h"
#include "pv_build_info.h"

namespace {

// Runs `ofx-host <verb>` on the bundle with the given environment settings
// and returns its report.
nlohmann::json hostReport(const std::string& verb, const std::string& environment = "",
                          const std::string& options = "") {
  // The command runs through env so the variables apply only to the host child. The host and
  // bundle paths are single-quoted, while environment and options are pasted as given, so callers
  // quote their own values.
  const std::string command =
      "env " + environment + " '" PV_OFX_HOST "' " + verb + " '" PV_BUNDLE_PATH "' " + options;
  // popen runs the command through the shell and hands back its standard output to read.
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) throw std::runtime_error("cannot run " + command);
  std::string output;
  char buffer[4096];
  // Reads in 4096-byte chunks until fread returns 0, at end of output or on a read error.
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
    output.append(buffer, n);
  const int status = pclose(pipe);
  // pclose gives the child's wait status, so any nonzero exit, including one ended by a signal,
  // throws before any partial output is parsed.
  if (status != 0) throw std::runtime_error(command + " failed with " + std::to_string(status));
  // Output that is not valid JSON makes parse throw, which fails the calling test.
  return nlohmann::json::parse(output);
}

// Checks the same record and effect properties as the in-process describe test, but from a
// separate host process's JSON report.
TEST(BundleCli, DescribeReportsTheRecordAndTheEffect) {
  const nlohmann::json report = hostReport("describe");
  EXPECT_EQ(report.at("pluginCount"), 1);
  const nlohmann::json& plugin = report.at("plugin");
  EXPECT_EQ(plugin.at("pluginApi"), "OfxImageEffectPluginAPI");
  EXPECT_EQ(plugin.at("apiVersion"), 1);
  EXPECT_EQ(plugin.at("pluginVersionMajor"), 1);
  EXPECT_EQ(plugin.at("pluginVersionMinor"), 4);
  const nlohmann::json& effect = report.at("effect");
  EXPECT_EQ(effect.at("OfxImageEffectPluginPropGrouping"), "Pallisund");
  EXPECT_EQ(effect.at("OfxImageEffectPropSupportedContexts"),
            nlohmann::json({"OfxImageEffectContextFilter", "OfxImageEffectContextGeneral"}));
  EXPECT_EQ(effect.at("OfxImageEffectPropSupportedPixelDepths"),
            nlohmann::json({"OfxBitDepthFloat"}));
  for (const char* label : {"OfxPropLabel", "OfxPropShortLabel", "OfxPropLongLabel"}) {
    EXPECT_EQ(effect.at(label), "Vell_Resolve_1_4") << label;
  }
  EXPECT_EQ(effect.at("OfxPropPluginDescription"), pv::pluginDescription(PV_MIN_DRIVER_VERSION));
  for (const auto& [name, value] : pvtest::kEffectIntFlags)
    EXPECT_EQ(effect.at(name), value) << name;
  for (const auto& [name, value] : pvtest::kEffectStringFlags)
    EXPECT_EQ(effect.at(name), value) << name;
}

const std::string kCrash = " PLACING VELL ON A NODE TREE / TIMELINE MAY CRASH RESOLVE";

// Builds a scripted device entry for compute capability major.minor, for example "cc=7.5".
std::string device(int major, int minor) {
  return "cc=" + std::to_string(major) + "." + std::to_string(minor);
}

TEST(BundleProbe, ScriptedMachines) {
  const int major = PV_MIN_COMPUTE_MAJOR, minor = PV_MIN_COMPUTE_MINOR;
  // The capability just below the minimum is minor minus one, or, when minor is 0, the previous
  // major with minor 9. A minimum of 8.0 gives 7.9.
  const std::string below = minor > 0 ? device(major, minor - 1) : device(major - 1, 9);
  struct Case {
    std::string environment;
    std::string message;  // empty: none
  };
  // Device lists are separated by ';', and one capable device among weaker ones is enough. An
  // empty list, a scripted CUDA error, or a scripted NVML count, device, init or shutdown result
  // each map to their own message.
  const Case cases[] = {
      {"PV_CUDA_CPU_DEVICES='" + device(major, minor) + "'", ""},
      {"PV_CUDA_CPU_DEVICES='" + below + "'",
       "Vell : Vell found all GPUs to have processing deficiencies." + kCrash},
      {"PV_CUDA_CPU_DEVICES='" + below + ";" + device(major, minor) + "'", ""},
      {"PV_CUDA_CPU_DEVICES=''",
       "Vell : Vell is unable to find a CUDA GPU capable device." + kCrash},
      {"PV_CUDA_CPU_DEVICES='error=100'",
       "Vell : Vell is unable to detect a CUDA GPU device." + kCrash},
      {"PV_NVML_FAKE='count=1'", "Vell : Vell is unable to detect a CUDA GPU device." + kCrash},
      {"PV_NVML_FAKE='devices='",
       "Vell : Vell is unable to find a CUDA GPU capable device." + kCrash},
      {"PV_NVML_FAKE='init=1'", "Vell : Vell is unable to initialise nVidia NVML." + kCrash},
      {"PV_NVML_FAKE='shutdown=999'", "Vell : Vell is unable to shutdown nVidia NVML." + kCrash},
  };
  for (const Case& c : cases) {
    // A graded instance: only an unusable GPU makes it pass frames through.
    const nlohmann::json report = hostReport("run", c.environment, "--set Exposure=0.5");
    std::vector<std::string> texts;
    // Collects the message texts in the order the host recorded them.
    for (const auto& m : report.at("messages")) texts.push_back(m.at("text"));
    const std::vector<std::string> expected =
        c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message};
    EXPECT_EQ(texts, expected) << c.environment;
    // The graded instance passes frames through exactly when a message was given.
    EXPECT_EQ(report.at("identity").at("identity"), !c.message.empty()) << c.environment;
  }
}

}  // namespace
