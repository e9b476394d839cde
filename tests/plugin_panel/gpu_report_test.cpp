// The GPU report's exact text for scripted machines.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "plugin/panel/gpu_report.h"

namespace {

// One scripted CUDA device. It holds the properties the report prints and the error codes the
// scripted calls return, where zero means success.
struct ScriptedDevice {
  pv::GpuProperties properties;
  int multiprocessors = 0;
  int computeMode = 0;
  bool canAccessPeers = true;
  int propertiesError = 0;  // every read of the properties
  int secondReadError = 0;  // only the peer-access pass's read
  // Returned by every peer-access query from this device, after the access flag has already been
  // written.
  int peerError = 0;
};

// Answers every CUDA and NVML query the report makes from fields the test sets. It also counts
// NVML init and shutdown calls, so tests can check that they pair up.
class ScriptedGpus final : public pv::GpuInfoSource {
 public:
  std::vector<ScriptedDevice> devices;
  int countError = 0;
  int driver = 12080, runtime = 11080;
  int nvmlInitResult = 0, nvmlCountResult = 0, nvmlShutdownResult = 0;
  std::vector<pv::NvmlPciIds> nvmlDevices;
  int inits = 0, shutdowns = 0;

  int cudaDeviceCount(int* count) override {
    *count = countError != 0 ? 0 : static_cast<int>(devices.size());
    return countError;
  }
  // The error texts are built from the code, so expected messages can spell them out: 35 gives
  // "text of 35".
  std::string cudaErrorString(int error) override { return "text of " + std::to_string(error); }
  std::string cudaErrorName(int error) override { return "cudaError" + std::to_string(error); }
  // The comma operator writes the version and then returns 0, so these queries never fail.
  int cudaDriverVersion(int* v) override { return *v = driver, 0; }
  int cudaRuntimeVersion(int* v) override { return *v = runtime, 0; }
  int cudaProperties(int device, pv::GpuProperties* p) override {
    ScriptedDevice& d = devices.at(device);
    // The counter is bumped before the error checks, so a failing read still counts. A device's
    // first read belongs to the report's first pass and any later read to the peer-access pass.
    const bool second = ++reads_[device] > 1;
    if (d.propertiesError != 0) return d.propertiesError;
    if (second && d.secondReadError != 0) return d.secondReadError;
    *p = d.properties;
    return 0;
  }
  int cudaComputeMode(int device, int* mode) override {
    return *mode = devices.at(device).computeMode, 0;
  }
  int cudaMultiprocessors(int device, int* count) override {
    return *count = devices.at(device).multiprocessors, 0;
  }
  // The second device argument is ignored, so a device gives the same answer for every peer.
  int cudaCanAccessPeer(int device, int, int* can) override {
    *can = devices.at(device).canAccessPeers ? 1 : 0;
    return devices.at(device).peerError;
  }
  int nvmlInit() override {
    ++inits;
    return nvmlInitResult;
  }
  int nvmlDeviceCount(unsigned* count) override {
    *count = static_cast<unsigned>(nvmlDevices.size());
    return nvmlCountResult;
  }
  int nvmlPciIds(unsigned index, pv::NvmlPciIds* ids) override {
    *ids = nvmlDevices.at(index);
    return 0;
  }
  int nvmlShutdown() override {
    ++shutdowns;
    return nvmlShutdownResult;
  }

  // Resets the per-device read counters so each call, including a second report on the same
  // object, starts from first reads. The init and shutdown counters are not reset.
  std::string report() {
    reads_.assign(devices.size(), 0);
    // The 6 and 1 act as the minimum capability. A 6.0 device prints "requires CC 6.1", while a
    // 6.1 device prints no requirement line.
    return pv::buildGpuReport(*this, 6, 1);
  }

 private:
  // One read counter per device, sized in report(). cudaProperties indexes it by device, so it
  // must be assigned before any query.
  std::vector<int> reads_;
};

// Builds a device with PCI domain and device 0 and texture limits of 131072 and 65536. Only the
// name, capability, bus and multiprocessor count vary, and the count defaults to 84.
ScriptedDevice gpu(const char* name, int major, int minor, int bus, int mps = 84) {
  ScriptedDevice d;
  d.properties.name = name;
  d.properties.major = major;
  d.properties.minor = minor;
  d.properties.pciDomain = 0;
  d.properties.pciBus = bus;
  d.properties.pciDevice = 0;
  d.properties.maxTexture1D = 131072;
  d.properties.maxTexture2DWidth = 131072 / 2;
  d.multiprocessors = mps;
  return d;
}

// The report's opening for one device with the default driver 12080 and runtime 11080, which print
// as 12.8 and 11.8.
const std::string kHead =
    "    Number of available CUDA GPUs : 1\n\n.-"
    "    CUDA - Driver ver : 12.8, Runtime ver : 11.8\n\n.-";

// Builds the expected text of one device's section. The requirement line, when given, sits between
// the capability line and the core counts. nvml is the index of the NVML entry with the same PCI
// IDs, or -1 when none matches.
std::string section(int i, const std::string& name, const std::string& arch, const std::string& cc,
                    const std::string& cores, int bus, long nvml, const std::string& mode,
                    const std::string& requirement = "") {
  // "%02X" pads to two hex digits but never truncates. Bus 2 prints as "02" and bus 0x1AB as
  // "1AB", which still fits the eight-byte buffer.
  char hexBus[8];
  std::snprintf(hexBus, sizeof hexBus, "%02X", bus);
  return "    GPU " + std::to_string(i) + ", " + name + ", " + arch + "\n\n.-" +
         "    CC Major.Minor : " + cc + "\n.-" + requirement + cores + "\n.-" +
         "    1D Textures : 131072    , 2D Textures : 65536\n.-" +
         "    CUDA (deviceQuery) Device " + std::to_string(i) + ", PCIe: Domain 0:Bus " +
         std::to_string(bus) + ":ID 0 (Dec.)\n.-" + "    NVML (nVidia-smi) Device " +
         std::to_string(nvml) + ", PCIe: Domain 0x0000:Bus 0x" + hexBus + ":ID 0x00 (Hex.)\n.-" +
         "\n    Compute Mode : " + mode + "\n";
}

TEST(GpuReport, OneAmpereGpu) {
  ScriptedGpus m;
  m.devices = {gpu("RTX A6000", 8, 6, 101)};
  m.nvmlDevices = {{0, 101, 0}};
  // Capability 8.6 counts 128 cores per multiprocessor, so 84 multiprocessors give 10752. The
  // report ends with two newlines after the last section.
  EXPECT_EQ(m.report(), kHead +
                            section(0, "RTX A6000", "Ampere", "8.6",
                                    "84 Multiprocessors (MP), 128 Cores / MP, 10752 Total Cores",
                                    101, 0, "Default.-") +
                            "\n\n");
}

TEST(GpuReport, RequirementLineBelowTheMinimumOnly) {
  for (int minor : {0, 1}) {
    ScriptedGpus m;
    m.devices = {gpu("Tesla P100", 6, minor, 2, 56)};
    m.nvmlDevices = {{0, 2, 0}};
    // Capability 6.0 counts 64 cores per multiprocessor and 6.1 counts 128, so 56 multiprocessors
    // give 3584 or 7168.
    const std::string cores = minor == 0
                                  ? "56 Multiprocessors (MP), 64 Cores / MP, 3584 Total Cores"
                                  : "56 Multiprocessors (MP), 128 Cores / MP, 7168 Total Cores";
    const std::string requirement =
        minor == 0 ? "    Pallisund requires CC 6.1 (Pascal), or higher. Found : 6.0\n.-" : "";
    EXPECT_EQ(m.report(), kHead +
                              section(0, "Tesla P100", "Pascal", "6." + std::to_string(minor),
                                      cores, 2, 0, "Default.-", requirement) +
                              "\n\n");
  }
}

TEST(GpuReport, TwoGpusListPeerAccessBothWays) {
  ScriptedGpus m;
  // B refuses peer access and uses compute mode 3. NVML lists bus 4 first, so A on bus 3 matches
  // NVML index 1 and B matches index 0.
  m.devices = {gpu("A", 7, 5, 3, 40), gpu("B", 8, 0, 4, 108)};
  m.devices[1].canAccessPeers = false;
  m.devices[1].computeMode = 3;
  m.nvmlDevices = {{0, 4, 0}, {0, 3, 0}};
  const std::string text = m.report();
  // The peer lines follow all sections, one per ordered pair. A to B says Yes because A's flag is
  // true; B to A says No.
  EXPECT_EQ(
      text,
      "    Number of available CUDA GPUs : 2\n\n.-"
      "    CUDA - Driver ver : 12.8, Runtime ver : 11.8\n\n.-" +
          section(0, "A", "Turing", "7.5",
                  "40 Multiprocessors (MP), 64 Cores / MP, 2560 Total Cores", 3, 1, "Default.-") +
          section(1, "B", "Ampere", "8.0",
                  "108 Multiprocessors (MP), 64 Cores / MP, 6912 Total Cores", 4, 0,
                  "Exclusive Process.-") +
          "\n    Peer-to-Peer GPU access from :  (Dev 0) to :  (Dev 1) - Yes.\n"
          "\n    Peer-to-Peer GPU access from :  (Dev 1) to :  (Dev 0) - No.\n"
          "\n\n");
}

TEST(GpuReport, ElevenGpusAndUnmatchedNvmlDevices) {
  ScriptedGpus m;
  // The buses run from 0x10 to 0x1A, and only bus 0x10 appears in the NVML list.
  for (int i = 0; i < 11; ++i) m.devices.push_back(gpu("G", 8, 9, 0x10 + i, 1));
  m.devices[10].properties.pciBus = 0x1AB;  // wider than two digits: printed in full
  m.nvmlDevices = {{0, 0x10, 0}};
  const std::string text = m.report();
  EXPECT_NE(text.find("    GPU 10, G, Ada\n\n.-"), std::string::npos);
  // 0x1AB is 427 in decimal. With no NVML entry on that bus, the index prints as -1.
  EXPECT_NE(text.find("    CUDA (deviceQuery) Device 10, PCIe: Domain 0:Bus 427:ID 0 (Dec.)\n.-"
                      "    NVML (nVidia-smi) Device -1, PCIe: Domain 0x0000:Bus 0x1AB:ID 0x00"),
            std::string::npos);
  EXPECT_NE(text.find("    NVML (nVidia-smi) Device 0, PCIe: Domain 0x0000:Bus 0x10:ID 0x00"),
            std::string::npos);
  // Every ordered pair of distinct devices once.
  std::size_t peers = 0;
  // The search restarts one character past each hit, so each peer line is counted once. With
  // eleven devices, 11 × 10 gives 110.
  for (std::size_t at = 0; (at = text.find("Peer-to-Peer", at)) != std::string::npos; ++at) ++peers;
  EXPECT_EQ(peers, 110u);
}

TEST(GpuReport, EarlyEndsAndFailures) {
  struct Case {
    const char* what;
    // Each script alters a default one-device machine before the report is built.
    void (*script)(ScriptedGpus&);
    std::string text;
  };
  // The report stops at the first failure. A failed NVML init prints both the init and the
  // retrieve messages, while a failed count prints only the retrieve message.
  const Case cases[] = {
      {"NVML does not initialise", [](ScriptedGpus& m) { m.nvmlInitResult = 12; },
       "\n    Pallisund : Failed to initialise nVidia's NVML library\n\n"
       "\n    Pallisund : Failed to retrieve CUDA devices through nVidia's NVML library\n\n"},
      {"NVML count fails", [](ScriptedGpus& m) { m.nvmlCountResult = 999; },
       "\n    Pallisund : Failed to retrieve CUDA devices through nVidia's NVML library\n\n"},
      {"NVML finds nothing", [](ScriptedGpus& m) { m.nvmlDevices.clear(); },
       "\n    Pallisund : Failed to find any CUDA devices through nVidia's NVML library\n\n"},
      {"CUDA count fails", [](ScriptedGpus& m) { m.countError = 35; },
       "\n    Pallisund : Failed to get the CUDA device count through nVidia's CUDA API. "
       "cudaGetDeviceCount() returned : 35, text of 35\n\n"},
      {"CUDA finds nothing", [](ScriptedGpus& m) { m.devices.clear(); },
       "\n    Pallisund : Found no available GPU device(s) that support CUDA\n\n"},
      {"versions", [](ScriptedGpus& m) { m.driver = 12020, m.runtime = 11060; },
       "    Number of available CUDA GPUs : 1\n\n.-"
       "    CUDA - Driver ver : 12.2, Runtime ver : 11.6\n\n.-" +
           section(0, "X", "Ampere", "8.6",
                   "84 Multiprocessors (MP), 128 Cores / MP, 10752 Total Cores", 1, 0,
                   "Default.-") +
           "\n\n"},
      {"unknown compute mode and capability",
       [](ScriptedGpus& m) {
         // Capability 12.0 has no row of its own and takes Hopper with 128 cores. Compute mode 7
         // prints Unknown.
         m.devices[0].computeMode = 7;
         m.devices[0].properties.major = 12;
         m.devices[0].properties.minor = 0;
       },
       kHead +
           section(0, "X", "Hopper", "12.0",
                   "84 Multiprocessors (MP), 128 Cores / MP, 10752 Total Cores", 1, 0,
                   "Unknown.-") +
           "\n\n"},
      {"properties unreadable", [](ScriptedGpus& m) { m.devices[0].propertiesError = 101; },
       kHead + "    Pallisund : CUDA error 101 (cudaError101) from "
               "cudaGetDeviceProperties(&prop[i], i)\n\n\n"},
      {"NVML does not shut down", [](ScriptedGpus& m) { m.nvmlShutdownResult = 999; },
       kHead +
           section(0, "X", "Ampere", "8.6",
                   "84 Multiprocessors (MP), 128 Cores / MP, 10752 Total Cores", 1, 0,
                   "Default.-") +
           "\n\n\nPallisund : Failed to shutdown the NVML library. Error : 999\n\n"},
  };
  for (const Case& c : cases) {
    ScriptedGpus m;
    m.devices = {gpu("X", 8, 6, 1)};
    m.nvmlDevices = {{0, 1, 0}};
    // The script runs after the defaults are set, so its values override them.
    c.script(m);
    EXPECT_EQ(m.report(), c.text) << c.what;
    // An initialised NVML is shut down exactly once, whatever the path.
    EXPECT_EQ(m.inits, 1) << c.what;
    // inits is 1 in every case, including the CUDA failures, so NVML is tried first on every path.
    EXPECT_EQ(m.shutdowns, m.nvmlInitResult == 0 ? 1 : 0) << c.what;
  }
}

TEST(GpuReport, PeerAccessStopsAtAFailureAndTheReportGoesOn) {
  for (bool failProperties : {true, false}) {
    ScriptedGpus m;
    m.devices = {gpu("A", 8, 6, 1), gpu("B", 8, 6, 2), gpu("C", 8, 6, 3)};
    m.nvmlDevices = {{0, 1, 0}};
    // With the first option, the second read of device 1 fails: the first pass prints all three
    // sections and the peer pass stops. With the other, the first peer query from device 0 fails.
    if (failProperties)
      m.devices[1].secondReadError = 2;
    else
      m.devices[0].peerError = 217;
    const std::string text = m.report();
    const std::string failure =
        failProperties ? "    Pallisund : CUDA error 2 (cudaError2) from "
                         "cudaGetDeviceProperties(&prop[i], i)\n"
                       : "    Pallisund : CUDA error 217 (cudaError217) from "
                         "cudaDeviceCanAccessPeer(&can_access_peer, gpuid[i], gpuid[j])\n";
    ASSERT_GE(text.size(), failure.size() + 2);
    // The failure message is the last text before the closing two newlines. No peer line appears
    // at all, so the pass prints nothing before it stops.
    EXPECT_EQ(text.substr(text.size() - failure.size() - 2), failure + "\n\n");
    EXPECT_EQ(text.find("Peer-to-Peer"), std::string::npos);
    // NVML is still shut down exactly once after a peer-pass failure.
    EXPECT_EQ(m.shutdowns, 1);
  }
}

// Devices of compute capability below 2 take no part in peer access.
TEST(GpuReport, PeerAccessOnlyBetweenCapableDevices) {
  ScriptedGpus m;
  m.devices = {gpu("Old", 1, 3, 1), gpu("New", 8, 6, 2)};
  m.nvmlDevices = {{0, 2, 0}};
  // With one device at capability 1.3, the capable device has no partner, so no peer lines appear.
  EXPECT_EQ(m.report().find("Peer-to-Peer"), std::string::npos);
  // Capability 2.0 is the lowest that takes part.
  m.devices[0].properties.major = 2;
  m.devices[0].properties.minor = 0;
  // The same object is reported a second time; report() resets the read counters, so this run
  // starts from first reads.
  const std::string text = m.report();
  EXPECT_NE(text.find("\n    Peer-to-Peer GPU access from :  (Dev 0) to :  (Dev 1) - Yes.\n"
                      "\n    Peer-to-Peer GPU access from :  (Dev 1) to :  (Dev 0) - Yes.\n"),
            std::string::npos);
}

// The architecture rows: each capability's name and cores per
// multiprocessor; a capability not listed takes the last row's.
TEST(GpuReport, ArchitectureNamesAndCoresPerMultiprocessor) {
  struct Row {
    int major, minor;
    const char* name;
    int cores;
  };
  // The rows {7,1} and {10,0} are not listed and take Hopper's 128 cores. Note that 8.0 and 7.5
  // count 64 cores, while 8.6 counts 128.
  const Row rows[] = {{3, 0, "Kepler", 192},  {3, 2, "Kepler", 192},  {3, 5, "Kepler", 192},
                      {3, 7, "Kepler", 192},  {5, 0, "Maxwell", 128}, {5, 2, "Maxwell", 128},
                      {5, 3, "Maxwell", 128}, {6, 0, "Pascal", 64},   {6, 1, "Pascal", 128},
                      {6, 2, "Pascal", 128},  {7, 0, "Volta", 64},    {7, 2, "Xavier", 64},
                      {7, 5, "Turing", 64},   {8, 0, "Ampere", 64},   {8, 6, "Ampere", 128},
                      {8, 7, "Ampere", 128},  {8, 9, "Ada", 128},     {9, 0, "Hopper", 128},
                      {7, 1, "Hopper", 128},  {10, 0, "Hopper", 128}};
  for (const Row& r : rows) {
    ScriptedGpus m;
    m.devices = {gpu("X", r.major, r.minor, 1, 10)};
    m.nvmlDevices = {{0, 1, 0}};
    // With ten multiprocessors, the total core count is ten times the per-multiprocessor count.
    const std::string text = m.report();
    const std::string cc = std::to_string(r.major) + "." + std::to_string(r.minor);
    EXPECT_NE(text.find("    GPU 0, X, " + std::string(r.name) + "\n\n.-"), std::string::npos)
        << cc;
    EXPECT_NE(text.find("10 Multiprocessors (MP), " + std::to_string(r.cores) + " Cores / MP, " +
                        std::to_string(10 * r.cores) + " Total Cores\n.-"),
              std::string::npos)
        << cc;
  }
}

TEST(GpuReport, ComputeModeTexts) {
  const std::pair<int, const char*> modes[] = {{0, "Default.-"},    {1, "Exclusive.-"},
                                               {2, "Prohibited.-"}, {3, "Exclusive Process.-"},
                                               {4, "Unknown.-"},    {-1, "Unknown.-"}};
  // Modes 4 and -1 fall outside 0 to 3 and print Unknown.
  for (const auto& [mode, text] : modes) {
    ScriptedGpus m;
    m.devices = {gpu("X", 8, 6, 1)};
    m.devices[0].computeMode = mode;
    m.nvmlDevices = {{0, 1, 0}};
    const std::string report = m.report();
    // In a single-device report, the compute mode is the last line, followed by the closing two
    // newlines.
    const std::string tail = "\n    Compute Mode : " + std::string(text) + "\n\n\n";
    ASSERT_GE(report.size(), tail.size());
    EXPECT_EQ(report.substr(report.size() - tail.size()), tail) << mode;
  }
}

}  // namespace
