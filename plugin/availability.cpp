#include "plugin/availability.h"

#include <cstring>

#include "plugin/gpu_probe.h"

namespace pv {

namespace {

const char* probeMessage(int status) {
  switch (status) {
    case kProbeNoDevice:
      return "Vell : Vell is unable to find a CUDA GPU capable device. "
             "PLACING VELL ON A NODE TREE / TIMELINE MAY CRASH RESOLVE";
    case kProbeCountFailed:
      return "Vell : Vell is unable to detect a CUDA GPU device. "
             "PLACING VELL ON A NODE TREE / TIMELINE MAY CRASH RESOLVE";
    case kProbeNvmlInitFailed:
      return "Vell : Vell is unable to initialise nVidia NVML. "
             "PLACING VELL ON A NODE TREE / TIMELINE MAY CRASH RESOLVE";
    case kProbeAllRejected:
      return "Vell : Vell found all GPUs to have processing deficiencies. "
             "PLACING VELL ON A NODE TREE / TIMELINE MAY CRASH RESOLVE";
    case kProbeNvmlShutdownFailed:
      return "Vell : Vell is unable to shutdown nVidia NVML. "
             "PLACING VELL ON A NODE TREE / TIMELINE MAY CRASH RESOLVE";
    default:
      return nullptr;
  }
}

}  // namespace

Availability checkAvailability(const char* cudaStreamSupported, int probeStatus) {
  Availability result;
  if (cudaStreamSupported != nullptr && std::strcmp(cudaStreamSupported, "true") == 0) {
    result.hostReady = 2;
  } else {
    result.messages.emplace_back("Vell : Unable to process Clips. Unable to detect Resolve");
  }
  result.gpuReady = probeStatus == kProbeUsable ? 1 : 0;
  if (const char* message = probeMessage(probeStatus)) result.messages.emplace_back(message);
  return result;
}

}  // namespace pv
