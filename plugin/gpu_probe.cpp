#include "plugin/gpu_probe.h"

namespace pv {

namespace {

bool devicePasses(GpuProbeCalls& calls, int device, int minMajor, int minMinor) {
  int mode = 0;
  if (calls.cudaComputeMode(device, &mode) != 0 || mode == kComputeModeProhibited) {
    return false;
  }
  int major = 0;
  if (calls.cudaCapabilityMajor(device, &major) != 0) return false;
  int minor = 0;
  if (calls.cudaCapabilityMinor(device, &minor) != 0) return false;
  // Compared as a (major, minor) pair: the GPU needs code the bundle carries.
  if (major < minMajor || (major == minMajor && minor < minMinor)) return false;
  return calls.cudaProperties(device) == 0;
}

}  // namespace

int probeGpuDevices(GpuProbeCalls& calls, int minMajor, int minMinor) {
  if (calls.nvmlInit() != 0) return kProbeNvmlInitFailed;

  unsigned nvmlCount = 0;
  if (calls.nvmlDeviceCount(&nvmlCount) != 0) return kProbeCountFailed;
  if (nvmlCount == 0) return kProbeNoDevice;

  int cudaCount = 0;
  if (calls.cudaDeviceCount(&cudaCount) != 0) return kProbeCountFailed;
  if (cudaCount <= 0) return kProbeNoDevice;

  int usable = 0;
  for (int device = 0; device < cudaCount; ++device) {
    if (devicePasses(calls, device, minMajor, minMinor)) ++usable;
  }
  if (usable <= 0) return kProbeAllRejected;

  // NVML is shut down only once a device passed; the earlier exits leave it
  // initialised, which is harmless for the life of the process.
  if (calls.nvmlShutdown() != 0) return kProbeNvmlShutdownFailed;
  return kProbeUsable;
}

}  // namespace pv
