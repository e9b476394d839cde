// Prints what the CUDA stand-in and NVML report, for the environment tests.
#include <cuda_runtime.h>

#include <cstdio>

#include "cuda_cpu/control.h"
#include "nvml/loader.h"

int main() {
  int count = 0;
  const cudaError_t countResult = cudaGetDeviceCount(&count);
  std::printf("count %d %d\n", countResult, count);
  for (int i = 0; i < count; ++i) {
    int major = 0, minor = 0, mode = 0, sm = 0, domain = 0, bus = 0, device = 0;
    cudaDeviceGetAttribute(&major, cudaDevAttrComputeCapabilityMajor, i);
    cudaDeviceGetAttribute(&minor, cudaDevAttrComputeCapabilityMinor, i);
    cudaDeviceGetAttribute(&mode, cudaDevAttrComputeMode, i);
    cudaDeviceGetAttribute(&sm, cudaDevAttrMultiProcessorCount, i);
    cudaDeviceGetAttribute(&domain, cudaDevAttrPciDomainId, i);
    cudaDeviceGetAttribute(&bus, cudaDevAttrPciBusId, i);
    cudaDeviceGetAttribute(&device, cudaDevAttrPciDeviceId, i);
    cudaDeviceProp prop{};
    const cudaError_t props = cudaGetDeviceProperties(&prop, i);
    std::printf("device %d %d.%d mode %d sm %d pci %d:%d:%d props %d name %s\n", i, major, minor,
                mode, sm, domain, bus, device, props, prop.name);
  }
  int driver = 0, runtime = 0;
  cudaDriverGetVersion(&driver);
  cudaRuntimeGetVersion(&runtime);
  std::printf("versions %d %d\n", driver, runtime);
  void* p[3] = {};
  std::printf("allocations");
  for (void*& q : p) std::printf(" %d", cudaMalloc(&q, 4));
  std::printf("\n");
  // What the next device sums are scripted to do (0 run, 1 system error,
  // 2 bad_alloc).
  std::printf("sums");
  for (int i = 0; i < 3; ++i)
    std::printf(" %d", static_cast<int>(cuda_cpu::detail::beginDeviceSum(nullptr, 0)));
  std::printf("\n");

  using namespace pv::nvml;
  const nvmlReturn_t init = nvmlInit_v2();
  unsigned n = 0;
  const nvmlReturn_t countNvml = nvmlDeviceGetCount_v2(&n);
  std::printf("nvml init %d count %d %u", init, countNvml, n);
  nvmlDevice_t handle = nullptr;
  nvmlPciInfo_t pci{};
  if (n > 0 && nvmlDeviceGetHandleByIndex_v2(0, &handle) == NVML_SUCCESS &&
      nvmlDeviceGetPciInfo_v3(handle, &pci) == NVML_SUCCESS)
    std::printf(" pci %u:%u:%u", pci.domain, pci.bus, pci.device);
  std::printf(" shutdown %d\n", nvmlShutdown());
  return 0;
}
