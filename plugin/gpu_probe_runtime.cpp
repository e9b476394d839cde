// The load-time probe against the real CUDA runtime and NVML.
#include <cuda_runtime.h>

#include "nvml/loader.h"
#include "plugin/gpu_probe.h"
#include "pv_build_info.h"

namespace pv {

namespace {

class RuntimeCalls final : public GpuProbeCalls {
 public:
  int nvmlInit() override { return nvml::nvmlInit_v2(); }
  int nvmlDeviceCount(unsigned* count) override { return nvml::nvmlDeviceGetCount_v2(count); }
  int nvmlShutdown() override { return nvml::nvmlShutdown(); }
  int cudaDeviceCount(int* count) override { return cudaGetDeviceCount(count); }
  int cudaComputeMode(int device, int* mode) override {
    return cudaDeviceGetAttribute(mode, cudaDevAttrComputeMode, device);
  }
  int cudaCapabilityMajor(int device, int* major) override {
    return cudaDeviceGetAttribute(major, cudaDevAttrComputeCapabilityMajor, device);
  }
  int cudaCapabilityMinor(int device, int* minor) override {
    return cudaDeviceGetAttribute(minor, cudaDevAttrComputeCapabilityMinor, device);
  }
  int cudaProperties(int device) override {
    cudaDeviceProp properties{};
    return cudaGetDeviceProperties(&properties, device);
  }
};

int probeAtLoad() noexcept {
  // Runs while the host loads the library: nothing may escape.
  try {
    RuntimeCalls calls;
    const int status = probeGpuDevices(calls, PV_MIN_COMPUTE_MAJOR, PV_MIN_COMPUTE_MINOR);
    // Leave no probe error behind for the first render to trip over.
    cudaGetLastError();
    return status;
  } catch (...) {
    return kProbeCountFailed;
  }
}

}  // namespace

const int gGpuProbeStatus = probeAtLoad();

}  // namespace pv
