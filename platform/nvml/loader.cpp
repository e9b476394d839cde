#include "nvml/loader.h"

#include <dlfcn.h>

#ifndef PV_NVML_LIBRARY
#define PV_NVML_LIBRARY "libnvidia-ml.so.1"
#endif

namespace pv::nvml {

namespace {
template <class F>
void bind(void* handle, const char* name, F*& entry, const char*& missing) {
  entry = reinterpret_cast<F*>(dlsym(handle, name));
  if (!entry && !missing) missing = name;
}
}  // namespace

Library::Library(const char* path) {
  handle_ = dlopen(path, RTLD_NOW | RTLD_LOCAL);
  if (!handle_) return;
  bind(handle_, "nvmlInit_v2", init_, missing_);
  bind(handle_, "nvmlDeviceGetCount_v2", count_, missing_);
  bind(handle_, "nvmlDeviceGetHandleByIndex_v2", handleByIndex_, missing_);
  bind(handle_, "nvmlDeviceGetPciInfo_v3", pciInfo_, missing_);
  bind(handle_, "nvmlDeviceGetDisplayMode", displayMode_, missing_);
  bind(handle_, "nvmlShutdown", shutdown_, missing_);
}

Library::~Library() {
  if (handle_) dlclose(handle_);
}

nvmlReturn_t Library::nvmlInit_v2() const {
  if (!handle_) return NVML_ERROR_LIBRARY_NOT_FOUND;
  if (missing_) return NVML_ERROR_FUNCTION_NOT_FOUND;
  return init_();
}

nvmlReturn_t Library::nvmlDeviceGetCount_v2(unsigned int* deviceCount) const {
  return loaded() ? count_(deviceCount) : NVML_ERROR_UNINITIALIZED;
}

nvmlReturn_t Library::nvmlDeviceGetHandleByIndex_v2(unsigned int index,
                                                    nvmlDevice_t* device) const {
  return loaded() ? handleByIndex_(index, device) : NVML_ERROR_UNINITIALIZED;
}

nvmlReturn_t Library::nvmlDeviceGetPciInfo_v3(nvmlDevice_t device, nvmlPciInfo_t* pci) const {
  return loaded() ? pciInfo_(device, pci) : NVML_ERROR_UNINITIALIZED;
}

nvmlReturn_t Library::nvmlDeviceGetDisplayMode(nvmlDevice_t device,
                                               nvmlEnableState_t* display) const {
  return loaded() ? displayMode_(device, display) : NVML_ERROR_UNINITIALIZED;
}

nvmlReturn_t Library::nvmlShutdown() const {
  return loaded() ? shutdown_() : NVML_ERROR_UNINITIALIZED;
}

const Library& library() {
  // Opened on first use and closed when the module that holds this loader
  // is unloaded, so a host that loads and unloads the plug-in repeatedly
  // keeps no NVML handle behind. Every caller shuts NVML down after a
  // successful initialisation, so nothing is left initialised at unload.
  static const Library process(PV_NVML_LIBRARY);
  return process;
}

}  // namespace pv::nvml
