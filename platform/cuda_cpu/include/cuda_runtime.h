// The CUDA runtime as the CPU stand-in provides it.
//
// Kernel and host code include <cuda_runtime.h> in both flavours; in the cpu
// flavour this header is found first. It gives g++ the CUDA keywords, the
// built-in index variables, the vector types and the part of the runtime API
// the plug-in uses. Values of the enumerations are the runtime's own, so
// numbers shown to users or tested read the same in both flavours. The
// structures are not binary-compatible with the real ones; they only need to
// compile the same source.
#pragma once

#include <stddef.h>

#define CUDA_CPU_API __attribute__((visibility("default")))

// ---------------------------------------------------------------- keywords
#define __global__
#define __device__
#define __host__
#define __constant__
#define __forceinline__ inline __attribute__((always_inline))
#define __launch_bounds__(...)
// One block runs at a time on an OS thread and all threads of a block run on
// that OS thread, so thread-local storage is per-block shared memory.
#define __shared__ static thread_local

// ------------------------------------------------------------ vector types
struct uint3 {
  unsigned int x, y, z;
};
struct dim3 {
  unsigned int x, y, z;
  constexpr dim3(unsigned int vx = 1, unsigned int vy = 1, unsigned int vz = 1)
      : x(vx), y(vy), z(vz) {}
  constexpr dim3(uint3 v) : x(v.x), y(v.y), z(v.z) {}
  constexpr operator uint3() const { return uint3{x, y, z}; }
};

struct alignas(8) float2 {
  float x, y;
};
struct float3 {
  float x, y, z;
};
struct alignas(16) float4 {
  float x, y, z, w;
};
struct alignas(8) int2 {
  int x, y;
};
struct int3 {
  int x, y, z;
};
struct alignas(16) int4 {
  int x, y, z, w;
};
struct alignas(8) uint2 {
  unsigned int x, y;
};
struct alignas(16) uint4 {
  unsigned int x, y, z, w;
};

inline float2 make_float2(float x, float y) {
  return float2{x, y};
}
inline float3 make_float3(float x, float y, float z) {
  return float3{x, y, z};
}
inline float4 make_float4(float x, float y, float z, float w) {
  return float4{x, y, z, w};
}
inline int2 make_int2(int x, int y) {
  return int2{x, y};
}
inline int3 make_int3(int x, int y, int z) {
  return int3{x, y, z};
}
inline int4 make_int4(int x, int y, int z, int w) {
  return int4{x, y, z, w};
}
inline uint3 make_uint3(unsigned x, unsigned y, unsigned z) {
  return uint3{x, y, z};
}

// ------------------------------------------------------- built-in indices
// Set by the executor before each simulated thread runs (or resumes). The
// initial-exec model keeps each access a single segment-relative load.
#define CUDA_CPU_TLS __attribute__((tls_model("initial-exec")))
extern CUDA_CPU_API __thread uint3 threadIdx CUDA_CPU_TLS;
extern CUDA_CPU_API __thread uint3 blockIdx CUDA_CPU_TLS;
extern CUDA_CPU_API __thread dim3 blockDim CUDA_CPU_TLS;
extern CUDA_CPU_API __thread dim3 gridDim CUDA_CPU_TLS;
static constexpr int warpSize = 32;

// Block-wide barrier. Every thread of the block must reach it; a barrier
// reached by only part of a block fails the launch (cudaErrorLaunchFailure
// and a message on standard error) instead of hanging.
CUDA_CPU_API void __syncthreads();

// A few single-precision intrinsics, as plain libm on the CPU.
#include <math.h>
inline float __fdividef(float a, float b) {
  return a / b;
}
inline float __expf(float x) {
  return ::expf(x);
}
inline float __logf(float x) {
  return ::logf(x);
}
inline float __log2f(float x) {
  return ::log2f(x);
}
inline float __powf(float x, float y) {
  return ::powf(x, y);
}
inline float __sinf(float x) {
  return ::sinf(x);
}
inline float __cosf(float x) {
  return ::cosf(x);
}
inline float __saturatef(float x) {
  return x >= 1.0f ? 1.0f : (x > 0.0f ? x : 0.0f);
}
inline float rsqrtf(float x) {
  return 1.0f / ::sqrtf(x);
}

// ------------------------------------------------------------ runtime types
enum cudaError {
  cudaSuccess = 0,
  cudaErrorInvalidValue = 1,
  cudaErrorMemoryAllocation = 2,
  cudaErrorInitializationError = 3,
  cudaErrorInvalidConfiguration = 9,
  cudaErrorInvalidSymbol = 13,
  cudaErrorInvalidDevicePointer = 17,
  cudaErrorInvalidMemcpyDirection = 21,
  cudaErrorInsufficientDriver = 35,
  cudaErrorDevicesUnavailable = 46,
  cudaErrorInvalidDeviceFunction = 98,
  cudaErrorNoDevice = 100,
  cudaErrorInvalidDevice = 101,
  cudaErrorPeerAccessUnsupported = 217,
  cudaErrorInvalidResourceHandle = 400,
  cudaErrorIllegalAddress = 700,
  cudaErrorLaunchOutOfResources = 701,
  cudaErrorPeerAccessAlreadyEnabled = 704,
  cudaErrorPeerAccessNotEnabled = 705,
  cudaErrorLaunchFailure = 719,
  cudaErrorNotSupported = 801,
  cudaErrorUnknown = 999
};
typedef enum cudaError cudaError_t;

enum cudaMemcpyKind {
  cudaMemcpyHostToHost = 0,
  cudaMemcpyHostToDevice = 1,
  cudaMemcpyDeviceToHost = 2,
  cudaMemcpyDeviceToDevice = 3,
  cudaMemcpyDefault = 4
};

enum cudaMemoryType {
  cudaMemoryTypeUnregistered = 0,
  cudaMemoryTypeHost = 1,
  cudaMemoryTypeDevice = 2,
  cudaMemoryTypeManaged = 3
};

#define cudaInvalidDeviceId ((int)-2)

struct cudaPointerAttributes {
  enum cudaMemoryType type;
  int device;
  void* devicePointer;
  void* hostPointer;
};

enum cudaComputeMode {
  cudaComputeModeDefault = 0,
  cudaComputeModeExclusive = 1,
  cudaComputeModeProhibited = 2,
  cudaComputeModeExclusiveProcess = 3
};

enum cudaDeviceAttr {
  cudaDevAttrMaxThreadsPerBlock = 1,
  cudaDevAttrMaxBlockDimX = 2,
  cudaDevAttrMaxBlockDimY = 3,
  cudaDevAttrMaxBlockDimZ = 4,
  cudaDevAttrMaxGridDimX = 5,
  cudaDevAttrMaxGridDimY = 6,
  cudaDevAttrMaxGridDimZ = 7,
  cudaDevAttrMaxSharedMemoryPerBlock = 8,
  cudaDevAttrTotalConstantMemory = 9,
  cudaDevAttrWarpSize = 10,
  cudaDevAttrMaxRegistersPerBlock = 12,
  cudaDevAttrClockRate = 13,
  cudaDevAttrMultiProcessorCount = 16,
  cudaDevAttrIntegrated = 18,
  cudaDevAttrComputeMode = 20,
  cudaDevAttrMaxTexture1DWidth = 21,
  cudaDevAttrMaxTexture2DWidth = 22,
  cudaDevAttrMaxTexture2DHeight = 23,
  cudaDevAttrMaxTexture3DWidth = 24,
  cudaDevAttrMaxTexture3DHeight = 25,
  cudaDevAttrMaxTexture3DDepth = 26,
  cudaDevAttrPciBusId = 33,
  cudaDevAttrPciDeviceId = 34,
  cudaDevAttrPciDomainId = 50,
  cudaDevAttrComputeCapabilityMajor = 75,
  cudaDevAttrComputeCapabilityMinor = 76
};

struct cudaDeviceProp {
  char name[256];
  size_t totalGlobalMem;
  size_t sharedMemPerBlock;
  int regsPerBlock;
  int warpSize;
  int maxThreadsPerBlock;
  int maxThreadsDim[3];
  int maxGridSize[3];
  int clockRate;
  size_t totalConstMem;
  int major;
  int minor;
  int multiProcessorCount;
  int computeMode;
  int integrated;
  int maxTexture1D;
  int maxTexture2D[2];
  int maxTexture3D[3];
  int pciBusID;
  int pciDeviceID;
  int pciDomainID;
  int maxThreadsPerMultiProcessor;
};

typedef struct CUstream_st* cudaStream_t;  // only the default stream (0) exists

// ------------------------------------------------------------- runtime API
CUDA_CPU_API cudaError_t cudaGetLastError();
CUDA_CPU_API cudaError_t cudaPeekAtLastError();
CUDA_CPU_API const char* cudaGetErrorName(cudaError_t error);
CUDA_CPU_API const char* cudaGetErrorString(cudaError_t error);

CUDA_CPU_API cudaError_t cudaGetDeviceCount(int* count);
CUDA_CPU_API cudaError_t cudaGetDevice(int* device);
CUDA_CPU_API cudaError_t cudaSetDevice(int device);
CUDA_CPU_API cudaError_t cudaGetDeviceProperties(cudaDeviceProp* prop, int device);
CUDA_CPU_API cudaError_t cudaDeviceGetAttribute(int* value, cudaDeviceAttr attr, int device);
CUDA_CPU_API cudaError_t cudaDriverGetVersion(int* version);
CUDA_CPU_API cudaError_t cudaRuntimeGetVersion(int* version);
CUDA_CPU_API cudaError_t cudaDeviceCanAccessPeer(int* canAccessPeer, int device, int peerDevice);
CUDA_CPU_API cudaError_t cudaDeviceEnablePeerAccess(int peerDevice, unsigned int flags);
CUDA_CPU_API cudaError_t cudaDeviceSynchronize();
CUDA_CPU_API cudaError_t cudaStreamSynchronize(cudaStream_t stream);

CUDA_CPU_API cudaError_t cudaMalloc(void** devPtr, size_t size);
CUDA_CPU_API cudaError_t cudaFree(void* devPtr);
CUDA_CPU_API cudaError_t cudaMemset(void* devPtr, int value, size_t count);
CUDA_CPU_API cudaError_t cudaMemsetAsync(void* devPtr, int value, size_t count,
                                         cudaStream_t stream = 0);
CUDA_CPU_API cudaError_t cudaMemcpy(void* dst, const void* src, size_t count, cudaMemcpyKind kind);
CUDA_CPU_API cudaError_t cudaMemcpyAsync(void* dst, const void* src, size_t count,
                                         cudaMemcpyKind kind, cudaStream_t stream = 0);
CUDA_CPU_API cudaError_t cudaMemcpy2D(void* dst, size_t dpitch, const void* src, size_t spitch,
                                      size_t width, size_t height, cudaMemcpyKind kind);
CUDA_CPU_API cudaError_t cudaPointerGetAttributes(cudaPointerAttributes* attributes,
                                                  const void* ptr);

// __constant__ variables are plain globals here, so a copy to a symbol is a
// checked memcpy into it.
CUDA_CPU_API cudaError_t cudaCpuCopyToSymbol(void* symbol, size_t symbolSize, const void* src,
                                             size_t count, size_t offset, cudaMemcpyKind kind);
template <class T>
inline cudaError_t cudaMemcpyToSymbol(T& symbol, const void* src, size_t count, size_t offset = 0,
                                      cudaMemcpyKind kind = cudaMemcpyHostToDevice) {
  return cudaCpuCopyToSymbol(static_cast<void*>(&symbol), sizeof(T), src, count, offset, kind);
}

template <class T>
inline cudaError_t cudaMalloc(T** devPtr, size_t size) {
  return cudaMalloc(reinterpret_cast<void**>(devPtr), size);
}
