/*
 * Holds one image in device memory with a guard tail behind it. allocate reserves the requested
 * bytes plus kGuardBytes and paints every byte with kGuardPattern. upload writes only the image
 * part. download returns the image and the guard together, so guardIntact can check that each byte
 * past size() still holds the pattern. A buffer that was never allocated, or was released, counts
 * as intact.
 */
#include "host/device_buffer.h"

#include <cuda_runtime.h>

#include <stdexcept>
#include <string>

namespace ofxhost {

DeviceBuffer::~DeviceBuffer() {
  release();
}

void DeviceBuffer::allocate(std::size_t bytes) {
  release();
  void* p = nullptr;
  const cudaError_t err = cudaMalloc(&p, bytes + kGuardBytes);
  if (err != cudaSuccess || !p)
    throw std::runtime_error("device allocation of " + std::to_string(bytes) +
                             " bytes failed: " + cudaGetErrorName(err));
  ptr_ = p;
  bytes_ = bytes;
  // Painting the whole block, image included, means any byte left unwritten later reads as the
  // pattern rather than as leftover device memory.
  const std::vector<unsigned char> fill(bytes + kGuardBytes, kGuardPattern);
  cudaMemcpy(ptr_, fill.data(), fill.size(), cudaMemcpyHostToDevice);
}

void DeviceBuffer::release() {
  if (ptr_) cudaFree(ptr_);
  ptr_ = nullptr;
  bytes_ = 0;
}

void DeviceBuffer::upload(const void* src, std::size_t bytes) {
  // An upload is limited to size() bytes, so it never reaches the guard tail.
  if (bytes > bytes_) throw std::logic_error("upload larger than the device buffer");
  cudaMemcpy(ptr_, src, bytes, cudaMemcpyHostToDevice);
}

std::vector<unsigned char> DeviceBuffer::download() const {
  std::vector<unsigned char> out(bytes_ + kGuardBytes);
  if (ptr_) cudaMemcpy(out.data(), ptr_, out.size(), cudaMemcpyDeviceToHost);
  return out;
}

bool DeviceBuffer::guardIntact() const {
  if (!ptr_) return true;
  const std::vector<unsigned char> all = download();
  for (std::size_t k = bytes_; k < all.size(); ++k)
    if (all[k] != kGuardPattern) return false;
  return true;
}

}  // namespace ofxhost
