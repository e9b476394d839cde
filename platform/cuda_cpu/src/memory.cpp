// Device memory: host heap blocks with bookkeeping, so that pointer
// attributes, copies and frees can be checked as the driver would.
#include "state.h"

#include <cstdlib>
#include <cstring>
#include <map>

namespace cuda_cpu {
namespace {

struct Allocation {
  size_t bytes;
  int device;
};

struct Memory {
  std::mutex mutex;
  std::map<const char*, Allocation> blocks;  // by start address
  size_t liveBytes = 0;
};

Memory& memory() {
  static Memory* m = new Memory;  // outlives every static destructor that may free
  return *m;
}

// The allocation holding [p, p + bytes), or none. Caller holds the lock.
const std::pair<const char* const, Allocation>* findBlock(Memory& m, const void* p, size_t bytes) {
  const char* c = static_cast<const char*>(p);
  auto it = m.blocks.upper_bound(c);
  if (it == m.blocks.begin()) return nullptr;
  --it;
  const size_t offset = static_cast<size_t>(c - it->first);
  if (offset > it->second.bytes || bytes > it->second.bytes - offset) return nullptr;
  if (offset == it->second.bytes && bytes == 0 && it->second.bytes != 0) return nullptr;
  return &*it;
}

// Whether one side of a copy must be device memory. With cudaMemcpyDefault
// the runtime infers it from the pointer: one inside an allocation is device
// memory, and its whole range must then lie in that allocation. Caller holds
// the lock.
bool deviceSide(Memory& m, int kind, const void* p, bool dst) {
  switch (kind) {
    case cudaMemcpyHostToDevice:
      return dst;
    case cudaMemcpyDeviceToHost:
      return !dst;
    case cudaMemcpyDeviceToDevice:
      return true;
    case cudaMemcpyDefault:
      return findBlock(m, p, 0) != nullptr;
    default:
      return false;
  }
}

cudaError_t checkedCopy(void* dst, const void* src, size_t count, cudaMemcpyKind kind) {
  if (kind < cudaMemcpyHostToHost || kind > cudaMemcpyDefault)
    return cudaErrorInvalidMemcpyDirection;
  if (count == 0) return cudaSuccess;
  if (!dst || !src) return cudaErrorInvalidValue;
  {
    Memory& m = memory();
    std::lock_guard lock(m.mutex);
    if (deviceSide(m, kind, dst, true) && !findBlock(m, dst, count)) return cudaErrorInvalidValue;
    if (deviceSide(m, kind, src, false) && !findBlock(m, src, count)) return cudaErrorInvalidValue;
  }
  if (!recordOnly()) std::memmove(dst, src, count);
  return cudaSuccess;
}

// Records a memory call when recording is on.
void recordCall(control::Event::Kind kind, const void* pointer, size_t bytes, bool failed,
                const void* source = nullptr, int copyKind = 0) {
  if (!recordingOn()) return;
  control::Event e{};
  e.kind = kind;
  e.pointer = pointer;
  e.source = source;
  e.bytes = bytes;
  e.copyKind = copyKind;
  e.failed = failed;
  record(std::move(e));
}

}  // namespace

bool isDeviceRange(const void* p, size_t bytes) {
  Memory& m = memory();
  std::lock_guard lock(m.mutex);
  return findBlock(m, p, bytes) != nullptr;
}

}  // namespace cuda_cpu

using namespace cuda_cpu;

cudaError_t cudaMalloc(void** devPtr, size_t size) {
  if (!devPtr) return setError(cudaErrorInvalidValue);
  bool fail = false;
  int device = currentDevice();
  {
    Platform& p = platform();
    std::lock_guard lock(p.mutex);
    if (p.allocationsUntilFailure > 0 && --p.allocationsUntilFailure == 0) fail = true;
  }
  void* block = nullptr;
  if (!fail && size > 0) {
    // 256-byte alignment, as the driver guarantees; filled with NaN so that
    // reading memory nobody wrote shows in the results.
    block = std::aligned_alloc(256, (size + 255) / 256 * 256);
    if (!block)
      fail = true;
    else
      std::memset(block, 0xff, size);
  }
  if (fail) {
    *devPtr = nullptr;
    recordCall(control::Event::Malloc, nullptr, size, true);
    return setError(cudaErrorMemoryAllocation);
  }
  if (block) {
    Memory& m = memory();
    std::lock_guard lock(m.mutex);
    m.blocks[static_cast<const char*>(block)] = Allocation{size, device};
    m.liveBytes += size;
  }
  *devPtr = block;
  recordCall(control::Event::Malloc, block, size, false);
  return cudaSuccess;
}

cudaError_t cudaFree(void* devPtr) {
  if (!devPtr) return cudaSuccess;
  bool known = false;
  {
    Memory& m = memory();
    std::lock_guard lock(m.mutex);
    auto it = m.blocks.find(static_cast<const char*>(devPtr));
    if (it != m.blocks.end()) {
      known = true;
      m.liveBytes -= it->second.bytes;
      m.blocks.erase(it);
    }
  }
  recordCall(control::Event::Free, devPtr, 0, !known);
  if (!known) return setError(cudaErrorInvalidValue);
  std::free(devPtr);
  return cudaSuccess;
}

cudaError_t cudaMemset(void* devPtr, int value, size_t count) {
  cudaError_t result = cudaSuccess;
  if (count != 0) {
    if (!isDeviceRange(devPtr, count))
      result = cudaErrorInvalidValue;
    else if (!recordOnly())
      std::memset(devPtr, value, count);
  }
  recordCall(control::Event::Memset, devPtr, count, result != cudaSuccess);
  return setError(result);
}

// Only the default stream exists here. A stream handle from anywhere else
// (the host's own stream, which the plug-in must never use) is refused as an
// invalid handle, so such a use fails the render instead of going unnoticed.
cudaError_t cudaMemsetAsync(void* devPtr, int value, size_t count, cudaStream_t stream) {
  if (stream != nullptr) return setError(cudaErrorInvalidResourceHandle);
  return cudaMemset(devPtr, value, count);
}

namespace {
// Counts down a scripted failure; true when this call is the one to fail.
bool scriptedFailure(long Platform::*counter) {
  Platform& p = platform();
  std::lock_guard lock(p.mutex);
  return p.*counter > 0 && --(p.*counter) == 0;
}
}  // namespace

cudaError_t cudaMemcpy(void* dst, const void* src, size_t count, cudaMemcpyKind kind) {
  const cudaError_t result = scriptedFailure(&Platform::copiesUntilFailure)
                                 ? cudaErrorIllegalAddress
                                 : checkedCopy(dst, src, count, kind);
  recordCall(control::Event::Memcpy, dst, count, result != cudaSuccess, src, kind);
  return setError(result);
}

cudaError_t cudaMemcpyAsync(void* dst, const void* src, size_t count, cudaMemcpyKind kind,
                            cudaStream_t stream) {
  if (stream != nullptr) return setError(cudaErrorInvalidResourceHandle);
  return cudaMemcpy(dst, src, count, kind);
}

cudaError_t cudaMemcpy2D(void* dst, size_t dpitch, const void* src, size_t spitch, size_t width,
                         size_t height, cudaMemcpyKind kind) {
  if (width > dpitch || width > spitch) return setError(cudaErrorInvalidValue);
  for (size_t row = 0; row < height; ++row) {
    const cudaError_t e = cudaMemcpy(static_cast<char*>(dst) + row * dpitch,
                                     static_cast<const char*>(src) + row * spitch, width, kind);
    if (e != cudaSuccess) return e;
  }
  return cudaSuccess;
}

cudaError_t cudaCpuCopyToSymbol(void* symbol, size_t symbolSize, const void* src, size_t count,
                                size_t offset, cudaMemcpyKind kind) {
  if (kind != cudaMemcpyHostToDevice && kind != cudaMemcpyDeviceToDevice &&
      kind != cudaMemcpyDefault)
    return setError(cudaErrorInvalidMemcpyDirection);
  if (offset > symbolSize || count > symbolSize - offset) return setError(cudaErrorInvalidValue);
  if (count) std::memmove(static_cast<char*>(symbol) + offset, src, count);
  return cudaSuccess;
}

cudaError_t cudaPointerGetAttributes(cudaPointerAttributes* attributes, const void* ptr) {
  if (!attributes) return setError(cudaErrorInvalidValue);
  Memory& m = memory();
  std::lock_guard lock(m.mutex);
  if (ptr) {
    if (const auto* block = findBlock(m, ptr, 0)) {
      *attributes = cudaPointerAttributes{cudaMemoryTypeDevice, block->second.device,
                                          const_cast<void*>(ptr), nullptr};
      return cudaSuccess;
    }
  }
  // Memory CUDA does not know: unregistered host memory (CUDA 11 and later).
  *attributes = cudaPointerAttributes{cudaMemoryTypeUnregistered, cudaInvalidDeviceId, nullptr,
                                      const_cast<void*>(ptr)};
  return cudaSuccess;
}

// Every launch and copy has already finished; a wait can only report a
// scripted failure of the queued work.
cudaError_t cudaDeviceSynchronize() {
  return scriptedFailure(&Platform::waitsUntilFailure) ? setError(cudaErrorLaunchFailure)
                                                       : cudaSuccess;
}
cudaError_t cudaStreamSynchronize(cudaStream_t stream) {
  if (stream != nullptr) return setError(cudaErrorInvalidResourceHandle);
  return cudaDeviceSynchronize();
}

namespace cuda_cpu::control {

size_t liveAllocations() {
  Memory& m = memory();
  std::lock_guard lock(m.mutex);
  return m.blocks.size();
}

size_t liveBytes() {
  Memory& m = memory();
  std::lock_guard lock(m.mutex);
  return m.liveBytes;
}

}  // namespace cuda_cpu::control

namespace cuda_cpu::detail {

SumOutcome beginDeviceSum(const float* plane, size_t count) {
  SumOutcome outcome = SumOutcome::Run;
  {
    Platform& p = platform();
    std::lock_guard lock(p.mutex);
    if (p.sumsUntilFailure > 0 && --p.sumsUntilFailure == 0)
      outcome = p.sumFailure == control::SumFailure::BadAlloc ? SumOutcome::BadAlloc
                                                              : SumOutcome::SystemError;
  }
  if (outcome == SumOutcome::Run && count > 0 && !isDeviceRange(plane, count * sizeof(float)))
    outcome = SumOutcome::IllegalAddress;
  recordCall(control::Event::DeviceSum, plane, count, outcome != SumOutcome::Run);
  return outcome;
}

}  // namespace cuda_cpu::detail
