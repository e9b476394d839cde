// Our declarations of the part of NVML (the NVIDIA management library) the
// plug-in uses. NVML is never linked: the loader (nvml/loader.h) opens it at
// run time, so a machine without the driver still loads the plug-in.
// Values and layouts are NVML's own.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

typedef enum nvmlReturn_enum {
  NVML_SUCCESS = 0,
  NVML_ERROR_UNINITIALIZED = 1,
  NVML_ERROR_INVALID_ARGUMENT = 2,
  NVML_ERROR_NOT_SUPPORTED = 3,
  NVML_ERROR_NO_PERMISSION = 4,
  NVML_ERROR_ALREADY_INITIALIZED = 5,
  NVML_ERROR_NOT_FOUND = 6,
  NVML_ERROR_INSUFFICIENT_SIZE = 7,
  NVML_ERROR_INSUFFICIENT_POWER = 8,
  NVML_ERROR_DRIVER_NOT_LOADED = 9,
  NVML_ERROR_TIMEOUT = 10,
  NVML_ERROR_IRQ_ISSUE = 11,
  NVML_ERROR_LIBRARY_NOT_FOUND = 12,
  NVML_ERROR_FUNCTION_NOT_FOUND = 13,
  NVML_ERROR_CORRUPTED_INFOROM = 14,
  NVML_ERROR_GPU_IS_LOST = 15,
  NVML_ERROR_UNKNOWN = 999
} nvmlReturn_t;

typedef struct nvmlDevice_st* nvmlDevice_t;

typedef enum nvmlEnableState_enum {
  NVML_FEATURE_DISABLED = 0,
  NVML_FEATURE_ENABLED = 1
} nvmlEnableState_t;

#define NVML_DEVICE_PCI_BUS_ID_BUFFER_SIZE 32
#define NVML_DEVICE_PCI_BUS_ID_BUFFER_V2_SIZE 16

typedef struct nvmlPciInfo_st {
  char busIdLegacy[NVML_DEVICE_PCI_BUS_ID_BUFFER_V2_SIZE];
  unsigned int domain;
  unsigned int bus;
  unsigned int device;
  unsigned int pciDeviceId;  // combined device and vendor id
  unsigned int pciSubSystemId;
  char busId[NVML_DEVICE_PCI_BUS_ID_BUFFER_SIZE];
} nvmlPciInfo_t;

// The entry points, as function types for the loader.
typedef nvmlReturn_t nvmlInit_v2_t(void);
typedef nvmlReturn_t nvmlDeviceGetCount_v2_t(unsigned int* deviceCount);
typedef nvmlReturn_t nvmlDeviceGetHandleByIndex_v2_t(unsigned int index, nvmlDevice_t* device);
typedef nvmlReturn_t nvmlDeviceGetPciInfo_v3_t(nvmlDevice_t device, nvmlPciInfo_t* pci);
typedef nvmlReturn_t nvmlDeviceGetDisplayMode_t(nvmlDevice_t device, nvmlEnableState_t* display);
typedef nvmlReturn_t nvmlShutdown_t(void);

#ifdef __cplusplus
}
#endif
