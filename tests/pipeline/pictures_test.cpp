// What the pipeline does to pixels: every path leaves a finite output with
// the source's alpha and never writes the host's source; the detail pass
// with neutral gains keeps L.
#include <cmath>
#include <functional>

#include "gpu/detail_pass.h"
#include "gpu/scratch.h"
#include "pipeline_fixture.h"

namespace {

struct Path {
  const char* name;
  int colourSpace;
  std::function<void(pv::RenderSettings&)> set;
};

const Path kPaths[] = {
    {"exposure only", 11, [](pv::RenderSettings& s) { s.exposure = 0.4f; }},
    {"halation only", 11, [](pv::RenderSettings& s) { s.halationBypass = false; }},
    {"exposure and halation", 0,
     [](pv::RenderSettings& s) {
       s.exposure = 1.5f;
       s.halationBypass = false;
     }},
    {"soft clip with halation", 11,
     [](pv::RenderSettings& s) {
       s.softClipsOn = 1;
       s.halationBypass = false;
     }},
    {"camera stock, HDR on a log encoding", 11,
     [](pv::RenderSettings& s) {
       s.cameraStockIndex = 2;
       s.negSoftClipOn = true;
       s.hdrCompOn = true;
     }},
    {"print stage with HDR", 5,
     [](pv::RenderSettings& s) {
       s.printDisplayBypass = false;
       s.hdrCompOn = true;
       s.exposure = 0.7f;
     }},
    {"detail pass without film", 30,
     [](pv::RenderSettings& s) {
       s.pitchBypass = false;
       s.ensemblePitch = 2.0f;
       s.sopranoPitch = 1.6f;
       s.tenorPitch = 0.4f;
     }},
    {"everything, scene-linear with HDR", 4,
     [](pv::RenderSettings& s) {
       s.exposure = 0.3f;
       s.halationBypass = false;
       s.softClipsOn = 1;
       s.pitchBypass = false;
       s.ensemblePitch = 2.0f;
       s.bassPitch = 1.3f;
       s.cameraStockIndex = 4;
       s.negSoftClipOn = true;
       s.printDisplayBypass = false;
       s.hdrCompOn = true;
     }},
    {"everything, log encoding", 11,
     [](pv::RenderSettings& s) {
       s.exposure = -0.2f;
       s.halationBypass = false;
       s.softClipsOn = 1;
       s.pitchBypass = false;
       s.ensemblePitch = 2.0f;
       s.altoPitch = 1.7f;
       s.cameraStockIndex = 4;
       s.negSoftClipOn = true;
     }},
};

class PipelinePictures : public ::testing::Test {
 protected:
  void SetUp() override {
    pvtest::control::reset();
    cudaGetLastError();
  }
  void TearDown() override { pvtest::control::reset(); }
};

TEST_F(PipelinePictures, EveryPathKeepsAlphaAndTheSourceAndGivesFiniteOutput) {
  const int sizes[][2] = {{33, 17}, {1, 1}, {64, 64}};
  for (const auto& size : sizes) {
    const int w = size[0], h = size[1];
    const std::vector<float> frame = pvtest::testFrame(w, h, 11u + w);
    for (const Path& p : kPaths) {
      pv::RenderSettings s = pvtest::neutralSettings(w, h, p.colourSpace);
      p.set(s);
      const size_t live = pvtest::control::liveAllocations();
      const pvtest::Render r = pvtest::render(frame, s);
      const std::string what =
          std::string(p.name) + " at " + std::to_string(w) + "x" + std::to_string(h);
      ASSERT_FALSE(r.threw) << what << ": " << r.error;
      EXPECT_EQ(pvtest::control::liveAllocations(), live) << what;
      bool sourceKept = true, alphaKept = true, finite = true, changed = false;
      for (size_t i = 0; i < frame.size(); ++i) {
        sourceKept &= pvtest::sameBits(r.source[i], frame[i]);
        if (i % 4 == 3) {
          alphaKept &= pvtest::sameBits(r.output[i], frame[i]);
        } else {
          finite &= std::isfinite(r.output[i]);
          changed |= r.output[i] != frame[i];
        }
      }
      EXPECT_TRUE(sourceKept) << what;
      EXPECT_TRUE(alphaKept) << what;
      EXPECT_TRUE(finite) << what;
      // A single pixel can sit where a stage has nothing to do.
      if (w * h > 1) {
        EXPECT_TRUE(changed) << what << ": the stages left the frame as it was";
      }
    }
  }
}

// With every gain at 1 the bands add back up to L: only the difference
// (L - blur) is rounded on the way. a, b and alpha are copied.
TEST_F(PipelinePictures, DetailPassWithNeutralGainsKeepsL) {
  const int w = 37, h = 23;
  std::vector<float> lab = pvtest::noise(size_t(w) * h * 4, 0.0f, 1.0f, 5);
  std::vector<float> work(lab.size());
  for (size_t p = 0; p < work.size(); p += 4) {
    work[p] = 0.0f;                     // the accumulator, as the conversion to Lab leaves it
    work[p + 1] = -3.0f;                // unused until the end
    work[p + 2] = work[p + 3] = 1e30f;  // work channels: overwritten before read
  }
  pv::RenderSettings s = pvtest::neutralSettings(w, h);
  pv::ScratchBuffer src(lab.size()), dst(lab.size()), plane(size_t(w) * h);
  cudaMemcpy(src.get(), lab.data(), lab.size() * 4, cudaMemcpyHostToDevice);
  cudaMemcpy(dst.get(), work.data(), work.size() * 4, cudaMemcpyHostToDevice);
  pv::runDetailPass(src.get(), dst.get(), plane.get(), s);
  std::vector<float> out(lab.size());
  cudaMemcpy(out.data(), dst.get(), out.size() * 4, cudaMemcpyDeviceToHost);
  for (size_t p = 0; p < out.size(); p += 4) {
    ASSERT_NEAR(out[p], lab[p], 1.2e-7f) << "pixel " << p / 4;
    for (int c = 1; c < 4; ++c) ASSERT_TRUE(pvtest::sameBits(out[p + c], lab[p + c])) << p / 4;
  }
}

// The detail pass actually sharpens: a gain above 1 on the finest band
// moves L away from its blur, so a lone bright pixel gets brighter and its
// neighbours darker.
TEST_F(PipelinePictures, DetailPassGainSharpensASpot) {
  const int w = 9, h = 9;
  std::vector<float> lab(size_t(w) * h * 4, 0.5f), work(lab.size(), 0.0f);
  lab[(4 * w + 4) * 4] = 0.6f;
  pv::RenderSettings s = pvtest::neutralSettings(w, h);
  s.sopranoPitch = 2.0f;
  pv::ScratchBuffer src(lab.size()), dst(lab.size()), plane(size_t(w) * h);
  cudaMemcpy(src.get(), lab.data(), lab.size() * 4, cudaMemcpyHostToDevice);
  cudaMemcpy(dst.get(), work.data(), work.size() * 4, cudaMemcpyHostToDevice);
  pv::runDetailPass(src.get(), dst.get(), plane.get(), s);
  std::vector<float> out(lab.size());
  cudaMemcpy(out.data(), dst.get(), out.size() * 4, cudaMemcpyDeviceToHost);
  EXPECT_GT(out[(4 * w + 4) * 4], 0.6f);
  EXPECT_LT(out[(4 * w + 5) * 4], 0.5f);
  EXPECT_NEAR(out[0], 0.5f, 1e-6f);  // far from the spot nothing changes
}

}  // namespace
