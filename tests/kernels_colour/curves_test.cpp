// Transfer curves against the published formulas, the worked values of the
// encodings, and the behaviour at the edges of their domains.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "gpu/kernels/colour_space.cuh"
#include "tests/kernels_colour/published_curves.h"

namespace {

using pv::kFilmRoute;
using pv::kLabRoute;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

struct CurveCase {
  int mode;
  double (*published)(double);
  double lo, hi;    // code range whose decode is checked
  double encodeLo;  // from here up, encoding the decoded value gives the code back
};

// Every per-channel curve, one mode each (modes sharing a curve share its
// code); the code range starts where the curve's Lab encode clamp allows.
const std::vector<CurveCase> kCurves = {
    {1, ref::bt2020Decode, 0.0, 1.0, 0.0},
    {2, ref::cineonDecode, 0.0, 1.0, 0.0},
    {35, ref::cineonDecode, 0.0, 1.0, 0.0},
    {3, ref::plogDecode, 0.0, 1.0, 0.0},
    {6, ref::acesccDecode, 0.0, 1.0, 0.0},
    {7, ref::acescctDecode, 0.0, 1.0, 0.0},
    {10, ref::nlogDecode, 0.01, 1.0, 0.01},
    {11, ref::logc3Decode, 0.0, 1.0, 0.0},
    {12, ref::log3g10Decode, -0.01, 1.0, -0.01},
    {13, ref::flog2Decode, 0.0, 1.0, 0.0},
    {14, ref::tlogDecode, 0.0, 1.0, 0.0},
    {15, ref::slog3Decode, 0.0, 1.0, 0.0},
    {19, ref::vlogDecode, 0.0, 1.0, 0.0},
    {20, ref::clogDecode, 0.0, 1.0, 0.0},
    {22, ref::clog2Decode, 0.0, 1.0, 0.0},
    {24, ref::clog3Decode, 0.0, 1.0, 0.0},
    {26, ref::dlogDecode, 0.0, 1.0, 0.0},
    {27, ref::srgbDecode, 0.0, 1.0, 0.0},
    {28, ref::flogDecode, 0.0, 1.0, 0.0},
    {31, ref::gamma26Decode, 0.0, 1.0, 0.0},
    {34, ref::gamma24Decode, 0.0, 1.0, 0.0},
    {40, ref::protuneDecode, 0.0, 1.0, 0.0},
    {44, ref::hlgDecode, 0.0, 1.0, 0.0},
    {45, ref::davinciDecode, 0.0, 1.0, 0.0},
    {46, ref::dcdmDecode, 0.0, 1.0, 0.0},
    {47, ref::logc4Decode, -0.05, 1.0, -0.0003},
    {48, ref::bmdFilm5Decode, 0.0925, 1.0, 0.0925},
};

// Decode: 2e-5 relative (a floor of 0.01 on the scale keeps the test
// meaningful where a curve crosses 0).
void expectDecoded(double expected, float actual, const char* what, int mode, double code) {
  const double tol = 2e-5 * std::fmax(std::fabs(expected), 0.01);
  EXPECT_NEAR(actual, expected, tol) << what << " mode " << mode << " code " << code;
}

TEST(Curves, DecodeAndEncodeMatchThePublishedFormulas) {
  for (const CurveCase& c : kCurves) {
    for (int i = 0; i <= 40; ++i) {
      // Three different codes per pixel, so a channel mix-up shows.
      const double x[3] = {c.lo + (c.hi - c.lo) * i / 40.0, c.lo + (c.hi - c.lo) * (40 - i) / 40.0,
                           c.lo + (c.hi - c.lo) * ((i * 7) % 41) / 40.0};
      float r = static_cast<float>(x[0]), g = static_cast<float>(x[1]),
            b = static_cast<float>(x[2]);
      pv::decodeColorSpace(c.mode, r, g, b, kLabRoute);
      const float decoded[3] = {r, g, b};
      for (int k = 0; k < 3; ++k)
        expectDecoded(c.published(x[k]), decoded[k], "decode", c.mode, x[k]);

      // Encode: the code of the published linear value is the code itself.
      float e[3];
      for (int k = 0; k < 3; ++k) e[k] = static_cast<float>(c.published(static_cast<float>(x[k])));
      pv::encodeColorSpace(c.mode, e[0], e[1], e[2], kLabRoute);
      for (int k = 0; k < 3; ++k) {
        if (x[k] < c.encodeLo) continue;
        EXPECT_NEAR(e[k], static_cast<float>(x[k]), 1e-6) << "encode mode " << c.mode;
      }
    }
  }
}

TEST(Curves, PQNeutralsFollowST2084AndTheSystemGamma) {
  for (double x = 0.05; x <= 1.0; x += 0.05) {
    float r = static_cast<float>(x), g = r, b = r;
    pv::decodeColorSpace(42, r, g, b);
    const double expected = ref::pqNeutralDecode(static_cast<float>(x));
    EXPECT_NEAR(r, expected, 3e-4 * expected) << x;
    EXPECT_EQ(r, g);
    EXPECT_EQ(r, b);
    pv::encodeColorSpace(42, r, g, b);
    EXPECT_NEAR(r, x, 1e-5) << x;
  }
}

struct WorkedValue {
  const char* what;
  int mode;
  int route;
  bool decode;
  float in;
  double expected;
  double tol;
};

TEST(Curves, WorkedValues) {
  const WorkedValue cases[] = {
      {"LogC3 grey", 11, kLabRoute, true, 0.391f, 0.17999, 1e-4},
      {"LogC3 at its cut takes the linear piece", 11, kLabRoute, true, 0.149657831f,
       0.186301097 * (0.149657831 - 0.0928089991), 1e-7},
      {"LogC4 code 0", 47, kLabRoute, true, 0.0f, -0.018057, 2e-6},
      {"LogC4 code 0.5", 47, kLabRoute, true, 0.5f, 2.20496, 1e-4},
      {"LogC4 code 1", 47, kLabRoute, true, 1.0f, 469.8, 469.8 * 2e-5},
      {"S-Log3 grey code", 15, kLabRoute, true, 420.0f / 1023.0f, 0.18, 0.18 * 2e-5},
      {"S-Log3 grey", 15, kLabRoute, false, 0.18f, 420.0 / 1023.0, 1e-6},
      {"HLG 1/12", 44, kLabRoute, false, 1.0f / 12.0f, 0.5, 1e-6},
      {"HLG 1", 44, kLabRoute, false, 1.0f, 1.0, 2e-6},
      {"PQ 1000 cd/m2 white", 42, kLabRoute, false, 1.0f, 0.75183, 3e-4},
      {"PQ 983 cd/m2", 42, kLabRoute, true, 0.75f, 0.986, 1e-3},
      {"ACESproxy grey", 8, kLabRoute, false, 0.18f, 1705.0 / 4095.0, 1e-6},
      {"sRGB film above white", 27, kFilmRoute, false, 2.0f, 1.3533, 1e-4},
      {"P3-D65 film clamps white", 32, kFilmRoute, false, 2.0f, 1.0, 1e-6},
      {"DCDM white", 46, kLabRoute, false, 1.0f, std::pow(48.0 / 52.37, 1.0 / 2.6), 1e-6},
      {"ADX code 0 in the Lab route", 9, kLabRoute, true, 0.0f, -0.00803, 1e-4},
      {"N-Log 0.5 Lab", 10, kLabRoute, true, 0.5f, 0.4884, 1e-4},
      {"N-Log 0.5 film", 10, kFilmRoute, true, 0.5f, 0.4884, 1e-4},
      {"LogC3 film black", 11, kFilmRoute, false, -0.5f, 0.0928089991, 1e-7},
      {"S-Log3 film black", 15, kFilmRoute, false, -0.5f, 95.0 / 1023.0, 1e-7},
      {"sRGB Lab above the guard", 27, kLabRoute, true, 1.5f, 1.5, 0.0},
  };
  for (const WorkedValue& c : cases) {
    float r = c.in, g = c.in, b = c.in;
    if (c.decode) {
      pv::decodeColorSpace(c.mode, r, g, b, c.route);
    } else {
      pv::encodeColorSpace(c.mode, r, g, b, c.route);
    }
    EXPECT_NEAR(r, c.expected, c.tol) << c.what;
    EXPECT_NEAR(r, b, 2e-5 * std::fabs(r)) << c.what;  // neutral stays neutral
  }
}

TEST(Curves, PQBlackIsExactlyZero) {
  float r = 0.0f, g = 0.0f, b = 0.0f;
  pv::decodeColorSpace(43, r, g, b);
  EXPECT_EQ(r, 0.0f);
  EXPECT_EQ(g, 0.0f);
  EXPECT_EQ(b, 0.0f);
}

TEST(Curves, ACESproxyEncodesOntoTheTwelveBitGrid) {
  const struct {
    float linear;
    double code;
  } cases[] = {
      {pv::decodeCurve(kCurveACESproxy, 0.5f, kLabRoute),
       2048.0 / 4095.0},        // 0.5 rounds to CV 2048
      {1e-4f, 0.0625152662},    // below the grid's floor
      {1e4f, 3760.0 / 4095.0},  // CV clamped at 3760
  };
  for (const auto& c : cases) {
    float r = c.linear, g = c.linear, b = c.linear;
    pv::encodeColorSpace(8, r, g, b);
    EXPECT_NEAR(r, c.code, 1e-7) << c.linear;
  }
}

// Sub-black HLG codes keep their sign through the Lab route, so they come
// back as themselves rather than as grey.
TEST(Curves, HLGSubBlackRoundTripsInTheLabRoute) {
  for (float x : {-0.01f, -0.2f, -1e-4f}) {
    float r = x, g = x, b = x;
    pv::decodeColorSpace(44, r, g, b);
    EXPECT_LT(r, 0.0f);
    EXPECT_NEAR(r, -x * x / 3.0, 1e-9);
    pv::encodeColorSpace(44, r, g, b);
    EXPECT_NEAR(r, x, 1e-6);
  }
}

// DCDM decodes every positive code: codes near 1 must not stay undecoded.
TEST(Curves, DCDMDecodesAndEncodesAboveTheUnitGuard) {
  for (int route : {kLabRoute, kFilmRoute}) {
    for (float x : {0.95f, 0.967f, 0.99f, 1.0f}) {
      float r = x, g = x, b = x;
      pv::decodeColorSpace(46, r, g, b, route);
      EXPECT_NEAR(r, ref::dcdmDecode(x), 2e-5 * ref::dcdmDecode(x));
      pv::encodeColorSpace(46, r, g, b, route);
      EXPECT_NEAR(r, x, 1e-6);
    }
  }
}

// F-Log2 highlights keep their codes: the encode range is the decoded range
// of codes 0 and 1, not [0, 1].
TEST(Curves, FLog2HighlightsAreNotFlattened) {
  for (int route : {kLabRoute, kFilmRoute}) {
    for (float x : {0.6f, 0.8f, 1.0f}) {
      float r = x, g = x, b = x;
      pv::decodeColorSpace(13, r, g, b, route);
      EXPECT_GT(r, 1.0f);
      pv::encodeColorSpace(13, r, g, b, route);
      EXPECT_NEAR(r, x, 1e-6) << route;
    }
  }
}

// ADX below density 0: the Lab route round-trips, the film route goes down
// to code 0 without a step.
TEST(Curves, ADXShadowsAreContinuous) {
  for (float x : {0.0f, 0.03f, 0.09f, 0.0927f}) {
    float r = x, g = x, b = x;
    pv::decodeColorSpace(9, r, g, b);
    pv::encodeColorSpace(9, r, g, b);
    EXPECT_NEAR(r, x, 1e-6);
  }
  float previous = 0.0f;
  for (int i = 200; i >= 0; --i) {
    const float e = 0.003f * i / 200.0f;  // AP0 neutral from above density 0 down to black
    float r = e, g = e, b = e;
    pv::encodeColorSpace(9, r, g, b, kFilmRoute);
    if (i < 200) {
      EXPECT_LE(r, previous);
      EXPECT_LT(previous - r, 0.005f) << "step at " << e;
    }
    EXPECT_GE(r, 0.0f);
    previous = r;
  }
}

// PQ far above code 1 and far outside the linear range stays finite.
TEST(Curves, PQExtremesStayFinite) {
  for (float x : {1.5f, 1.992f, 2.5f, 100.0f, kInf, -0.5f, kNaN}) {
    float r = x, g = 0.5f, b = x;
    pv::decodeColorSpace(42, r, g, b);
    EXPECT_TRUE(std::isfinite(r) && std::isfinite(g) && std::isfinite(b)) << x;
  }
  const float black = pv::pqNitsToCode(0.0f);
  const struct {
    float r, g, b;
  } linear[] = {
      {-1.0f, -1.0f, -1.0f}, {-0.5f, 0.2f, 0.2f},   {2.0f, -0.5f, 0.1f},
      {kInf, 1.0f, 1.0f},    {1e30f, 1e30f, 1e30f},
  };
  for (const auto& v : linear) {
    float r = v.r, g = v.g, b = v.b;
    pv::encodeColorSpace(43, r, g, b, kLabRoute);
    for (float c : {r, g, b}) {
      EXPECT_TRUE(c >= 0.0f && c <= 1.0f) << v.r << " " << v.g << " " << v.b << " -> " << c;
    }
    if (v.r + v.g + v.b < 0.0f) {
      EXPECT_EQ(r, black);
    }  // negative luminance is black
  }
}

// On the film route a NaN takes the clamp's lower bound, as a negative value
// or -Inf does, never the upper one; +Inf takes the upper bound where there
// is one.
TEST(Curves, FilmEncodeClampsNaNAndInfinities) {
  for (int mode = 0; mode < 49; ++mode) {
    float r = kNaN, g = -kInf, b = -1.0f;
    if (mode == 46) {  // DCDM has no clamp: only the NaN is caught, as code 0
      pv::encodeColorSpace(mode, r, g, b, kFilmRoute);
      EXPECT_EQ(r, 0.0f);
      EXPECT_EQ(g, -kInf);
      EXPECT_EQ(b, -1.0f);
      continue;
    }
    pv::encodeColorSpace(mode, r, g, b, kFilmRoute);
    EXPECT_TRUE(std::isfinite(r)) << mode;
    EXPECT_EQ(r, b) << mode;
    EXPECT_EQ(g, b) << mode;
    const float hi = pv::colourModeInfo(mode).filmHi;
    if (hi < PV_NO_BOUND || mode == 42 || mode == 43) {
      float top = kInf, h = hi, unused = 0.0f;
      pv::encodeColorSpace(mode, top, h, unused, kFilmRoute);
      EXPECT_TRUE(std::isfinite(top)) << mode;
      if (mode != 42 && mode != 43) {
        EXPECT_EQ(top, h) << mode;
      }
    }
  }
}

// The Lab route clamps the linear values of most encodings on both sides:
// there a NaN or an infinity encodes as the code of a bound, like any value
// beyond it. The encodings it leaves open (the linear and display ones, ADX,
// N-Log, T-Log, DCDM, and HLG below its sign-preserving foot) carry them.
TEST(Curves, LabEncodeClampsNaNAndInfinities) {
  const std::vector<int> open = {0, 1, 4, 5, 9, 10, 14, 27, 29, 30, 31, 32, 33, 34, 44, 46};
  for (int mode = 0; mode < 49; ++mode) {
    if (std::find(open.begin(), open.end(), mode) != open.end()) continue;
    float r = kNaN, g = -kInf, b = -1e30f;
    pv::encodeColorSpace(mode, r, g, b, kLabRoute);
    EXPECT_TRUE(std::isfinite(b)) << mode;
    EXPECT_EQ(r, b) << mode;
    EXPECT_EQ(g, b) << mode;
    float top = kInf, big = 1e30f, unused = 0.0f;
    pv::encodeColorSpace(mode, top, big, unused, kLabRoute);
    EXPECT_TRUE(std::isfinite(top)) << mode;
    EXPECT_EQ(top, big) << mode;
  }
}

// The film route limits the code values first and writes them back into the
// pixel; alpha stays as it was.
TEST(Curves, FilmDecodeWritesBackLimitedCodes) {
  float pixel[4] = {1.2f, kNaN, -0.5f, 0.75f};
  float r, g, b;
  pv::colorSpaceToAWG4(11, pixel, r, g, b);
  EXPECT_EQ(pixel[0], 1.0f);
  EXPECT_EQ(pixel[1], 0.0f);
  EXPECT_EQ(pixel[2], 0.0f);
  EXPECT_EQ(pixel[3], 0.75f);
  float linear[4] = {500.0f, -kInf, kInf, 0.75f};
  pv::colorSpaceToAWG4(4, linear, r, g, b);
  EXPECT_EQ(linear[0], 469.799988f);
  EXPECT_EQ(linear[1], 0.0f);
  EXPECT_EQ(linear[2], 469.799988f);
}

// Code 0 of ACEScct and of BMD Film lies below linear 0. The film route
// passes that negative black on (its callers clamp the working values), as
// it does for every other log encoding: no floor between curve and matrix.
TEST(Curves, FilmDecodeKeepsSubZeroBlacks) {
  const struct {
    int mode;
    double (*published)(double);
  } cases[] = {{7, ref::acescctDecode}, {48, ref::bmdFilm5Decode}};
  for (const auto& c : cases) {
    float pixel[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    float r, g, b;
    pv::colorSpaceToAWG4(c.mode, pixel, r, g, b);
    const double black = c.published(0.0);
    ASSERT_LT(black, -0.005);
    // A neutral stays neutral in AWG4 to within the matrices' rounding.
    for (float v : {r, g, b}) EXPECT_NEAR(v, black, 1e-5) << "mode " << c.mode;
  }
}

TEST(Curves, ModeOutsideTheChoiceBehavesAsLinearRec709) {
  for (int mode : {-1, 49, 1000}) {
    float r = 0.3f, g = -2.0f, b = 700.0f;
    pv::decodeColorSpace(mode, r, g, b);
    EXPECT_EQ(r, 0.3f);
    EXPECT_EQ(g, -2.0f);
    EXPECT_EQ(b, 700.0f);
    float px[3] = {0.3f, -2.0f, 700.0f}, ar, ag, ab;
    float px0[3] = {0.3f, -2.0f, 700.0f}, er, eg, eb;
    pv::colorSpaceToAWG4(mode, px, ar, ag, ab);
    pv::colorSpaceToAWG4(0, px0, er, eg, eb);
    EXPECT_EQ(ar, er);
    EXPECT_EQ(ag, eg);
    EXPECT_EQ(ab, eb);
  }
}

}  // namespace
