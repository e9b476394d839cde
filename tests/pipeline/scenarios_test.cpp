// Which kernels the pipeline queues, on which buffers, in which order, for
// one render's settings: asserted on projections of the stand-in's log.
#include <functional>
#include <map>

#include "pipeline_fixture.h"

namespace {

using pvtest::View;

// 33 x 17 fits no multiple of 32. The per-pixel tiles come out 2 x 1, which is ceil(33/32) by
// ceil(17/32), and the blur's column passes differ (33 against 17), so a swapped width and height
// shows in LaunchShapes.
constexpr int kWidth = 33, kHeight = 17;

// One render to check: setter changes on top of neutralSettings for colourSpace, the projection to
// take, and the exact token line project must return.
struct Scenario {
  const char* name;
  int colourSpace;
  std::function<void(pv::RenderSettings&)> set;
  View view;
  const char* expected;
};

// A nonzero exposure alone is enough to queue an exposure kernel. The negative-exposure scenario
// shows -0.25 does too.
void exposure(pv::RenderSettings& s) {
  s.exposure = 0.5f;
}
// The clip's ceilings come from neutralSettings, so the input clip's launch carries kInputCeiling
// and projects with "/in".
void softClip(pv::RenderSettings& s) {
  s.softClipsOn = 1;
}
// Breadth, colour and blend stay at neutralSettings' defaults, so the halation view's sigmas are
// 1.6, 3.2, 6.4 and 12.8 times 0.125.
void halation(pv::RenderSettings& s) {
  s.halationBypass = false;
}
// A nonzero stock index turns the film stage on. negSoftClipOn adds the clip tagged "/neg", which
// needs the stock: with print alone it adds nothing.
void camera(pv::RenderSettings& s) {
  s.cameraStockIndex = 3;
  s.negSoftClipOn = true;
}
// Clearing this bypass also turns the film stage on, even without a camera stock.
void print(pv::RenderSettings& s) {
  s.printDisplayBypass = false;
}
// ensemblePitch must not be 1 for the pass to run. With every band gain at 1, only level 1 runs.
void detail(pv::RenderSettings& s) {
  s.pitchBypass = false;
  s.ensemblePitch = 2.0f;
}
// On encoding 11 this adds no kernel; on the scene-linear encodings it wraps the film stage or the
// Lab conversion in compress and expand variants.
void hdr(pv::RenderSettings& s) {
  s.hdrCompOn = true;
}
// The setters are captured by value and applied left to right through a comma fold. A later one
// overrides an earlier one: a lambda after detail resets ensemblePitch to 1.
template <class... F>
std::function<void(pv::RenderSettings&)> all(F... f) {
  return [=](pv::RenderSettings& s) { (f(s), ...); };
}

// In the Stages view, halation, detail and film fold into one token naming the two frame buffers
// they use. Their order follows the data: after exposure_log_in_out has written dst, halation
// reads dst and writes work.
const Scenario kScenarios[] = {
    // Path 1: neither the detail pass nor the film stage.
    {"exposure only, log encoding", 11, exposure, View::Stages,
     "copy(src>work) exposure_log_in_out(work,dst)"},
    {"exposure only, scene-linear encoding", 0, exposure, View::Stages,
     "copy(src>work) exposure_linear_gamma_in_out(work,dst)"},
    {"soft clip without halation", 11, all(exposure, softClip), View::Stages,
     "copy(src>work) exposure_log(work) highlights_shadows_Kernel_in_out(work,dst)/in"},
    {"soft clip with halation", 11, all(exposure, softClip, halation), View::Stages,
     "copy(src>work) exposure_log(work) halation(work,dst) "
     "highlights_shadows_Kernel_in_out(work,dst)/in"},
    {"no soft clip, exposure and halation", 11, all(exposure, halation), View::Stages,
     "copy(src>work) exposure_log_in_out(work,dst) halation(dst,work)"},
    {"no stage on: the frame is copied", 11, [](pv::RenderSettings&) {}, View::Stages,
     "copy(src>work) copy(work>dst)"},
    {"halation only: the output starts as the source", 11, halation, View::Stages,
     "copy(src>work) copy(work>dst) halation(work,dst)"},
    // Path 2: the film stage without the detail pass.
    {"HDR on a log encoding does nothing", 11, all(camera, hdr), View::Stages,
     "copy(src>work) highlights_shadows_Kernel(work)/neg film(work,dst)"},
    {"the same without HDR", 11, camera, View::Stages,
     "copy(src>work) highlights_shadows_Kernel(work)/neg film(work,dst)"},
    {"HDR around the film stage, print without camera", 0, all(print, hdr, softClip), View::Stages,
     "copy(src>work) highlights_shadows_Kernel(work)/in RGBA_rec709_compress(work,dst) "
     "film(work,dst) RGBA_rec709_expand_sRGB(work,dst)"},
    {"negative clip needs a camera stock", 11,
     all(print, [](pv::RenderSettings& s) { s.negSoftClipOn = true; }), View::Stages,
     "copy(src>work) film(work,dst)"},
    {"camera stock with every stage before it: input clip, then the negative's", 11,
     all(exposure, halation, softClip, camera), View::Stages,
     "copy(src>work) exposure_log(work) halation(work,dst) highlights_shadows_Kernel(work)/in "
     "highlights_shadows_Kernel(work)/neg film(work,dst)"},
    {"any exposure mode but 2 is a gain", 0,
     all(softClip,
         [](pv::RenderSettings& s) {
           // Encoding 0 would get exposureMode 1 from neutralSettings. The mode is overridden so
           // the gain kernel is shown to come from "not 2" rather than from 1.
           s.exposure = 2.0f;
           s.exposureMode = 0;  // as a record zeroed at the start of a render holds it
         }),
     View::Stages,
     "copy(src>work) exposure_linear_gamma(work) highlights_shadows_Kernel_in_out(work,dst)/in"},
    {"a negative exposure is on too", 11, [](pv::RenderSettings& s) { s.exposure = -0.25f; },
     View::Stages, "copy(src>work) exposure_log_in_out(work,dst)"},
    // Path 3: the detail pass.
    {"encoding 4, camera, detail, HDR: negative clip before the compress", 4,
     all(camera, detail, hdr), View::Stages,
     "copy(src>work) highlights_shadows_Kernel(work)/neg Lin_ACES_AP0_compress_LAB(work,dst) "
     "detail(work,dst) LAB_ACES_AP0(dst) film(dst,work) RGBA_ACES_AP0_expand_sRGB(work,dst)"},
    {"encoding 4, camera, detail: negative clip after the way back", 4, all(camera, detail),
     View::Stages,
     "copy(src>work) ACES_AP0_LAB(work,dst) detail(work,dst) LAB_ACES_AP0(dst) "
     "highlights_shadows_Kernel(dst)/neg film(dst,work)"},
    {"detail without film, HDR: the expand variant back", 0, all(detail, hdr), View::Stages,
     "copy(src>work) Lin_rec709_compress_LAB(work,dst) detail(work,dst) "
     "LAB_Lin_rec709_expand(dst)"},
    {"detail without film, no HDR", 30, detail, View::Stages,
     "copy(src>work) rec2020_LAB(work,dst) detail(work,dst) LAB_Lin_rec2020(dst)"},
    {"everything on a log encoding", 11, all(exposure, halation, softClip, detail, camera, print),
     View::Stages,
     "copy(src>work) exposure_log(work) halation(work,dst) highlights_shadows_Kernel(work)/in "
     "ColorSpace_LAB(work,dst) detail(work,dst) LAB_Colorspace(dst) "
     "highlights_shadows_Kernel(dst)/neg film(dst,work)"},
    {"ensemblePitch 1 runs no detail pass", 11,
     all(softClip, detail,
         [](pv::RenderSettings& s) {
           // This runs after detail set 2. Every band gain at 2 still gives no pass, so
           // ensemblePitch 1 alone decides it.
           s.ensemblePitch = 1.0f;
           s.sopranoPitch = s.mezzoSopranoPitch = s.altoPitch = s.tenorPitch = s.baritonePitch =
               s.bassPitch = 2.0f;
         }),
     View::Stages, "copy(src>work) highlights_shadows_Kernel_in_out(work,dst)/in"},
    // Inside the halation stage: sigmas 1.6, 3.2, 6.4, 12.8 x breadth.
    {"halation levels at breadth 0.125", 11, halation, View::Halation,
     "halation_init(work,s2) "
     "blur(work>dst,0.2) blur(work+1>dst+1,0.2) blur(work+2>dst+2,0.2) "
     "FrequencySharpenHalation(work,dst,0.5) "
     "blur(work>dst,0.4) blur(work+1>dst+1,0.4) blur(work+2>dst+2,0.4) "
     "FrequencySharpenHalation(work,dst,0.25) "
     "blur(work>dst,0.8) blur(work+1>dst+1,0.8) blur(work+2>dst+2,0.8) "
     "FrequencySharpenHalation(work,dst,0.125) "
     "blur(work>dst,1.6) blur(work+1>dst+1,1.6) blur(work+2>dst+2,1.6) "
     "FrequencySharpenHalation(work,dst,0.0625) "
     "halation_linear(work,dst,s2)"},
    // Inside the detail pass: the levels that run for each gain pattern.
    {"all gains 1: level 1 only", 11, detail, View::Detail,
     "blur(work>dst+2,0.4) pitch_sharp(work,dst+2,dst,1) pitch_accumulate(work,dst)"},
    {"soprano 0: level 1 only", 11,
     all(detail, [](pv::RenderSettings& s) { s.sopranoPitch = 0.0f; }), View::Detail,
     "blur(work>dst+2,0.4) pitch_sharp(work,dst+2,dst,0) pitch_accumulate(work,dst)"},
    {"mezzo-soprano alone: levels 1 and 2", 11,
     all(detail, [](pv::RenderSettings& s) { s.mezzoSopranoPitch = 1.25f; }), View::Detail,
     "blur(work>dst+2,0.4) pitch_sharp(work,dst+2,dst,1) CopyY(dst+2,dst+3) "
     "blur(dst+3>dst+3,0.8) pitch_sharp(dst+2,dst+3,dst,1.25) CopyY(dst+3,dst+2) "
     "pitch_accumulate(work,dst)"},
    {"alto and soprano: levels 1 to 3", 11,
     all(detail,
         [](pv::RenderSettings& s) {
           // Levels run up to the last band whose gain is not 1. With mezzo left at 1, alto at
           // level 3 pulls in levels 1 to 3, and level 2 takes gain 1.
           s.sopranoPitch = 1.5f;
           s.altoPitch = 0.5f;
         }),
     View::Detail,
     "blur(work>dst+2,0.4) pitch_sharp(work,dst+2,dst,1.5) CopyY(dst+2,dst+3) "
     "blur(dst+3>dst+3,0.8) pitch_sharp(dst+2,dst+3,dst,1) CopyY(dst+3,dst+2) "
     "blur(dst+2>dst+3,1.6) pitch_sharp(dst+2,dst+3,dst,0.5) CopyY(dst+3,dst+2) "
     "pitch_accumulate(work,dst)"},
    {"every gain its own: each level takes its band's gain", 11,
     all(detail,
         [](pv::RenderSettings& s) {
           // Six distinct gains, so a gain sent to the wrong level shows; the level sigmas double
           // from 0.4 to 12.8.
           s.sopranoPitch = 1.1f;
           s.mezzoSopranoPitch = 1.2f;
           s.altoPitch = 1.3f;
           s.tenorPitch = 1.4f;
           s.baritonePitch = 1.5f;
           s.bassPitch = 1.6f;
         }),
     View::Detail,
     "blur(work>dst+2,0.4) pitch_sharp(work,dst+2,dst,1.1) CopyY(dst+2,dst+3) "
     "blur(dst+3>dst+3,0.8) pitch_sharp(dst+2,dst+3,dst,1.2) CopyY(dst+3,dst+2) "
     "blur(dst+2>dst+3,1.6) pitch_sharp(dst+2,dst+3,dst,1.3) CopyY(dst+3,dst+2) "
     "blur(dst+2>dst+3,3.2) pitch_sharp(dst+2,dst+3,dst,1.4) CopyY(dst+3,dst+2) "
     "blur(dst+2>dst+3,6.4) pitch_sharp(dst+2,dst+3,dst,1.5) CopyY(dst+3,dst+2) "
     "blur(dst+2>dst+3,12.8) pitch_sharp(dst+2,dst+3,dst,1.6) CopyY(dst+3,dst+2) "
     "pitch_accumulate(work,dst)"},
    {"bass alone: all six levels", 11,
     all(detail, [](pv::RenderSettings& s) { s.bassPitch = 0.75f; }), View::Detail,
     "blur(work>dst+2,0.4) pitch_sharp(work,dst+2,dst,1) CopyY(dst+2,dst+3) "
     "blur(dst+3>dst+3,0.8) pitch_sharp(dst+2,dst+3,dst,1) CopyY(dst+3,dst+2) "
     "blur(dst+2>dst+3,1.6) pitch_sharp(dst+2,dst+3,dst,1) CopyY(dst+3,dst+2) "
     "blur(dst+2>dst+3,3.2) pitch_sharp(dst+2,dst+3,dst,1) CopyY(dst+3,dst+2) "
     "blur(dst+2>dst+3,6.4) pitch_sharp(dst+2,dst+3,dst,1) CopyY(dst+3,dst+2) "
     "blur(dst+2>dst+3,12.8) pitch_sharp(dst+2,dst+3,dst,0.75) CopyY(dst+3,dst+2) "
     "pitch_accumulate(work,dst)"},
};

// The control state is reset on both sides so recordings and injected launch failures do not carry
// between tests. cudaGetLastError clears any error an earlier test left behind.
class PipelineScenario : public ::testing::Test {
 protected:
  void SetUp() override {
    pvtest::control::reset();
    cudaGetLastError();
  }
  void TearDown() override { pvtest::control::reset(); }
};

// Each scenario runs on fresh neutral settings for its encoding, with its setter applied.
// Scenarios run in order inside one test, so the first mismatch names the scenario through c.name.
TEST_F(PipelineScenario, LaunchSequences) {
  const std::vector<float> frame = pvtest::testFrame(kWidth, kHeight);
  for (const Scenario& c : kScenarios) {
    pv::RenderSettings s = pvtest::neutralSettings(kWidth, kHeight, c.colourSpace);
    c.set(s);
    const pvtest::Render r = pvtest::render(frame, s);
    ASSERT_FALSE(r.threw) << c.name << ": " << r.error;
    // The same rule the stage must follow: the film stage runs for a camera stock or an unbypassed
    // print. It tells project whether kernels outside the pipeline's own set belong to film(...).
    const bool film = s.cameraStockIndex != 0 || !s.printDisplayBypass;
    EXPECT_EQ(pvtest::project(r, c.view, film), c.expected) << c.name;
  }
}

// Launch shapes at 33 x 17: 32 x 32 tiles for per-pixel work (2 x 1), one
// grid row per image row for the detail pass (1 x 17 of 1024 threads), one
// thread per column for the recursive blur, tiles of the plane and of its
// transpose for u_d_l_r.
TEST_F(PipelineScenario, LaunchShapes) {
  // The film stage is off: its kernels have shapes of their own.
  pv::RenderSettings s = pvtest::neutralSettings(kWidth, kHeight, 11);
  // bassPitch 0.5 makes all six detail levels run, giving 6 sharpens, 6 CopyY launches and 12
  // blurred column passes.
  all(exposure, halation, softClip, detail)(s);
  s.bassPitch = 0.5f;
  const pvtest::Render r = pvtest::render(pvtest::testFrame(kWidth, kHeight), s);
  ASSERT_FALSE(r.threw) << r.error;
  // "grid x,y,z/block x,y,z", so one string compare covers both dimensions.
  const auto shape = [](const pvtest::control::Event& e) {
    return std::to_string(e.grid.x) + "," + std::to_string(e.grid.y) + "," +
           std::to_string(e.grid.z) + "/" + std::to_string(e.block.x) + "," +
           std::to_string(e.block.y) + "," + std::to_string(e.block.z);
  };
  int columnPasses = 0, transposes = 0, rows = 0, pixels = 0;
  for (const auto& e : r.log) {
    if (e.kind != pvtest::control::Event::Launch) continue;
    if (e.name == "iir_guassian") {
      // Columns of the image (33), then of its transpose (17): one block
      // of 64 each.
      EXPECT_EQ(shape(e), "1,1,1/64,1,1");
      // A blur is four launches: column pass, transpose, column pass, transpose back. The column
      // passes therefore alternate between 33 columns and the transpose's 17.
      EXPECT_EQ(e.arguments[2], columnPasses++ % 2 == 0 ? "33" : "17");
    } else if (e.name == "u_d_l_r") {
      // The first transpose tiles the 33 x 17 image (2 x 1); the second tiles its 17 x 33
      // transpose (1 x 2).
      EXPECT_EQ(shape(e), transposes++ % 2 == 0 ? "2,1,1/32,32,1" : "1,2,1/32,32,1");
    } else if (e.name == "pitch_sharp" || e.name == "CopyY" || e.name == "pitch_accumulate") {
      // One 1024-thread block per image row: 17 rows give grid 1 x 17.
      EXPECT_EQ(shape(e), "1,17,1/1024,1,1") << e.name;
      ++rows;
    } else {
      // Any other kernel is per-pixel, on 32 x 32 tiles covering 33 x 17.
      EXPECT_EQ(shape(e), "2,1,1/32,32,1") << e.name;
      ++pixels;
    }
  }
  // Two column passes per blur: 4 halation levels times 3 channels gives 12 blurs, plus 6 detail
  // levels, for 36.
  EXPECT_EQ(columnPasses, 2 * (12 + 6));  // 12 halation blurs, 6 detail levels
  EXPECT_EQ(rows, 6 + 6 + 1);             // six sharpens, six copies, the accumulate
  // Exposure, the halation stage's six, the soft clip, to Lab and back.
  EXPECT_EQ(pixels, 1 + 6 + 1 + 2);
}

// The values the kernels receive, from distinct settings, so that a field
// passed in the wrong place shows.
TEST_F(PipelineScenario, SettingsReachTheKernelsInOrder) {
  // Values that differ from each other, so a swapped field changes the expected list.
  pv::RenderSettings s = pvtest::neutralSettings(kWidth, kHeight, 11);
  all(exposure, halation, softClip, detail, camera, print)(s);
  s.halationCyanRed = 0.9f;
  s.halationMagentaGreen = 0.15f;
  s.halationYellowBlue = 0.07f;
  s.halationBlendR = 0.7f;
  s.halationBlendG = 0.6f;
  s.halationBlendB = 0.5f;
  s.halationSaturation = 0.8f;
  const pvtest::Render r = pvtest::render(pvtest::testFrame(kWidth, kHeight), s);
  ASSERT_FALSE(r.threw) << r.error;
  std::map<std::string, std::vector<std::string>> seen;  // the last launch of each kernel
  std::vector<std::vector<std::string>> clips;           // every in-place soft clip
  for (const auto& e : r.log) {
    if (e.kind != pvtest::control::Event::Launch) continue;
    std::vector<std::string> values;
    // Pointer arguments print with 0x and differ from run to run; only the scalar values are
    // compared.
    for (const std::string& a : e.arguments)
      if (a.rfind("0x", 0) != 0) values.push_back(a);
    seen[e.name] = values;
    if (e.name == "highlights_shadows_Kernel") clips.push_back(values);
  }
  using V = std::vector<std::string>;
  // width, height, then the kernel's own values, as the runtime formats them.
  EXPECT_EQ(seen["exposure_log"], (V{"33", "17", "0.5", "4"}));
  // After width and height: stride 4, then encoding 11.
  EXPECT_EQ(seen["halation_init"], (V{"33", "17", "4", "11"}));
  // Floats appear as the runtime prints them, to nine significant digits: 0.9f shows as
  // 0.899999976. The order is cyan-red, magenta-green, yellow-blue, the R, G, B blends,
  // saturation, then encoding and stride.
  EXPECT_EQ(seen["halation_linear"],
            (V{"33", "17", "0.899999976", "0.150000006", "0.0700000003", "0.699999988",
               "0.600000024", "0.5", "0.800000012", "11", "4"}));
  EXPECT_EQ(seen["ColorSpace_LAB"], (V{"33", "17", "4", "11"}));
  EXPECT_EQ(seen["LAB_Colorspace"], (V{"33", "17", "4", "11"}));
  // The input clip (ceiling, recover, shadow ceiling, shadow recover), then
  // the negative's (ceiling, compress, floor, expand).
  EXPECT_EQ(clips,
            (std::vector<V>{
                {"33", "17", "4", "0.910000026", "0.300000012", "0.0500000007", "0.200000003"},
                {"33", "17", "4", "0.819999993", "0.400000006", "0.0299999993", "0.100000001"}}));
}

// The detail pass's plane is the pipeline's second allocation, made before
// any launch, and is freed once the pass is queued, before the way back
// from Lab and the film stage.
TEST_F(PipelineScenario, TheDetailPlaneLivesForThePassOnly) {
  // Exposure gives a launch before the pass. The camera stock puts the film stage after the way
  // back from Lab, so the free must land between them.
  pv::RenderSettings s = pvtest::neutralSettings(kWidth, kHeight, 11);
  all(exposure, detail, camera)(s);
  const pvtest::Render r = pvtest::render(pvtest::testFrame(kWidth, kHeight), s);
  ASSERT_FALSE(r.threw) << r.error;
  std::string line;
  int mallocs = 0;
  const void* plane = nullptr;
  for (const auto& e : r.log) {
    // The counter only advances for mallocs, through the short circuit. The first malloc is work,
    // so the second is the plane.
    if (e.kind == pvtest::control::Event::Malloc && ++mallocs == 2) {
      plane = e.pointer;
      line += "malloc(" + std::to_string(e.bytes) + ") ";
    } else if (e.kind == pvtest::control::Event::Free && e.pointer == plane) {
      line += "free ";
      plane = nullptr;  // a later allocation may reuse the address
    } else if (e.kind == pvtest::control::Event::Launch &&
               (e.name == "exposure_log" || e.name == "pitch_accumulate" ||
                e.name == "LAB_Colorspace")) {
      line += e.name + " ";
    }
  }
  // One float per pixel: 33 x 17 x 4 = 2244 bytes. It is freed after pitch_accumulate and before
  // LAB_Colorspace.
  EXPECT_EQ(line, "malloc(" + std::to_string(kWidth * kHeight * 4) +
                      ") exposure_log pitch_accumulate free LAB_Colorspace ");
}

TEST_F(PipelineScenario, InputSoftClipValuesInOrder) {
  pv::RenderSettings s = pvtest::neutralSettings(kWidth, kHeight, 11);
  softClip(s);
  const pvtest::Render r = pvtest::render(pvtest::testFrame(kWidth, kHeight), s);
  ASSERT_EQ(r.log.size(), 4u);  // the copy's allocation, the copy, the clip, the free
  // Index 2 follows the work allocation and the src-to-work copy.
  const auto& clip = r.log[2];
  ASSERT_EQ(clip.name, "highlights_shadows_Kernel_in_out");
  // The first two arguments are the work and dst pointers. The rest are width, height, stride and
  // the four input-clip values, with the ceiling at kInputCeiling.
  const std::vector<std::string> values(clip.arguments.begin() + 2, clip.arguments.end());
  EXPECT_EQ(values, (std::vector<std::string>{"33", "17", "4", "0.910000026", "0.300000012",
                                              "0.0500000007", "0.200000003"}));
}

}  // namespace
