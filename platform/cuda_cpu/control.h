// Scripting the CPU stand-in of CUDA for tests.
//
// Everything here is process-wide state shared by every module that links the
// stand-in (test executables, the headless host and the plug-in bundle it
// loads). Without scripting the stand-in shows one healthy device:
// compute capability 8.6, named "CPU stand-in", default compute mode, PCI
// domain 0 bus 1 device 0; driver and runtime version 12080.
//
// A separate process (ofx-host runs) is scripted through the environment,
// read once, at the first call into the stand-in:
//
//   PV_CUDA_CPU_DEVICES   the device list. Empty: no device (the count is 0
//                         and succeeds). "error=<code>": cudaGetDeviceCount
//                         fails with that cudaError_t value. Otherwise
//                         devices separated by ';', each a ','-separated
//                         list of key=value, unset keys keeping the default:
//                           cc=<major>.<minor>  mode=<compute mode 0..3>
//                           name=<text without ',' or ';'>
//                           domain=<n> bus=<n> pcidev=<n>   (PCI ids)
//                           sm=<multiprocessors>  tex1d=<n>  tex2d=<w>x<h>
//                           peer=<0|1>   (can access the other devices)
//                           fail=<query>[+<query>...] with query one of
//                             props mode major minor sm peer
//                           err=<code>   (what a failing query returns,
//                                         default cudaErrorUnknown)
//                         e.g. "cc=5.2;cc=8.6,sm=84,bus=101,fail=props"
//   PV_CUDA_CPU_VERSIONS  "<driver>,<runtime>", e.g. "12020,11060"
//   PV_CUDA_CPU_FAIL_ALLOC  k: the k-th cudaMalloc of the process fails
//   PV_CUDA_CPU_FAIL_LAUNCH k: the k-th kernel launch of the process is
//                         rejected (see failLaunch)
//   PV_CUDA_CPU_FAIL_SUM  "k" or "k,bad_alloc": the k-th device sum throws
//                         thrust::system::system_error (or Thrust's bad_alloc)
//
// A malformed value stops the process with a message naming the variable.
#pragma once

#include <cuda_runtime.h>

#include <cstddef>
#include <string>
#include <vector>

namespace cuda_cpu::control {

// Queries of one device that can be scripted to fail.
enum Query : unsigned {
  QueryProperties = 1u << 0,       // cudaGetDeviceProperties
  QueryComputeMode = 1u << 1,      // cudaDeviceGetAttribute(cudaDevAttrComputeMode)
  QueryMajor = 1u << 2,            // ... cudaDevAttrComputeCapabilityMajor
  QueryMinor = 1u << 3,            // ... cudaDevAttrComputeCapabilityMinor
  QueryMultiProcessors = 1u << 4,  // ... cudaDevAttrMultiProcessorCount
  QueryPeerAccess = 1u << 5,       // cudaDeviceCanAccessPeer from this device
};

struct Device {
  std::string name = "CPU stand-in";
  int major = 8;
  int minor = 6;
  int computeMode = cudaComputeModeDefault;
  int pciDomain = 0;
  int pciBus = 1;
  int pciDevice = 0;
  int multiProcessors = 28;
  int maxTexture1D = 131072;
  int maxTexture2D[2] = {131072, 65536};
  int maxTexture3D[3] = {16384, 16384, 16384};
  size_t totalGlobalMem = size_t(8) << 30;
  int clockRate = 1700000;  // kHz
  bool canAccessPeer = true;
  unsigned failing = 0;  // Query bits
  cudaError_t failure = cudaErrorUnknown;
};

// Back to the unscripted defaults (one healthy device, nothing failing,
// recording off and cleared). The environment is not read again.
CUDA_CPU_API void reset();

CUDA_CPU_API void setDevices(const std::vector<Device>& devices);  // clears a count error
CUDA_CPU_API std::vector<Device> devices();
CUDA_CPU_API void setDeviceCountError(cudaError_t error);  // cudaSuccess clears it
CUDA_CPU_API void setVersions(int driver, int runtime);

// The k-th cudaMalloc from now fails with cudaErrorMemoryAllocation (k >= 1;
// 0 cancels). Only that one call fails.
CUDA_CPU_API void failAllocation(int k);

// The k-th kernel launch from now is rejected as a GPU rejects a launch it
// cannot run (cudaErrorLaunchOutOfResources in the caller's last error;
// the kernel does not run; the log marks it rejected). k >= 1; 0 cancels.
CUDA_CPU_API void failLaunch(int k);

// Record-only mode, for measuring what a render queues without paying for
// it: kernel launches are checked and recorded but do not run, and copies
// and memsets are checked and recorded but move no data. Allocations, frees
// and device sums behave as usual. Off after reset().
CUDA_CPU_API void setRecordOnly(bool on);

// The k-th cudaMemcpy/cudaMemcpyAsync from now fails with
// cudaErrorIllegalAddress and copies nothing (k >= 1; 0 cancels).
CUDA_CPU_API void failCopy(int k);

// The k-th cudaStreamSynchronize/cudaDeviceSynchronize from now reports
// cudaErrorLaunchFailure, as a wait does when queued work failed on the
// device (k >= 1; 0 cancels).
CUDA_CPU_API void failWait(int k);

enum class SumFailure { None, SystemError, BadAlloc };
// The k-th device sum from now throws (k >= 1; 0 or SumFailure::None cancels).
CUDA_CPU_API void failDeviceSum(int k, SumFailure failure = SumFailure::SystemError);

// Device memory currently allocated.
CUDA_CPU_API size_t liveAllocations();
CUDA_CPU_API size_t liveBytes();

// The recording log.
struct Event {
  enum Kind { Launch, Malloc, Free, Memcpy, Memset, DeviceSum } kind;
  std::string name;                    // Launch: kernel name
  dim3 grid, block;                    // Launch
  std::vector<std::string> arguments;  // Launch: each argument formatted
  bool rejected = false;               // Launch: configuration rejected, nothing ran
  const void* pointer = nullptr;  // Malloc/Free/Memset/DeviceSum: the device pointer; Memcpy: dst
  const void* source = nullptr;   // Memcpy
  size_t bytes = 0;               // Malloc/Memcpy/Memset bytes; DeviceSum: element count
  int copyKind = 0;               // Memcpy: cudaMemcpyKind
  bool failed = false;            // Malloc/Free/Memcpy/Memset/DeviceSum: the call failed

  CUDA_CPU_API std::string describe()
      const;  // one line, e.g. "launch k grid(2,1,1) block(1024,1,1) (0x..., 3)"
};
CUDA_CPU_API void startRecording();  // clears the log
CUDA_CPU_API void stopRecording();
CUDA_CPU_API void clearRecording();
CUDA_CPU_API std::vector<Event> recording();

}  // namespace cuda_cpu::control

namespace cuda_cpu::detail {
// Used by the device sum (gpu/device_sum.cu): records the sum and tells
// whether it must fail. IllegalAddress when the range is not device memory.
enum class SumOutcome { Run, SystemError, BadAlloc, IllegalAddress };
CUDA_CPU_API SumOutcome beginDeviceSum(const float* plane, size_t count);
}  // namespace cuda_cpu::detail
