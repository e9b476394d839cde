// The device sum: a Thrust reduction over device memory whose failures are
// Thrust's exceptions.
#include <gtest/gtest.h>

#include <cuda_runtime.h>
#include <thrust/system/detail/bad_alloc.h>
#include <thrust/system/system_error.h>

#include <vector>

#include "cuda_cpu/control.h"
#include "gpu/device_sum.h"

namespace {

using cuda_cpu::control::SumFailure;

class DeviceSum : public ::testing::Test {
 protected:
  void SetUp() override {
    cuda_cpu::control::reset();
    std::vector<float> host(1001);
    for (size_t i = 0; i < host.size(); ++i) host[i] = float(i) * 0.5f;
    cudaMalloc(&plane_, host.size() * sizeof(float));
    cudaMemcpy(plane_, host.data(), host.size() * sizeof(float), cudaMemcpyHostToDevice);
  }
  void TearDown() override { cudaFree(plane_); }
  float* plane_ = nullptr;
};

TEST_F(DeviceSum, SumsThePlaneAndIsRecorded) {
  cuda_cpu::control::startRecording();
  EXPECT_FLOAT_EQ(pv::deviceSum(plane_, 1001), 250250.0f);
  EXPECT_EQ(pv::deviceSum(plane_, 0), 0.0f);
  const auto log = cuda_cpu::control::recording();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].kind, cuda_cpu::control::Event::DeviceSum);
  EXPECT_EQ(log[0].pointer, plane_);
  EXPECT_EQ(log[0].bytes, 1001u);
}

TEST_F(DeviceSum, ScriptedFailuresThrowThrustExceptions) {
  cuda_cpu::control::failDeviceSum(2, SumFailure::SystemError);
  EXPECT_NO_THROW(pv::deviceSum(plane_, 10));
  EXPECT_THROW(pv::deviceSum(plane_, 10), thrust::system::system_error);
  EXPECT_NO_THROW(pv::deviceSum(plane_, 10));

  cuda_cpu::control::failDeviceSum(1, SumFailure::BadAlloc);
  EXPECT_THROW(pv::deviceSum(plane_, 10), thrust::system::detail::bad_alloc);
  EXPECT_NO_THROW(pv::deviceSum(plane_, 10));
}

TEST_F(DeviceSum, HostMemoryOrARangePastTheAllocationFaults) {
  std::vector<float> host(4, 1.0f);
  EXPECT_THROW(pv::deviceSum(host.data(), host.size()), thrust::system::system_error);
  EXPECT_THROW(pv::deviceSum(plane_, 1002), thrust::system::system_error);
}

}  // namespace
