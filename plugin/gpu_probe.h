// The GPU probe run once while the library loads, and its process-wide result.
#pragma once

namespace pv {

// Outcome of the probe.
enum GpuProbeStatus : int {
  kProbeUsable = 1,
  kProbeNoDevice = 0,
  kProbeCountFailed = -1,
  kProbeNvmlInitFailed = -2,
  kProbeAllRejected = -3,
  kProbeNvmlShutdownFailed = -5,
};

// The runtime calls the probe makes; each returns 0 on success. Split out so
// that the decision logic can be exercised against scripted answers.
class GpuProbeCalls {
 public:
  virtual int nvmlInit() = 0;
  virtual int nvmlDeviceCount(unsigned* count) = 0;
  virtual int nvmlShutdown() = 0;
  virtual int cudaDeviceCount(int* count) = 0;
  virtual int cudaComputeMode(int device, int* mode) = 0;
  virtual int cudaCapabilityMajor(int device, int* major) = 0;
  virtual int cudaCapabilityMinor(int device, int* minor) = 0;
  virtual int cudaProperties(int device) = 0;

 protected:
  ~GpuProbeCalls() = default;
};

// The compute mode in which no context may be created on a device.
constexpr int kComputeModeProhibited = 2;

// Runs the probe. A device passes when its compute mode allows use, its
// capability is at least minMajor.minMinor (the lowest architecture the
// bundle carries code for) and its properties can be read.
int probeGpuDevices(GpuProbeCalls& calls, int minMajor, int minMinor);

// Set once while the library loads, from the real CUDA runtime and NVML.
extern const int gGpuProbeStatus;

}  // namespace pv
