// The GPU report and About buttons through ofx-host, on scripted stand-in
// GPUs and NVML.
#include <gtest/gtest.h>

#include <cstdio>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "plugin/description.h"
#include "pv_build_info.h"

namespace {

// Runs the host once through the shell and parses its whole standard output as one JSON document.
// The environment string follows "env", so its assignments apply only to that run. The arguments
// are appended unquoted, so callers quote any value that contains spaces themselves.
nlohmann::json runHost(const std::string& environment, const std::string& arguments) {
  const std::string command =
      "env " + environment + " '" PV_OFX_HOST "' run '" PV_BUNDLE_PATH "' " + arguments;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) throw std::runtime_error("cannot run " + command);
  std::string output;
  char buffer[4096];
  // Reads until fread returns 0, which happens at end of output or on a read error. Each chunk is
  // appended with its exact length.
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
    output.append(buffer, n);
  // A nonzero exit status fails the test, but the output is still parsed. Output that is not JSON
  // makes parse throw.
  EXPECT_EQ(pclose(pipe), 0) << command;
  return nlohmann::json::parse(output);
}

// The presses reach the plug-in as user edits and it writes nothing back.
void expectOnlyThePresses(const nlohmann::json& run, const nlohmann::json& untouched) {
  for (const auto& change : run.at("changes")) {
    EXPECT_EQ(change.at("reason"), "OfxChangeUserEdited") << change.at("name");
  }
  // The run with presses is compared with a run that pressed nothing, which shows the presses left
  // every parameter value as it was.
  EXPECT_EQ(run.at("parameters"), untouched.at("parameters"));
}

TEST(CliButtons, GpuReportOfAScriptedMachine) {
  const std::string machine =
      "PV_CUDA_CPU_DEVICES='cc=8.6,sm=84,name=Studio GPU,domain=2,bus=101,pcidev=5,tex1d=1111,"
      "tex2d=2222x3333,mode=1' PV_CUDA_CPU_VERSIONS=12020,11060 "
      "PV_NVML_FAKE=devices=0:9:0/2:101:5";
  const nlohmann::json run = runHost(machine, "--press CudaInfo");
  ASSERT_EQ(run.at("messages").size(), 1u);
  EXPECT_EQ(run.at("messages")[0].at("type"), "OfxMessageMessage");
  EXPECT_EQ(run.at("messages")[0].at("id"), "");
  // 12020 and 11060 print as 12.2 and 11.6. The 84 multiprocessors at 128 cores each give 10752
  // total cores. Bus 101 prints as 0x65 in the NVML line, where the entry with the same PCI IDs is
  // second in the scripted list, so its index is 1.
  EXPECT_EQ(run.at("messages")[0].at("text"),
            "    Number of available CUDA GPUs : 1\n\n.-"
            "    CUDA - Driver ver : 12.2, Runtime ver : 11.6\n\n.-"
            "    GPU 0, Studio GPU, Ampere\n\n.-"
            "    CC Major.Minor : 8.6\n.-"
            "84 Multiprocessors (MP), 128 Cores / MP, 10752 Total Cores\n.-"
            "    1D Textures : 1111    , 2D Textures : 2222\n.-"
            "    CUDA (deviceQuery) Device 0, PCIe: Domain 2:Bus 101:ID 5 (Dec.)\n.-"
            "    NVML (nVidia-smi) Device 1, PCIe: Domain 0x0002:Bus 0x65:ID 0x05 (Hex.)\n.-"
            "\n    Compute Mode : Exclusive.-\n"
            "\n\n");
  expectOnlyThePresses(run, runHost(machine, ""));
}

TEST(CliButtons, GpuReportWithoutNvml) {
  const nlohmann::json run = runHost("PV_NVML_FAKE=init=12", "--press CudaInfo");
  ASSERT_FALSE(run.at("messages").empty());
  // The load-time probe's notice comes first; the report is the last message.
  EXPECT_EQ(run.at("messages").back().at("text"),
            "\n    Pallisund : Failed to initialise nVidia's NVML library\n\n"
            "\n    Pallisund : Failed to retrieve CUDA devices through nVidia's NVML library\n\n");
}

TEST(CliButtons, AboutShowsTheDescriptionEachPress) {
  const nlohmann::json run = runHost("", "--press About --press About");
  const std::string about = pv::pluginDescription(PV_MIN_DRIVER_VERSION);
  ASSERT_EQ(run.at("messages").size(), 2u);
  for (const auto& message : run.at("messages")) {
    EXPECT_EQ(message.at("type"), "OfxMessageMessage");
    EXPECT_EQ(message.at("id"), "");
    EXPECT_EQ(message.at("text"), about);
  }
  EXPECT_EQ(about.front(), '\n');
  // The last ten characters of the description are exactly "or higher.".
  EXPECT_EQ(about.substr(about.size() - 10), "or higher.");
  expectOnlyThePresses(run, runHost("", ""));
}

}  // namespace
