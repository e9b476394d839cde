// Gamut matrices and device tables against their primaries and whites: each
// reference matrix is computed here in double precision from the published
// chromaticities and the Bradford method.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "gpu/kernels/colour_space.cuh"

namespace {

using Mat = std::array<double, 9>;

Mat mul(const Mat& a, const Mat& b) {
  Mat m{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 3; ++k) m[3 * i + j] += a[3 * i + k] * b[3 * k + j];
  return m;
}

Mat inv(const Mat& m) {
  const double c0 = m[4] * m[8] - m[5] * m[7], c1 = m[5] * m[6] - m[3] * m[8],
               c2 = m[3] * m[7] - m[4] * m[6];
  const double d = m[0] * c0 + m[1] * c1 + m[2] * c2;
  return {c0 / d, (m[2] * m[7] - m[1] * m[8]) / d, (m[1] * m[5] - m[2] * m[4]) / d,
          c1 / d, (m[0] * m[8] - m[2] * m[6]) / d, (m[2] * m[3] - m[0] * m[5]) / d,
          c2 / d, (m[1] * m[6] - m[0] * m[7]) / d, (m[0] * m[4] - m[1] * m[3]) / d};
}

std::array<double, 3> whiteOf(double x, double y) {
  return {x / y, 1.0, (1.0 - x - y) / y};
}

// Normalised primary matrix: RGB (1, 1, 1) -> the white with Y = 1.
Mat npm(const double (&p)[8]) {
  const Mat P = {p[0],           p[2], p[4], p[1], p[3], p[5], 1 - p[0] - p[1], 1 - p[2] - p[3],
                 1 - p[4] - p[5]};
  const auto w = whiteOf(p[6], p[7]);
  const Mat Pi = inv(P);
  double s[3];
  for (int i = 0; i < 3; ++i) s[i] = Pi[3 * i] * w[0] + Pi[3 * i + 1] * w[1] + Pi[3 * i + 2] * w[2];
  Mat m;
  for (int i = 0; i < 9; ++i) m[i] = P[i] * s[i % 3];
  return m;
}

// The Bradford cone response as published (column-vector form).
const Mat kBradford = {0.8951, 0.2664, -0.1614, -0.7502, 1.7135, 0.0367, 0.0389, -0.0685, 1.0296};

Mat bradford(double xs, double ys, double xd, double yd) {
  const auto s = whiteOf(xs, ys), d = whiteOf(xd, yd);
  Mat diag{};
  for (int i = 0; i < 3; ++i) {
    const double cs =
        kBradford[3 * i] * s[0] + kBradford[3 * i + 1] * s[1] + kBradford[3 * i + 2] * s[2];
    const double cd =
        kBradford[3 * i] * d[0] + kBradford[3 * i + 1] * d[1] + kBradford[3 * i + 2] * d[2];
    diag[4 * i] = cd / cs;
  }
  return mul(inv(kBradford), mul(diag, kBradford));
}

void expectMatrix(const float* actual, const Mat& expected, double tol, const char* what) {
  for (int i = 0; i < 9; ++i) EXPECT_NEAR(actual[i], expected[i], tol) << what << " [" << i << "]";
}

constexpr double kD65x = 0.3127, kD65y = 0.3290, kACESx = 0.32168, kACESy = 0.33767;

struct PrimariesCase {
  const char* name;
  int gamut;
  double pri[8];  // red, green, blue, white (x, y)
  double tol;     // the stored matrix's own rounding: most are exact to single
                  // precision; D-Gamut is given to 4 decimals, and the
                  // S-Gamut3.Cine, P3-D60 and Blackmagic matrices differ
                  // from their primaries by up to these amounts. (Protune
                  // Native has no published primaries: its matrix comes from
                  // the maker's sensor matrix and is checked by its white.)
};

TEST(GamutMatrices, ForwardMatricesFollowFromTheirPrimaries) {
  const PrimariesCase cases[] = {
      {"Rec.709", kGamutRec709, {0.64, 0.33, 0.30, 0.60, 0.15, 0.06, kD65x, kD65y}, 2e-6},
      {"AP0", kGamutAp0, {0.7347, 0.2653, 0.0, 1.0, 0.0001, -0.077, kACESx, kACESy}, 2e-6},
      {"AP1", kGamutAp1, {0.713, 0.293, 0.165, 0.830, 0.128, 0.044, kACESx, kACESy}, 2e-6},
      {"Rec.2020", kGamutRec2020, {0.708, 0.292, 0.170, 0.797, 0.131, 0.046, kD65x, kD65y}, 2e-6},
      {"ARRI Wide Gamut 3",
       kGamutAwg3,
       {0.6840, 0.3130, 0.2210, 0.8480, 0.0861, -0.1020, kD65x, kD65y},
       2e-6},
      {"REDWideGamutRGB",
       kGamutRwg,
       {0.780308, 0.304253, 0.121595, 1.493994, 0.095612, -0.084589, kD65x, kD65y},
       2e-6},
      {"E-Gamut",
       kGamutEgamut,
       {0.8000, 0.3177, 0.1800, 0.9000, 0.0650, -0.0805, kD65x, kD65y},
       2e-6},
      {"S-Gamut3", kGamutSgamut3, {0.730, 0.280, 0.140, 0.855, 0.100, -0.050, kD65x, kD65y}, 2e-6},
      {"S-Gamut3.Cine",
       kGamutSgamut3Cine,
       {0.766, 0.275, 0.225, 0.800, 0.089, -0.087, kD65x, kD65y},
       2e-4},
      {"V-Gamut", kGamutVgamut, {0.730, 0.280, 0.165, 0.840, 0.100, -0.030, kD65x, kD65y}, 2e-6},
      {"D-Gamut", kGamutDgamut, {0.71, 0.31, 0.21, 0.88, 0.09, -0.08, kD65x, kD65y}, 2e-4},
      {"P3-D60", kGamutP3d60, {0.680, 0.320, 0.265, 0.690, 0.150, 0.060, kACESx, kACESy}, 1e-3},
      {"P3-D65", kGamutP3d65, {0.680, 0.320, 0.265, 0.690, 0.150, 0.060, kD65x, kD65y}, 2e-6},
      {"P3-DCI", kGamutP3dci, {0.680, 0.320, 0.265, 0.690, 0.150, 0.060, 0.314, 0.351}, 2e-6},
      {"DaVinci Wide Gamut",
       kGamutDwg,
       {0.8000, 0.3130, 0.1682, 0.9877, 0.0790, -0.1155, kD65x, kD65y},
       2e-6},
      {"ARRI Wide Gamut 4",
       kGamutAwg4,
       {0.7347, 0.2653, 0.1424, 0.8576, 0.0991, -0.0308, kD65x, kD65y},
       2e-6},
      {"Blackmagic Wide Gamut",
       kGamutBmdwg,
       {0.7177, 0.3171, 0.2280, 0.8616, 0.1006, -0.0820, kD65x, kD65y},
       3e-4},
  };
  for (const PrimariesCase& c : cases) {
    const Mat forward = npm(c.pri);
    expectMatrix(GAMUT_MATRICES[c.gamut][kLabForward], forward, c.tol, c.name);
    // Inverses: the exact inverse of the stored forward matrix, except the
    // published inverses of AP0, S-Gamut3.Cine and AWG4 (to their rounding).
    const float* f = GAMUT_MATRICES[c.gamut][kLabForward];
    const Mat stored = {f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8]};
    expectMatrix(GAMUT_MATRICES[c.gamut][kLabInverse], inv(stored),
                 c.gamut == kGamutSgamut3Cine ? 2e-4 : 2e-6, c.name);
  }
}

// Every D65 gamut maps RGB white to the D65 white (rows sum to its XYZ).
TEST(GamutMatrices, D65GamutsMapWhiteToD65) {
  const auto d65 = whiteOf(kD65x, kD65y);
  for (int g : {kGamutRec709, kGamutRec2020, kGamutAwg3, kGamutRwg, kGamutEgamut, kGamutSgamut3,
                kGamutVgamut, kGamutDgamut, kGamutP3d65, kGamutProtuneNative, kGamutDwg, kGamutAwg4,
                kGamutBmdwg}) {
    // The 4-decimal D-Gamut and the published Blackmagic matrices miss the
    // white by up to 2.6e-4 in Z.
    const double tol = (g == kGamutDgamut || g == kGamutBmdwg) ? 3e-4 : 1e-5;
    const float* m = GAMUT_MATRICES[g][kLabForward];
    for (int i = 0; i < 3; ++i)
      EXPECT_NEAR(m[3 * i] + m[3 * i + 1] + m[3 * i + 2], d65[i], tol) << g;
  }
}

// Camera matrices that end relative to the ACES white (camera -> AP0 -> XYZ):
// white in, ACES white out.
TEST(GamutMatrices, AcesWhiteCameraMatricesMapWhiteToTheAcesWhite) {
  const auto aces = whiteOf(kACESx, kACESy);
  for (int g :
       {kGamutVeniceSgamut3, kGamutVeniceSgamut3Cine, kGamutCinemaDaylight, kGamutCinemaTungsten,
        kGamutRedcolor2, kGamutRedcolor3, kGamutRedcolor4, kGamutDragoncolor, kGamutDragoncolor2}) {
    const float* m = GAMUT_MATRICES[g][kLabForward];
    for (int i = 0; i < 3; ++i)
      EXPECT_NEAR(m[3 * i] + m[3 * i + 1] + m[3 * i + 2], aces[i], 2e-6) << g;
  }
}

// Film route: ACES-white gamuts carry the Bradford adaptation to D65, the
// way back carries the reverse; P3-D65-free gamuts use their Lab matrices.
TEST(GamutMatrices, FilmMatricesAdaptToD65) {
  const Mat toD65 = bradford(kACESx, kACESy, kD65x, kD65y);
  const Mat fromD65 = bradford(kD65x, kD65y, kACESx, kACESy);
  for (int g = 0; g < kGamutCount; ++g) {
    const float* f = GAMUT_MATRICES[g][kLabForward];
    const float* i = GAMUT_MATRICES[g][kLabInverse];
    const Mat fwd = {f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8]};
    const Mat back = {i[0], i[1], i[2], i[3], i[4], i[5], i[6], i[7], i[8]};
    const bool aces = g == kGamutAp0 || g == kGamutAp1 || g == kGamutVeniceSgamut3 ||
                      g == kGamutVeniceSgamut3Cine || g == kGamutCinemaDaylight ||
                      g == kGamutCinemaTungsten || g == kGamutRedcolor2 || g == kGamutRedcolor3 ||
                      g == kGamutRedcolor4 || g == kGamutDragoncolor || g == kGamutDragoncolor2;
    if (aces) {
      expectMatrix(GAMUT_MATRICES[g][kFilmForward], mul(toD65, fwd), 5e-6, "film forward");
      expectMatrix(GAMUT_MATRICES[g][kFilmInverse], mul(back, fromD65), 5e-6, "film inverse");
    } else if (g == kGamutXyzE) {
      // The stored equal-energy adaptation is given to about five digits.
      expectMatrix(GAMUT_MATRICES[g][kFilmForward], bradford(1.0 / 3, 1.0 / 3, kD65x, kD65y), 3e-4,
                   "E to D65");
      expectMatrix(GAMUT_MATRICES[g][kFilmInverse], bradford(kD65x, kD65y, 1.0 / 3, 1.0 / 3), 3e-4,
                   "D65 to E");
    } else {
      for (int k = 0; k < 9; ++k) {
        EXPECT_EQ(GAMUT_MATRICES[g][kFilmForward][k], f[k]) << g;
        EXPECT_EQ(GAMUT_MATRICES[g][kFilmInverse][k], i[k]) << g;
      }
    }
  }
}

TEST(GamutMatrices, WorkingSpacePairIsMutuallyInverse) {
  const float* a = AWG4_TO_XYZ;
  expectMatrix(XYZ_TO_AWG4, inv({a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8]}), 2e-6,
               "XYZ to AWG4");
  float x = 0.3f, y = 0.7f, z = 1.2f;
  pv::applyMatrix(XYZ_TO_AWG4, x, y, z);
  pv::applyMatrix(AWG4_TO_XYZ, x, y, z);
  EXPECT_NEAR(x, 0.3f, 1e-6);
  EXPECT_NEAR(y, 0.7f, 1e-6);
  EXPECT_NEAR(z, 1.2f, 1e-6);
}

TEST(GamutMatrices, WhiteMapsToTheGamutsWhiteOnTheLabRoute) {
  // Mode 15 (S-Gamut3) ends at D65, modes 17, 20 and 35 at the ACES white.
  const struct {
    int mode;
    double x, y;
  } cases[] = {
      {15, kD65x, kD65y}, {17, kACESx, kACESy}, {20, kACESx, kACESy}, {35, kACESx, kACESy}};
  for (const auto& c : cases) {
    float r = 1.0f, g = 1.0f, b = 1.0f;
    pv::applyGamutMatrix(pv::colourModeInfo(c.mode).gamut, kLabForward, r, g, b);
    const auto w = whiteOf(c.x, c.y);
    EXPECT_NEAR(r, w[0], 2e-6) << c.mode;
    EXPECT_NEAR(g, w[1], 2e-6) << c.mode;
    EXPECT_NEAR(b, w[2], 2e-6) << c.mode;
  }
}

// The film route adapts every encoding's white to D65, so a neutral code
// lands on the neutral axis of ARRI Wide Gamut 4 (to within the few 1e-4 by
// which some published matrices miss their white). Without the adaptation
// the ACES, P3-D60, P3-DCI and DCDM whites would be off by percents.
TEST(GamutMatrices, FilmRouteTakesEveryWhiteToNeutral) {
  for (int mode = 0; mode < 49; ++mode) {
    float pixel[4] = {0.6f, 0.6f, 0.6f, 1.0f};
    float r, g, b;
    pv::colorSpaceToAWG4(mode, pixel, r, g, b);
    ASSERT_GT(g, 0.0f) << mode;
    const double tol =
        mode == 31 ? 1.2e-3 : 6e-4;  // the P3-D60 matrix's Z row misses its white by 8e-4
    EXPECT_NEAR(r / g, 1.0, tol) << "mode " << mode;
    EXPECT_NEAR(b / g, 1.0, tol) << "mode " << mode;
  }
}

TEST(DeviceTables, PrimariesTablesGiveTheirMatricesAndAdaptations) {
  float m[9];
  pv::rgbToXYZFromPrimaries(AWG4_PRI, m);
  expectMatrix(m,
               {0.704858303, 0.129760295, 0.115837313, 0.254524171, 0.781477749, -0.0360019095, 0,
                0, 1.0890578},
               2e-6, "AWG4 from its table");

  pv::bradfordFromTo(P3D65_PRI, P3D65_PRI, m);
  expectMatrix(m, {1, 0, 0, 0, 1, 0, 0, 0, 1}, 1e-6, "D65 to itself");

  pv::bradfordFromTo(P3DCI_PRI, P3D65_PRI, m);
  expectMatrix(m, bradford(0.314, 0.351, 0.31271, 0.32902), 2e-6, "DCI to D65");
  pv::bradfordFromTo(P3D65_PRI, P3D60_PRI, m);
  expectMatrix(m, bradford(0.31271, 0.32902, kACESx, kACESy), 2e-6, "D65 to D60");
}

TEST(DeviceTables, AdxMatricesKeepNeutralsNeutral) {
  for (const float* t : {CDD_TO_CID, EXP_TO_ACES}) {
    for (int j = 0; j < 3; ++j)
      EXPECT_NEAR(t[j] + t[3 + j] + t[6 + j], 1.0, 2e-5);  // published to five decimals
  }
}

}  // namespace
