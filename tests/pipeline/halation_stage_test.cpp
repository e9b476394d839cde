// The halation stage as a whole: where its result lands and what the four
// levels do to a uniform frame.
#include <cmath>

#include "gpu/halation_stage.h"
#include "gpu/scratch.h"
#include "pipeline_fixture.h"

namespace {

namespace control = pvtest::control;

class HalationStage : public ::testing::Test {
 protected:
  void SetUp() override {
    control::reset();
    cudaGetLastError();
  }
  void TearDown() override { control::reset(); }

  struct Result {
    std::vector<float> src, dst;
    bool threw = false;
  };

  // Runs the stage on device copies; `stopBefore` > 0 rejects that launch
  // of the stage, which leaves the buffers as the launches before it did.
  Result run(const std::vector<float>& src, const std::vector<float>& dst,
             const pv::RenderSettings& s, int stopBefore = 0) {
    pv::ScratchBuffer a(src.size()), b(dst.size());
    cudaMemcpy(a.get(), src.data(), src.size() * 4, cudaMemcpyHostToDevice);
    cudaMemcpy(b.get(), dst.data(), dst.size() * 4, cudaMemcpyHostToDevice);
    control::failLaunch(stopBefore);
    Result r;
    try {
      pv::runHalationCUDA(a.get(), b.get(), s);
    } catch (const pv::GpuFailure&) {
      r.threw = true;
    }
    r.src.resize(src.size());
    r.dst.resize(dst.size());
    cudaMemcpy(r.src.data(), a.get(), src.size() * 4, cudaMemcpyDeviceToHost);
    cudaMemcpy(r.dst.data(), b.get(), dst.size() * 4, cudaMemcpyDeviceToHost);
    return r;
  }
};

TEST_F(HalationStage, ResultInBothBuffersAlphaUntouched) {
  const int w = 33, h = 17;
  pv::RenderSettings s = pvtest::neutralSettings(w, h, 11);
  const std::vector<float> src = pvtest::testFrame(w, h);
  std::vector<float> dst = pvtest::noise(src.size(), -2.0f, -1.0f, 3);
  const size_t live = control::liveAllocations();
  const Result r = run(src, dst, s);
  ASSERT_FALSE(r.threw);
  EXPECT_EQ(control::liveAllocations(), live);
  for (size_t i = 0; i < src.size(); ++i) {
    if (i % 4 == 3) {
      ASSERT_TRUE(pvtest::sameBits(r.src[i], src[i])) << i;
      ASSERT_TRUE(pvtest::sameBits(r.dst[i], dst[i])) << i;
    } else {
      ASSERT_TRUE(pvtest::sameBits(r.src[i], r.dst[i])) << i;
      ASSERT_TRUE(std::isfinite(r.dst[i])) << i;
    }
  }
}

// The stage's scratch: a plane of one float per pixel for the blurs and an
// unblurred copy of four floats per pixel (the kernels address it with the
// frame's stride), both allocated before the first launch and freed after
// the composite, the unblurred copy first.
TEST_F(HalationStage, ScratchSizesAndLifetimes) {
  const int w = 33, h = 17;
  const pv::RenderSettings s = pvtest::neutralSettings(w, h, 11);
  const std::vector<float> frame = pvtest::testFrame(w, h);
  pv::ScratchBuffer a(frame.size()), b(frame.size());
  control::startRecording();
  pv::runHalationCUDA(a.get(), b.get(), s);
  control::stopRecording();
  std::string line;
  const void* plane = nullptr;
  const void* copy = nullptr;
  for (const auto& e : control::recording()) {
    if (e.kind == control::Event::Malloc) {
      (plane == nullptr ? plane : copy) = e.pointer;
      line += "malloc(" + std::to_string(e.bytes) + ") ";
    } else if (e.kind == control::Event::Free) {
      line += e.pointer == plane ? "free(plane) " : e.pointer == copy ? "free(copy) " : "free(?) ";
    } else if (e.kind == control::Event::Launch &&
               (e.name == "halation_init" || e.name == "halation_linear")) {
      line += e.name + " ";
    }
  }
  const size_t pixels = size_t(w) * h;
  EXPECT_EQ(line, "malloc(" + std::to_string(pixels * 4) + ") malloc(" +
                      std::to_string(pixels * 16) +
                      ") halation_init halation_linear free(copy) free(plane) ");
}

// The recursive blur reproduces a constant (up to the rounding of its
// coefficients) and the fold of a constant is that constant, so the glow of a uniform frame is the
// converted frame itself: stopping the stage just before its composite shows the same values as
// stopping it just before its first blur.
TEST_F(HalationStage, UniformFrameStaysUniformUntilTheComposite) {
  const int w = 40, h = 24;
  pv::RenderSettings s = pvtest::neutralSettings(w, h, 11);
  s.halationBreadth = 2.0f;  // sigmas up to 25.6 pixels: wider than the frame
  std::vector<float> src(size_t(w) * h * 4);
  for (size_t p = 0; p < src.size(); p += 4) {
    src[p] = 0.62f;
    src[p + 1] = 0.48f;
    src[p + 2] = 0.35f;
    src[p + 3] = 1.0f;
  }
  const std::vector<float> dst(src.size(), 0.0f);

  control::startRecording();
  const Result whole = run(src, dst, s);
  control::stopRecording();
  int firstBlur = 0, composite = 0, n = 0;
  for (const auto& e : control::recording()) {
    if (e.kind != control::Event::Launch) continue;
    ++n;
    if (e.name == "iir_guassian" && firstBlur == 0) firstBlur = n;
    if (e.name == "halation_linear") composite = n;
  }
  ASSERT_EQ(firstBlur, 2);
  ASSERT_EQ(composite, 2 + 4 * (3 * 4 + 1));

  const Result converted = run(src, dst, s, firstBlur);
  const Result glow = run(src, dst, s, composite);
  ASSERT_TRUE(converted.threw && glow.threw && !whole.threw);
  for (size_t p = 0; p < src.size(); p += 4) {
    for (int c = 0; c < 3; ++c) {
      ASSERT_NEAR(glow.src[p + c], converted.src[p + c], 2e-5f * converted.src[p + c])
          << "pixel " << p / 4 << " channel " << c;
    }
  }
  // The composite of a glow equal to the frame gives the frame back: the
  // output is the input, through the stage's decode and encode.
  for (size_t p = 0; p < src.size(); p += 4) {
    for (int c = 0; c < 3; ++c) ASSERT_NEAR(whole.dst[p + c], src[p + c], 1e-4f);
  }
}

}  // namespace
