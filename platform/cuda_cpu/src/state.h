// Process-wide state of the stand-in, shared by its source files.
#pragma once

#include "cuda_cpu/control.h"

#include <mutex>
#include <set>
#include <vector>

namespace cuda_cpu {

struct Platform {
  std::mutex mutex;
  std::vector<control::Device> devices;
  std::vector<std::set<int>> peersEnabled;  // per device
  cudaError_t countError = cudaSuccess;
  int driverVersion = 12080;
  int runtimeVersion = 12080;
  long allocationsUntilFailure = 0;  // 0: none scripted
  long launchesUntilFailure = 0;     // 0: none scripted
  long copiesUntilFailure = 0;       // 0: none scripted
  long waitsUntilFailure = 0;        // 0: none scripted
  long sumsUntilFailure = 0;
  control::SumFailure sumFailure = control::SumFailure::None;
};

// The state, with the environment applied on first use. Lock its mutex.
Platform& platform();
void resetPlatform(Platform& p);  // defaults; caller holds the lock

// The calling host thread's last error and current device.
cudaError_t setError(cudaError_t error);  // records a failure, returns it
int& currentDevice();

// Recording.
bool recordingOn();
bool recordOnly();  // launches, copies and memsets do no work
void record(control::Event event);

// Memory bookkeeping (memory.cpp).
bool isDeviceRange(const void* p, size_t bytes);

}  // namespace cuda_cpu
