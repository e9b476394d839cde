/*
 * Builds the support report as one string from a GpuInfoSource. buildGpuReport runs a single
 * Report, whose build checks in order NVML start-up, NVML's device count and CUDA's device count,
 * then writes the versions, one section per CUDA device and, with two or more devices, their peer
 * access. Each device's PCI ids are matched against NVML's devices, and its compute capability
 * picks an architecture row for its name and cores per multiprocessor. Failures become lines of
 * the text, and every return passes through finish, which shuts NVML down when nvmlInit succeeded.
 */
#include "plugin/panel/gpu_report.h"

#include <cstdio>
#include <string>
#include <vector>

namespace pv {

namespace {

struct Architecture {
  int key;  // major * 16 + minor
  const char* name;
  int coresPerMultiprocessor;
};

// The CUDA samples' published architecture names and cores per
// multiprocessor.
constexpr Architecture kArchitectures[] = {
    {0x30, "Kepler", 192},  {0x32, "Kepler", 192},  {0x35, "Kepler", 192},  {0x37, "Kepler", 192},
    {0x50, "Maxwell", 128}, {0x52, "Maxwell", 128}, {0x53, "Maxwell", 128}, {0x60, "Pascal", 64},
    {0x61, "Pascal", 128},  {0x62, "Pascal", 128},  {0x70, "Volta", 64},    {0x72, "Xavier", 64},
    {0x75, "Turing", 64},   {0x80, "Ampere", 64},   {0x86, "Ampere", 128},  {0x87, "Ampere", 128},
    {0x89, "Ada", 128},     {0x90, "Hopper", 128},
};

// An unknown capability is taken for the newest listed.
const Architecture& architecture(int major, int minor) {
  // Example: capability 8.6 gives 8 * 16 + 6 = 0x86, the row with 128 cores per multiprocessor.
  const int key = major * 16 + minor;
  for (const Architecture& a : kArchitectures) {
    if (a.key == key) return a;
  }
  return kArchitectures[std::size(kArchitectures) - 1];
}

const char* computeModeText(int mode) {
  switch (mode) {
    case 0:
      return "Default.-";
    case 1:
      return "Exclusive.-";
    case 2:
      return "Prohibited.-";
    case 3:
      return "Exclusive Process.-";
    default:
      return "Unknown.-";
  }
}

std::string hex(unsigned value, int width) {
  char buffer[16];
  // Zero-padded upper-case hex of at least `width` digits: bus 10 with width 2 gives "0A".
  std::snprintf(buffer, sizeof buffer, "%0*X", width, value);
  return buffer;
}

// The version as CUDA encodes it (1000 major + 10 minor): "12.2".
std::string version(int v) {
  // Example: 12020 gives 12020 / 1000 = 12 and (12020 % 100) / 10 = 2, so "12.2"; the units digit
  // is dropped.
  return std::to_string(v / 1000) + "." + std::to_string((v % 100) / 10);
}

class Report {
 public:
  Report(GpuInfoSource& source, int minMajor, int minMinor)
      : s_(source), minMajor_(minMajor), minMinor_(minMinor) {}

  std::string build() {
    int count = 0;
    const int countError = s_.cudaDeviceCount(&count);
    // CUDA's count is taken first, but its error is only reported once both NVML checks pass;
    // nvmlUp_ tells finish whether a shutdown is owed.
    nvmlUp_ = s_.nvmlInit() == 0;
    if (!nvmlUp_) text_ += "\n    Pallisund : Failed to initialise nVidia's NVML library\n\n";

    unsigned nvmlCount = 0;
    // A failed init skips the count query, so both the init message and the retrieve message are
    // written.
    if (!nvmlUp_ || s_.nvmlDeviceCount(&nvmlCount) != 0) {
      text_ +=
          "\n    Pallisund : Failed to retrieve CUDA devices through nVidia's NVML library\n\n";
      return finish();
    }
    if (nvmlCount == 0) {
      text_ +=
          "\n    Pallisund : Failed to find any CUDA devices through nVidia's NVML library\n\n";
      return finish();
    }
    if (countError != 0) {
      text_ +=
          "\n    Pallisund : Failed to get the CUDA device count through nVidia's CUDA API. "
          "cudaGetDeviceCount() returned : " +
          std::to_string(countError) + ", " + s_.cudaErrorString(countError) + "\n\n";
      return finish();
    }
    if (count <= 0) {
      text_ += "\n    Pallisund : Found no available GPU device(s) that support CUDA\n\n";
      return finish();
    }

    int driver = 0, runtime = 0;
    // Their statuses are ignored: a failed query leaves 0 and prints "0.0".
    s_.cudaDriverVersion(&driver);
    s_.cudaRuntimeVersion(&runtime);
    text_ += "    Number of available CUDA GPUs : " + std::to_string(count) + "\n\n.-";
    text_ += "    CUDA - Driver ver : " + version(driver) + ", Runtime ver : " + version(runtime) +
             "\n\n.-";
    for (int device = 0; device < count; ++device) describeDevice(device, nvmlCount);
    if (count >= 2) describePeerAccess(count);
    text_ += "\n\n";
    return finish();
  }

 private:
  void cudaFailure(int error, const char* call) {
    text_ += "    Pallisund : CUDA error " + std::to_string(error) + " (" +
             s_.cudaErrorName(error) + ") from " + call + "\n";
  }

  // The NVML device on the same PCI slot, or -1.
  long nvmlIndexOf(const GpuProperties& p, unsigned nvmlCount) {
    // Devices whose PCI query fails are skipped; the NVML index found can differ from the CUDA
    // ordinal, which is why both are printed.
    for (unsigned k = 0; k < nvmlCount; ++k) {
      NvmlPciIds ids;
      if (s_.nvmlPciIds(k, &ids) != 0) continue;
      if (ids.domain == static_cast<unsigned>(p.pciDomain) &&
          ids.bus == static_cast<unsigned>(p.pciBus) &&
          ids.device == static_cast<unsigned>(p.pciDevice)) {
        return static_cast<long>(k);
      }
    }
    return -1;
  }

  void describeDevice(int device, unsigned nvmlCount) {
    GpuProperties p;
    const int error = s_.cudaProperties(device, &p);
    if (error != 0) {
      // Nothing else about this device can be trusted.
      cudaFailure(error, "cudaGetDeviceProperties(&prop[i], i)");
      return;
    }
    const long nvmlIndex = nvmlIndexOf(p, nvmlCount);
    const Architecture& arch = architecture(p.major, p.minor);
    const std::string cc = std::to_string(p.major) + "." + std::to_string(p.minor);
    text_ += "    GPU " + std::to_string(device) + ", " + p.name + ", " + arch.name + "\n\n.-";
    text_ += "    CC Major.Minor : " + cc + "\n.-";
    // Major is compared first: with a minimum of 7.5, capability 7.2 and 6.1 warn but 8.0 does
    // not.
    if (p.major < minMajor_ || (p.major == minMajor_ && p.minor < minMinor_)) {
      text_ += "    Pallisund requires CC " + std::to_string(minMajor_) + "." +
               std::to_string(minMinor_) + " (" + architecture(minMajor_, minMinor_).name +
               "), or higher. Found : " + cc + "\n.-";
    }
    int multiprocessors = 0;
    // Its status is ignored; on failure the count stays 0 and so does the total.
    s_.cudaMultiprocessors(device, &multiprocessors);
    const int cores = arch.coresPerMultiprocessor;
    text_ += std::to_string(multiprocessors) + " Multiprocessors (MP), " + std::to_string(cores) +
             " Cores / MP, " + std::to_string(static_cast<long long>(multiprocessors) * cores) +
             " Total Cores\n.-";
    text_ += "    1D Textures : " + std::to_string(p.maxTexture1D) +
             "    , 2D Textures : " + std::to_string(p.maxTexture2DWidth) + "\n.-";
    text_ += "    CUDA (deviceQuery) Device " + std::to_string(device) + ", PCIe: Domain " +
             std::to_string(p.pciDomain) + ":Bus " + std::to_string(p.pciBus) + ":ID " +
             std::to_string(p.pciDevice) + " (Dec.)\n.-";
    // The hex ids printed here are CUDA's; only the device index comes from NVML.
    text_ += "    NVML (nVidia-smi) Device " + std::to_string(nvmlIndex) + ", PCIe: Domain 0x" +
             hex(static_cast<unsigned>(p.pciDomain), 4) + ":Bus 0x" +
             hex(static_cast<unsigned>(p.pciBus), 2) + ":ID 0x" +
             hex(static_cast<unsigned>(p.pciDevice), 2) + " (Hex.)\n.-";
    int mode = -1;
    // A failed query forces -1, which prints as the unknown mode.
    if (s_.cudaComputeMode(device, &mode) != 0) mode = -1;
    text_ += std::string("\n    Compute Mode : ") + computeModeText(mode) + "\n";
  }

  void describePeerAccess(int count) {
    std::vector<int> capable;
    // Unlike describeDevice, a failed property read here drops the whole peer section, including
    // the devices after it.
    for (int device = 0; device < count; ++device) {
      GpuProperties p;
      const int error = s_.cudaProperties(device, &p);
      if (error != 0) {
        cudaFailure(error, "cudaGetDeviceProperties(&prop[i], i)");
        return;
      }
      if (p.major >= 2) capable.push_back(device);
    }
    if (capable.size() < 2) return;
    // Every ordered pair is tested in both directions: three capable devices give six lines.
    for (int a : capable) {
      for (int b : capable) {
        if (a == b) continue;
        int canAccess = 0;
        const int error = s_.cudaCanAccessPeer(a, b, &canAccess);
        if (error != 0) {
          cudaFailure(error, "cudaDeviceCanAccessPeer(&can_access_peer, gpuid[i], gpuid[j])");
          // Lines already written stay; the remaining pairs are not tested.
          return;
        }
        text_ += "\n    Peer-to-Peer GPU access from : " + std::string(" (Dev ") +
                 std::to_string(a) + ") to : " + " (Dev " + std::to_string(b) + ")" +
                 (canAccess != 0 ? " - Yes.\n" : " - No.\n");
      }
    }
  }

  // Every path ends here: an initialised NVML is always shut down.
  std::string finish() {
    if (nvmlUp_) {
      const int error = s_.nvmlShutdown();
      // A failed shutdown is appended, but the text is still returned.
      if (error != 0) {
        text_ +=
            "\nPallisund : Failed to shutdown the NVML library. Error : " + std::to_string(error) +
            "\n\n";
      }
    }
    return text_;
  }

  GpuInfoSource& s_;
  int minMajor_, minMinor_;
  bool nvmlUp_ = false;
  std::string text_;
};

}  // namespace

// A fresh Report per call, so text and NVML state never carry over between reports.
std::string buildGpuReport(GpuInfoSource& source, int minMajor, int minMinor) {
  return Report(source, minMajor, minMinor).build();
}

}  // namespace pv
