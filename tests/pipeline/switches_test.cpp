// The pipeline's switch table as a whole: every combination of the stages
// each path allows, and each switch on both sides of its neutral value.
// The expected launch sequences come from one statement of the stage order,
// written apart from the pipeline's three paths: each stage in its fixed
// place, with the condition under which it runs and the buffers it uses.
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "pipeline_fixture.h"

namespace {

using pvtest::View;

// Small frames: these tables only look at the order of the launches.
constexpr int kWidth = 8, kHeight = 4;

// The conversion kernels of an encoding: the four scene-linear encodings
// have their own, every other one the generic pair and no compression.
struct Encoding {
  int colourSpace;
  bool sceneLinear;
  const char *toLab, *toLabCompress, *fromLab, *fromLabExpand, *compress, *expand;
};

Encoding encodingOf(int colourSpace) {
  switch (colourSpace) {
    case 0:
      return {0,
              true,
              "rec709_LAB",
              "Lin_rec709_compress_LAB",
              "LAB_Lin_rec709",
              "LAB_Lin_rec709_expand",
              "RGBA_rec709_compress",
              "RGBA_rec709_expand_sRGB"};
    case 4:
      return {4,
              true,
              "ACES_AP0_LAB",
              "Lin_ACES_AP0_compress_LAB",
              "LAB_ACES_AP0",
              "expand_LAB_ACES_AP0",
              "RGBA_ACES_AP0_compress",
              "RGBA_ACES_AP0_expand_sRGB"};
    case 5:
      return {5,
              true,
              "ACES_AP1_LAB",
              "Lin_ACES_AP1_compress_LAB",
              "LAB_ACES_AP1",
              "expand_LAB_ACES_AP1",
              "RGBA_ACES_AP1_compress",
              "RGBA_ACES_AP1_expand_sRGB"};
    case 30:
      return {30,
              true,
              "rec2020_LAB",
              "Lin_rec2020_compress_LAB",
              "LAB_Lin_rec2020",
              "LAB_Lin_rec2020_expand",
              "RGBA_rec2020_compress",
              "RGBA_rec2020_expand_sRGB"};
    default:
      return {colourSpace, false, "ColorSpace_LAB", "?", "LAB_Colorspace", "?", "?", "?"};
  }
}

// Which stages a render should run, as its settings ask for them.
struct Stages {
  bool exposure = false, halation = false, inputClip = false, detail = false;
  bool camera = false, print = false, negativeClip = false, hdr = false;
  bool offset = false;  // the exposure is an offset (mode 2) rather than a gain
};

// The launch sequence (stage view) for those stages, stage by stage in the
// pipeline's fixed order. "work" is the pipeline's copy of the source, which
// stands for the source in every in-place stage.
std::string expectedSequence(const Stages& on, const Encoding& e) {
  const bool film = on.camera || on.print;
  const bool hdr = on.hdr && e.sceneLinear;  // other encodings ignore the request
  const bool negative = on.negativeClip && on.camera;
  // Neither detail pass nor film stage: the last stage writes the output.
  const bool direct = !on.detail && !film;
  const bool copyingExposure = direct && !on.inputClip;
  const std::string exposure = on.offset ? "exposure_log" : "exposure_linear_gamma";

  std::string line = "copy(src>work)";
  const auto add = [&](bool when, const std::string& token) {
    if (when) line += " " + token;
  };
  add(on.exposure, copyingExposure ? exposure + "_in_out(work,dst)" : exposure + "(work)");
  add(copyingExposure && !on.exposure, "copy(work>dst)");
  add(on.halation, copyingExposure && on.exposure ? "halation(dst,work)" : "halation(work,dst)");
  add(on.inputClip, direct ? "highlights_shadows_Kernel_in_out(work,dst)/in"
                           : "highlights_shadows_Kernel(work)/in");
  // The negative's clip works on the linear image unless the detail pass
  // runs without HDR, where it waits for the way back from Lab.
  add(negative && (!on.detail || hdr), "highlights_shadows_Kernel(work)/neg");
  add(!on.detail && film && hdr, std::string(e.compress) + "(work,dst)");
  add(on.detail, std::string(hdr ? e.toLabCompress : e.toLab) + "(work,dst)");
  add(on.detail, "detail(work,dst)");
  add(on.detail, std::string(hdr && !film ? e.fromLabExpand : e.fromLab) + "(dst)");
  add(on.detail && negative && !hdr, "highlights_shadows_Kernel(dst)/neg");
  add(film, on.detail ? "film(dst,work)" : "film(work,dst)");
  add(film && hdr, std::string(e.expand) + "(work,dst)");
  return line;
}

// Settings that ask for those stages, with the values the tables vary left
// at plain non-neutral values.
pv::RenderSettings settingsFor(const Stages& on, int colourSpace) {
  pv::RenderSettings s = pvtest::neutralSettings(kWidth, kHeight, colourSpace);
  s.exposureMode = on.offset ? 2 : 1;
  if (on.exposure) s.exposure = 0.5f;
  s.halationBypass = !on.halation;
  s.softClipsOn = on.inputClip ? 1 : 0;
  if (on.detail) {
    s.pitchBypass = false;
    s.ensemblePitch = 2.0f;
  }
  if (on.camera) s.cameraStockIndex = 3;
  s.printDisplayBypass = !on.print;
  s.negSoftClipOn = on.negativeClip;
  s.hdrCompOn = on.hdr;
  return s;
}

class PipelineSwitches : public ::testing::Test {
 protected:
  void SetUp() override {
    pvtest::control::reset();
    cudaGetLastError();
  }
  void TearDown() override { pvtest::control::reset(); }

  const std::vector<float> frame_ = pvtest::testFrame(kWidth, kHeight);
};

std::string describe(const Stages& on, int colourSpace) {
  std::string d = "encoding " + std::to_string(colourSpace) + ":";
  const std::pair<bool, const char*> names[] = {
      {on.exposure, "exposure"},     {on.halation, "halation"},
      {on.inputClip, "input-clip"},  {on.detail, "detail"},
      {on.camera, "camera"},         {on.print, "print"},
      {on.negativeClip, "neg-clip"}, {on.hdr, "hdr"}};
  for (const auto& [set, name] : names)
    if (set) d += std::string(" ") + name;
  return d;
}

// Every combination of the eight stage switches, on a scene-linear encoding
// (dedicated kernels, HDR acts) and a log one (generic kernels, HDR is
// ignored, the exposure an offset). With a negative clip but no camera
// stock, the clip has nothing to act on and does not run.
TEST_F(PipelineSwitches, EveryCombinationRunsItsStagesInOrder) {
  for (int colourSpace : {0, 11}) {
    const Encoding e = encodingOf(colourSpace);
    for (int bits = 0; bits < 256; ++bits) {
      Stages on;
      on.exposure = bits & 1;
      on.halation = bits & 2;
      on.inputClip = bits & 4;
      on.detail = bits & 8;
      on.camera = bits & 16;
      on.print = bits & 32;
      on.negativeClip = bits & 64;
      on.hdr = bits & 128;
      on.offset = !e.sceneLinear;
      const pvtest::Render r = pvtest::render(frame_, settingsFor(on, colourSpace));
      const std::string what = describe(on, colourSpace);
      ASSERT_FALSE(r.threw) << what << ": " << r.error;
      EXPECT_EQ(pvtest::project(r, View::Stages, on.camera || on.print), expectedSequence(on, e))
          << what;
    }
  }
}

const float kJustBelowOne = std::nextafter(1.0f, 0.0f);
const float kJustAboveOne = std::nextafter(1.0f, 2.0f);
const float kSmallestPositive = std::numeric_limits<float>::denorm_min();

struct Threshold {
  const char* name;
  int colourSpace;
  Stages base;                                   // the stages on before the change
  std::function<void(pv::RenderSettings&)> set;  // the value under test
  std::function<void(Stages&)> expect;           // the stages it should switch on
};

void none(Stages&) {}

Stages withPrint() {
  Stages on;
  on.print = true;
  return on;
}
Stages withInputClip() {
  Stages on;
  on.inputClip = true;
  return on;
}
Stages withCamera() {
  Stages on;
  on.camera = true;
  return on;
}

// Each switch at its neutral value and just either side of it. A setting
// that switches a stage on from its record field alone starts from a render
// with every stage off; the others start from the stages they need.
const Threshold kThresholds[] = {
    // Exposure: on for any value but zero, either sign, however small.
    {"exposure 0", 11, {}, [](pv::RenderSettings& s) { s.exposure = 0.0f; }, none},
    {"exposure -0", 11, {}, [](pv::RenderSettings& s) { s.exposure = -0.0f; }, none},
    {"exposure just above 0",
     11,
     {},
     [](pv::RenderSettings& s) { s.exposure = kSmallestPositive; },
     [](Stages& on) { on.exposure = true; }},
    {"exposure just below 0",
     11,
     {},
     [](pv::RenderSettings& s) { s.exposure = -kSmallestPositive; },
     [](Stages& on) { on.exposure = true; }},
    {"exposure -0.2, the lowest offset",
     11,
     {},
     [](pv::RenderSettings& s) { s.exposure = -0.2f; },
     [](Stages& on) { on.exposure = true; }},
    // Exposure mode: only 2 is an offset.
    {"exposure mode 1",
     11,
     {},
     [](pv::RenderSettings& s) {
       s.exposure = 0.5f;
       s.exposureMode = 1;
     },
     [](Stages& on) {
       on.exposure = true;
       on.offset = false;
     }},
    {"exposure mode 2",
     0,
     {},
     [](pv::RenderSettings& s) {
       s.exposure = 0.5f;
       s.exposureMode = 2;
     },
     [](Stages& on) { on.exposure = on.offset = true; }},
    {"exposure mode 3",
     11,
     {},
     [](pv::RenderSettings& s) {
       s.exposure = 0.5f;
       s.exposureMode = 3;
     },
     [](Stages& on) {
       on.exposure = true;
       on.offset = false;
     }},
    // The same in place, ahead of the input soft clip.
    {"exposure mode 1, in place", 11, withInputClip(),
     [](pv::RenderSettings& s) {
       s.exposure = 0.5f;
       s.exposureMode = 1;
     },
     [](Stages& on) {
       on.exposure = true;
       on.offset = false;
     }},
    {"exposure mode 2, in place", 0, withInputClip(),
     [](pv::RenderSettings& s) {
       s.exposure = 0.5f;
       s.exposureMode = 2;
     },
     [](Stages& on) { on.exposure = on.offset = true; }},
    {"exposure mode 3, in place", 11, withInputClip(),
     [](pv::RenderSettings& s) {
       s.exposure = 0.5f;
       s.exposureMode = 3;
     },
     [](Stages& on) {
       on.exposure = true;
       on.offset = false;
     }},
    // Detail pass: ensemblePitch anything but exactly 1, unless bypassed.
    {"ensemblePitch 1",
     11,
     {},
     [](pv::RenderSettings& s) {
       s.pitchBypass = false;
       s.ensemblePitch = 1.0f;
     },
     none},
    {"ensemblePitch just below 1",
     11,
     {},
     [](pv::RenderSettings& s) {
       s.pitchBypass = false;
       s.ensemblePitch = kJustBelowOne;
     },
     [](Stages& on) { on.detail = true; }},
    {"ensemblePitch just above 1",
     11,
     {},
     [](pv::RenderSettings& s) {
       s.pitchBypass = false;
       s.ensemblePitch = kJustAboveOne;
     },
     [](Stages& on) { on.detail = true; }},
    {"ensemblePitch 0.4, the lowest the set-up gives",
     11,
     {},
     [](pv::RenderSettings& s) {
       s.pitchBypass = false;
       s.ensemblePitch = 0.4f;
     },
     [](Stages& on) { on.detail = true; }},
    {"ensemblePitch above 1 but bypassed",
     11,
     {},
     [](pv::RenderSettings& s) {
       s.pitchBypass = true;
       s.ensemblePitch = 2.0f;
     },
     none},
    {"ensemblePitch below 1 but bypassed",
     11,
     {},
     [](pv::RenderSettings& s) {
       s.pitchBypass = true;
       s.ensemblePitch = 0.4f;
     },
     none},
    // Input soft clip: any value but 0.
    {"softClipsOn 0", 11, {}, [](pv::RenderSettings& s) { s.softClipsOn = 0; }, none},
    {"softClipsOn 1",
     11,
     {},
     [](pv::RenderSettings& s) { s.softClipsOn = 1; },
     [](Stages& on) { on.inputClip = true; }},
    {"softClipsOn 2",
     11,
     {},
     [](pv::RenderSettings& s) { s.softClipsOn = 2; },
     [](Stages& on) { on.inputClip = true; }},
    {"softClipsOn -1",
     11,
     {},
     [](pv::RenderSettings& s) { s.softClipsOn = -1; },
     [](Stages& on) { on.inputClip = true; }},
    // Film stage and the negative's clip: any camera stock index but 0.
    {"camera stock 0, negative clip set",
     11,
     {},
     [](pv::RenderSettings& s) {
       s.cameraStockIndex = 0;
       s.negSoftClipOn = true;
     },
     none},
    {"camera stock 1, negative clip set",
     11,
     {},
     [](pv::RenderSettings& s) {
       s.cameraStockIndex = 1;
       s.negSoftClipOn = true;
     },
     [](Stages& on) { on.camera = on.negativeClip = true; }},
    {"camera stock -1, negative clip set",
     11,
     {},
     [](pv::RenderSettings& s) {
       s.cameraStockIndex = -1;
       s.negSoftClipOn = true;
     },
     [](Stages& on) { on.camera = on.negativeClip = true; }},
    {"camera stock 1, negative clip off",
     11,
     {},
     [](pv::RenderSettings& s) { s.cameraStockIndex = 1; },
     [](Stages& on) { on.camera = true; }},
    // Print and display, halation: their bypass flags alone.
    {"print bypass cleared",
     11,
     {},
     [](pv::RenderSettings& s) { s.printDisplayBypass = false; },
     [](Stages& on) { on.print = true; }},
    {"halation bypass cleared",
     11,
     {},
     [](pv::RenderSettings& s) { s.halationBypass = false; },
     [](Stages& on) { on.halation = true; }},
    // HDR compensation acts on the four scene-linear encodings only: each
    // of them, and the encodings next to them, around the film stage.
    {"HDR, encoding 0", 0, withPrint(), [](pv::RenderSettings& s) { s.hdrCompOn = true; },
     [](Stages& on) { on.hdr = true; }},
    {"HDR, encoding 1", 1, withPrint(), [](pv::RenderSettings& s) { s.hdrCompOn = true; }, none},
    {"HDR, encoding 3", 3, withPrint(), [](pv::RenderSettings& s) { s.hdrCompOn = true; }, none},
    {"HDR, encoding 4", 4, withPrint(), [](pv::RenderSettings& s) { s.hdrCompOn = true; },
     [](Stages& on) { on.hdr = true; }},
    {"HDR, encoding 5", 5, withPrint(), [](pv::RenderSettings& s) { s.hdrCompOn = true; },
     [](Stages& on) { on.hdr = true; }},
    {"HDR, encoding 6", 6, withPrint(), [](pv::RenderSettings& s) { s.hdrCompOn = true; }, none},
    {"HDR, encoding 29", 29, withPrint(), [](pv::RenderSettings& s) { s.hdrCompOn = true; }, none},
    {"HDR, encoding 30", 30, withPrint(), [](pv::RenderSettings& s) { s.hdrCompOn = true; },
     [](Stages& on) { on.hdr = true; }},
    {"HDR, encoding 31", 31, withPrint(), [](pv::RenderSettings& s) { s.hdrCompOn = true; }, none},
    {"HDR off, encoding 0", 0, withPrint(), [](pv::RenderSettings& s) { s.hdrCompOn = false; },
     none},
    // The negative's clip with the detail pass: before the compress with
    // HDR on a scene-linear encoding, after the way back otherwise.
    {"negative clip, detail, HDR, encoding 5", 5, withCamera(),
     [](pv::RenderSettings& s) {
       s.negSoftClipOn = true;
       s.pitchBypass = false;
       s.ensemblePitch = kJustAboveOne;
       s.hdrCompOn = true;
     },
     [](Stages& on) { on.negativeClip = on.detail = on.hdr = true; }},
    {"negative clip, detail, HDR, encoding 6", 6, withCamera(),
     [](pv::RenderSettings& s) {
       s.negSoftClipOn = true;
       s.pitchBypass = false;
       s.ensemblePitch = kJustBelowOne;
       s.hdrCompOn = true;
     },
     [](Stages& on) { on.negativeClip = on.detail = on.hdr = true; }},
};

TEST_F(PipelineSwitches, EachSwitchOnBothSidesOfItsNeutralValue) {
  for (const Threshold& t : kThresholds) {
    Stages on = t.base;
    on.offset = !encodingOf(t.colourSpace).sceneLinear;
    pv::RenderSettings s = settingsFor(on, t.colourSpace);
    t.set(s);
    t.expect(on);
    const pvtest::Render r = pvtest::render(frame_, s);
    ASSERT_FALSE(r.threw) << t.name << ": " << r.error;
    EXPECT_EQ(pvtest::project(r, View::Stages, on.camera || on.print),
              expectedSequence(on, encodingOf(t.colourSpace)))
        << t.name;
  }
}

// The detail pass's levels: a level runs when its band's gain or a wider
// band's is not exactly 1, on either side; the first band's gain never
// adds a level.
TEST_F(PipelineSwitches, EachBandGainOnBothSidesOfOne) {
  float pv::RenderSettings::*const gains[6] = {
      &pv::RenderSettings::sopranoPitch,  &pv::RenderSettings::mezzoSopranoPitch,
      &pv::RenderSettings::altoPitch,     &pv::RenderSettings::tenorPitch,
      &pv::RenderSettings::baritonePitch, &pv::RenderSettings::bassPitch};
  for (int band = 0; band < 6; ++band) {
    for (float gain : {kJustBelowOne, 1.0f, kJustAboveOne}) {
      Stages on;
      on.detail = true;
      pv::RenderSettings s = settingsFor(on, 11);
      s.*gains[band] = gain;
      const pvtest::Render r = pvtest::render(frame_, s);
      ASSERT_FALSE(r.threw) << r.error;
      std::vector<float> amounts;  // the gain each level's pitch_sharp applies
      for (const auto& e : r.log)
        if (e.kind == pvtest::control::Event::Launch && e.name == "pitch_sharp")
          amounts.push_back(std::strtof(e.arguments[5].c_str(), nullptr));
      const size_t levels = gain == 1.0f || band == 0 ? 1 : band + 1;
      std::vector<float> expected(levels, 1.0f);
      if (band < static_cast<int>(levels)) expected[band] = gain;
      EXPECT_EQ(amounts, expected) << "band " << band + 1 << ", gain " << gain;
    }
  }
}

}  // namespace
