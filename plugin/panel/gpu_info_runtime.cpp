// The GPU report's queries against the CUDA runtime and NVML (opened at run
// time; a missing library fails its initialisation).
#include <cuda_runtime.h>

#include "nvml/loader.h"
#include "plugin/panel/gpu_report.h"

namespace pv {

namespace {

// Adapts GpuInfoSource to the machine's CUDA runtime and the nvml:: loader; each method forwards
// one query and returns the library's own status as an int, so 0 still means success.
class RuntimeGpuInfo final : public GpuInfoSource {
 public:
  int cudaDeviceCount(int* count) override { return cudaGetDeviceCount(count); }
  std::string cudaErrorString(int error) override {
    const char* text = cudaGetErrorString(static_cast<cudaError_t>(error));
    // A null pointer becomes an empty string, since building a std::string from null is undefined.
    return text != nullptr ? text : "";
  }
  std::string cudaErrorName(int error) override {
    const char* text = cudaGetErrorName(static_cast<cudaError_t>(error));
    return text != nullptr ? text : "";
  }
  int cudaDriverVersion(int* version) override { return cudaDriverGetVersion(version); }
  int cudaRuntimeVersion(int* version) override { return cudaRuntimeGetVersion(version); }
  int cudaProperties(int device, GpuProperties* out) override {
    cudaDeviceProp p{};
    const cudaError_t error = cudaGetDeviceProperties(&p, device);
    if (error != cudaSuccess) return error;
    // Terminating the last byte first keeps the copy into std::string inside the fixed-size name
    // array even when the name fills it.
    p.name[sizeof p.name - 1] = '\0';
    out->name = p.name;
    out->major = p.major;
    out->minor = p.minor;
    out->pciDomain = p.pciDomainID;
    out->pciBus = p.pciBusID;
    out->pciDevice = p.pciDeviceID;
    out->maxTexture1D = p.maxTexture1D;
    // Only the width of the 2D texture limit is kept.
    out->maxTexture2DWidth = p.maxTexture2D[0];
    return cudaSuccess;
  }
  int cudaComputeMode(int device, int* mode) override {
    return cudaDeviceGetAttribute(mode, cudaDevAttrComputeMode, device);
  }
  int cudaMultiprocessors(int device, int* count) override {
    return cudaDeviceGetAttribute(count, cudaDevAttrMultiProcessorCount, device);
  }
  int cudaCanAccessPeer(int device, int peer, int* canAccess) override {
    // The interface takes the result last, while cudaDeviceCanAccessPeer takes it first.
    return cudaDeviceCanAccessPeer(canAccess, device, peer);
  }
  int nvmlInit() override { return nvml::nvmlInit_v2(); }
  int nvmlDeviceCount(unsigned* count) override { return nvml::nvmlDeviceGetCount_v2(count); }
  int nvmlPciIds(unsigned index, NvmlPciIds* ids) override {
    nvmlDevice_t device = nullptr;
    // PCI data needs the device handle, so the handle comes first; either failure returns NVML's
    // code and leaves `ids` untouched.
    nvmlReturn_t r = nvml::nvmlDeviceGetHandleByIndex_v2(index, &device);
    if (r != NVML_SUCCESS) return r;
    nvmlPciInfo_t pci{};
    r = nvml::nvmlDeviceGetPciInfo_v3(device, &pci);
    if (r != NVML_SUCCESS) return r;
    ids->domain = pci.domain;
    ids->bus = pci.bus;
    ids->device = pci.device;
    return NVML_SUCCESS;
  }
  int nvmlShutdown() override { return nvml::nvmlShutdown(); }
};

}  // namespace

GpuInfoSource& runtimeGpuInfo() {
  // One function-local instance, built on first use, serves every caller; it holds no state of its
  // own.
  static RuntimeGpuInfo info;
  return info;
}

}  // namespace pv
