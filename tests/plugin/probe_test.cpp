/*
 * Exercises pv::probeGpuDevices through ScriptedCalls, a pv::GpuProbeCalls implementation whose
 * public fields preset every NVML and CUDA result and error code, and which records whether the
 * CUDA count was asked and how many shutdowns happened. Each test builds a fresh ScriptedCalls,
 * adjusts it, calls the probe with a compute-capability floor and checks the returned status: 1
 * usable, 0 no device, -1 a count failed, -2 NVML init failed, -3 every device rejected, -5
 * shutdown failed after a pass. The last test pins the order of calls: CUDA only after NVML
 * reports a device, and NVML shutdown only once a device has passed.
 */
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "plugin/gpu_probe.h"

namespace {

// Per-device answers; the defaults (mode 0, capability 8.6, no errors) pass a 6.1 floor, so one
// default device gives status 1.
struct Device {
  int mode = 0;
  int major = 8, minor = 6;
  int modeError = 0, majorError = 0, minorError = 0, propertiesError = 0;
};

// Scripted NVML and CUDA answers, with a log of what the probe asked.
class ScriptedCalls : public pv::GpuProbeCalls {
 public:
  // Zero means success; a nonzero value is returned unchanged from the matching call.
  int initError = 0, nvmlCountError = 0, shutdownError = 0, cudaCountError = 0;
  unsigned nvmlCount = 1;
  std::vector<Device> devices = std::vector<Device>(1);
  bool cudaAsked = false;
  int shutdowns = 0;

  int nvmlInit() override { return initError; }
  int nvmlDeviceCount(unsigned* count) override {
    *count = nvmlCount;
    return nvmlCountError;
  }
  int nvmlShutdown() override {
    ++shutdowns;
    return shutdownError;
  }
  int cudaDeviceCount(int* count) override {
    cudaAsked = true;
    *count = static_cast<int>(devices.size());
    return cudaCountError;
  }
  int cudaComputeMode(int d, int* v) override {
    *v = devices[d].mode;
    return devices[d].modeError;
  }
  int cudaCapabilityMajor(int d, int* v) override {
    *v = devices[d].major;
    return devices[d].majorError;
  }
  int cudaCapabilityMinor(int d, int* v) override {
    *v = devices[d].minor;
    return devices[d].minorError;
  }
  int cudaProperties(int d) override { return devices[d].propertiesError; }
};

// Only the capability changes, so mode and error codes keep their passing defaults.
Device capability(int major, int minor) {
  Device d;
  d.major = major;
  d.minor = minor;
  return d;
}

TEST(GpuProbe, StatusForEachOutcome) {
  struct Case {
    const char* what;
    void (*script)(ScriptedCalls&);
    int status;
  };
  const Case cases[] = {
      {"one capable device", [](ScriptedCalls&) {}, 1},
      {"NVML init fails", [](ScriptedCalls& c) { c.initError = 9; }, -2},
      {"NVML count fails", [](ScriptedCalls& c) { c.nvmlCountError = 3; }, -1},
      {"NVML sees no device", [](ScriptedCalls& c) { c.nvmlCount = 0; }, 0},
      {"CUDA count fails", [](ScriptedCalls& c) { c.cudaCountError = 100; }, -1},
      {"CUDA sees no device", [](ScriptedCalls& c) { c.devices.clear(); }, 0},
      {"compute mode prohibited", [](ScriptedCalls& c) { c.devices[0].mode = 2; }, -3},
      {"compute mode query fails", [](ScriptedCalls& c) { c.devices[0].modeError = 1; }, -3},
      {"major query fails", [](ScriptedCalls& c) { c.devices[0].majorError = 1; }, -3},
      {"minor query fails", [](ScriptedCalls& c) { c.devices[0].minorError = 1; }, -3},
      {"properties unreadable", [](ScriptedCalls& c) { c.devices[0].propertiesError = 1; }, -3},
      {"exclusive-process mode passes", [](ScriptedCalls& c) { c.devices[0].mode = 3; }, 1},
      {"exclusive mode passes", [](ScriptedCalls& c) { c.devices[0].mode = 1; }, 1},
      {"shutdown fails after a pass", [](ScriptedCalls& c) { c.shutdownError = 1; }, -5},
      {"one old, one new device",
       [](ScriptedCalls& c) {
         // 5.2 is below the 6.1 floor but 8.6 passes, so status 1 shows that one rejected device
         // does not end the probe.
         c.devices = {capability(5, 2), capability(8, 6)};
       },
       1},
      {"every device rejected",
       [](ScriptedCalls& c) {
         c.devices = {capability(5, 2), capability(8, 6)};
         // The second device now fails on mode 2 rather than on capability, so both are rejected
         // for different reasons and the status is -3.
         c.devices[1].mode = 2;
       },
       -3},
  };
  for (const Case& c : cases) {
    ScriptedCalls calls;
    c.script(calls);
    EXPECT_EQ(pv::probeGpuDevices(calls, 6, 1), c.status) << c.what;
  }
}

// The floor compares major first: 5.9 fails a 6.1 floor despite its larger minor, and 9.0 passes a
// 7.5 floor despite its smaller minor.
TEST(GpuProbe, CapabilityBoundaryIsTheLowestBuiltArchitecture) {
  struct Case {
    int minMajor, minMinor, major, minor, status;
  };
  const Case cases[] = {
      {6, 1, 6, 0, -3},
      {6, 1, 6, 1, 1},
      {6, 1, 7, 5, 1},
      {6, 1, 8, 6, 1},
      {6, 1, 5, 9, -3},
      // A toolkit that cannot build for 6.1 raises the floor with it.
      {7, 5, 7, 0, -3},
      {7, 5, 7, 5, 1},
      {7, 5, 6, 1, -3},
      {7, 5, 9, 0, 1},
  };
  for (const Case& c : cases) {
    ScriptedCalls calls;
    calls.devices = {capability(c.major, c.minor)};
    EXPECT_EQ(pv::probeGpuDevices(calls, c.minMajor, c.minMinor), c.status)
        << "floor " << c.minMajor << "." << c.minMinor << ", device " << c.major << "." << c.minor;
  }
}

TEST(GpuProbe, NvmlShutDownOnlyAfterADevicePassed) {
  ScriptedCalls noDevice;
  noDevice.nvmlCount = 0;
  pv::probeGpuDevices(noDevice, 6, 1);
  EXPECT_FALSE(noDevice.cudaAsked) << "CUDA asked although NVML saw no device";
  EXPECT_EQ(noDevice.shutdowns, 0);

  ScriptedCalls rejected;
  rejected.devices[0].mode = 2;
  pv::probeGpuDevices(rejected, 6, 1);
  EXPECT_EQ(rejected.shutdowns, 0);

  ScriptedCalls usable;
  pv::probeGpuDevices(usable, 6, 1);
  EXPECT_EQ(usable.shutdowns, 1);
}

}  // namespace
