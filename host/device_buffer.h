// A render image in device memory (the CUDA stand-in's in the cpu flavour),
// allocated with guard bytes after it so that a plug-in writing past the end
// of an image is caught.
#pragma once

#include <cstddef>
#include <vector>

namespace ofxhost {

class DeviceBuffer {
 public:
  static constexpr std::size_t kGuardBytes = 256;
  static constexpr unsigned char kGuardPattern = 0xA7;

  DeviceBuffer() = default;
  ~DeviceBuffer();
  DeviceBuffer(const DeviceBuffer&) = delete;
  DeviceBuffer& operator=(const DeviceBuffer&) = delete;

  // Allocates bytes (plus the guard) and fills everything with the guard
  // pattern; throws std::runtime_error when the allocation fails.
  void allocate(std::size_t bytes);
  void release();

  void* data() const { return ptr_; }
  std::size_t size() const { return bytes_; }

  void upload(const void* src, std::size_t bytes);
  std::vector<unsigned char> download() const;
  bool guardIntact() const;

 private:
  void* ptr_ = nullptr;
  std::size_t bytes_ = 0;
};

}  // namespace ofxhost
