// The scriptable NVML of the cpu flavour: a shared library exporting NVML's
// entry points, opened by the loader in place of libnvidia-ml.so.1. Tests
// that link it script it in-process; another process (ofx-host runs) is
// scripted through the environment, read once at the first call:
//
//   PV_NVML_FAKE  ','-separated key=value, unset keys keeping the default:
//     init=<code> count=<code> handle=<code> pci=<code> display=<code>
//     shutdown=<code>     the nvmlReturn_t each call returns (0: it works)
//     devices=<domain>:<bus>:<device>[/...]   PCI ids, decimal, one per
//                         device; "devices=" alone means no device
//     displaymode=<0|1>   what nvmlDeviceGetDisplayMode reports
//   e.g. "shutdown=999" or "devices=0:101:0/0:2:0"
//
// Default: everything succeeds, one device at domain 0, bus 1, device 0 (the
// stand-in CUDA device's PCI ids), display mode enabled. As NVML does, calls
// other than nvmlInit_v2 return NVML_ERROR_UNINITIALIZED unless NVML is
// initialised, and every successful nvmlInit_v2 needs its nvmlShutdown.
#pragma once

#include "nvml/nvml.h"

#include <vector>

#define PV_NVML_FAKE_API __attribute__((visibility("default")))

namespace pv::nvml::fake {

struct PciId {
  unsigned domain = 0, bus = 1, device = 0;
};

struct Script {
  nvmlReturn_t init = NVML_SUCCESS;
  nvmlReturn_t count = NVML_SUCCESS;
  nvmlReturn_t handle = NVML_SUCCESS;
  nvmlReturn_t pciInfo = NVML_SUCCESS;
  nvmlReturn_t displayMode = NVML_SUCCESS;
  nvmlReturn_t shutdown = NVML_SUCCESS;
  std::vector<PciId> devices{PciId{}};
  nvmlEnableState_t display = NVML_FEATURE_ENABLED;
};

// How often each call was made, and how many initialisations are open.
struct Calls {
  int init = 0, count = 0, handle = 0, pciInfo = 0, displayMode = 0, shutdown = 0;
  int openInits = 0;
};

PV_NVML_FAKE_API void setScript(const Script& script);  // also clears the calls and open inits
PV_NVML_FAKE_API Script script();
PV_NVML_FAKE_API void reset();  // default script, calls cleared
PV_NVML_FAKE_API Calls calls();

}  // namespace pv::nvml::fake
