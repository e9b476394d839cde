// Device scratch memory and launch checks for every GPU stage.
//
// How a stage fails: by throwing, never by returning a status.
//
//   DeviceOutOfMemory  (a std::bad_alloc)   a scratch allocation failed.
//   GpuFailure         (a std::runtime_error) the runtime rejected a launch
//                      or a copy, or a frame cannot be worked on at all
//                      (pointer attributes unreadable, memory that is not
//                      device memory, a frame too large to index).
//
// The exception unwinds the stage: every ScratchBuffer it holds frees its
// memory on the way out, and nothing after the failing call is queued. The
// render entry (plugin/processor.cpp) catches it and fails the render:
// std::bad_alloc (ours and Thrust's) becomes kOfxStatErrMemory, any other
// exception kOfxStatFailed. Stages therefore never test a status
// themselves: they allocate through ScratchBuffer and launch through
// PV_LAUNCH_CHECKED (or call checkLaunch after a helper's launches).
//
// A stage allocates its buffers in the order it needs them; C++ destroys
// them in the reverse order, so declare them in allocation order and the
// last allocated is freed first. release() frees a buffer earlier, where a
// stage must give memory back before it ends.
#pragma once

#include <cstddef>
#include <new>
#include <stdexcept>
#include <string>

#include <cuda_runtime.h>

#include "gpu/launch.h"

namespace pv {

// A scratch allocation failed; nothing of that buffer exists.
class DeviceOutOfMemory : public std::bad_alloc {
 public:
  explicit DeviceOutOfMemory(size_t bytes);
  const char* what() const noexcept override { return what_.c_str(); }
  size_t bytes() const noexcept { return bytes_; }

 private:
  size_t bytes_;
  std::string what_;
};

// The runtime refused work, or the frame cannot be processed.
class GpuFailure : public std::runtime_error {
 public:
  explicit GpuFailure(const std::string& what) : std::runtime_error(what) {}
};

// Number of floats in `count` pixels of `channels` floats, in size_t so that
// large frames do not overflow int. Negative arguments count as 0.
size_t floatCount(int width, int height, int channels);

// One block of device memory of `floats` floats, owned for the life of the
// object (or until release()). Not copyable; movable.
class ScratchBuffer {
 public:
  // Allocates with cudaMalloc. On failure throws DeviceOutOfMemory and
  // consumes the runtime's error, so it is not blamed on later work.
  explicit ScratchBuffer(size_t floats);
  ~ScratchBuffer() { release(); }

  ScratchBuffer(const ScratchBuffer&) = delete;
  ScratchBuffer& operator=(const ScratchBuffer&) = delete;
  ScratchBuffer(ScratchBuffer&& other) noexcept : data_(other.data_), bytes_(other.bytes_) {
    other.data_ = nullptr;
    other.bytes_ = 0;
  }
  ScratchBuffer& operator=(ScratchBuffer&& other) noexcept;

  float* get() const noexcept { return data_; }
  size_t bytes() const noexcept { return bytes_; }

  // Frees the memory now (cudaFree queues behind the work already launched
  // on it); later calls do nothing.
  void release() noexcept;

 private:
  float* data_ = nullptr;
  size_t bytes_ = 0;
};

// Throws GpuFailure naming `what` when the runtime holds an error from a
// launch (or any call) since the last check. Does not wait for the GPU.
void checkLaunch(const char* what);

// Copies `floats` floats between device buffers on the default stream and
// throws GpuFailure when the runtime refuses the copy.
void copyDevice(float* dst, const float* src, size_t floats);

}  // namespace pv

// PV_LAUNCH (gpu/launch.h) followed by checkLaunch: a launch the runtime
// rejects ends the stage before anything else is queued.
#define PV_LAUNCH_CHECKED(kernel, grid, block, ...) \
  do {                                              \
    PV_LAUNCH(kernel, grid, block, __VA_ARGS__);    \
    ::pv::checkLaunch(#kernel);                     \
  } while (0)
