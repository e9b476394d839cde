// The GPU report: what the CUDA runtime and NVML say about the machine's
// GPUs, as the text support staff read. Built from a source of GPU
// information so that any machine can be scripted.
#pragma once

#include <string>

namespace pv {

struct GpuProperties {
  std::string name;
  int major = 0, minor = 0;  // compute capability
  int pciDomain = 0, pciBus = 0, pciDevice = 0;
  int maxTexture1D = 0;
  int maxTexture2DWidth = 0;
};

struct NvmlPciIds {
  unsigned domain = 0, bus = 0, device = 0;
};

// The queries the report makes. CUDA calls return a cudaError_t value and
// NVML calls an nvmlReturn_t value, 0 for success in both.
class GpuInfoSource {
 public:
  virtual int cudaDeviceCount(int* count) = 0;
  virtual std::string cudaErrorString(int error) = 0;
  virtual std::string cudaErrorName(int error) = 0;
  virtual int cudaDriverVersion(int* version) = 0;
  virtual int cudaRuntimeVersion(int* version) = 0;
  virtual int cudaProperties(int device, GpuProperties* properties) = 0;
  virtual int cudaComputeMode(int device, int* mode) = 0;
  virtual int cudaMultiprocessors(int device, int* count) = 0;
  virtual int cudaCanAccessPeer(int device, int peer, int* canAccess) = 0;
  virtual int nvmlInit() = 0;
  virtual int nvmlDeviceCount(unsigned* count) = 0;
  // The PCI ids of NVML's device `index` (its handle, then its PCI data).
  virtual int nvmlPciIds(unsigned index, NvmlPciIds* ids) = 0;
  virtual int nvmlShutdown() = 0;

 protected:
  ~GpuInfoSource() = default;
};

// The whole report. `minMajor`.`minMinor` is the lowest compute capability
// the plug-in runs on. NVML is shut down whenever it was initialised.
std::string buildGpuReport(GpuInfoSource& source, int minMajor, int minMinor);

// The machine's own CUDA runtime and NVML.
GpuInfoSource& runtimeGpuInfo();

}  // namespace pv
