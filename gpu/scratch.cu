#include "gpu/scratch.h"

namespace pv {

DeviceOutOfMemory::DeviceOutOfMemory(size_t bytes)
    : bytes_(bytes),
      what_("device memory: cannot allocate " + std::to_string(bytes) + " bytes of scratch") {}

size_t floatCount(int width, int height, int channels) {
  if (width <= 0 || height <= 0 || channels <= 0) return 0;
  return static_cast<size_t>(width) * static_cast<size_t>(height) * static_cast<size_t>(channels);
}

ScratchBuffer::ScratchBuffer(size_t floats) : bytes_(floats * sizeof(float)) {
  void* block = nullptr;
  if (floats > static_cast<size_t>(-1) / sizeof(float) ||
      cudaMalloc(&block, bytes_) != cudaSuccess || (block == nullptr && bytes_ != 0)) {
    cudaGetLastError();
    const size_t asked = bytes_;
    bytes_ = 0;
    throw DeviceOutOfMemory(asked);
  }
  data_ = static_cast<float*>(block);
}

ScratchBuffer& ScratchBuffer::operator=(ScratchBuffer&& other) noexcept {
  if (this != &other) {
    release();
    data_ = other.data_;
    bytes_ = other.bytes_;
    other.data_ = nullptr;
    other.bytes_ = 0;
  }
  return *this;
}

void ScratchBuffer::release() noexcept {
  if (data_ != nullptr) cudaFree(data_);
  data_ = nullptr;
  bytes_ = 0;
}

void checkLaunch(const char* what) {
  const cudaError_t error = cudaGetLastError();
  if (error != cudaSuccess) {
    throw GpuFailure(std::string(what) + ": " + cudaGetErrorName(error));
  }
}

void copyDevice(float* dst, const float* src, size_t floats) {
  if (floats == 0) return;
  const cudaError_t error =
      cudaMemcpyAsync(dst, src, floats * sizeof(float), cudaMemcpyDeviceToDevice, 0);
  if (error != cudaSuccess) {
    cudaGetLastError();
    throw GpuFailure(std::string("device copy: ") + cudaGetErrorName(error));
  }
}

}  // namespace pv
