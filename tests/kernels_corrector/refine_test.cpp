// Refine bands: their worked values, the refine switch, and one function for
// the camera's eleven and the print's six bands.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "tests/kernels_corrector/corrector_run.h"

namespace {

using corrtest::correct;
using corrtest::correctOne;
using corrtest::Grade;
using corrtest::Rgb;
using corrtest::Side;

// Each channel is checked against the same absolute tolerance, and the label names the case when a
// check fails.
void expectRgb(Rgb got, Rgb want, float tol, const std::string& what) {
  EXPECT_NEAR(got.r, want.r, tol) << what;
  EXPECT_NEAR(got.g, want.g, tol) << what;
  EXPECT_NEAR(got.b, want.b, tol) << what;
}

// This is a saturation-only band centred on red (hue coordinate 2) with strength 0. WorkedValues
// shows it turning pure red into grey (0.14707 on every channel) while pure green, outside its
// width, is left alone.
pv::RefineBand saturationBand() {
  pv::RefineBand b{};
  b.on = b.satOn = true;
  b.satHue = 2.0f;  // red
  b.satWidth = 1.0f / 3.0f;
  b.satStrength = 0.0f;
  return b;
}

// This is a hue-only band at red with width 1 and strength 1. Pure red comes out as (1, 0.34, 0).
pv::RefineBand hueBand() {
  pv::RefineBand b{};
  b.on = b.hueOn = true;
  b.hueHue = 2.0f;
  b.hueWidth = 1.0f;
  b.hueStrength = 1.0f;
  return b;
}

// No adjustment is switched on in this band, only zone mode 1 with level 0 and range 1. Its worked
// value fits a blend towards the channel mean Y with weight 1 / (Y + 1). For (0.8, 0.4, 0.2), Y =
// 0.4667 and the weight is 0.6818, so red becomes 0.3182 * 0.8 + 0.6818 * 0.4667 = 0.5727.
pv::RefineBand lowZoneBand() {
  pv::RefineBand b{};
  b.on = true;
  b.zoneMode = 1;
  b.zoneLow = 0.0f;
  b.zoneLowRange = 1.0f;
  return b;
}

pv::RefineBand chromaBand() {
  pv::RefineBand b{};
  b.on = b.chrOn = true;
  b.chrHue = 2.0f;
  b.chrWidth = 0.5f;
  b.chrStrength = 2.0f;
  return b;
}

pv::RefineBand vibranceBand() {
  pv::RefineBand b{};
  b.on = b.vibOn = true;
  b.vibHue = 2.0f;
  b.vibWidth = 0.5f;
  b.vibStrength = 1.0f / 3.0f;  // exponent 8^(1/3) = 2
  return b;
}

// Returns a grade with refine switched on and a band only in `slot`; every other slot keeps the
// Grade's default. `slot` must lie within `bands`.
Grade oneBand(const pv::RefineBand& band, int slot = 0) {
  Grade g;
  g.refineOn = 1;
  g.bands[slot] = band;
  return g;
}

// Each case puts one band into slot 0 and checks worked values on a single colour.
TEST(RefineBands, WorkedValues) {
  expectRgb(correctOne(oneBand(saturationBand()), {1.0f, 0.0f, 0.0f}),
            {0.14707f, 0.14707f, 0.14707f}, 1e-5f, "saturation band on red");
  expectRgb(correctOne(oneBand(saturationBand()), {0.0f, 1.0f, 0.0f}), {0.0f, 1.0f, 0.0f}, 1e-6f,
            "saturation band misses green");
  expectRgb(correctOne(oneBand(hueBand()), {1.0f, 0.0f, 0.0f}), {1.0f, 0.34f, 0.0f}, 1e-5f,
            "hue band on red");
  expectRgb(correctOne(oneBand(lowZoneBand()), {0.8f, 0.4f, 0.2f}),
            {0.572727f, 0.445455f, 0.381818f}, 1e-5f, "low zone alone");
  // Chroma: gain 2 at the band's centre with q = 0.2 -> factor 1 + 1 / 1.2.
  expectRgb(correctOne(oneBand(chromaBand()), {0.8f, 0.0f, 0.0f}),
            {0.8f * (1.0f + 1.0f / 1.2f), 0.0f, 0.0f}, 1e-5f, "chroma band");
  // Vibrance on (1, 0.5, 0.5): s = 0.5, weight 0.5, exponent 2; power
  // version 0.5 * 0.5 + 0.5 * 0.25 = 0.375, stretch d = (0.25 + 0.5 * 0.75)
  // / 0.5 = 1.25, linear version 0.5 * 1.25 - 0.25 = 0.375.
  expectRgb(correctOne(oneBand(vibranceBand()), {1.0f, 0.5f, 0.5f}), {1.0f, 0.375f, 0.375f}, 1e-5f,
            "vibrance band");
}

TEST(RefineBands, AdjustmentsRunInOrderThenTheZones) {
  // Hue then zones in one band equals the hue band followed by a zone band.
  pv::RefineBand both = hueBand();
  // Adds the low-zone settings to the hue band's record, so one band carries both the adjustment
  // and the zone.
  both.zoneMode = 1;
  both.zoneLow = 0.0f;
  both.zoneLowRange = 1.0f;
  Grade two = oneBand(hueBand());
  two.bands[1] = lowZoneBand();
  const Rgb a = correctOne(oneBand(both), {1.0f, 0.0f, 0.0f});
  const Rgb b = correctOne(two, {1.0f, 0.0f, 0.0f});
  // Agreement within 1e-6 shows that inside one band the hue adjustment runs first and the zone
  // blend acts on its result.
  expectRgb(a, b, 1e-6f, "one band = two bands");
  // Hue band (1, 0.34, 0) -> Y = 0.446667, weight 1 / 1.446667.
  const float y = 1.34f / 3.0f, w = 1.0f / (y + 1.0f);
  // The expected value blends the hue band's output (1, 0.34, 0) towards its mean y with weight w
  // = 1 / (y + 1).
  expectRgb(a, {(1.0f - w) + w * y, 0.34f * (1.0f - w) + w * y, w * y}, 1e-5f, "values");
}

// Refine is off while every camera slot holds an active band. The byte compare needs the inputs,
// including -0.5 and 1e30, to come back bit-identical on both sides.
TEST(RefineBands, RefineOffSkipsEveryBand) {
  Grade g;
  for (int k = 0; k < pv::kCameraRefineBands; ++k) g.bands[k] = saturationBand();
  g.refineOn = 0;
  const std::vector<Rgb> in = {{1.0f, 0.0f, 0.0f}, {0.8f, 0.4f, 0.2f}, {-0.5f, 2.0f, 1e30f}};
  for (Side side : {Side::kCamera, Side::kPrint}) {
    const std::vector<Rgb> out = correct(g, in, side);
    ASSERT_EQ(out.size(), in.size());
    for (std::size_t i = 0; i < in.size(); ++i) {
      EXPECT_EQ(std::memcmp(&out[i], &in[i], sizeof(Rgb)), 0) << i;
    }
  }
  // With a unit on, the units run and the bands still do not.
  g.hue = corrtest::neutralSectors(0.0f, 1.0f);
  g.hue.red = 1.0f;
  Grade unitOnly;
  unitOnly.hue = g.hue;
  const std::vector<Rgb> withBands = correct(g, in);
  const std::vector<Rgb> without = correct(unitOnly, in);
  ASSERT_EQ(withBands.size(), in.size());
  ASSERT_EQ(without.size(), in.size());
  for (std::size_t i = 0; i < in.size(); ++i) {
    EXPECT_EQ(std::memcmp(&withBands[i], &without[i], sizeof(Rgb)), 0) << i;
  }
}

TEST(RefineBands, EveryCameraSlotRunsAndBandsRunInOrder) {
  // Each of the eleven camera slots, taken alone, must give the same hue-band result on red.
  for (int slot = 0; slot < pv::kCameraRefineBands; ++slot) {
    expectRgb(correctOne(oneBand(hueBand(), slot), {1.0f, 0.0f, 0.0f}), {1.0f, 0.34f, 0.0f}, 1e-5f,
              "slot " + std::to_string(slot));
  }
  // Order matters: zones then desaturation differs from the reverse.
  Grade zonesFirst = oneBand(lowZoneBand(), 2);
  zonesFirst.bands[9] = hueBand();
  Grade hueFirst = oneBand(hueBand(), 2);
  hueFirst.bands[9] = lowZoneBand();
  const Rgb a = correctOne(zonesFirst, {1.0f, 0.0f, 0.0f});
  const Rgb b = correctOne(hueFirst, {1.0f, 0.0f, 0.0f});
  // The two grades hold the same bands in swapped slots. A green difference above 1e-3 shows that
  // slot order changes the result.
  EXPECT_GT(std::fabs(a.g - b.g), 1e-3f);
}

TEST(RefineBands, CameraAndPrintShareTheFunction) {
  // The same records on the six shared bands give the same result on both
  // sides; the camera's bands Eight..Twelve exist only on the camera side.
  Grade g;
  g.refineOn = 1;
  g.bands[0] = saturationBand();
  g.bands[0].satStrength = 1.6f;
  g.bands[1] = hueBand();
  g.bands[1].hueStrength = -0.4f;
  g.bands[2] = chromaBand();
  g.bands[3] = vibranceBand();
  g.bands[4] = lowZoneBand();
  g.bands[4].zoneLow = 0.7f;
  g.bands[5] = hueBand();
  g.bands[5].hueHue = 5.0f;
  g.bands[5].hueWidth = 0.6f;
  g.hue = corrtest::neutralSectors(0.0f, 0.7f);
  g.hue.cyan = 0.3f;
  g.chroma = corrtest::neutralSectors(0.0f, 0.6f);
  g.chroma.yellow = -0.2f;
  std::vector<Rgb> in;
  // The 24 inputs sit on a circle around grey 0.5 with radius 0.4. The channel phases are a third
  // of a turn apart, so the hues run all the way round.
  for (int i = 0; i < 24; ++i) {
    const float t = 0.2618f * static_cast<float>(i);
    in.push_back({0.5f + 0.4f * std::cos(t), 0.5f + 0.4f * std::cos(t - 2.094f),
                  0.5f + 0.4f * std::cos(t + 2.094f)});
  }
  const std::vector<Rgb> camera = correct(g, in, Side::kCamera);
  const std::vector<Rgb> print = correct(g, in, Side::kPrint);
  ASSERT_EQ(camera.size(), in.size());
  ASSERT_EQ(print.size(), in.size());
  int changed = 0;
  for (std::size_t i = 0; i < in.size(); ++i) {
    EXPECT_EQ(std::memcmp(&camera[i], &print[i], sizeof(Rgb)), 0) << i;
    changed += std::fabs(camera[i].r - in[i].r) > 1e-3f;
  }
  // More than half of the red channels must move by over 1e-3, so the equality is not between two
  // results that changed nothing.
  EXPECT_GT(changed, 12);
  // A camera-only band changes the camera result.
  g.bands[8] = saturationBand();
  const std::vector<Rgb> cameraMore = correct(g, in, Side::kCamera);
  EXPECT_NE(cameraMore[0].g, camera[0].g);
}

}  // namespace
