// How a render fails: scratch memory the device cannot give, a launch the
// runtime rejects, frames the pipeline cannot work on. Each stops the
// render before anything else is queued, frees every scratch buffer and
// leaves the host's source alone.
#include <cmath>

#include "gpu/scratch.h"
#include "pipeline_fixture.h"

namespace {

namespace control = pvtest::control;

constexpr int kWidth = 33, kHeight = 17;

// The settings that use every allocation site the pipeline has: its own
// copy of the source, the detail pass's plane, the halation stage's plane
// and unblurred copy, and whatever the film stage allocates.
pv::RenderSettings everything() {
  pv::RenderSettings s = pvtest::neutralSettings(kWidth, kHeight, 0);
  s.exposure = 0.5f;
  s.halationBypass = false;
  s.softClipsOn = 1;
  s.pitchBypass = false;
  s.ensemblePitch = 2.0f;
  s.altoPitch = 1.5f;
  s.cameraStockIndex = 2;
  s.negSoftClipOn = true;
  s.printDisplayBypass = false;
  s.hdrCompOn = true;
  return s;
}

class PipelineFailures : public ::testing::Test {
 protected:
  void SetUp() override {
    control::reset();
    cudaGetLastError();
    live_ = control::liveAllocations();
  }
  void TearDown() override { control::reset(); }

  // The source came back as it went in, and nothing is left allocated (the
  // render helper frees the two frame buffers).
  void expectCleanFailure(const pvtest::Render& r, const std::vector<float>& frame,
                          const std::string& what) {
    EXPECT_EQ(control::liveAllocations(), live_) << what;
    bool kept = true;
    for (size_t i = 0; i < frame.size(); ++i) kept &= pvtest::sameBits(r.source[i], frame[i]);
    EXPECT_TRUE(kept) << what;
    EXPECT_EQ(cudaGetLastError(), cudaSuccess) << what << ": an error was left behind";
  }

  size_t live_ = 0;
};

size_t count(const std::vector<control::Event>& log, control::Event::Kind kind) {
  size_t n = 0;
  for (const auto& e : log) n += e.kind == kind;
  return n;
}

TEST_F(PipelineFailures, EachAllocationSiteFailsTheRenderForMemory) {
  const std::vector<float> frame = pvtest::testFrame(kWidth, kHeight);
  const pvtest::Render clean = pvtest::render(frame, everything());
  ASSERT_FALSE(clean.threw) << clean.error;
  const size_t sites = count(clean.log, control::Event::Malloc);
  ASSERT_GE(sites, 4u);
  for (size_t k = 1; k <= sites; ++k) {
    const std::string what = "allocation " + std::to_string(k);
    // The render helper allocates the two frame buffers first.
    control::failAllocation(static_cast<int>(k) + 2);
    const pvtest::Render r = pvtest::render(frame, everything());
    EXPECT_TRUE(r.outOfMemory) << what << ": " << r.error;
    // Nothing is launched once an allocation has failed.
    bool failedSeen = false, launchedAfter = false;
    size_t mallocs = 0;
    for (const auto& e : r.log) {
      if (e.kind == control::Event::Malloc) {
        ++mallocs;
        failedSeen |= e.failed;
      }
      if (failedSeen && (e.kind == control::Event::Launch || e.kind == control::Event::Memcpy))
        launchedAfter = true;
    }
    EXPECT_TRUE(failedSeen) << what;
    EXPECT_EQ(mallocs, k) << what;
    EXPECT_FALSE(launchedAfter) << what;
    expectCleanFailure(r, frame, what);
  }
}

TEST_F(PipelineFailures, ARejectedLaunchFailsTheRenderAndStopsIt) {
  const std::vector<float> frame = pvtest::testFrame(kWidth, kHeight);
  const pvtest::Render clean = pvtest::render(frame, everything());
  const size_t launches = count(clean.log, control::Event::Launch);
  ASSERT_GE(launches, 40u);
  for (size_t k = 1; k <= launches; ++k) {
    const std::string what = "launch " + std::to_string(k);
    control::failLaunch(static_cast<int>(k));
    const pvtest::Render r = pvtest::render(frame, everything());
    EXPECT_TRUE(r.threw && !r.outOfMemory) << what;
    // The rejected launch is the last one.
    ASSERT_EQ(count(r.log, control::Event::Launch), k) << what;
    bool rejectedLast = false;
    for (const auto& e : r.log)
      if (e.kind == control::Event::Launch) rejectedLast = e.rejected;
    EXPECT_TRUE(rejectedLast) << what;
    expectCleanFailure(r, frame, what);
  }
}

TEST_F(PipelineFailures, FramesThePipelineCannotWorkOn) {
  struct Case {
    const char* what;
    int width, height, stride;
    bool refused;  // false: nothing to do, nothing queued, no failure
  };
  const Case cases[] = {
      {"no columns", 0, 5, 4, false},
      {"no rows", 5, 0, 4, false},
      {"negative width", -3, 5, 4, false},
      {"three floats a pixel", 4, 4, 3, true},
      // 65,536 tiles of 32 rows: beyond a grid's y dimension.
      {"2,097,153 rows", 1, 2097153, 4, true},
      // The first height past the limit: 65,535 tiles hold 2,097,120 rows.
      {"2,097,121 rows", 1, 2097121, 4, true},
      // The transposed tile grid puts the width in grid y.
      {"2,097,121 columns", 2097121, 1, 4, true},
      // 2^31 floats and more: beyond the kernels' 32-bit pixel index.
      {"2^29 pixels", 16384, 32768, 4, true},
  };
  for (const Case& c : cases) {
    pv::RenderSettings s = pvtest::neutralSettings(c.width, c.height);
    s.stride = c.stride;
    s.exposure = 0.5f;
    float *src = nullptr, *dst = nullptr;
    cudaMalloc(reinterpret_cast<void**>(&src), 64);
    cudaMalloc(reinterpret_cast<void**>(&dst), 64);
    control::startRecording();
    bool threw = false;
    try {
      pv::runPipelineCUDA(src, dst, s);
    } catch (const pv::GpuFailure&) {
      threw = true;
    }
    control::stopRecording();
    EXPECT_EQ(threw, c.refused) << c.what;
    EXPECT_TRUE(control::recording().empty()) << c.what << ": something was queued";
    cudaFree(src);
    cudaFree(dst);
  }
}

TEST_F(PipelineFailures, ImagesOutsideDeviceMemoryAreRefusedBeforeAnyWork) {
  pv::RenderSettings s = pvtest::neutralSettings(2, 2);
  s.exposure = 0.5f;
  std::vector<float> host(16, 0.5f);
  pv::ScratchBuffer device(16);
  const std::pair<float*, float*> cases[] = {{host.data(), device.get()},
                                             {device.get(), host.data()}};
  for (const auto& c : cases) {
    control::startRecording();
    EXPECT_THROW(pv::runPipelineCUDA(c.first, c.second, s), pv::GpuFailure);
    control::stopRecording();
    EXPECT_TRUE(control::recording().empty());
  }
}

// The work runs on the GPU that holds the source, whichever is current when
// the render starts.
TEST_F(PipelineFailures, TheSourcesDeviceIsMadeCurrent) {
  control::setDevices({control::Device{}, control::Device{}});
  const std::vector<float> frame = pvtest::testFrame(4, 4);
  pv::RenderSettings s = pvtest::neutralSettings(4, 4);
  s.exposure = 0.5f;
  const size_t bytes = frame.size() * sizeof(float);
  float *src = nullptr, *dst = nullptr;
  cudaSetDevice(0);
  cudaMalloc(reinterpret_cast<void**>(&dst), bytes);
  cudaSetDevice(1);
  cudaMalloc(reinterpret_cast<void**>(&src), bytes);
  cudaMemcpy(src, frame.data(), bytes, cudaMemcpyHostToDevice);
  cudaSetDevice(0);
  EXPECT_NO_THROW(pv::runPipelineCUDA(src, dst, s));
  int current = -1;
  cudaGetDevice(&current);
  EXPECT_EQ(current, 1);
  cudaFree(src);
  cudaFree(dst);
  cudaSetDevice(0);
}

// A frame 65,536 rows tall: the detail pass's row grid holds one row per
// grid row and at most 65,535 of them, so the per-row kernels run in bands;
// every row comes out processed. Columns differ, rows are all alike, so
// every output row must equal the first, and differ from the input.
TEST_F(PipelineFailures, DetailPassCoversAFrameOf65536Rows) {
  const int w = 8, h = 65536;
  std::vector<float> frame(size_t(w) * h * 4);
  const float column[w] = {0.1f, 0.8f, 0.2f, 0.7f, 0.3f, 0.6f, 0.15f, 0.9f};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float* p = &frame[(size_t(y) * w + x) * 4];
      p[0] = p[1] = p[2] = column[x];
      p[3] = 1.0f;
    }
  pv::RenderSettings s = pvtest::neutralSettings(w, h, 0);
  s.pitchBypass = false;
  s.ensemblePitch = 2.0f;
  s.sopranoPitch = 2.5f;
  const pvtest::Render r = pvtest::render(frame, s);
  ASSERT_FALSE(r.threw) << r.error;
  size_t rowLaunches = 0;
  for (const auto& e : r.log) {
    if (e.kind != control::Event::Launch || e.name != "pitch_sharp") continue;
    EXPECT_FALSE(e.rejected);
    EXPECT_EQ(e.grid.y, rowLaunches == 0 ? 65535u : 1u);
    ++rowLaunches;
  }
  EXPECT_EQ(rowLaunches, 2u);
  const size_t row = size_t(w) * 4;
  bool sameAsFirst = true;
  for (size_t y = 1; y < size_t(h); ++y)
    for (size_t i = 0; i < row; ++i) sameAsFirst &= r.output[y * row + i] == r.output[i];
  EXPECT_TRUE(sameAsFirst);
  const size_t last = size_t(h - 1) * row;
  EXPECT_GT(std::fabs(r.output[last + 4] - frame[last + 4]), 1e-3f)
      << "the last row was not sharpened";
}

}  // namespace
