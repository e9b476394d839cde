// Whether an instance can render on this host and GPU, and what the user is
// told when it cannot.
#pragma once

#include <string>
#include <vector>

namespace pv {

struct Availability {
  int hostReady = 0;  // 2 when the host passed the check, else 0
  int gpuReady = 0;   // 1 when the load-time probe found a usable GPU, else 0
  // Plain messages for the user, in the order they are to be sent.
  std::vector<std::string> messages;
};

// `cudaStreamSupported` is the host's "OfxImageEffectPropCudaStreamSupported"
// value, or nullptr when the host does not set it.
Availability checkAvailability(const char* cudaStreamSupported, int probeStatus);

}  // namespace pv
