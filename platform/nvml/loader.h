// NVML, opened at run time.
//
// The process's NVML is "libnvidia-ml.so.1" in the shipped build and the
// scriptable fake (nvml/fake.h) in the cpu flavour. It is opened on first
// use. A library that cannot be opened, or lacks one of the entry points
// below, makes nvmlInit_v2 fail (NVML_ERROR_LIBRARY_NOT_FOUND or
// NVML_ERROR_FUNCTION_NOT_FOUND) and every other call return
// NVML_ERROR_UNINITIALIZED, as NVML does before initialisation.
#pragma once

#include "nvml/nvml.h"

namespace pv::nvml {

class Library {
 public:
  explicit Library(const char* path);
  ~Library();
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;

  bool loaded() const { return handle_ && missing_ == nullptr; }

  nvmlReturn_t nvmlInit_v2() const;
  nvmlReturn_t nvmlDeviceGetCount_v2(unsigned int* deviceCount) const;
  nvmlReturn_t nvmlDeviceGetHandleByIndex_v2(unsigned int index, nvmlDevice_t* device) const;
  nvmlReturn_t nvmlDeviceGetPciInfo_v3(nvmlDevice_t device, nvmlPciInfo_t* pci) const;
  nvmlReturn_t nvmlDeviceGetDisplayMode(nvmlDevice_t device, nvmlEnableState_t* display) const;
  nvmlReturn_t nvmlShutdown() const;

 private:
  void* handle_ = nullptr;
  const char* missing_ = nullptr;  // first entry point not found
  nvmlInit_v2_t* init_ = nullptr;
  nvmlDeviceGetCount_v2_t* count_ = nullptr;
  nvmlDeviceGetHandleByIndex_v2_t* handleByIndex_ = nullptr;
  nvmlDeviceGetPciInfo_v3_t* pciInfo_ = nullptr;
  nvmlDeviceGetDisplayMode_t* displayMode_ = nullptr;
  nvmlShutdown_t* shutdown_ = nullptr;
};

// The process's NVML, opened on first use and closed when the module that
// holds the loader is unloaded.
const Library& library();

// NVML's calls, through library().
inline nvmlReturn_t nvmlInit_v2() {
  return library().nvmlInit_v2();
}
inline nvmlReturn_t nvmlDeviceGetCount_v2(unsigned int* n) {
  return library().nvmlDeviceGetCount_v2(n);
}
inline nvmlReturn_t nvmlDeviceGetHandleByIndex_v2(unsigned int i, nvmlDevice_t* d) {
  return library().nvmlDeviceGetHandleByIndex_v2(i, d);
}
inline nvmlReturn_t nvmlDeviceGetPciInfo_v3(nvmlDevice_t d, nvmlPciInfo_t* pci) {
  return library().nvmlDeviceGetPciInfo_v3(d, pci);
}
inline nvmlReturn_t nvmlDeviceGetDisplayMode(nvmlDevice_t d, nvmlEnableState_t* mode) {
  return library().nvmlDeviceGetDisplayMode(d, mode);
}
inline nvmlReturn_t nvmlShutdown() {
  return library().nvmlShutdown();
}

}  // namespace pv::nvml
