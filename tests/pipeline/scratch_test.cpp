// The scratch owner and the launch check every stage relies on.
#include "gpu/scratch.h"

#include <gtest/gtest.h>

#include <new>

#include "cuda_cpu/control.h"
#include "gpu/kernels/detail.h"

namespace {

namespace control = cuda_cpu::control;

// Each test starts from a reset runtime control with any pending error cleared, and measures
// allocations against the count left after the reset.
class Scratch : public ::testing::Test {
 protected:
  void SetUp() override {
    control::reset();
    cudaGetLastError();
    live_ = control::liveAllocations();
  }
  void TearDown() override { control::reset(); }
  size_t live_ = 0;
};

TEST_F(Scratch, OwnsItsMemoryAndFreesItInReverseOrder) {
  control::startRecording();
  {
    // floatCount multiplies its three factors: 3·2·1 = 6 floats is 24 bytes, and 3·2·4 = 24 floats
    // is 96 bytes.
    pv::ScratchBuffer first(pv::floatCount(3, 2, 1));
    pv::ScratchBuffer second(pv::floatCount(3, 2, 4));
    EXPECT_EQ(first.bytes(), 24u);
    EXPECT_EQ(second.bytes(), 96u);
    EXPECT_EQ(control::liveAllocations(), live_ + 2);
    first.release();
    first.release();  // a second release does nothing
    EXPECT_EQ(first.get(), nullptr);
    EXPECT_EQ(control::liveAllocations(), live_ + 1);
  }
  EXPECT_EQ(control::liveAllocations(), live_);
  // The log holds two allocations, then the explicit free of first, then second's free when its
  // scope ends.
  const auto log = control::recording();
  ASSERT_EQ(log.size(), 4u);
  EXPECT_EQ(log[2].kind, control::Event::Free);
  EXPECT_EQ(log[3].kind, control::Event::Free);
  EXPECT_EQ(log[2].pointer, log[0].pointer);
  EXPECT_EQ(log[3].pointer, log[1].pointer);
}

TEST_F(Scratch, FailedAllocationThrowsBadAllocAndFreesWhatTheStageHeld) {
  // The second allocation fails, and unwinding destroys first, so the live count returns to the
  // baseline.
  control::failAllocation(2);
  try {
    pv::ScratchBuffer first(16);
    pv::ScratchBuffer second(32);
    FAIL() << "the second allocation should have failed";
  } catch (const std::bad_alloc& e) {
    EXPECT_NE(dynamic_cast<const pv::DeviceOutOfMemory*>(&e), nullptr);
  }
  EXPECT_EQ(control::liveAllocations(), live_);
  // The runtime's error is consumed: it is not blamed on later work.
  EXPECT_EQ(cudaGetLastError(), cudaSuccess);
}

TEST_F(Scratch, ByteCountsDoNotOverflowInt) {
  // 40000·30000·4 = 4.8e9 floats, above INT_MAX; a zero or negative dimension yields 0.
  EXPECT_EQ(pv::floatCount(40000, 30000, 4), size_t(4800000000));
  EXPECT_EQ(pv::floatCount(0, 5, 4), 0u);
  EXPECT_EQ(pv::floatCount(5, -1, 4), 0u);
}

TEST_F(Scratch, RejectedLaunchThrowsAndClearsTheError) {
  pv::ScratchBuffer plane(4);
  // A block of 2048 threads is more than any GPU runs.
  EXPECT_THROW(
      PV_LAUNCH_CHECKED(CopyY, dim3(1, 1, 1), dim3(2048, 1, 1), plane.get(), plane.get(), 1, 1, 1),
      pv::GpuFailure);
  // The failed launch cleared its error, so the same launch at 1024 threads succeeds.
  EXPECT_EQ(cudaGetLastError(), cudaSuccess);
  EXPECT_NO_THROW(
      PV_LAUNCH_CHECKED(CopyY, dim3(1, 1, 1), dim3(1024, 1, 1), plane.get(), plane.get(), 1, 1, 1));
}

TEST_F(Scratch, RefusedCopyThrows) {
  pv::ScratchBuffer small(4);
  float host[8] = {};
  // Copying 8 floats against a buffer that holds 4 is refused and surfaces as GpuFailure.
  EXPECT_THROW(pv::copyDevice(small.get(), host, 8), pv::GpuFailure);
  EXPECT_EQ(cudaGetLastError(), cudaSuccess);
}

}  // namespace
