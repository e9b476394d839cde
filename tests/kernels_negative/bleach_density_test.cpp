// Bleach bypass and density mapping: the worked values and the branches.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "gpu/kernels/film/bleach_bypass.cuh"
#include "gpu/kernels/film/density.cuh"

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// The luminance row is the middle row of the RGB-to-XYZ matrix of the
// published ARRI Wide Gamut 4 primaries with the D65 white.
TEST(BleachBypass, LuminanceRowComesFromTheAwg4Primaries) {
  const double xy[4][2] = {{0.7347, 0.2653}, {0.1424, 0.8576}, {0.0991, -0.0308}, {0.3127, 0.3290}};
  double p[3][3];  // columns: XYZ of each primary at Y = 1
  for (int j = 0; j < 3; ++j) {
    p[0][j] = xy[j][0] / xy[j][1];
    p[1][j] = 1.0;
    p[2][j] = (1.0 - xy[j][0] - xy[j][1]) / xy[j][1];
  }
  const double w[3] = {xy[3][0] / xy[3][1], 1.0, (1.0 - xy[3][0] - xy[3][1]) / xy[3][1]};
  auto det = [](const double m[3][3]) {
    return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
           m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
           m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
  };
  const double d = det(p);
  double scale[3];
  for (int j = 0; j < 3; ++j) {  // Cramer: the primaries' weights giving the white
    double m[3][3];
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) m[r][c] = c == j ? w[r] : p[r][c];
    scale[j] = det(m) / d;
  }
  EXPECT_NEAR(pv::kAwg4LumaR, scale[0], 1e-6);
  EXPECT_NEAR(pv::kAwg4LumaG, scale[1], 1e-6);
  EXPECT_NEAR(pv::kAwg4LumaB, scale[2], 1e-6);
}

struct BleachCase {
  const char* name;
  float in[3], exponent[3], scale[3];
  float out[3];
};

// Expected values worked in double precision with the published LogC4
// curve: layers floored at 0.038, colour layer at 0.9 saturation and gain 5,
// silver layer 2.5 * luminance through the power curve.
TEST(BleachBypass, WorkedValues) {
  const std::vector<BleachCase> cases = {
      // Flat silver layer: the scale is the pivot 0.3, code 0.3209; black
      // gives colour code 0.2828 and the screen 0.0258.
      {"exponents 0, black",
       {0, 0, 0},
       {0, 0, 0},
       {0.3f, 0.3f, 0.3f},
       {0.0258069f, 0.0258069f, 0.0258069f}},
      // Silver code 0.2295: the screen result falls below 0.
      {"exponents 1, black",
       {0, 0, 0},
       {1, 1, 1},
       {1, 1, 1},
       {-0.1052566f, -0.1052566f, -0.1052566f}},
      // Red and green on the floor, blue code 0.9956: colour luminance 0.2571
      // < 0.2784, so every channel multiplies.
      {"deep blue multiplies",
       {0, 0, 100},
       {1, 1, 1},
       {1, 1, 1},
       {0.1297892f, 0.1297892f, 0.4569702f}},
      {"deep blue, own curves",
       {0.01f, 0.02f, 20},
       {1, 1.5f, 2},
       {0.9f, 1.1f, 1.3f},
       {0.1255638f, 0.0971269f, 0.2903053f}},
      {"a colour screens",
       {0.3f, 0.18f, 0.05f},
       {1, 1.5f, 2},
       {0.9f, 1.1f, 1.3f},
       {0.3139139f, 0.2489475f, 0.1157360f}},
      {"very bright: both layers at code 1", {1e4f, 1e4f, 1e4f}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    float r = c.in[0], g = c.in[1], b = c.in[2];
    pv::applyBleachBypass(r, g, b, c.exponent[0], c.exponent[1], c.exponent[2], c.scale[0],
                          c.scale[1], c.scale[2]);
    EXPECT_NEAR(r, c.out[0], 3e-6f);
    EXPECT_NEAR(g, c.out[1], 3e-6f);
    EXPECT_NEAR(b, c.out[2], 3e-6f);
  }
}

// Negative channels are floored in the layers but still pull the luminance
// down; NaN and infinities land on the floors or the cap.
TEST(BleachBypass, NegativeAndNonFiniteInputsGiveFiniteCodes) {
  const float inputs[][3] = {{-5, 0.2f, 0.3f},
                             {kNaN, 0.2f, 0.3f},
                             {INFINITY, 0.1f, 0.1f},
                             {-INFINITY, 0.1f, 0.1f},
                             {INFINITY, -INFINITY, kNaN}};
  for (const auto& in : inputs) {
    float r = in[0], g = in[1], b = in[2];
    pv::applyBleachBypass(r, g, b, 1.2f, 0.8f, 0.5f, 1.1f, 0.9f, 0.7f);
    EXPECT_TRUE(std::isfinite(r) && std::isfinite(g) && std::isfinite(b))
        << in[0] << " " << in[1] << " " << in[2];
  }
  // A negative red darkens green's colour layer through the luminance.
  float r0 = 0.0f, g0 = 0.5f, b0 = 0.2f, r1 = -1.0f, g1 = 0.5f, b1 = 0.2f;
  pv::applyBleachBypass(r0, g0, b0, 1, 1, 1, 1, 1, 1);
  pv::applyBleachBypass(r1, g1, b1, 1, 1, 1, 1, 1, 1);
  EXPECT_LT(g1, g0);
}

// The bleach worked in double precision from its formulas, with the
// published LogC4 curve, for comparison with the float routine.
struct BleachLayers {
  double silver[3], colour[3], out[3];
  bool multiply;
};

double logC4(double x) {
  const double a = (std::pow(2.0, 18.0) - 16.0) / 117.45, b = (1023.0 - 95.0) / 1023.0,
               c = 95.0 / 1023.0;
  return (std::log2(a * x + 64.0) - 6.0) / 14.0 * b + c;
}

BleachLayers bleachReference(const float in[3], const float exponent[3], const float scale[3]) {
  const double w[3] = {0.2545241713523865, 0.7814777493476868, -0.03600190952420235};
  const double y = w[0] * in[0] + w[1] * in[1] + w[2] * in[2];
  const double silver = 2.5 * std::max(y, 0.038);
  BleachLayers l{};
  double colourLuma = 0.0;
  for (int ch = 0; ch < 3; ++ch) {
    const double beta = std::pow(silver, double(exponent[ch])) * scale[ch];
    l.silver[ch] = logC4(std::clamp(beta, 0.038, 469.8));
    const double layer = 0.9 * in[ch] + 0.1 * y;
    l.colour[ch] = logC4(std::min(5.0 * std::max(layer, 0.038), 469.8));
    colourLuma += w[ch] * l.colour[ch];
  }
  l.multiply = colourLuma < 0.2784;
  for (int ch = 0; ch < 3; ++ch) {
    l.out[ch] = l.multiply ? 2.0 * l.colour[ch] * l.silver[ch]
                           : 1.0 - 2.0 * (1.0 - l.colour[ch]) * (1.0 - l.silver[ch]);
  }
  return l;
}

struct OwnLayerCase {
  const char* name;
  float in[3], exponent[3], scale[3];
  bool multiply;
};

// Every case gives each channel its own silver code (and colour code), so
// that a channel reading another's exponent, scale or layer shows.
TEST(BleachBypass, EachChannelKeepsItsOwnLayers) {
  const OwnLayerCase cases[] = {
      {"a colour screens", {0.3f, 0.18f, 0.05f}, {0.5f, 1.5f, 3}, {1.6f, 1, 0.4f}, false},
      // Red and green just above the colour floor, blue very bright; the
      // luminance is below the floor, so the silver base is 2.5 * 0.038.
      {"deep blue multiplies", {0.272f, 0.258f, 60}, {0.25f, 1, 2}, {1, 2, 10}, true},
      // Red's silver at the cap, green's between, blue's on the floor.
      {"bright: red capped, blue floored", {8, 10, 12}, {2, 1, 0}, {1, 1, 0.01f}, false},
      {"negative red", {-0.4f, 0.6f, 0.3f}, {0.7f, 1.3f, 2.2f}, {0.8f, 1.2f, 2.5f}, false},
      {"flat silver layers: the scales",
       {0.05f, 0.4f, 0.2f},
       {0, 0, 0},
       {0.2f, 0.3f, 0.45f},
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const BleachLayers ref = bleachReference(c.in, c.exponent, c.scale);
    ASSERT_EQ(ref.multiply, c.multiply);
    for (int i = 0; i < 3; ++i) {
      const int j = (i + 1) % 3;
      ASSERT_GT(std::abs(ref.silver[i] - ref.silver[j]), 0.02) << "silver " << i << " " << j;
      ASSERT_GT(std::abs(ref.colour[i] - ref.colour[j]), 0.01) << "colour " << i << " " << j;
    }
    float rgb[3] = {c.in[0], c.in[1], c.in[2]};
    pv::applyBleachBypass(rgb[0], rgb[1], rgb[2], c.exponent[0], c.exponent[1], c.exponent[2],
                          c.scale[0], c.scale[1], c.scale[2]);
    for (int ch = 0; ch < 3; ++ch) EXPECT_NEAR(rgb[ch], ref.out[ch], 2e-6) << "channel " << ch;
  }
}

struct DensityCase {
  const char* name;
  float x, black, white;
  bool filmicOn;
  float floor;
  float expected;
};

// Default densities: black 0.125 * 0.584 = 0.073, white 2 * 0.838 = 1.676;
// default filmic power: scale 1 / (0.72 - 0.01), exponent 50 * 0.014 + 1.5.
TEST(MapBlackWhite, WorkedValues) {
  const float scale = 1.0f / 0.71f, exponent = 2.2f;
  const std::vector<DensityCase> cases = {
      {"code 1 without the power: half-way", 1.0f, 0.073f, 1.676f, false, 0.0929f, 0.8745f},
      {"code 0.81 with the power: below 1", 0.81f, 0.073f, 1.676f, true, 0.0929f, 0.98986758f},
      {"code 0.5 with the power", 0.5f, 0.073f, 1.676f, true, 0.0929f, 0.57981503f},
      {"code 0.83 with the power: clamped at 1", 0.83f, 0.073f, 1.676f, true, 0.0929f, 1.0f},
      {"black below the floor", 0.0f, 0.073f, 1.676f, true, 0.0929f, 0.0929f},
      {"black below a floor of 0", 0.0f, 0.073f, 1.676f, true, 0.0f, 0.073f},
      {"black above white: black at 0", 0.0f, 0.125f, 0.0f, false, 0.0f, 0.125f},
      {"black above white: falls", 0.5f, 0.125f, 0.0f, false, 0.0f, 0.0833333f},
      {"black above white: falls further", 3.0f, 0.125f, 0.0f, false, 0.0f, 0.03125f},
      {"black above white: floor holds", 3.0f, 0.125f, 0.0f, false, 0.0929f, 0.0929f},
      // The power never sees x <= 0: -0.2 maps straight to -0.32775.
      {"negative x skips the power", -0.2f, 0.073f, 1.676f, true, -10.0f, -0.32775f},
      {"NaN gives the floor", kNaN, 0.073f, 1.676f, true, 0.0929f, 0.0929f},
      {"infinity gives the clamp", INFINITY, 0.073f, 1.676f, true, 0.0929f, 1.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(pv::mapBlackWhite(c.x, c.black, c.white, c.filmicOn, scale, exponent, c.floor),
                c.expected, 2e-6f);
  }
}

// With the default densities and filmic power the clamp at 1 starts at a
// code of about 0.8196.
TEST(MapBlackWhite, ClampStartsAtAbout082) {
  const float scale = 1.0f / 0.71f, exponent = 2.2f;
  EXPECT_LT(pv::mapBlackWhite(0.8180f, 0.073f, 1.676f, true, scale, exponent, 0.0929f), 1.0f);
  EXPECT_EQ(pv::mapBlackWhite(0.8210f, 0.073f, 1.676f, true, scale, exponent, 0.0929f), 1.0f);
}

}  // namespace
