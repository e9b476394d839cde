// Renders: device images with guard bytes, the arguments the plug-in gets,
// and images that are missing or do not match.
#include "fixture.h"

#include "cuda_cpu/control.h"

#include <gtest/gtest.h>

#include <cstdio>

using namespace ofxhost;
using hosttest::Loaded;

namespace {

constexpr int kW = 5, kH = 3;

RenderRequest request() {
  RenderRequest r;
  r.width = kW;
  r.height = kH;
  for (int k = 0; k < kW * kH * 4; ++k) r.source.push_back(0.25f * k - 3.0f);
  return r;
}

std::string renderLine(const Loaded& f) {
  for (const auto& line : f.log())
    if (line.rfind("render ", 0) == 0) return line;
  return {};
}

std::string pointerText(void* p) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%p", p);
  return buf;
}

TEST(Render, CopiesThroughDeviceImagesAndChecksTheGuards) {
  Loaded f;
  auto inst = f.instance();
  const RenderRequest req = request();
  const RenderResult r = inst->render(req);
  ASSERT_EQ(r.status, kOfxStatOK);
  EXPECT_EQ(r.output, req.source);
  EXPECT_EQ(r.sourceAfter, req.source);
  EXPECT_TRUE(r.outputGuardIntact);
  EXPECT_TRUE(r.sourceGuardIntact);
  EXPECT_EQ(r.imagesFetched, 2);
  EXPECT_EQ(r.imagesReleased, 2);
  EXPECT_EQ(r.clipsFetched, (std::vector<std::string>{"Output", "Source"}));
  // The render window is the output's bounds; the stream is the sentinel.
  EXPECT_EQ(renderLine(f), "render window=0,0,5,3 cuda=1 stream=" +
                               pointerText(cudaStreamSentinel()) + " rowBytes=80,80");
}

TEST(Render, PaddedRowsReachThePluginAndReadBackCorrectly) {
  Loaded f;
  auto inst = f.instance();
  RenderRequest req = request();
  req.sourceImage.rowBytes = kW * 16 + 32;
  req.outputImage.rowBytes = kW * 16 + 64;
  const RenderResult r = inst->render(req);
  ASSERT_EQ(r.status, kOfxStatOK);
  EXPECT_EQ(r.output, req.source);
  EXPECT_NE(renderLine(f).find("rowBytes=112,144"), std::string::npos) << renderLine(f);
}

TEST(Render, RowBytesThatCannotHoldARowAreRefusedBeforeThePluginRuns) {
  // Short or negative rows would let the plug-in (or the read-back) step
  // outside the device buffer, in front of it where no guard can see.
  struct Case {
    int sourceRowBytes, outputRowBytes;
  } cases[] = {{kW * 16 - 4, 0}, {0, 16}, {-kW * 16, 0}, {0, -kW * 16 - 16}};
  for (const auto& c : cases) {
    Loaded f;
    auto inst = f.instance();
    f.host.clearMessages();
    RenderRequest req = request();
    req.sourceImage.rowBytes = c.sourceRowBytes;
    req.outputImage.rowBytes = c.outputRowBytes;
    EXPECT_THROW(inst->render(req), std::invalid_argument)
        << c.sourceRowBytes << "," << c.outputRowBytes;
    EXPECT_TRUE(renderLine(f).empty()) << renderLine(f);
    // The instance is left as it was: a good render still works.
    const RenderResult r = inst->render(request());
    EXPECT_EQ(r.status, kOfxStatOK);
    EXPECT_TRUE(r.outputGuardIntact);
  }
}

TEST(Render, AFailedImageAllocationLeavesNoImageBehind) {
  Loaded f;
  auto inst = f.instance();
  const std::size_t live = cuda_cpu::control::liveAllocations();
  cuda_cpu::control::failAllocation(2);  // the source's buffer is made, the output's is not
  EXPECT_THROW(inst->render(request()), std::runtime_error);
  cuda_cpu::control::failAllocation(0);
  EXPECT_EQ(cuda_cpu::control::liveAllocations(), live);
  // Outside a render the clips show no image, as before the attempt.
  EXPECT_EQ(inst->currentCall(), nullptr);
  const auto* effects = static_cast<const OfxImageEffectSuiteV1*>(imageEffectSuite());
  OfxRectD rod{};
  ASSERT_EQ(effects->clipGetRegionOfDefinition(inst->effect().clip("Source")->handle(), 0.0, &rod),
            kOfxStatOK);
  EXPECT_EQ(rod.x2, 1920.0);
  EXPECT_EQ(rod.y2, 1080.0);
  EXPECT_EQ(inst->render(request()).status, kOfxStatOK);
}

TEST(Render, NoSourcePixelsGiveABlackSource) {
  Loaded f;
  auto inst = f.instance();
  RenderRequest req = request();
  req.source.clear();
  const RenderResult r = inst->render(req);
  ASSERT_EQ(r.status, kOfxStatOK);
  EXPECT_EQ(r.sourceAfter, std::vector<float>(kW * kH * 4, 0.0f));
  EXPECT_EQ(r.output, std::vector<float>(kW * kH * 4, 0.0f));
}

TEST(Render, WritesPastTheOutputBreakItsGuard) {
  struct Case {
    int overrun;
    bool intact;
  } cases[] = {{0, true}, {1, false}, {64, false}};
  for (const auto& c : cases) {
    Loaded f;
    auto inst = f.instance();
    ASSERT_EQ(inst->setSilently("Overrun", Value::number(c.overrun)), kOfxStatOK);
    const RenderResult r = inst->render(request());
    EXPECT_EQ(r.status, kOfxStatOK);
    EXPECT_EQ(r.outputGuardIntact, c.intact) << c.overrun;
    EXPECT_TRUE(r.sourceGuardIntact);
  }
}

TEST(Render, MissingOrMismatchedImagesReachThePluginAsConfigured) {
  struct Case {
    const char* what;
    void (*configure)(RenderRequest&);
    OfxStatus status;
    int fetched;
  } cases[] = {
      {"source not connected", [](RenderRequest& r) { r.sourceImage.present = false; },
       kOfxStatFailed, 1},
      {"source in half floats", [](RenderRequest& r) { r.sourceImage.depth = kOfxBitDepthHalf; },
       kOfxStatErrImageFormat, 2},
      {"source without alpha",
       [](RenderRequest& r) { r.sourceImage.components = kOfxImageComponentRGB; },
       kOfxStatErrImageFormat, 2},
      {"source at another render scale", [](RenderRequest& r) { r.sourceImage.renderScaleX = 0.5; },
       kOfxStatFailed, 2},
      {"CUDA not enabled", [](RenderRequest& r) { r.cudaEnabled = false; }, kOfxStatErrUnsupported,
       2},
  };
  for (const auto& c : cases) {
    Loaded f;
    auto inst = f.instance();
    RenderRequest req = request();
    c.configure(req);
    const RenderResult r = inst->render(req);
    EXPECT_EQ(r.status, c.status) << c.what;
    EXPECT_EQ(r.imagesFetched, c.fetched) << c.what;
    EXPECT_EQ(r.imagesReleased, c.fetched) << c.what;
    EXPECT_EQ(r.output, std::vector<float>(kW * kH * 4, 0.0f)) << c.what;
    EXPECT_TRUE(r.outputGuardIntact) << c.what;
  }
}

TEST(Render, OtherBoundsAreHandedOverAsGiven) {
  Loaded f;
  auto inst = f.instance();
  RenderRequest req = request();
  req.sourceImage.bounds = OfxRectI{0, 1, kW, kH};  // one row short at the bottom
  const RenderResult r = inst->render(req);
  ASSERT_EQ(r.status, kOfxStatOK);
  // Row 0 of the output has no source row; rows 1 and 2 come from the
  // source image's rows 0 and 1.
  const std::vector<float> zeros(kW * 4, 0.0f);
  EXPECT_EQ(std::vector<float>(r.output.begin(), r.output.begin() + kW * 4), zeros);
  EXPECT_EQ(std::vector<float>(r.output.begin() + kW * 4, r.output.end()),
            std::vector<float>(req.source.begin(), req.source.begin() + 2 * kW * 4));
}

TEST(Render, NoStreamIsHandedOverWhenTheHostHasNone) {
  HostOptions o;
  o.cudaStreamSupported = HostFlag::Absent;
  Loaded f(o);
  auto inst = f.instance();
  ASSERT_EQ(inst->render(request()).status, kOfxStatOK);
  EXPECT_NE(renderLine(f).find("stream=" + pointerText(nullptr)), std::string::npos)
      << renderLine(f);
}

}  // namespace
