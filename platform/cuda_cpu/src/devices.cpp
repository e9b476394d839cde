// Scripted devices: the device list, its queries, versions and peer access,
// and the environment that scripts them in another process.
#include "state.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace cuda_cpu {
namespace {

// Prints the variable and its raw value to stderr and aborts the process, so a script that cannot
// be read never runs with only part of its settings applied.
[[noreturn]] void badEnvironment(const char* variable, const std::string& value) {
  std::fprintf(stderr, "cuda_cpu: cannot read %s=\"%s\" (format: platform/cuda_cpu/control.h)\n",
               variable, value.c_str());
  std::abort();
}

// Empty pieces are kept and at least one piece is always returned: "a;;b" gives "a", "", "b", and
// an empty text gives one empty string.
std::vector<std::string> split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    const size_t end = text.find(separator, start);
    // On the last piece end is npos, so end - start wraps to a huge count, which substr clamps to
    // the rest of the text.
    parts.push_back(text.substr(start, end - start));
    if (end == std::string::npos) return parts;
    start = end + 1;
  }
}

// Parses base 10 and succeeds only when strtol consumed every character, so "12x" and "" fail
// while a leading sign or leading whitespace is accepted.
bool toLong(const std::string& text, long& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  out = std::strtol(text.c_str(), &end, 10);
  return *end == '\0';
}

// Any text toLong rejects aborts through badEnvironment; otherwise the value is narrowed to int
// with a plain cast.
int number(const char* variable, const std::string& text) {
  long v = 0;
  if (!toLong(text, v)) badEnvironment(variable, text);
  return static_cast<int>(v);
}

// Starts from a default Device and overrides only the fields named in comma-separated key=value
// items. For example "cc=8.6,sm=84,fail=major+peer" sets major 8, minor 6, 84 multiprocessors and
// the major and peer query bits. An unknown key, a missing '=', or a bad number aborts, and the
// message shows the whole spec.
control::Device parseDevice(const char* var, const std::string& spec) {
  control::Device d;
  // An empty entry, such as the middle one in "a;;b", yields a device with every default.
  if (spec.empty()) return d;
  for (const std::string& item : split(spec, ',')) {
    const size_t eq = item.find('=');
    if (eq == std::string::npos) badEnvironment(var, spec);
    // Only the first '=' splits the item, so a value such as a name may itself contain '='.
    const std::string key = item.substr(0, eq), value = item.substr(eq + 1);
    if (key == "cc") {
      // "8.6" gives 8 and 6; "8" aborts for the missing dot, and "8.6.1" aborts because "6.1" is
      // not a whole number.
      const size_t dot = value.find('.');
      if (dot == std::string::npos) badEnvironment(var, spec);
      d.major = number(var, value.substr(0, dot));
      d.minor = number(var, value.substr(dot + 1));
    } else if (key == "mode") {
      d.computeMode = number(var, value);
    } else if (key == "name") {
      d.name = value;
    } else if (key == "domain") {
      d.pciDomain = number(var, value);
    } else if (key == "bus") {
      d.pciBus = number(var, value);
    } else if (key == "pcidev") {
      d.pciDevice = number(var, value);
    } else if (key == "sm") {
      d.multiProcessors = number(var, value);
    } else if (key == "tex1d") {
      d.maxTexture1D = number(var, value);
    } else if (key == "tex2d") {
      // Width and height are split at the first 'x', as in "4096x2048".
      const size_t x = value.find('x');
      if (x == std::string::npos) badEnvironment(var, spec);
      d.maxTexture2D[0] = number(var, value.substr(0, x));
      d.maxTexture2D[1] = number(var, value.substr(x + 1));
    } else if (key == "peer") {
      // Any non-zero number turns peer access on.
      d.canAccessPeer = number(var, value) != 0;
    } else if (key == "err") {
      // This code is what the queries named by "fail" return; the number is used as the error code
      // as is.
      d.failure = static_cast<cudaError_t>(number(var, value));
    } else if (key == "fail") {
      // Query names joined by '+' are ORed into the failing mask, and each must be one of the six
      // names in the table, or the process aborts.
      for (const std::string& q : split(value, '+')) {
        static const std::pair<const char*, unsigned> kQueries[] = {
            {"props", control::QueryProperties},   {"mode", control::QueryComputeMode},
            {"major", control::QueryMajor},        {"minor", control::QueryMinor},
            {"sm", control::QueryMultiProcessors}, {"peer", control::QueryPeerAccess}};
        bool known = false;
        for (const auto& [qname, bit] : kQueries)
          if (q == qname) d.failing |= bit, known = true;
        if (!known) badEnvironment(var, spec);
      }
    } else {
      badEnvironment(var, spec);
    }
  }
  return d;
}

// Each variable that is present overrides what resetPlatform set, and an absent variable leaves it
// alone. platform() is the only caller here, so the script is read once per process. resetPlatform
// alone does not reapply it.
void applyEnvironment(Platform& p) {
  if (const char* v = std::getenv("PV_CUDA_CPU_DEVICES")) {
    const std::string text = v;
    // Setting the variable at all removes the default device, so an empty value means zero
    // devices.
    p.devices.clear();
    // "error=N" makes cudaGetDeviceCount fail with N and leaves no devices; any other text is a
    // ';'-separated list of device specs.
    if (text.rfind("error=", 0) == 0) {
      p.countError = static_cast<cudaError_t>(number("PV_CUDA_CPU_DEVICES", text.substr(6)));
    } else if (!text.empty()) {
      for (const std::string& spec : split(text, ';'))
        p.devices.push_back(parseDevice("PV_CUDA_CPU_DEVICES", spec));
    }
    // Keeps one peer set per device, so peersEnabled[device] is in range for every valid ordinal.
    p.peersEnabled.assign(p.devices.size(), {});
  }
  if (const char* v = std::getenv("PV_CUDA_CPU_VERSIONS")) {
    const std::vector<std::string> parts = split(v, ',');
    // Must be exactly "driver,runtime", for example "12080,12080".
    if (parts.size() != 2) badEnvironment("PV_CUDA_CPU_VERSIONS", v);
    p.driverVersion = number("PV_CUDA_CPU_VERSIONS", parts[0]);
    p.runtimeVersion = number("PV_CUDA_CPU_VERSIONS", parts[1]);
  }
  if (const char* v = std::getenv("PV_CUDA_CPU_FAIL_ALLOC")) {
    // 0 leaves the failure off, as resetPlatform does, and negative counts abort.
    p.allocationsUntilFailure = number("PV_CUDA_CPU_FAIL_ALLOC", v);
    if (p.allocationsUntilFailure < 0) badEnvironment("PV_CUDA_CPU_FAIL_ALLOC", v);
  }
  if (const char* v = std::getenv("PV_CUDA_CPU_FAIL_LAUNCH")) {
    // As scriptedRejection counts it, 3 rejects the third launch from here on; after that the
    // counter stays at 0.
    p.launchesUntilFailure = number("PV_CUDA_CPU_FAIL_LAUNCH", v);
    if (p.launchesUntilFailure < 0) badEnvironment("PV_CUDA_CPU_FAIL_LAUNCH", v);
  }
  if (const char* v = std::getenv("PV_CUDA_CPU_FAIL_SUM")) {
    const std::vector<std::string> parts = split(v, ',');
    // Accepts "k" or "k,kind". split always yields at least one piece, so parts[0] exists even for
    // an empty value.
    if (parts.size() > 2) badEnvironment("PV_CUDA_CPU_FAIL_SUM", v);
    p.sumsUntilFailure = number("PV_CUDA_CPU_FAIL_SUM", parts[0]);
    if (p.sumsUntilFailure < 0) badEnvironment("PV_CUDA_CPU_FAIL_SUM", v);
    // The failure kind is set to SystemError even when k is 0; only "system" and "bad_alloc" are
    // accepted as a second piece.
    p.sumFailure = control::SumFailure::SystemError;
    if (parts.size() == 2) {
      if (parts[1] == "bad_alloc")
        p.sumFailure = control::SumFailure::BadAlloc;
      else if (parts[1] != "system")
        badEnvironment("PV_CUDA_CPU_FAIL_SUM", v);
    }
  }
}

// Looks up a device for a query; fails with the scripted error when the
// query is scripted to fail.
cudaError_t queryDevice(Platform& p, int device, unsigned query, control::Device*& out) {
  // The ordinal is checked before any failure bit, so an out-of-range device gives
  // cudaErrorInvalidDevice even when failures are scripted. A query of 0 matches no bit and only
  // checks the ordinal. out is set both on success and on a scripted failure.
  if (device < 0 || device >= static_cast<int>(p.devices.size())) return cudaErrorInvalidDevice;
  out = &p.devices[device];
  if (out->failing & query) return out->failure;
  return cudaSuccess;
}

}  // namespace

// Restores the state that applyEnvironment starts from, with one default device and every failure
// counter at 0.
void resetPlatform(Platform& p) {
  p.devices.assign(1, control::Device{});
  p.peersEnabled.assign(1, {});
  p.countError = cudaSuccess;
  p.driverVersion = 12080;
  p.runtimeVersion = 12080;
  p.allocationsUntilFailure = 0;
  p.launchesUntilFailure = 0;
  p.copiesUntilFailure = 0;
  p.waitsUntilFailure = 0;
  p.sumsUntilFailure = 0;
  p.sumFailure = control::SumFailure::None;
}

Platform& platform() {
  // A function-local static is initialised once, even with racing threads, so the environment is
  // parsed exactly once, before any caller can lock the mutex.
  static Platform* p = [] {
    auto* created = new Platform;  // never destroyed: used until the process ends
    resetPlatform(*created);
    applyEnvironment(*created);
    return created;
  }();
  return *p;
}

int& currentDevice() {
  // Each host thread starts at device 0. The value is checked only in cudaSetDevice, so after
  // setDevices shrinks the list it can be out of range; queryDevice then rejects it.
  thread_local int device = 0;
  return device;
}

}  // namespace cuda_cpu

using namespace cuda_cpu;

cudaError_t cudaGetDeviceCount(int* count) {
  if (!count) return setError(cudaErrorInvalidValue);
  Platform& p = platform();
  std::lock_guard lock(p.mutex);
  // A scripted count error takes precedence, reports 0 devices, and is recorded as the last error.
  if (p.countError != cudaSuccess) {
    *count = 0;
    return setError(p.countError);
  }
  *count = static_cast<int>(p.devices.size());
  return cudaSuccess;
}

cudaError_t cudaGetDevice(int* device) {
  // Reads only this thread's ordinal, with no platform lock.
  if (!device) return setError(cudaErrorInvalidValue);
  *device = currentDevice();
  return cudaSuccess;
}

cudaError_t cudaSetDevice(int device) {
  Platform& p = platform();
  std::lock_guard lock(p.mutex);
  if (device < 0 || device >= static_cast<int>(p.devices.size()))
    return setError(cudaErrorInvalidDevice);
  currentDevice() = device;
  return cudaSuccess;
}

cudaError_t cudaGetDeviceProperties(cudaDeviceProp* prop, int device) {
  if (!prop) return setError(cudaErrorInvalidValue);
  Platform& p = platform();
  std::lock_guard lock(p.mutex);
  control::Device* d = nullptr;
  if (const cudaError_t e = queryDevice(p, device, control::QueryProperties, d)) return setError(e);
  // Filled in a zeroed local and copied out only at the end, so *prop is untouched on any failure.
  cudaDeviceProp out{};
  // snprintf truncates a long name to fit out.name and always leaves it null-terminated.
  std::snprintf(out.name, sizeof out.name, "%s", d->name.c_str());
  out.totalGlobalMem = d->totalGlobalMem;
  out.sharedMemPerBlock = 48 * 1024;
  out.regsPerBlock = 65536;
  out.warpSize = 32;
  out.maxThreadsPerBlock = 1024;
  out.maxThreadsDim[0] = 1024, out.maxThreadsDim[1] = 1024, out.maxThreadsDim[2] = 64;
  out.maxGridSize[0] = 2147483647, out.maxGridSize[1] = 65535, out.maxGridSize[2] = 65535;
  out.clockRate = d->clockRate;
  out.totalConstMem = 65536;
  out.major = d->major;
  out.minor = d->minor;
  out.multiProcessorCount = d->multiProcessors;
  out.computeMode = d->computeMode;
  out.maxTexture1D = d->maxTexture1D;
  out.maxTexture2D[0] = d->maxTexture2D[0], out.maxTexture2D[1] = d->maxTexture2D[1];
  for (int i = 0; i < 3; ++i) out.maxTexture3D[i] = d->maxTexture3D[i];
  out.pciBusID = d->pciBus;
  out.pciDeviceID = d->pciDevice;
  out.pciDomainID = d->pciDomain;
  out.maxThreadsPerMultiProcessor = 1536;
  *prop = out;
  return cudaSuccess;
}

cudaError_t cudaDeviceGetAttribute(int* value, cudaDeviceAttr attr, int device) {
  if (!value) return setError(cudaErrorInvalidValue);
  // Only these four attributes can be scripted to fail; every other attribute uses 0, which checks
  // just the ordinal. An unsupported attribute on a bad device therefore reports
  // cudaErrorInvalidDevice, not cudaErrorInvalidValue.
  unsigned query = 0;
  switch (attr) {
    case cudaDevAttrComputeMode:
      query = control::QueryComputeMode;
      break;
    case cudaDevAttrComputeCapabilityMajor:
      query = control::QueryMajor;
      break;
    case cudaDevAttrComputeCapabilityMinor:
      query = control::QueryMinor;
      break;
    case cudaDevAttrMultiProcessorCount:
      query = control::QueryMultiProcessors;
      break;
    default:
      break;
  }
  Platform& p = platform();
  std::lock_guard lock(p.mutex);
  control::Device* d = nullptr;
  if (const cudaError_t e = queryDevice(p, device, query, d)) return setError(e);
  switch (attr) {
    case cudaDevAttrMaxThreadsPerBlock:
      *value = 1024;
      break;
    case cudaDevAttrMaxBlockDimX:
      *value = 1024;
      break;
    case cudaDevAttrMaxBlockDimY:
      *value = 1024;
      break;
    case cudaDevAttrMaxBlockDimZ:
      *value = 64;
      break;
    case cudaDevAttrMaxGridDimX:
      *value = 2147483647;
      break;
    case cudaDevAttrMaxGridDimY:
      *value = 65535;
      break;
    case cudaDevAttrMaxGridDimZ:
      *value = 65535;
      break;
    case cudaDevAttrMaxSharedMemoryPerBlock:
      *value = 48 * 1024;
      break;
    case cudaDevAttrTotalConstantMemory:
      *value = 65536;
      break;
    case cudaDevAttrWarpSize:
      *value = 32;
      break;
    case cudaDevAttrMaxRegistersPerBlock:
      *value = 65536;
      break;
    case cudaDevAttrClockRate:
      *value = d->clockRate;
      break;
    case cudaDevAttrMultiProcessorCount:
      *value = d->multiProcessors;
      break;
    case cudaDevAttrIntegrated:
      *value = 0;
      break;
    case cudaDevAttrComputeMode:
      *value = d->computeMode;
      break;
    case cudaDevAttrMaxTexture1DWidth:
      *value = d->maxTexture1D;
      break;
    case cudaDevAttrMaxTexture2DWidth:
      *value = d->maxTexture2D[0];
      break;
    case cudaDevAttrMaxTexture2DHeight:
      *value = d->maxTexture2D[1];
      break;
    case cudaDevAttrMaxTexture3DWidth:
      *value = d->maxTexture3D[0];
      break;
    case cudaDevAttrMaxTexture3DHeight:
      *value = d->maxTexture3D[1];
      break;
    case cudaDevAttrMaxTexture3DDepth:
      *value = d->maxTexture3D[2];
      break;
    case cudaDevAttrPciBusId:
      *value = d->pciBus;
      break;
    case cudaDevAttrPciDeviceId:
      *value = d->pciDevice;
      break;
    case cudaDevAttrPciDomainId:
      *value = d->pciDomain;
      break;
    case cudaDevAttrComputeCapabilityMajor:
      *value = d->major;
      break;
    case cudaDevAttrComputeCapabilityMinor:
      *value = d->minor;
      break;
    default:
      // Unsupported attributes leave *value unchanged.
      return setError(cudaErrorInvalidValue);
  }
  return cudaSuccess;
}

cudaError_t cudaDriverGetVersion(int* version) {
  if (!version) return setError(cudaErrorInvalidValue);
  Platform& p = platform();
  std::lock_guard lock(p.mutex);
  *version = p.driverVersion;
  return cudaSuccess;
}

cudaError_t cudaRuntimeGetVersion(int* version) {
  if (!version) return setError(cudaErrorInvalidValue);
  Platform& p = platform();
  std::lock_guard lock(p.mutex);
  *version = p.runtimeVersion;
  return cudaSuccess;
}

cudaError_t cudaDeviceCanAccessPeer(int* canAccessPeer, int device, int peerDevice) {
  if (!canAccessPeer) return setError(cudaErrorInvalidValue);
  Platform& p = platform();
  std::lock_guard lock(p.mutex);
  control::Device* d = nullptr;
  control::Device* peer = nullptr;
  if (const cudaError_t e = queryDevice(p, device, control::QueryPeerAccess, d)) return setError(e);
  // Only the first device's peer query can be scripted to fail; the peer device is checked only
  // for its ordinal.
  if (const cudaError_t e = queryDevice(p, peerDevice, 0, peer)) return setError(e);
  *canAccessPeer = device != peerDevice && d->canAccessPeer && peer->canAccessPeer;
  return cudaSuccess;
}

cudaError_t cudaDeviceEnablePeerAccess(int peerDevice, unsigned int flags) {
  if (flags != 0) return setError(cudaErrorInvalidValue);
  Platform& p = platform();
  std::lock_guard lock(p.mutex);
  // Uses the calling thread's current device. The checks run in a fixed order: flags, both
  // ordinals, support, then a repeat.
  const int device = currentDevice();
  control::Device* d = nullptr;
  control::Device* peer = nullptr;
  if (const cudaError_t e = queryDevice(p, device, 0, d)) return setError(e);
  if (const cudaError_t e = queryDevice(p, peerDevice, 0, peer)) return setError(e);
  if (device == peerDevice || !d->canAccessPeer || !peer->canAccessPeer)
    return setError(cudaErrorPeerAccessUnsupported);
  // insert reports false when the peer is already in the set, so a second call for the same pair
  // fails and changes nothing.
  if (!p.peersEnabled[device].insert(peerDevice).second)
    return setError(cudaErrorPeerAccessAlreadyEnabled);
  return cudaSuccess;
}

namespace cuda_cpu::control {

void reset() {
  Platform& p = platform();
  {
    std::lock_guard lock(p.mutex);
    resetPlatform(p);
  }
  // The recording calls run after the platform lock has been released.
  stopRecording();
  clearRecording();
  setRecordOnly(false);
}

void setDevices(const std::vector<Device>& devices) {
  Platform& p = platform();
  std::lock_guard lock(p.mutex);
  p.devices = devices;
  // Every previously enabled peer pair is dropped and any scripted count error is cleared;
  // versions and failure counters are kept.
  p.peersEnabled.assign(devices.size(), {});
  p.countError = cudaSuccess;
}

std::vector<Device> devices() {
  Platform& p = platform();
  std::lock_guard lock(p.mutex);
  // Returns a copy taken under the lock.
  return p.devices;
}

void setDeviceCountError(cudaError_t error) {
  Platform& p = platform();
  std::lock_guard lock(p.mutex);
  p.countError = error;
}

void setVersions(int driver, int runtime) {
  Platform& p = platform();
  std::lock_guard lock(p.mutex);
  p.driverVersion = driver;
  p.runtimeVersion = runtime;
}

void failAllocation(int k) {
  Platform& p = platform();
  std::lock_guard lock(p.mutex);
  // Zero or a negative k turns the failure off.
  p.allocationsUntilFailure = k > 0 ? k : 0;
}

void failLaunch(int k) {
  Platform& p = platform();
  std::lock_guard lock(p.mutex);
  p.launchesUntilFailure = k > 0 ? k : 0;
}

void failCopy(int k) {
  Platform& p = platform();
  std::lock_guard lock(p.mutex);
  p.copiesUntilFailure = k > 0 ? k : 0;
}

void failWait(int k) {
  Platform& p = platform();
  std::lock_guard lock(p.mutex);
  p.waitsUntilFailure = k > 0 ? k : 0;
}

void failDeviceSum(int k, SumFailure failure) {
  Platform& p = platform();
  std::lock_guard lock(p.mutex);
  // A failure is scripted only with both a positive k and a real failure kind; otherwise both
  // fields are cleared.
  const bool on = k > 0 && failure != SumFailure::None;
  p.sumsUntilFailure = on ? k : 0;
  p.sumFailure = on ? failure : SumFailure::None;
}

}  // namespace cuda_cpu::control
