// Render and identity through the host.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "bundle_fixture.h"
#include "cuda_cpu/control.h"

namespace {

using pvtest::LoadedPlugin;

// Each pixel is four floats, 16 bytes, so one frame is 60 floats or 240 bytes.
constexpr int kWidth = 5, kHeight = 3;

// Source values step by 0.01 upward from -0.3, to about 0.29. Negatives and values near zero are
// therefore present for the bit-exact comparisons.
ofxhost::RenderRequest frame() {
  ofxhost::RenderRequest r;
  r.width = kWidth;
  r.height = kHeight;
  for (int i = 0; i < kWidth * kHeight * 4; ++i) r.source.push_back(0.01f * i - 0.3f);
  return r;
}

// Compares raw bits rather than float values, so differences such as -0.0 against 0.0 or NaN
// payloads count. Sizes are checked first so memcmp stays inside both vectors.
bool sameBits(const std::vector<float>& a, const std::vector<float>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

// Each case breaks a valid frame in one way. Unusable output formats and a host without CUDA give
// ErrUnsupported; source format, bounds or row-padding mismatches give ErrImageFormat; a
// proxy-scale or missing source gives Failed.
TEST(BundleRender, RefusedRenders) {
  struct Case {
    const char* what;
    void (*change)(ofxhost::RenderRequest&);
    OfxStatus status;
  };
  const Case cases[] = {
      {"half-float output",
       [](ofxhost::RenderRequest& r) { r.outputImage.depth = kOfxBitDepthHalf; },
       kOfxStatErrUnsupported},
      {"8-bit output", [](ofxhost::RenderRequest& r) { r.outputImage.depth = kOfxBitDepthByte; },
       kOfxStatErrUnsupported},
      {"RGB output",
       [](ofxhost::RenderRequest& r) { r.outputImage.components = kOfxImageComponentRGB; },
       kOfxStatErrUnsupported},
      {"alpha output",
       [](ofxhost::RenderRequest& r) { r.outputImage.components = kOfxImageComponentAlpha; },
       kOfxStatErrUnsupported},
      {"no CUDA", [](ofxhost::RenderRequest& r) { r.cudaEnabled = false; }, kOfxStatErrUnsupported},
      {"source at proxy scale", [](ofxhost::RenderRequest& r) { r.sourceImage.renderScaleX = 0.5; },
       kOfxStatFailed},
      {"source half-float",
       [](ofxhost::RenderRequest& r) { r.sourceImage.depth = kOfxBitDepthHalf; },
       kOfxStatErrImageFormat},
      {"source RGB",
       [](ofxhost::RenderRequest& r) { r.sourceImage.components = kOfxImageComponentRGB; },
       kOfxStatErrImageFormat},
      {"source missing", [](ofxhost::RenderRequest& r) { r.sourceImage.present = false; },
       kOfxStatFailed},
      {"source of other bounds",
       [](ofxhost::RenderRequest& r) {
         // Shifted one pixel right, so the source no longer covers the same window as the output.
         r.sourceImage.bounds = OfxRectI{1, 0, kWidth + 1, kHeight};
       },
       kOfxStatErrImageFormat},
      {"empty output",
       [](ofxhost::RenderRequest& r) {
         // A zero-width window makes both images empty.
         r.outputImage.bounds = r.sourceImage.bounds = OfxRectI{0, 0, 0, kHeight};
       },
       kOfxStatErrImageFormat},
      {"inverted bounds",
       [](ofxhost::RenderRequest& r) {
         // x1 is greater than x2, so the window has negative width.
         r.outputImage.bounds = r.sourceImage.bounds = OfxRectI{kWidth, 0, 0, kHeight};
       },
       kOfxStatErrImageFormat},
      {"padded output rows",
       [](ofxhost::RenderRequest& r) { r.outputImage.rowBytes = kWidth * 16 + 64; },
       kOfxStatErrImageFormat},
      {"padded source rows",
       [](ofxhost::RenderRequest& r) { r.sourceImage.rowBytes = kWidth * 16 + 64; },
       kOfxStatErrImageFormat},
  };
  for (const Case& c : cases) {
    LoadedPlugin p;
    auto i = p.create();
    ofxhost::RenderRequest r = frame();
    c.change(r);
    const ofxhost::RenderResult result = i->render(r);
    // Compares status names so that a failing check prints readable names instead of numbers.
    EXPECT_EQ(ofxhost::statusName(result.status), ofxhost::statusName(c.status)) << c.what;
    // Whatever the status, every fetched image must be released, and the guard bytes around both
    // images must be untouched.
    EXPECT_EQ(result.imagesFetched, result.imagesReleased) << c.what;
    EXPECT_TRUE(result.sourceGuardIntact && result.outputGuardIntact) << c.what;
    // Output-format refusals must come before any image is fetched. The no-CUDA case is exempt
    // from this check.
    if (c.status == kOfxStatErrUnsupported && std::string(c.what) != "no CUDA") {
      EXPECT_EQ(result.imagesFetched, 0) << c.what;
    }
  }
}

// Neutral settings and a host that is not ready must both copy the frame through unchanged,
// through device-to-device copies that total exactly one frame.
TEST(BundleRender, PassThroughCopiesTheFrameExactly) {
  struct Case {
    const char* what;
    ofxhost::HostFlag stream;
    std::map<std::string, double> saved;
  };
  const Case cases[] = {
      {"neutral settings", ofxhost::HostFlag::True, {}},
      {"host not ready", ofxhost::HostFlag::False, {{"Exposure", 0.5}, {"CameraStock", 2}}},
  };
  for (const Case& c : cases) {
    ofxhost::HostOptions options;
    options.cudaStreamSupported = c.stream;
    LoadedPlugin p(options);
    auto i = p.create(c.saved);
    const ofxhost::RenderRequest r = frame();
    // The request carries a stream of the host's own, which the host passes
    // on only to a plug-in that declares stream support (ours does not); the
    // stand-in refuses any stream but the default one, so a render that
    // succeeds never used it.
    ASSERT_EQ(r.cudaStream, ofxhost::cudaStreamSentinel());
    cuda_cpu::control::startRecording();
    const ofxhost::RenderResult result = i->render(r);
    cuda_cpu::control::stopRecording();
    ASSERT_EQ(result.status, kOfxStatOK) << c.what;
    EXPECT_TRUE(sameBits(result.output, r.source)) << c.what;
    EXPECT_TRUE(result.sourceGuardIntact && result.outputGuardIntact) << c.what;
    // Both the source and the output image must be handed back.
    EXPECT_EQ(result.imagesReleased, 2) << c.what;

    std::size_t copied = 0;
    for (const auto& e : cuda_cpu::control::recording()) {
      // The host's own uploads and downloads are not device to device.
      if (e.kind == cuda_cpu::control::Event::Memcpy && e.copyKind == cudaMemcpyDeviceToDevice) {
        EXPECT_FALSE(e.failed) << c.what;
        copied += e.bytes;
      }
    }
    // The device-to-device bytes must add up to one frame: 5 by 3 pixels at 16 bytes each is 240.
    EXPECT_EQ(copied, std::size_t(kWidth) * kHeight * 16) << c.what;
  }
}

// SoftClips 2, with a highlights ceiling of 1 and a shadows ceiling of 0, does nothing to the
// image. The render must pass it through, set the control back to 0, and record exactly one change
// as a plug-in edit.
TEST(BundleRender, NeutralSoftClipIsSwitchedOffOnThePanel) {
  LoadedPlugin p;
  auto i = p.create(
      {{"SoftClips", 2}, {"SoftClipsHighlightsCeiling", 1.0}, {"SoftClipsShadowsCeiling", 0.0}});
  const ofxhost::RenderRequest r = frame();
  const ofxhost::RenderResult result = i->render(r);
  ASSERT_EQ(result.status, kOfxStatOK);
  EXPECT_TRUE(sameBits(result.output, r.source));
  EXPECT_EQ(i->value("SoftClips").asInt(), 0);
  ASSERT_EQ(i->changes().size(), 1u);
  EXPECT_EQ(i->changes()[0].name, "SoftClips");
  EXPECT_EQ(i->changes()[0].reason, kOfxChangePluginEdited);
}

// A host that refuses the write still gets an OK, pass-through frame, and the saved value 2
// remains.
TEST(BundleRender, AHostThatRefusesTheSoftClipWriteStillGetsItsFrame) {
  ofxhost::HostOptions options;
  options.refusePluginWritesTo = {"SoftClips"};
  LoadedPlugin p(options);
  auto i = p.create(
      {{"SoftClips", 2}, {"SoftClipsHighlightsCeiling", 1.0}, {"SoftClipsShadowsCeiling", 0.0}});
  const ofxhost::RenderRequest r = frame();
  const ofxhost::RenderResult result = i->render(r);
  ASSERT_EQ(result.status, kOfxStatOK);
  EXPECT_TRUE(sameBits(result.output, r.source));
  EXPECT_EQ(i->value("SoftClips").asInt(), 2) << "the host kept its value";
}

// With Exposure keyed at 0.4, 0 and 0.4 at frames 0, 10 and 20, only frame 10 is neutral. Every
// parameter read during that identity call must carry time 10.
TEST(BundleRender, IdentityReadsTheSevenValuesAtTheActionsTime) {
  LoadedPlugin p;
  auto i = p.create();
  const OfxRectI window{0, 0, 8, 8};
  const ofxhost::IdentityResult neutral = i->isIdentity(0.0, window);
  EXPECT_TRUE(neutral.identity);
  EXPECT_EQ(neutral.clip, "Source");

  // Exposure animated to 0 at frame 10 only.
  ASSERT_EQ(i->setSilently("Exposure", ofxhost::Value::number(0.4), 0.0), kOfxStatOK);
  ASSERT_EQ(i->setSilently("Exposure", ofxhost::Value::number(0.0), 10.0), kOfxStatOK);
  ASSERT_EQ(i->setSilently("Exposure", ofxhost::Value::number(0.4), 20.0), kOfxStatOK);
  i->clearReads();
  EXPECT_TRUE(i->isIdentity(10.0, window).identity);
  ASSERT_FALSE(i->reads().empty());
  for (const ofxhost::ParamRead& read : i->reads()) {
    ASSERT_TRUE(read.time.has_value()) << read.name;
    EXPECT_EQ(*read.time, 10.0) << read.name;
  }
  // At frame 0 the exposure is 0.4, so the instance is not an identity.
  EXPECT_FALSE(i->isIdentity(0.0, window).identity);
}

// Defaults are an identity. An ensemble pitch of 2.9 matters only once PitchBypass is 0, while the
// default 3.0 with detail on stays neutral. Halation on is never an identity, even with zero
// breadth.
TEST(BundleRender, IdentityTable) {
  struct Case {
    const char* what;
    std::map<std::string, double> values;
    bool identity;
  };
  const Case cases[] = {
      {"ensemble 2.9, detail bypassed", {{"EnsemblePitch", 2.9}}, true},
      {"ensemble 3.0, detail on", {{"PitchBypass", 0}}, true},
      {"ensemble 2.9, detail on", {{"EnsemblePitch", 2.9}, {"PitchBypass", 0}}, false},
      {"camera stock", {{"CameraStock", 1}}, false},
      {"print stage", {{"PrintDisplayBypass", 0}}, false},
      {"halation on", {{"HalationBypass", 0}}, false},
      {"halation on with zero breadth", {{"HalationBypass", 0}, {"HalationBreadth", 0.0}}, false},
      {"soft clip", {{"SoftClips", 1}}, false},
  };
  for (const Case& c : cases) {
    LoadedPlugin p;
    auto i = p.create(c.values);
    EXPECT_EQ(i->isIdentity(0.0, {0, 0, 8, 8}).identity, c.identity) << c.what;
  }
}

// Reads of one render at time 7 while the host's current time is 2.
std::map<std::string, int> readsOfOneRender(ofxhost::Instance& i) {
  // The render time 7 differs from the host's current time 2, so a read taken at the current time
  // shows up as the wrong time.
  ofxhost::RenderRequest r = frame();
  r.time = 7.0;
  i.setTime(2.0);
  i.clearReads();
  EXPECT_EQ(i.render(r).status, kOfxStatOK);
  std::map<std::string, int> count;
  for (const ofxhost::ParamRead& read : i.reads()) {
    ++count[read.name];
    EXPECT_TRUE(read.time.has_value() && *read.time == 7.0) << read.name;
  }
  // Each parameter may be read at most once per render.
  for (const auto& [name, n] : count) EXPECT_EQ(n, 1) << name << " read more than once";
  // These parameters must never be read during a render.
  for (const char* never : {"VellDminRGB", "VellDmaxRGB", "PrintDminRGB", "PrintLightsRGB",
                            "ProcessLinear", "DisplayGamutOutputIntent", "nameload", "pathload"}) {
    EXPECT_EQ(count.count(never), 0u) << never;
  }
  return count;
}

// With the print stage on and no camera stock, no camera-stage parameter is read, even though
// ColorRefine was saved on.
TEST(BundleRender, RenderReadsEachParameterOnceAtTheRendersTime) {
  LoadedPlugin p;
  auto i = p.create({{"PrintDisplayBypass", 0}, {"PrintProfile", 3}, {"ColorRefine", 1}});
  const std::map<std::string, int> count = readsOfOneRender(*i);
  EXPECT_EQ(count.count("CameraStock"), 1u);
  for (const char* camera : {"NegCast", "Develop", "ColorCorrection", "ColorRefine",
                             "VellBleachBypass", "ToneCurves", "VellDminRed"}) {
    EXPECT_EQ(count.count(camera), 0u) << "read without a camera stock: " << camera;
  }
  EXPECT_EQ(count.count("PrintRefineSevenSatStrength"), 1u);
}

TEST(BundleRender, EveryStageOnStillReadsEachParameterOnce) {
  // Stages, units, bands and zones all active, so every branch that reads
  // runs: sector values, custom bands and both zones off neutral.
  std::map<std::string, double> saved = {{"CameraStock", 3},
                                         {"PrintDisplayBypass", 0},
                                         {"PrintProfile", 4},
                                         {"PitchBypass", 0},
                                         {"EnsemblePitch", 2.0},
                                         {"HalationBypass", 0},
                                         {"SoftClips", 1},
                                         {"SoftClipsShadowsCeiling", 0.2},
                                         {"VellShadowFloor", 0.2},
                                         {"DiffuseLoMid", 0.5},
                                         {"DiffuseMidHi", 0.5},
                                         {"ColorCorrection", 1},
                                         {"ColorRefine", 1},
                                         {"ToneCurves", 2},
                                         {"VellCurveShadowRed", 0.1},
                                         {"VellCurveHighlightRed", 0.1},
                                         {"VellBleachBypass", 1},
                                         {"PrintBleachBypass", 1},
                                         {"PrintCurveShadowRed", 0.1},
                                         {"PrintCurveHighlightRed", 0.1},
                                         {"PrintGammaRed", 0.5},
                                         {"PrintSat", 1},
                                         {"PrintRefineTwo", 1}};
  // Each unit, zone and refine band is set on both the camera side, with no prefix, and the print
  // side, with the "Print" prefix: for example SaturationRed and PrintSaturationRed.
  for (const std::string side : {"", "Print"}) {
    for (const char* unit : {"Saturation", "Hue", "Chroma", "Vibrance"}) {
      saved[side + unit + "Red"] = 0.7;
      saved[side + unit + "CustomStrength"] = 0.8;
    }
    for (const char* zone : {"SatZone", "HueZone", "ChrZone", "VibZone"}) {
      saved[side + zone] = 1;
      saved[side + zone + "Low"] = 0.3;
      saved[side + zone + "High"] = 0.7;
    }
    for (const char* band : {"Two", "Seven"}) {
      const std::string b = side + "Refine" + band;
      // Every sub-unit strength of each refine band is set, so every band branch reads its values.
      for (const char* sub : {"Sat", "Hue", "Chr", "Vib"}) saved[b + sub + "Strength"] = 0.8;
      saved[b + "Zone"] = 1;
      saved[b + "ZoneLow"] = 0.3;
      saved[b + "ZoneHigh"] = 0.7;
    }
  }
  LoadedPlugin p;
  auto i = p.create(saved);
  const std::map<std::string, int> count = readsOfOneRender(*i);
  // These parameters lie deep in each branch, and each must be read exactly once.
  for (const char* reached :
       {"NegCast", "VellHighlightCompress", "VellCurveBleachBlue", "VellCurveHighlightPivot",
        "VibranceCustomWidth", "VibZoneHighRange", "RefineSevenVibWidth", "RefineTwelveVibStrength",
        "PrintGammaBlue", "PrintBleachBlue", "PrintCurveHighlightPivot", "PrintVibZoneHighRange",
        "PrintRefineSevenZoneHighRange", "BassPitch", "HalationBlendB",
        "SoftClipsShadowsRecover"}) {
    EXPECT_EQ(count.count(reached), 1u) << reached;
  }
}

}  // namespace

namespace {

// The GPU pipeline fails by exception; the render entry turns a failed
// scratch allocation into kOfxStatErrMemory and a rejected launch into
// kOfxStatFailed, and the host gets its images back intact.
TEST(BundleRender, GpuFailuresReachTheHostAsStatuses) {
  // Exposure moves the render onto the pipeline, and halation adds that stage's buffers, so the
  // clean render below makes several allocations.
  LoadedPlugin p;
  auto i = p.create({{"Exposure", 0.5}, {"HalationBypass", 0}});
  // Reset, then record one clean render to count its allocations, which sets where the scripted
  // failure lands.
  cuda_cpu::control::reset();
  cuda_cpu::control::startRecording();
  const ofxhost::RenderResult clean = i->render(frame());
  cuda_cpu::control::stopRecording();
  ASSERT_EQ(clean.status, kOfxStatOK);
  int mallocs = 0;
  for (const auto& e : cuda_cpu::control::recording())
    mallocs += e.kind == cuda_cpu::control::Event::Malloc;
  ASSERT_GE(mallocs, 3);  // at least the pipeline's copy and the halation stage's two buffers

  struct Case {
    const char* what;
    void (*script)(int mallocs);
    OfxStatus status;
  };
  const Case cases[] = {
      // The last allocation of a render is the pipeline's.
      {"scratch allocation", [](int n) { cuda_cpu::control::failAllocation(n); },
       kOfxStatErrMemory},
      {"rejected launch", [](int) { cuda_cpu::control::failLaunch(3); }, kOfxStatFailed},
  };
  for (const Case& c : cases) {
    // The live allocation count before the render must be restored afterwards, so a failed render
    // has to free everything it allocated.
    const size_t live = cuda_cpu::control::liveAllocations();
    // The failure is scripted just before this render, using the allocation count taken from the
    // clean render.
    c.script(mallocs);
    const ofxhost::RenderRequest r = frame();
    const ofxhost::RenderResult result = i->render(r);
    EXPECT_EQ(ofxhost::statusName(result.status), ofxhost::statusName(c.status)) << c.what;
    EXPECT_TRUE(result.sourceGuardIntact && result.outputGuardIntact) << c.what;
    EXPECT_EQ(result.imagesFetched, result.imagesReleased) << c.what;
    EXPECT_EQ(cuda_cpu::control::liveAllocations(), live) << c.what;
  }
  // Clears scripted failures and recording so they cannot reach later tests.
  cuda_cpu::control::reset();
}

}  // namespace

namespace {

// Where the plug-in's own work starts in a render: the host first
// allocates and uploads its two images, so the plug-in's first copy and
// first allocation come after the host's.
struct FirstOwnCalls {
  // Both fields are 1-based positions: copy among recorded copies, and allocation among recorded
  // allocations.
  int copy = 0, allocation = 0;
};
// Renders once while recording. first.copy is the position of the first device-to-device copy
// among all copies. first.allocation counts the allocations up to and including the last host
// upload, plus one. For example, two host allocations before the last upload give 3.
FirstOwnCalls firstOwnCalls(ofxhost::Instance& i) {
  cuda_cpu::control::reset();
  cuda_cpu::control::startRecording();
  i.render(frame());
  cuda_cpu::control::stopRecording();
  const auto log = cuda_cpu::control::recording();
  int copies = 0, lastUpload = -1;
  FirstOwnCalls first;
  for (size_t e = 0; e < log.size(); ++e) {
    if (log[e].kind != cuda_cpu::control::Event::Memcpy) continue;
    ++copies;
    // lastUpload is an index into the whole event log, not a copy count, so the allocation loop
    // below can walk the same log.
    if (log[e].copyKind == cudaMemcpyHostToDevice) lastUpload = int(e);
    // first.copy stays 0 when no device-to-device copy is recorded, which the table test asserts
    // against.
    if (log[e].copyKind == cudaMemcpyDeviceToDevice && first.copy == 0) first.copy = copies;
  }
  for (int e = 0; e <= lastUpload; ++e)
    first.allocation += log[e].kind == cuda_cpu::control::Event::Malloc;
  ++first.allocation;
  // Resets so the recording and counters of this probe render do not carry into the scripted case.
  cuda_cpu::control::reset();
  return first;
}

// Every way the render entry can fail, on the pass-through path and on the
// pipeline's: the exact status, the images handed back, the host's guard
// bytes intact, the device memory of the render freed, never a success.
TEST(BundleRender, RenderEntryFailuresTable) {
  using Params = std::map<std::string, double>;
  // No saved parameters give the neutral pass-through path; Exposure 0.5 takes the pipeline path.
  const Params passThrough = {};
  const Params pipeline = {{"Exposure", 0.5}};
  struct Case {
    const char* what;
    Params params;
    void (*script)(const FirstOwnCalls&);
    void (*change)(ofxhost::RenderRequest&);
    OfxStatus status;
  };
  // none leaves the request unchanged and quiet scripts no failure, for cases that test only one
  // of the two.
  const auto none = [](ofxhost::RenderRequest&) {};
  const auto quiet = [](const FirstOwnCalls&) {};
  // Fails the plug-in's first device-to-device copy, by position, so the host's own uploads are
  // never the ones that fail.
  const auto failCopy = [](const FirstOwnCalls& f) { cuda_cpu::control::failCopy(f.copy); };
  // Fails the first wait.
  const auto failWait = [](const FirstOwnCalls&) { cuda_cpu::control::failWait(1); };
  const Case cases[] = {
      {"pass-through copy fails", passThrough, failCopy, none, kOfxStatFailed},
      {"pass-through wait fails", passThrough, failWait, none, kOfxStatFailed},
      {"pipeline copy fails", pipeline, failCopy, none, kOfxStatFailed},
      {"pipeline launch rejected", pipeline,
       [](const FirstOwnCalls&) { cuda_cpu::control::failLaunch(1); }, none, kOfxStatFailed},
      {"pipeline wait fails", pipeline, failWait, none, kOfxStatFailed},
      {"pipeline out of memory", pipeline,
       [](const FirstOwnCalls& f) { cuda_cpu::control::failAllocation(f.allocation); }, none,
       kOfxStatErrMemory},
      {"no source image", pipeline, quiet,
       [](ofxhost::RenderRequest& r) { r.sourceImage.present = false; }, kOfxStatFailed},
      // An output clip that is not connected has no float RGBA to offer.
      {"no output image", pipeline, quiet,
       [](ofxhost::RenderRequest& r) { r.outputImage.present = false; }, kOfxStatErrUnsupported},
  };
  for (const Case& c : cases) {
    LoadedPlugin p;
    auto i = p.create(c.params);
    // Each case first probes a fresh instance to learn where its own calls start in a render.
    const FirstOwnCalls first = firstOwnCalls(*i);
    ASSERT_GT(first.copy, 0) << c.what;
    const size_t live = cuda_cpu::control::liveAllocations();
    ofxhost::RenderRequest r = frame();
    c.change(r);
    // The change is applied first, and the failure is scripted last, right before the render it
    // targets.
    c.script(first);
    const ofxhost::RenderResult result = i->render(r);
    // Resets right after the render, which clears any scripted failure the render did not trigger
    // before the checks run.
    cuda_cpu::control::reset();
    EXPECT_EQ(ofxhost::statusName(result.status), ofxhost::statusName(c.status)) << c.what;
    EXPECT_EQ(result.imagesFetched, result.imagesReleased) << c.what;
    EXPECT_TRUE(result.sourceGuardIntact && result.outputGuardIntact) << c.what;
    EXPECT_EQ(cuda_cpu::control::liveAllocations(), live) << c.what;
  }
}

}  // namespace

namespace {

// The film lab waits for two device sums per development step; a sum that
// fails on any step reaches the host as Thrust's exception mapped to a
// status (its allocation failure kOfxStatErrMemory, a CUDA error
// kOfxStatFailed), with the render's device memory freed.
TEST(BundleRender, FailedDevelopmentSumsReachTheHostAsStatuses) {
  // A camera stock runs the film lab, whose development steps each wait for two device sums.
  LoadedPlugin p;
  auto i = p.create({{"CameraStock", 3}});
  // k picks which sum fails. With two sums per step, sum 1 is the first step's first, 14 the
  // seventh step's second and 26 the thirteenth step's second.
  for (int k : {1, 14, 26}) {
    // Each kind of sum failure is paired with the status it must map to.
    for (auto [failure, status] :
         {std::pair{cuda_cpu::control::SumFailure::BadAlloc, kOfxStatErrMemory},
          std::pair{cuda_cpu::control::SumFailure::SystemError, kOfxStatFailed}}) {
      cuda_cpu::control::reset();
      const size_t live = cuda_cpu::control::liveAllocations();
      cuda_cpu::control::failDeviceSum(k, failure);
      const ofxhost::RenderResult result = i->render(frame());
      EXPECT_EQ(ofxhost::statusName(result.status), ofxhost::statusName(status)) << "sum " << k;
      EXPECT_EQ(result.imagesFetched, result.imagesReleased) << "sum " << k;
      EXPECT_EQ(cuda_cpu::control::liveAllocations(), live) << "sum " << k;
    }
  }
  cuda_cpu::control::reset();
  // After a reset the same instance renders successfully, so a failed sum leaves the instance
  // usable.
  EXPECT_EQ(i->render(frame()).status, kOfxStatOK);
}

}  // namespace
