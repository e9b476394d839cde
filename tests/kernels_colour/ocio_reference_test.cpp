// The curves and matrices against OpenColorIO's built-in transforms. Neutral
// code values isolate a camera curve: its gamut matrix maps white to white.
#include <gtest/gtest.h>

#include <OpenColorIO/OpenColorIO.h>

#include <cmath>
#include <string>

#include "gpu/kernels/colour_space.cuh"
#include "tests/kernels_colour/published_curves.h"

namespace OCIO = OCIO_NAMESPACE;

namespace {

OCIO::ConstCPUProcessorRcPtr builtin(const std::string& style) {
  static const OCIO::ConstConfigRcPtr config = OCIO::Config::CreateRaw();
  OCIO::BuiltinTransformRcPtr t = OCIO::BuiltinTransform::Create();
  t->setStyle(style.c_str());
  return config->getProcessor(t)->getOptimizedCPUProcessor(OCIO::OPTIMIZATION_NONE);
}

struct CameraCurve {
  const char* style;
  int mode;
  double lo, hi;
  double scale;  // ours over OpenColorIO's
};

// OpenColorIO's Canon transforms carry Canon's 0.9 reflection scale; this
// system's Canon curves do not.
constexpr double kCanon = 1.0 / 0.9;

TEST(OcioReference, CameraCurvesOnNeutrals) {
  const CameraCurve cases[] = {
      {"ARRI_ALEXA-LOGC-EI800-AWG_to_ACES2065-1", 11, 0.0, 1.0, 1.0},
      {"SONY_SLOG3-SGAMUT3_to_ACES2065-1", 15, 0.0, 1.0, 1.0},
      {"PANASONIC_VLOG-VGAMUT_to_ACES2065-1", 19, 0.0, 1.0, 1.0},
      {"RED_LOG3G10-RWG_to_ACES2065-1", 12, 0.0, 1.0, 1.0},
      {"RED_REDLOGFILM-RWG_to_ACES2065-1", 35, 0.0, 1.0, 1.0},
      {"ACEScct_to_ACES2065-1", 7, 0.0, 1.0, 1.0},
      {"ACEScc_to_ACES2065-1", 6, 0.0, 0.9, 1.0},
      {"CANON_CLOG2-CGAMUT_to_ACES2065-1", 22, 0.0, 1.0, kCanon},
      {"CANON_CLOG3-CGAMUT_to_ACES2065-1", 24, 0.0, 1.0, kCanon},
  };
  for (const CameraCurve& c : cases) {
    const auto cpu = builtin(c.style);
    for (int i = 0; i <= 20; ++i) {
      const float x = static_cast<float>(c.lo + (c.hi - c.lo) * i / 20.0);
      float aces[3] = {x, x, x};
      cpu->applyRGB(aces);
      float r = x, g = x, b = x;
      pv::decodeColorSpace(c.mode, r, g, b);
      const double expected = c.scale * aces[1];
      const double tol = 2e-5 * std::fmax(std::fabs(expected), 0.01);
      EXPECT_NEAR(r, expected, tol) << c.style << " code " << x;
    }
  }
}

TEST(OcioReference, ST2084Curve) {
  const auto cpu = builtin("CURVE - ST-2084_to_LINEAR");  // 1.0 = 100 cd/m2
  for (int i = 1; i <= 20; ++i) {
    const float x = i / 20.0f;
    float v[3] = {x, x, x};
    cpu->applyRGB(v);
    const double nits = 100.0 * v[0];
    EXPECT_NEAR(pv::pqCodeToNits(x), nits, 3e-4 * nits) << x;
  }
}

// The film route's adapted AP0 and AP1 matrices are OpenColorIO's Bradford
// conversions to XYZ (D65).
TEST(OcioReference, AcesToD65Matrices) {
  const struct {
    const char* style;
    int gamut;
  } cases[] = {{"UTILITY - ACES-AP0_to_CIE-XYZ-D65_BFD", kGamutAp0},
               {"UTILITY - ACES-AP1_to_CIE-XYZ-D65_BFD", kGamutAp1}};
  for (const auto& c : cases) {
    const auto cpu = builtin(c.style);
    for (int k = 0; k < 3; ++k) {
      float expected[3] = {k == 0 ? 1.0f : 0.0f, k == 1 ? 1.0f : 0.0f, k == 2 ? 1.0f : 0.0f};
      float r = expected[0], g = expected[1], b = expected[2];
      cpu->applyRGB(expected);
      pv::applyGamutMatrix(c.gamut, kFilmForward, r, g, b);
      EXPECT_NEAR(r, expected[0], 5e-6) << c.style << " column " << k;
      EXPECT_NEAR(g, expected[1], 5e-6) << c.style << " column " << k;
      EXPECT_NEAR(b, expected[2], 5e-6) << c.style << " column " << k;
    }
  }
}

// The camera matrices that end at the ACES white are camera -> AP0 followed
// by AP0 -> XYZ. OpenColorIO's camera transforms give camera -> AP0: the
// change of its output when one channel's code moves, divided by the change
// of that channel's linear value, is one column of it.
TEST(OcioReference, AcesWhiteCameraMatrices) {
  // AP0 -> XYZ (ACES white) from the AP0 primaries (SMPTE ST 2065-1).
  const double ap0ToXyz[9] = {0.9525523959,  0.0, 0.0000936786, 0.3439664498, 0.7281660966,
                              -0.0721325464, 0.0, 0.0,          1.0088251844};
  const struct {
    const char* style;
    int gamut;
    double (*published)(double);
    double scale;
  } cases[] = {
      {"SONY_SLOG3-SGAMUT3-VENICE_to_ACES2065-1", kGamutVeniceSgamut3, ref::slog3Decode, 1.0},
      {"SONY_SLOG3-SGAMUT3.CINE-VENICE_to_ACES2065-1", kGamutVeniceSgamut3Cine, ref::slog3Decode,
       1.0},
      {"CANON_CLOG2-CGAMUT_to_ACES2065-1", kGamutCinemaDaylight, ref::clog2Decode, kCanon},
  };
  const float lo = 0.4f, hi = 0.6f;
  for (const auto& c : cases) {
    const auto cpu = builtin(c.style);
    float base[3] = {lo, lo, lo};
    cpu->applyRGB(base);
    const double step = c.published(hi) - c.published(lo);
    const float* stored = GAMUT_MATRICES[c.gamut][kLabForward];
    for (int k = 0; k < 3; ++k) {
      float moved[3] = {lo, lo, lo};
      moved[k] = hi;
      cpu->applyRGB(moved);
      double ap0[3];
      for (int i = 0; i < 3; ++i) ap0[i] = c.scale * (moved[i] - base[i]) / step;
      for (int i = 0; i < 3; ++i) {
        const double xyz =
            ap0ToXyz[3 * i] * ap0[0] + ap0ToXyz[3 * i + 1] * ap0[1] + ap0ToXyz[3 * i + 2] * ap0[2];
        EXPECT_NEAR(stored[3 * i + k], xyz, 1e-5) << c.style << " row " << i << " column " << k;
      }
    }
  }
}

// The film route's encode of the display encodings against OpenColorIO's
// display transforms from XYZ (D65), which adapt to the DCI and D60 whites
// with Bradford as our route does. Only channels inside the code range are
// compared (the two clamp out-of-gamut colours differently).
TEST(OcioReference, FilmRouteDisplayEncodes) {
  // ARRI's AWG4 -> XYZ.
  const double awg4ToXyz[9] = {0.704858303,   0.129760295, 0.115837313, 0.254524171, 0.781477749,
                               -0.0360019095, 0.0,         0.0,         1.0890578};
  const struct {
    const char* style;
    int mode;
    double tol;
  } cases[] = {
      {"DISPLAY - CIE-XYZ-D65_to_sRGB", 27, 2e-6},
      {"DISPLAY - CIE-XYZ-D65_to_REC.1886-REC.709", 34, 2e-6},
      // Our source white is P3D65_PRI's (x 0.31271, y 0.32902), not 0.3127, 0.3290.
      {"DISPLAY - CIE-XYZ-D65_to_G2.6-P3-DCI-BFD", 33, 1e-4},
      // The stored P3-D60 matrix misses its own white by 8e-4 in Z.
      {"DISPLAY - CIE-XYZ-D65_to_G2.6-P3-D60-BFD", 31, 5e-4},
  };
  const float levels[] = {0.02f, 0.1f, 0.3f, 0.6f, 0.9f};
  for (const auto& c : cases) {
    const auto cpu = builtin(c.style);
    int compared = 0;
    for (float r : levels)
      for (float g : levels)
        for (float b : levels) {
          float expected[3];
          for (int i = 0; i < 3; ++i) {
            const double* row = awg4ToXyz + 3 * i;
            expected[i] = static_cast<float>(row[0] * r + row[1] * g + row[2] * b);
          }
          cpu->applyRGB(expected);
          float code[3] = {r, g, b};
          pv::awg4ToColorSpace(c.mode, code[0], code[1], code[2]);
          for (int i = 0; i < 3; ++i) {
            if (!(expected[i] > 0.001f && expected[i] < 0.999f)) continue;
            EXPECT_NEAR(code[i], expected[i], c.tol)
                << c.style << " AWG4 " << r << " " << g << " " << b;
            ++compared;
          }
        }
    EXPECT_GT(compared, 150) << c.style;
  }
}

// ADX: our densities use the 1024-code scale, so OpenColorIO (1023) is fed
// the code of the same density. Above density 0.6 both follow the ACES line.
// (Below it our closed form stands in for the ACES table and departs from it
// by up to 7 %; that part is covered by the continuity and round-trip tests.)
TEST(OcioReference, AdxDensities) {
  const auto cpu = builtin("ADX10_to_ACES2065-1");
  for (int i = 0; i <= 20; ++i) {
    const float x = 0.4f + 0.6f * i / 20.0f;  // densities 0.63 .. 1.86
    const float same = x * 1024.0f / 1023.0f;
    float aces[3] = {same, same, same};
    cpu->applyRGB(aces);
    float r = x, g = x, b = x;
    pv::decodeColorSpace(9, r, g, b);
    EXPECT_NEAR(r / aces[1], 1.0, 2e-5) << x;
  }
}

}  // namespace
