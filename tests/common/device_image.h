// Small helpers for running kernels on host-prepared images in the kernel tests.
#pragma once

#include <cuda_runtime.h>

#include <cstddef>
#include <vector>

#include "gpu/launch.h"

namespace pvtest {

// A device copy of a host vector of floats, freed on destruction.
class DeviceImage {
 public:
  explicit DeviceImage(const std::vector<float>& host) : size_(host.size()) {
    cudaMalloc(reinterpret_cast<void**>(&ptr_), size_ * sizeof(float));
    cudaMemcpy(ptr_, host.data(), size_ * sizeof(float), cudaMemcpyHostToDevice);
  }
  DeviceImage(const DeviceImage&) = delete;
  DeviceImage& operator=(const DeviceImage&) = delete;
  ~DeviceImage() { cudaFree(ptr_); }

  float* get() const { return ptr_; }
  std::vector<float> read() const {
    std::vector<float> host(size_);
    cudaMemcpy(host.data(), ptr_, size_ * sizeof(float), cudaMemcpyDeviceToHost);
    return host;
  }

 private:
  std::size_t size_;
  float* ptr_ = nullptr;
};

// The launch shapes the pipeline uses.
inline dim3 pixelGrid(int width, int height) {
  return dim3(divUp(width, 32), divUp(height, 32), 1);
}
inline dim3 pixelBlock() {
  return dim3(32, 32, 1);
}
inline dim3 rowGrid(int width, int height) {
  return dim3(divUp(width, 1024), height, 1);
}
inline dim3 rowBlock() {
  return dim3(1024, 1, 1);
}

// Deterministic pseudo-random values in [lo, hi).
inline std::vector<float> noise(std::size_t n, float lo, float hi, unsigned seed = 1) {
  std::vector<float> v(n);
  unsigned s = seed;
  for (auto& x : v) {
    s = s * 1664525u + 1013904223u;
    x = lo + (hi - lo) * static_cast<float>(s >> 8) / 16777216.0f;
  }
  return v;
}

}  // namespace pvtest
