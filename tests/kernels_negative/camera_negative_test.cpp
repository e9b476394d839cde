// The two camera-negative kernels through their launch: worked pixels, the
// output forms, the blend of the graded and ungraded passes, alpha, and
// non-finite planes.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "cuda_cpu/control.h"
#include "gpu/film_launches.h"
#include "gpu/kernels/colour_space.cuh"
#include "gpu/kernels/film/density.cuh"
#include "gpu/kernels/working_space.cuh"
#include "gpu/launch.h"
#include "tests/common/device_image.h"
#include "tests/kernels_corrector/launch_fields.h"

namespace {

using pvtest::DeviceImage;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// The film-lab planes of an image, one entry per pixel.
struct LabPixel {
  float developed[3];
  float exposure[3];
  float alpha;
};

// Three pixels: a colour whose negative is (3.7044, 0.2058, 0.025725), black,
// and a bright one (8.232, 82.32, 823.2), the last above the working space.
const std::vector<LabPixel> kPixels = {
    {{0.03f, 0.01f, 0.005f}, {2.0f, 1.0f, 0.5f}, 0.25f},
    {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, 0.5f},
    {{0.02f, 0.02f, 0.02f}, {10.0f, 100.0f, 1000.0f}, 1.0f},
};

// Camera settings with distinct values per channel and the grading neutral:
// density floor (0.073, 0.06, 0.09) and ceiling (1.676, 1.5, 1.8), the default
// filmic power, the tone curve's strengths set but switched off, LogC4 input,
// the camera stage last, blend 1.
pv::RenderSettings cameraSettings(int width, int height) {
  pv::RenderSettings s{};
  s.width = width;
  s.height = height;
  s.stride = 4;
  s.colourSpace = 47;
  s.printDisplayBypass = true;
  s.negCurve = {0.4f, 0.3f, -0.2f, 0.1f, 0.1f, -0.1f, 0.2f, 0.5f, 0.5f, -0.5f, 0.3f};
  s.negKneePivot = 0.5f;
  s.negDminRed = 0.073f, s.negDminGreen = 0.06f, s.negDminBlue = 0.09f;
  s.negDmaxRed = 1.676f, s.negDmaxGreen = 1.5f, s.negDmaxBlue = 1.8f;
  s.negFilmicPivotR = 1.0f / 0.71f;
  s.negFilmicSlopeR = 2.2f;
  s.negCast = 65;
  s.negBlend = 1.0f;
  s.negCurveBleachScaleRed = s.negCurveBleachScaleGreen = s.negCurveBleachScaleBlue = 0.3f;
  return s;
}

// The grading switched on: a 4000 K cast and both tints.
void gradeOn(pv::RenderSettings& s) {
  s.negCastOn = true;
  s.negCast = 40;
  s.negTintGtoM = 0.3f;
  s.negTintRtoC = -0.2f;
}

struct Result {
  std::vector<float> dst, dst2, print;
};

// Runs the camera launch on lab planes; the three image buffers start NaN.
Result runNegative(const pv::RenderSettings& s, const std::vector<LabPixel>& pixels) {
  const size_t n = pixels.size();
  std::vector<float> developed, exposure, alpha;
  for (const auto& p : pixels) {
    developed.insert(developed.end(), p.developed, p.developed + 3);
    exposure.insert(exposure.end(), p.exposure, p.exposure + 3);
    alpha.push_back(p.alpha);
  }
  DeviceImage dev(developed), exp(exposure), alp(alpha);
  const std::vector<float> nan(4 * n, kNaN);
  DeviceImage src(nan), dst(nan), print(nan);
  pv::FilmLabPlanes lab;
  lab.exposure = exp.get();
  lab.developed = dev.get();
  lab.alpha = alp.get();
  pv::launchCameraNegative(lab, src.get(), dst.get(), print.get(), pv::pixelGrid(s.width, s.height),
                           pv::pixelBlock(), s);
  return {src.read(), dst.read(), print.read()};
}

Result runNegative(const pv::RenderSettings& s) {
  return runNegative(s, kPixels);
}

struct WorkedCase {
  const char* name;
  bool bleach, toneCurves;
  float expected[3][3];  // per pixel, red, green, blue
};

// Expected codes worked in double precision from the published LogC4 curve
// and the formulas of each stage (tone curve, bleach bypass with exponents 1,
// 1.5, 2 and scales 0.9, 1.1, 1.3 or flat at 0.3, density mapping).
TEST(CameraNegative, LogC4OutputIsTheClampedCodeOfEachVariant) {
  const std::vector<WorkedCase> cases = {
      {"bleach off, curves off",
       false,
       false,
       {{0.64047790f, 0.38310867f, 0.31655388f},
        {0.20921199f, 0.18236136f, 0.23530411f},
        {0.68787240f, 0.71620425f, 0.96684116f}}},
      {"bleach off, curves and filmic power on",
       false,
       true,
       {{0.76562677f, 0.20103705f, 0.15401993f},
        {0.12903823f, 0.0929f, 0.11714569f},
        {0.96547092f, 0.75523827f, 1.0f}}},
      {"bleach on, curves off",
       true,
       false,
       {{0.66170909f, 0.36687964f, 0.34192137f},
        {0.11332776f, 0.09622705f, 0.13301963f},
        {0.74872241f, 0.77124940f, 0.945f}}},
      {"bleach on, curves and filmic power on",
       true,
       true,
       {{0.98638498f, 0.73152877f, 1.0f}, {0.0929f, 0.0929f, 0.0929f}, {1.0f, 1.0f, 1.0f}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    pv::RenderSettings s = cameraSettings(3, 1);
    s.negBleachBypass = c.bleach;
    s.toneCurvesOn = c.toneCurves;
    if (c.bleach && c.toneCurves) {
      s.negCurveBleachRed = 1.0f, s.negCurveBleachGreen = 1.5f, s.negCurveBleachBlue = 2.0f;
      s.negCurveBleachScaleRed = 0.9f, s.negCurveBleachScaleGreen = 1.1f;
      s.negCurveBleachScaleBlue = 1.3f;
    }
    const Result r = runNegative(s);
    for (int p = 0; p < 3; ++p) {
      for (int ch = 0; ch < 3; ++ch) {
        EXPECT_NEAR(r.dst[4 * p + ch], c.expected[p][ch], 2e-5f) << "pixel " << p << " ch " << ch;
        EXPECT_EQ(r.dst2[4 * p + ch], r.dst[4 * p + ch]);
      }
      EXPECT_EQ(r.dst[4 * p + 3], kPixels[p].alpha);
      EXPECT_EQ(r.dst2[4 * p + 3], kPixels[p].alpha);
    }
  }
}

// As the last stage with another input encoding: the bleach-off kernel maps
// densities on LogC4 codes and then encodes; the bleach kernel encodes the
// bleach codes first and maps densities on the encoded values, floor 0.
TEST(CameraNegative, OtherEncodingsAreEncodedBeforeOrAfterTheDensityMapping) {
  const int mode = 0;  // linear Rec.709
  pv::RenderSettings s = cameraSettings(3, 1);
  s.colourSpace = mode;
  const float codes[3][3] = {{0.64047790f, 0.38310867f, 0.31655388f},
                             {0.20921199f, 0.18236136f, 0.23530411f},
                             {0.68787240f, 0.71620425f, 0.96684116f}};
  Result r = runNegative(s);
  for (int p = 0; p < 3; ++p) {
    float out[3];
    for (int ch = 0; ch < 3; ++ch) out[ch] = pv::logC4Decode(codes[p][ch]);
    pv::awg4ToColorSpace(mode, out[0], out[1], out[2]);
    for (int ch = 0; ch < 3; ++ch) {
      EXPECT_NEAR(r.dst[4 * p + ch], out[ch], 2e-4f * std::fabs(out[ch]) + 1e-6f)
          << "bleach off, pixel " << p;
    }
  }

  s.negBleachBypass = true;
  const float bleachCodes[3][3] = {{0.58041443f, 0.27082704f, 0.17277626f},
                                   {0.02580692f, 0.02580692f, 0.02580692f},
                                   {0.72871642f, 0.97598465f, 1.0f}};
  const float black[3] = {0.073f, 0.06f, 0.09f}, white[3] = {1.676f, 1.5f, 1.8f};
  r = runNegative(s);
  for (int p = 0; p < 3; ++p) {
    float out[3];
    for (int ch = 0; ch < 3; ++ch) out[ch] = pv::logC4Decode(bleachCodes[p][ch]);
    pv::awg4ToColorSpace(mode, out[0], out[1], out[2]);
    for (int ch = 0; ch < 3; ++ch) {
      const float expected = pv::mapBlackWhite(out[ch], black[ch], white[ch], false, 0, 0, 0.0f);
      EXPECT_NEAR(r.dst[4 * p + ch], expected, 2e-4f * expected + 1e-6f) << "bleach, pixel " << p;
    }
  }
}

// With the print stage on, the three buffers hold the same linear working
// values and the input alpha; the bleach-off kernel's lie between the decode
// of 0.0929 and the top of the working space.
TEST(CameraNegative, PrintStageOnWritesTheWorkingImageIntoAllThreeBuffers) {
  pv::RenderSettings s = cameraSettings(3, 1);
  s.printDisplayBypass = false;
  Result r = runNegative(s);
  const float linear[3][3] = {{10.009451f, 0.61098962f, 0.28519358f},
                              {0.07087700f, 0.04602221f, 0.10292967f},
                              {16.637677f, 22.537927f, 329.49637f}};
  for (int p = 0; p < 3; ++p) {
    for (int ch = 0; ch < 3; ++ch) {
      EXPECT_NEAR(r.dst[4 * p + ch], linear[p][ch], 5e-5f * linear[p][ch]);
    }
  }

  // A spread of negatives, colour-graded and curved, in both variants.
  const int w = 16, h = 8;
  const std::vector<float> developed = pvtest::noise(3 * w * h, 0.0f, 0.2f, 11);
  const std::vector<float> exposure = pvtest::noise(3 * w * h, 0.0f, 400000.0f, 12);
  std::vector<LabPixel> pixels(w * h);
  for (int i = 0; i < w * h; ++i) {
    for (int ch = 0; ch < 3; ++ch) {
      pixels[i].developed[ch] = developed[3 * i + ch];
      pixels[i].exposure[ch] = exposure[3 * i + ch];
    }
    pixels[i].alpha = static_cast<float>(i) / (w * h);
  }
  for (bool bleach : {false, true}) {
    SCOPED_TRACE(bleach ? "bleach" : "bleach off");
    s = cameraSettings(w, h);
    s.printDisplayBypass = false;
    s.negBleachBypass = bleach;
    s.toneCurvesOn = true;
    s.negBlend = 0.6f;
    gradeOn(s);
    r = runNegative(s, pixels);
    for (int i = 0; i < w * h; ++i) {
      for (int ch = 0; ch < 4; ++ch) {
        ASSERT_EQ(r.dst[4 * i + ch], r.print[4 * i + ch]) << "pixel " << i;
        ASSERT_EQ(r.dst2[4 * i + ch], r.print[4 * i + ch]) << "pixel " << i;
      }
      EXPECT_EQ(r.print[4 * i + 3], pixels[i].alpha);
      for (int ch = 0; ch < 3 && !bleach; ++ch) {
        EXPECT_GE(r.print[4 * i + ch], 1.1e-5f);
        EXPECT_LE(r.print[4 * i + ch], 469.8f);
      }
    }
  }
}

// With the print stage on, the input encoding does not shape the working
// image: the bleach-off kernel gives the same buffers as for LogC4 input.
// The bleach kernel differs only in its density floor, 0 for other
// encodings, so with black densities of 0 a black pixel's bleach code
// 0.0258 maps to white * 0.0258 / 1.0258 and decodes below linear 0, where
// LogC4 input holds it at the decode of 0.0929.
TEST(CameraNegative, PrintStageOnIgnoresTheEncodingButForTheBleachFloor) {
  for (bool bleach : {false, true}) {
    SCOPED_TRACE(bleach ? "bleach" : "bleach off");
    pv::RenderSettings s = cameraSettings(3, 1);
    s.printDisplayBypass = false;
    s.negBleachBypass = bleach;
    const Result logC4 = runNegative(s);
    s.colourSpace = 15;  // S-Log3
    const Result other = runNegative(s);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(other.print[i], logC4.print[i]) << i;
  }

  pv::RenderSettings s = cameraSettings(1, 1);
  s.printDisplayBypass = false;
  s.negBleachBypass = true;
  s.negDminRed = s.negDminGreen = s.negDminBlue = 0.0f;
  const std::vector<LabPixel> black = {kPixels[1]};
  const Result logC4 = runNegative(s, black);
  s.colourSpace = 15;
  const Result other = runNegative(s, black);
  const float belowZero[3] = {-0.01200454f, -0.01277579f, -0.01143880f};
  for (int ch = 0; ch < 3; ++ch) {
    EXPECT_NEAR(logC4.print[ch], 1.10069e-5f, 1e-8f) << ch;
    EXPECT_NEAR(other.print[ch], belowZero[ch], 2e-6f) << ch;
  }
}

// Blend 0 leaves only the ungraded pass; blend 1 only the graded one; in
// between the mix is taken on the output encoding's values (last stage) or
// on LogC4 codes (print stage on).
TEST(CameraNegative, BlendMixesTheGradedAndTheUngradedPass) {
  for (bool bleach : {false, true}) {
    for (bool last : {true, false}) {
      SCOPED_TRACE(std::string(bleach ? "bleach" : "bleach off") + (last ? ", last" : ", print"));
      pv::RenderSettings s = cameraSettings(3, 1);
      s.negBleachBypass = bleach;
      s.printDisplayBypass = last;
      s.colourSpace = 15;  // S-Log3
      s.toneCurvesOn = true;
      const Result plain = runNegative(s);
      gradeOn(s);
      const Result graded = runNegative(s);
      s.negBlend = 0.0f;
      const Result ungraded = runNegative(s);
      s.negBlend = 0.25f;
      const Result quarter = runNegative(s);
      bool differs = false;
      for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(ungraded.dst[i], plain.dst[i]) << i;
        if (i % 4 == 3) continue;
        differs = differs || graded.dst[i] != plain.dst[i];
        auto form = [&](float v) { return last ? v : pv::logC4Encode(v); };
        EXPECT_NEAR(form(quarter.dst[i]), 0.25f * form(graded.dst[i]) + 0.75f * form(plain.dst[i]),
                    2e-6f)
            << i;
      }
      EXPECT_TRUE(differs) << "the grading changed nothing";
    }
  }
}

// The ungraded pass starts from the negative clamped at 0: in the bleach
// variant a negative channel, whichever it is, would otherwise move the
// others through the luminance.
TEST(CameraNegative, UngradedPassStartsFromTheNegativeClampedAtZero) {
  pv::RenderSettings s = cameraSettings(1, 1);
  s.negBleachBypass = true;
  s.negBlend = 0.0f;
  gradeOn(s);
  for (int negative = 0; negative < 3; ++negative) {
    SCOPED_TRACE(negative);
    LabPixel below{{0.03f, 0.03f, 0.03f}, {2.0f, 1.0f, 0.5f}, 1.0f};
    LabPixel zero = below;
    below.exposure[negative] = -40.0f;
    zero.exposure[negative] = 0.0f;
    const Result a = runNegative(s, {below});
    const Result b = runNegative(s, {zero});
    for (int ch = 0; ch < 3; ++ch) EXPECT_EQ(a.dst[ch], b.dst[ch]) << ch;
  }
}

// Codes come from max(x, 0): a slightly negative linear value (whose raw
// LogC4 code would still be finite, about 0.056 here) gives the code of 0,
// with the curves on or off.
TEST(CameraNegative, NegativeLinearValuesTakeTheCodeOfZero) {
  for (bool curves : {false, true}) {
    SCOPED_TRACE(curves ? "curves on" : "curves off");
    pv::RenderSettings s = cameraSettings(1, 1);
    s.toneCurvesOn = curves;
    // Negative -0.00926 in red, green and blue in turn.
    for (int ch = 0; ch < 3; ++ch) {
      LabPixel below{{0.03f, 0.03f, 0.03f}, {0.5f, 0.25f, 0.125f}, 1.0f};
      LabPixel zero = below;
      below.exposure[ch] = -0.005f;
      zero.exposure[ch] = 0.0f;
      const Result a = runNegative(s, {below});
      const Result b = runNegative(s, {zero});
      EXPECT_EQ(a.dst[ch], b.dst[ch]) << ch;
    }
  }
}

TEST(CameraNegative, NeutralGradingGivesOneImageForEveryBlend) {
  for (bool bleach : {false, true}) {
    pv::RenderSettings s = cameraSettings(3, 1);
    s.negBleachBypass = bleach;
    s.toneCurvesOn = true;
    s.colourSpace = 2;  // Cineon
    const Result one = runNegative(s);
    for (float blend : {0.0f, 0.3f, 0.999f}) {
      s.negBlend = blend;
      const Result r = runNegative(s);
      for (int i = 0; i < 12; ++i) EXPECT_NEAR(r.dst[i], one.dst[i], 1e-6f) << blend << " " << i;
    }
  }
}

// Negative, NaN and infinite plane values, with every stage on, give finite
// pixels in every variant and output form.
TEST(CameraNegative, NonFinitePlanesGiveFinitePixels) {
  const std::vector<LabPixel> pixels = {
      {{kNaN, 0.01f, -0.02f}, {1.0f, kNaN, 5.0f}, 0.1f},
      {{kInf, -kInf, 0.01f}, {1.0f, 2.0f, kInf}, 0.2f},
      {{0.01f, 0.02f, 0.03f}, {-kInf, -5.0f, kNaN}, 0.3f},
      {{-0.5f, 0.5f, kInf}, {1e30f, 1e30f, -1e30f}, 0.4f},
  };
  for (bool bleach : {false, true}) {
    for (bool last : {true, false}) {
      for (int mode : {47, 0, 15, 38}) {
        pv::RenderSettings s = cameraSettings(4, 1);
        s.negBleachBypass = bleach;
        s.printDisplayBypass = last;
        s.colourSpace = mode;
        s.toneCurvesOn = true;
        s.negBlend = 0.5f;
        gradeOn(s);
        const Result r = runNegative(s, pixels);
        for (int i = 0; i < 16; ++i) {
          ASSERT_TRUE(std::isfinite(r.dst[i]) && std::isfinite(r.dst2[i]))
              << "bleach " << bleach << " last " << last << " mode " << mode << " at " << i;
        }
      }
    }
  }
}

// Every pixel of an image that does not fill its blocks is written, with the
// alpha of its own plane entry.
TEST(CameraNegative, WritesEveryPixelOfOddSizes) {
  for (auto size : {std::pair<int, int>{1, 1}, {33, 17}}) {
    const int n = size.first * size.second;
    std::vector<LabPixel> pixels(n);
    for (int i = 0; i < n; ++i) pixels[i] = {{0.01f, 0.02f, 0.03f}, {1.0f, 2.0f, 3.0f}, 0.001f * i};
    for (bool bleach : {false, true}) {
      pv::RenderSettings s = cameraSettings(size.first, size.second);
      s.negBleachBypass = bleach;
      const Result r = runNegative(s, pixels);
      for (int i = 0; i < n; ++i) {
        ASSERT_FALSE(std::isnan(r.dst[4 * i])) << i;
        ASSERT_EQ(r.dst2[4 * i + 3], pixels[i].alpha) << i;
      }
    }
  }
}

// The kernels run their own refine bands Eight to Twelve (slots 6 to 10),
// which the print side does not have: a band alone in one of those slots
// changes the negative exactly as the same band alone in slot Two does, and
// does nothing with the refine switch off. Each slot gets its own band, every
// adjustment and a zone on, centred elsewhere on the hue circle.
TEST(CameraNegative, RefineBandsBeyondTheSixthRunInTheKernel) {
  struct Row {
    int slot;
    float centre, width, strength;
    int zoneMode;
  };
  const Row rows[] = {
      {6, 0.5f, 0.6f, 1.0f, 1},  {7, 1.7f, 0.8f, -0.6f, 2}, {8, 2.9f, 0.5f, 0.8f, 0},
      {9, 4.1f, 0.9f, -1.0f, 1}, {10, 5.3f, 0.7f, 0.5f, 2},
  };
  auto bandOf = [](const Row& r) {
    pv::RefineBand b{};
    b.on = b.satOn = b.hueOn = b.chrOn = b.vibOn = true;
    b.satHue = r.centre, b.satWidth = r.width, b.satStrength = 1.0f + 0.6f * r.strength;
    b.hueHue = std::fmod(r.centre + 1.5f, 6.0f), b.hueWidth = r.width;
    b.hueStrength = r.strength;
    b.chrHue = std::fmod(r.centre + 3.0f, 6.0f), b.chrWidth = r.width;
    b.chrStrength = 1.0f + 0.5f * r.strength;
    b.vibHue = std::fmod(r.centre + 4.5f, 6.0f), b.vibWidth = r.width;
    b.vibStrength = 0.4f * r.strength;
    b.zoneMode = r.zoneMode, b.zoneBoth = r.zoneMode == 1;
    b.zoneLow = 0.8f, b.zoneLowRange = 1.0f, b.zoneHigh = 1.2f, b.zoneHighRange = 1.0f;
    return b;
  };

  // A ring of 24 hues at two brightnesses; the negative is 0.2058 x exposure.
  std::vector<LabPixel> ring;
  for (float level : {0.15f, 0.8f}) {
    for (int i = 0; i < 24; ++i) {
      const float t = 0.2618f * static_cast<float>(i);
      const float rgb[3] = {0.5f + 0.4f * std::cos(t), 0.5f + 0.4f * std::cos(t - 2.094f),
                            0.5f + 0.4f * std::cos(t + 2.094f)};
      LabPixel p{{0.01f, 0.01f, 0.01f}, {}, 1.0f};
      for (int ch = 0; ch < 3; ++ch) p.exposure[ch] = level * rgb[ch] / 0.2058f;
      ring.push_back(p);
    }
  }
  const int n = static_cast<int>(ring.size());

  for (bool bleach : {false, true}) {
    pv::RenderSettings s = cameraSettings(n, 1);
    s.printDisplayBypass = false;
    s.negBleachBypass = bleach;
    s.negRefineOn = 1;
    const std::vector<float> off = runNegative(s, ring).dst;
    for (const Row& r : rows) {
      SCOPED_TRACE(std::string(bleach ? "bleach" : "bleach off") + ", slot " +
                   std::to_string(r.slot));
      pv::RenderSettings inSlot = s;
      inSlot.negRefine[r.slot] = bandOf(r);
      pv::RenderSettings inTwo = s;
      inTwo.negRefine[0] = bandOf(r);
      const std::vector<float> a = runNegative(inSlot, ring).dst;
      const std::vector<float> b = runNegative(inTwo, ring).dst;
      int moved = 0;
      for (int i = 0; i < 4 * n; ++i) {
        ASSERT_EQ(a[i], b[i]) << "pixel " << i / 4 << " channel " << i % 4;
        moved += std::fabs(a[i] - off[i]) > 1e-4f * off[i];
      }
      EXPECT_GT(moved, n) << "the band moved a third of the channels or fewer";
      inSlot.negRefineOn = 0;
      const std::vector<float> skipped = runNegative(inSlot, ring).dst;
      for (int i = 0; i < 4 * n; ++i) ASSERT_EQ(skipped[i], off[i]) << "refine off, at " << i;
    }
  }
}

// The launch passes the record's fields at the kernels' argument positions.
TEST(CameraNegative, LaunchArgumentsFollowTheKernelOrder) {
  pv::RenderSettings s = cameraSettings(2, 2);
  s.negSaturationUnit.red = 11.5f;
  s.negVibranceUnit.zoneHighRange = 12.5f;
  s.negRefineOn = 7;
  s.negRefine[0].on = true;
  s.negRefine[10].zoneHighRange = 13.5f;
  s.negKneePivot = 0.625f;
  s.negFilmicPivotR = 1.75f;
  s.negFilmicSlopeR = 2.75f;
  s.negCastOn = true;
  s.negCast = 42;
  s.negTintGtoM = 0.125f;
  s.negTintRtoC = -0.375f;
  s.negBlend = 0.875f;
  s.negCurveBleachRed = 3.25f, s.negCurveBleachBlue = 3.75f;
  s.negCurveBleachScaleRed = 4.25f, s.negCurveBleachScaleBlue = 4.75f;
  s.toneCurvesOn = true;
  s.printDisplayBypass = false;

  auto arguments = [&](bool bleach) {
    s.negBleachBypass = bleach;
    DeviceImage buffer(std::vector<float>(16, 0.0f));
    pv::FilmLabPlanes lab;
    lab.exposure = lab.developed = lab.alpha = buffer.get();
    cuda_cpu::control::setRecordOnly(true);
    cuda_cpu::control::startRecording();
    pv::launchCameraNegative(lab, buffer.get(), buffer.get(), buffer.get(), pv::pixelGrid(2, 2),
                             pv::pixelBlock(), s);
    cuda_cpu::control::stopRecording();
    cuda_cpu::control::setRecordOnly(false);
    for (const auto& e : cuda_cpu::control::recording()) {
      if (e.kind == cuda_cpu::control::Event::Launch) return std::make_pair(e.name, e.arguments);
    }
    return std::make_pair(std::string(), std::vector<std::string>());
  };

  const auto [plainName, plain] = arguments(false);
  EXPECT_EQ(plainName, "film_vell_cuda_out_hue_chr_vib");
  ASSERT_EQ(plain.size(), 364u);
  const std::vector<std::pair<int, std::string>> plainAt = {
      {8, "0.400000006"},    {19, "1"},      {20, "2058"},    {21, "47"},    {22, "11.5"},
      {93, "12.5"},          {94, "7"},      {95, "true"},    {347, "13.5"}, {348, "0.625"},
      {349, "0.0729999989"}, {352, "1.75"},  {353, "1.676"},  {356, "2.75"}, {357, "true"},
      {358, "42"},           {359, "0.125"}, {360, "-0.375"}, {361, "0"},    {363, "0.875"}};
  for (const auto& [at, value] : plainAt) EXPECT_EQ(plain[at], value) << "position " << at;

  const auto [bleachName, bleach] = arguments(true);
  EXPECT_EQ(bleachName, "film_vell_cuda_out_bleach");
  ASSERT_EQ(bleach.size(), 370u);
  const std::vector<std::pair<int, std::string>> bleachAt = {
      {19, "3.25"},   {21, "3.75"},    {22, "1"},     {23, "4.25"},   {25, "4.75"},  {26, "2058"},
      {27, "47"},     {28, "11.5"},    {99, "12.5"},  {100, "7"},     {101, "true"}, {353, "13.5"},
      {354, "0.625"}, {358, "1.75"},   {359, "2.75"}, {360, "1.676"}, {363, "true"}, {364, "42"},
      {365, "0.125"}, {366, "-0.375"}, {367, "0"},    {369, "0.875"}};
  for (const auto& [at, value] : bleachAt) EXPECT_EQ(bleach[at], value) << "position " << at;
}

// Every argument of both camera kernels, each unit and band field included,
// is the field the kernel's parameter list names, from the camera side.
TEST(CameraNegative, EveryLaunchArgumentCarriesItsField) {
  using launchtest::buffer;
  using launchtest::constant;
  using launchtest::join;
  const launchtest::Layout head = join(
      {buffer("lab.exposure", 0), buffer("src", 1), buffer("dst", 2), buffer("lab.alpha", 3),
       buffer("lab.developed", 4), FIELD(width), FIELD(height), FIELD(stride), CURVE(negCurve)});
  const launchtest::Layout grade =
      join({FIELD(colourSpace), UNIT(negSaturationUnit), UNIT(negHueUnit), UNIT(negChromaUnit),
            UNIT(negVibranceUnit), FIELD(negRefineOn), BANDS(negRefine, 11), FIELD(negKneePivot),
            FIELD(negDminRed), FIELD(negDminGreen), FIELD(negDminBlue), FIELD(negFilmicPivotR)});
  const launchtest::Layout tail =
      join({FIELD(negCastOn), FIELD(negCast), FIELD(negTintGtoM), FIELD(negTintRtoC),
            FIELD_AS(printDisplayBypass, Int), buffer("printInputBuffer", 5), FIELD(negBlend)});
  const launchtest::Layout white =
      join({FIELD(negDmaxRed), FIELD(negDmaxGreen), FIELD(negDmaxBlue)});
  struct Case {
    const char* kernel;
    bool bleach;
    launchtest::Layout layout;
  };
  const Case cases[] = {
      {"film_vell_cuda_out_hue_chr_vib", false,
       join({head, FIELD_AS(toneCurvesOn, Int), constant("2058"), grade, white,
             FIELD(negFilmicSlopeR), tail})},
      {"film_vell_cuda_out_bleach", true,
       join({head, FIELD(negCurveBleachRed), FIELD(negCurveBleachGreen), FIELD(negCurveBleachBlue),
             FIELD_AS(toneCurvesOn, Int), FIELD(negCurveBleachScaleRed),
             FIELD(negCurveBleachScaleGreen), FIELD(negCurveBleachScaleBlue), constant("2058"),
             grade, FIELD(negFilmicSlopeR), white, tail})},
  };
  const std::vector<float> plane(4, 0.0f);
  DeviceImage exposure(plane), src(plane), dst(plane), alpha(plane), developed(plane), print(plane);
  pv::FilmLabPlanes lab;
  lab.exposure = exposure.get();
  lab.developed = developed.get();
  lab.alpha = alpha.get();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kernel);
    pv::RenderSettings base{};
    base.negBleachBypass = c.bleach;
    launchtest::expectLaunchFields(
        c.kernel, c.layout, base,
        {exposure.get(), src.get(), dst.get(), alpha.get(), developed.get(), print.get()},
        [&](const pv::RenderSettings& s) {
          pv::launchCameraNegative(lab, src.get(), dst.get(), print.get(), pv::pixelGrid(1, 1),
                                   pv::pixelBlock(), s);
        });
  }
}

}  // namespace
