// A library with only one of NVML's entry points, for the loader test.
#include "nvml/nvml.h"

extern "C" __attribute__((visibility("default"))) nvmlReturn_t nvmlInit_v2(void) {
  return NVML_SUCCESS;
}
