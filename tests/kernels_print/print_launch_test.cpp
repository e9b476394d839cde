// Which kernel the print step launches, on which grid, and where each
// record field lands in its argument list (read back from the stand-in's
// recording of the launch).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "cuda_cpu/control.h"
#include "gpu/film_stage.h"
#include "print_fixture.h"
#include "tests/kernels_corrector/launch_fields.h"

namespace {

namespace control = cuda_cpu::control;

// Expected values are built as strings here: a float argument widens to double, and nine
// significant digits are enough to tell any two distinct floats apart.
std::string text(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.9g", v);
  return buf;
}

// Settings whose print fields all differ, so a swapped argument shows.
pv::RenderSettings distinctSettings(int profile, bool bleach) {
  // Starting from printSettings keeps its black and white points, already distinct per channel
  // (0.02, 0.03, 0.04 and 0.95, 0.9, 0.85), so the position tests can check them too.
  pv::RenderSettings s = pvtest::printSettings(profile, bleach);
  // Every curve value differs, so the first (0.31) and the eighth (0.52) can be told from the
  // rest; in the bleach-off launch they land at arguments 5 and 12.
  s.printCurve = {0.31f, 0.01f, 0.02f, 0.03f, 0.04f, 0.05f, 0.06f, 0.52f, 0.07f, 0.08f, 0.09f};
  s.printGammaRed = 1.1f, s.printGammaGreen = 1.2f, s.printGammaBlue = 1.3f;
  s.printGammaScaleRed = 0.91f, s.printGammaScaleGreen = 0.92f, s.printGammaScaleBlue = 0.93f;
  // The flags alternate true, false, true, so swapping the green flag with either neighbour
  // changes what is recorded.
  s.printGammaRedOn = true, s.printGammaGreenOn = false, s.printGammaBlueOn = true;
  s.printBleachRed = 1.4f, s.printBleachGreen = 1.5f, s.printBleachBlue = 1.6f;
  s.printBleachScaleRed = 0.81f, s.printBleachScaleGreen = 0.82f, s.printBleachScaleBlue = 0.83f;
  s.printCurvesOn = true;
  // One field per correction unit and per band takes a value no other field has, so each unit's
  // and band's offset in the argument list can be checked.
  s.printSaturationUnit.red = 11.0f;
  s.printSaturationUnit.sectorsOn = true;
  s.printHueUnit.red = 21.0f;
  s.printHueUnit.customOn = true;
  s.printChromaUnit.zoneMode = 2;
  s.printVibranceUnit.zoneHighRange = 44.0f;
  s.printRefineOn = true;
  s.printRefine[0].on = true;
  s.printRefine[0].satHue = 3.5f;
  s.printRefine[5].on = true;
  s.printRefine[5].zoneHighRange = 66.0f;
  s.printKneePivot = 0.47f;
  s.printFilmicPivotR = 1.37f, s.printFilmicSlopeR = 2.6f;
  // 99 rather than printSettings' 100, so the adapting luminance cannot be confused with a
  // default.
  s.adaptingLuminance = 99.0f;
  s.printCastOn = true, s.printCast = 57;
  s.printTintGtoM = 0.17f, s.printTintRtoC = -0.13f;
  s.printSaturation = 1.09f;
  s.printBlend = 0.35f;
  return s;
}

// Keeps only the launch events of the recording, in the order they were recorded.
std::vector<control::Event> launches() {
  std::vector<control::Event> out;
  for (const auto& e : control::recording()) {
    if (e.kind == control::Event::Launch) out.push_back(e);
  }
  return out;
}

// runPrint launches the display-only kernel for profile 0 and a print kernel otherwise. If no
// launch is recorded, a default Event is returned so the caller's checks fail instead of indexing
// an empty vector.
control::Event recordedLaunch(const pv::RenderSettings& s, int width, int height) {
  control::startRecording();
  pvtest::runPrint(s, std::vector<float>(std::size_t(width) * height * 4, 0.25f), width, height);
  control::stopRecording();
  const auto l = launches();
  EXPECT_EQ(l.size(), 1u);
  return l.empty() ? control::Event{} : l[0];
}

// The film stage without a camera stock decodes the input and then runs the
// kernel the print profile and the print bleach switch choose.
control::Event printStepLaunch(pv::RenderSettings s, int width, int height) {
  // s is a copy, so the size and the bypass switch set here do not reach the caller's settings.
  s.width = width;
  s.height = height;
  s.printDisplayBypass = false;
  pvtest::DeviceImage src(std::vector<float>(std::size_t(width) * height * 4, 0.25f));
  pvtest::DeviceImage dst(std::vector<float>(std::size_t(width) * height * 4, 0.0f));
  control::startRecording();
  pv::runFilmCUDA(src.get(), dst.get(), s);
  control::stopRecording();
  const auto l = launches();
  // Per the comment above, the first launch decodes the input and the second is the print step,
  // the one returned.
  EXPECT_EQ(l.size(), 2u);
  return l.size() < 2 ? control::Event{} : l[1];
}

// With 32 x 32 blocks, a 33 x 17 image needs ceil(33/32) = 2 by ceil(17/32) = 1 blocks. The
// argument counts differ by 3 because the bleach-off kernel takes 10 fields after the curve and
// the bleach kernel takes 7.
TEST(PrintLaunch, KernelByProfileAndBleachOnThePixelGrid) {
  struct Case {
    int profile;
    bool bleach;
    const char* kernel;
    std::size_t arguments;
  };
  // Profile 0 picks the display-only kernel whatever the bleach switch says.
  const Case cases[] = {
      {0, false, "film_print_cuda_out_pfe_display", 12},
      {0, true, "film_print_cuda_out_pfe_display", 12},
      {1, false, "film_print_cuda_out_hue_chr_vib_pfe", 255},
      {1, true, "film_print_cuda_out_bleach_pfe", 252},
      {5, false, "film_print_cuda_out_hue_chr_vib_pfe", 255},
      {6, true, "film_print_cuda_out_bleach_pfe", 252},
      {9, false, "film_print_cuda_out_hue_chr_vib_pfe", 255},
      {9, true, "film_print_cuda_out_bleach_pfe", 252},
  };
  for (const Case& c : cases) {
    const control::Event e = printStepLaunch(pvtest::printSettings(c.profile, c.bleach), 33, 17);
    EXPECT_EQ(e.name, c.kernel) << c.profile << " " << c.bleach;
    EXPECT_EQ(e.arguments.size(), c.arguments) << c.kernel;
    EXPECT_EQ(e.grid.x, 2u);
    EXPECT_EQ(e.grid.y, 1u);
    EXPECT_EQ(e.block.x, 32u);
    EXPECT_EQ(e.block.y, 32u);
  }
}

// An argument index into a recorded launch and the string expected there.
struct Position {
  int index;
  std::string value;
};

// ASSERT_LT returns only from this helper, so an index past the end stops the checks that follow
// it for this event.
void expectPositions(const control::Event& e, const std::vector<Position>& positions) {
  for (const Position& p : positions) {
    ASSERT_LT(std::size_t(p.index), e.arguments.size());
    EXPECT_EQ(e.arguments[p.index], p.value) << e.name << " argument " << p.index;
  }
}

// Layout: the curve ends at 15, the gamma fields take 16 to 25, and four units of 18 fields start
// at 26, 44, 62 and 80. printRefineOn sits at 98 as an Int, hence "1". Six bands of 23 fields
// follow from 99, so band 5 starts at 214 and ends at 236. Then come the knee (237), dmin (238 to
// 240), pivot, slope, luminance, lights, cast, tints, profile (251), saturation (252), the copy
// (253) and blend (254).
TEST(PrintLaunch, BleachOffArgumentPositions) {
  const pv::RenderSettings s = distinctSettings(3, false);
  const control::Event e = recordedLaunch(s, 3, 2);
  expectPositions(e, {{2, "3"},           {3, "2"},           {4, "4"},
                      {5, text(0.31f)},   {6, text(0.01f)},   {9, text(0.04f)},
                      {12, text(0.52f)},  {15, text(0.09f)},  {16, text(1.1f)},
                      {18, text(1.3f)},   {19, "true"},       {20, text(0.91f)},
                      {22, text(0.93f)},  {23, "true"},       {24, "false"},
                      {25, "true"},       {26, text(11.0f)},  {37, "true"},
                      {44, text(21.0f)},  {51, "true"},       {74, "2"},
                      {97, text(44.0f)},  {98, "1"},          {99, "true"},
                      {100, text(3.5f)},  {214, "true"},      {236, text(66.0f)},
                      {237, text(0.47f)}, {238, text(0.02f)}, {240, text(0.04f)},
                      {241, text(1.37f)}, {242, text(2.6f)},  {243, text(99.0f)},
                      {244, text(0.95f)}, {246, text(0.85f)}, {247, "true"},
                      {248, "57"},        {249, text(0.17f)}, {250, text(-0.13f)},
                      {251, "3"},         {252, text(1.09f)}, {254, text(0.35f)}});
}

// The bleach kernel takes three fewer fields before the units, so everything from the saturation
// unit on sits 3 lower than in the bleach-off test. The curves flag at 16 is passed as an Int.
TEST(PrintLaunch, BleachOnArgumentPositions) {
  const pv::RenderSettings s = distinctSettings(8, true);
  const control::Event e = recordedLaunch(s, 3, 2);
  expectPositions(e,
                  {{5, text(0.31f)},   {15, text(0.09f)},  {16, "1"},          {17, text(1.4f)},
                   {19, text(1.6f)},   {20, text(0.81f)},  {22, text(0.83f)},  {23, text(11.0f)},
                   {34, "true"},       {41, text(21.0f)},  {94, text(44.0f)},  {95, "1"},
                   {96, "true"},       {97, text(3.5f)},   {211, "true"},      {233, text(66.0f)},
                   {234, text(0.47f)}, {235, text(0.02f)}, {237, text(0.04f)}, {238, text(1.37f)},
                   {239, text(2.6f)},  {240, text(99.0f)}, {241, text(0.95f)}, {243, text(0.85f)},
                   {244, "true"},      {245, "57"},        {246, text(0.17f)}, {247, text(-0.13f)},
                   {248, "8"},         {249, text(1.09f)}, {251, text(0.35f)}});
}

// The display-only list has 12 arguments: the two buffers, the size and stride, the three black
// points, the three white points, then the adapting luminance.
TEST(PrintLaunch, DisplayOnlyArgumentPositions) {
  const pv::RenderSettings s = distinctSettings(0, false);
  const control::Event e = recordedLaunch(s, 3, 2);
  expectPositions(e, {{2, "3"},
                      {3, "2"},
                      {4, "4"},
                      {5, text(0.02f)},
                      {6, text(0.03f)},
                      {7, text(0.04f)},
                      {8, text(0.95f)},
                      {9, text(0.9f)},
                      {10, text(0.85f)},
                      {11, text(99.0f)}});
}

// The print kernels read the blend-back copy, the display-only kernel does not
// receive it; both write into the film stage's two images.
TEST(PrintLaunch, BuffersInTheirPlaces) {
  // Three separate buffers with equal contents, so only their addresses tell them apart; those
  // addresses are compared as %p strings.
  const int w = 3, h = 2;
  const std::vector<float> image(w * h * 4, 0.25f);
  for (int profile : {0, 2}) {
    pv::RenderSettings s = pvtest::printSettings(profile, false);
    s.width = w, s.height = h;
    pvtest::DeviceImage io(image), dst(image), copy(image);
    control::startRecording();
    if (profile == 0) {
      pv::launchDisplayOnly(io.get(), dst.get(), pvtest::pixelGrid(w, h), pvtest::pixelBlock(), s);
    } else {
      pv::launchPrint(io.get(), dst.get(), copy.get(), pvtest::pixelGrid(w, h),
                      pvtest::pixelBlock(), s);
    }
    control::stopRecording();
    const auto l = launches();
    ASSERT_EQ(l.size(), 1u);
    char buf[3][32];
    std::snprintf(buf[0], sizeof buf[0], "%p", static_cast<void*>(io.get()));
    std::snprintf(buf[1], sizeof buf[1], "%p", static_cast<void*>(dst.get()));
    std::snprintf(buf[2], sizeof buf[2], "%p", static_cast<void*>(copy.get()));
    EXPECT_EQ(l[0].arguments[0], buf[0]);
    EXPECT_EQ(l[0].arguments[1], buf[1]);
    if (profile != 0) {
      // The blend-back copy comes last but one in the bleach-off kernel, just before the blend at
      // 254.
      EXPECT_EQ(l[0].arguments[253], buf[2]);
    }
  }
}

// Every argument of both print kernels, each unit and band field included,
// is the field the kernel's parameter list names, from the print side.
TEST(PrintLaunch, EveryArgumentCarriesItsField) {
  using launchtest::buffer;
  using launchtest::join;
  // The head and the tail are shared by both print kernels; the two layouts differ only in the
  // fields placed between them.
  const launchtest::Layout head = join({buffer("io", 0), buffer("dst", 1), FIELD(width),
                                        FIELD(height), FIELD(stride), CURVE(printCurve)});
  const launchtest::Layout tail = join({UNIT(printSaturationUnit),
                                        UNIT(printHueUnit),
                                        UNIT(printChromaUnit),
                                        UNIT(printVibranceUnit),
                                        FIELD_AS(printRefineOn, Int),
                                        BANDS(printRefine, 6),
                                        FIELD(printKneePivot),
                                        FIELD(printDminRed),
                                        FIELD(printDminGreen),
                                        FIELD(printDminBlue),
                                        FIELD(printFilmicPivotR),
                                        FIELD(printFilmicSlopeR),
                                        FIELD(adaptingLuminance),
                                        FIELD(printLightsRed),
                                        FIELD(printLightsGreen),
                                        FIELD(printLightsBlue),
                                        FIELD(printCastOn),
                                        FIELD(printCast),
                                        FIELD(printTintGtoM),
                                        FIELD(printTintRtoC),
                                        FIELD(printProfileIndex),
                                        FIELD(printSaturation),
                                        buffer("printInputBuffer", 2),
                                        FIELD(printBlend)});
  struct Case {
    const char* kernel;
    bool bleach;
    launchtest::Layout layout;
  };
  const Case cases[] = {
      {"film_print_cuda_out_hue_chr_vib_pfe", false,
       join({head, FIELD(printGammaRed), FIELD(printGammaGreen), FIELD(printGammaBlue),
             FIELD(printCurvesOn), FIELD(printGammaScaleRed), FIELD(printGammaScaleGreen),
             FIELD(printGammaScaleBlue), FIELD(printGammaRedOn), FIELD(printGammaGreenOn),
             FIELD(printGammaBlueOn), tail})},
      {"film_print_cuda_out_bleach_pfe", true,
       join({head, FIELD_AS(printCurvesOn, Int), FIELD(printBleachRed), FIELD(printBleachGreen),
             FIELD(printBleachBlue), FIELD(printBleachScaleRed), FIELD(printBleachScaleGreen),
             FIELD(printBleachScaleBlue), tail})},
  };
  const std::vector<float> image(4, 0.25f);
  pvtest::DeviceImage io(image), dst(image), copy(image);
  for (const Case& c : cases) {
    // Tags every failure inside the loop with the kernel under test.
    SCOPED_TRACE(c.kernel);
    // base sets only the bleach switch, the one setting the two cases differ in.
    pv::RenderSettings base{};
    base.printBleachBypass = c.bleach;
    launchtest::expectLaunchFields(c.kernel, c.layout, base, {io.get(), dst.get(), copy.get()},
                                   [&](const pv::RenderSettings& s) {
                                     // A 1 x 1 grid is enough here, since these checks only need
                                     // the recorded arguments, not rendered pixels.
                                     pv::launchPrint(io.get(), dst.get(), copy.get(),
                                                     pvtest::pixelGrid(1, 1), pvtest::pixelBlock(),
                                                     s);
                                   });
  }
}

}  // namespace
