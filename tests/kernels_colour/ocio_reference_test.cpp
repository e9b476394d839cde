// The curves and matrices against OpenColorIO's built-in transforms. Neutral
// code values isolate a camera curve: its gamut matrix maps white to white.
#include <gtest/gtest.h>

#include <OpenColorIO/OpenColorIO.h>

#include <cmath>
#include <string>

#include "gpu/kernels/colour_space.cuh"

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
};

TEST(OcioReference, CameraCurvesOnNeutrals) {
  const CameraCurve cases[] = {
      {"ARRI_ALEXA-LOGC-EI800-AWG_to_ACES2065-1", 11, 0.0, 1.0},
      {"SONY_SLOG3-SGAMUT3_to_ACES2065-1", 15, 0.0, 1.0},
      {"PANASONIC_VLOG-VGAMUT_to_ACES2065-1", 19, 0.0, 1.0},
      {"RED_LOG3G10-RWG_to_ACES2065-1", 12, 0.0, 1.0},
      {"RED_REDLOGFILM-RWG_to_ACES2065-1", 35, 0.0, 1.0},
      {"ACEScct_to_ACES2065-1", 7, 0.0, 1.0},
      {"ACEScc_to_ACES2065-1", 6, 0.0, 0.9},
  };
  for (const CameraCurve& c : cases) {
    const auto cpu = builtin(c.style);
    for (int i = 0; i <= 20; ++i) {
      const float x = static_cast<float>(c.lo + (c.hi - c.lo) * i / 20.0);
      float aces[3] = {x, x, x};
      cpu->applyRGB(aces);
      float r = x, g = x, b = x;
      pv::decodeColorSpace(c.mode, r, g, b);
      const double tol = 2e-5 * std::fmax(std::fabs(aces[1]), 0.01);
      EXPECT_NEAR(r, aces[1], tol) << c.style << " code " << x;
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
