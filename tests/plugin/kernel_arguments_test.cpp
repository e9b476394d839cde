// The unit and band argument runs the film kernels receive.
#include <gtest/gtest.h>

#include <vector>

#include "gpu/render_settings.h"

#pragma GCC diagnostic ignored "-Wunused-parameter"  // the parameter lists are the subject

namespace {

// Collects a run of arguments as doubles, in order.
template <typename... Args>
std::vector<double> run(Args... args) {
  return {static_cast<double>(args)...};
}

int countUnit(PV_UNIT_PARAMS(u)) {
  return 18;
}
int countBands(PV_NEG_BANDS_PARAMS) {
  return 11 * 23;
}

// Kernel-side names at both ends of each run, as the film kernels use them.
std::vector<double> unitEnds(PV_UNITS_PARAMS) {
  return {satRed, satZoneHighRange, vibranceRed, vibranceZoneHighRange};
}
std::vector<double> negBandEnds(PV_NEG_BANDS_PARAMS) {
  return {double(refineTwoOn), refineTwoZoneHighRange, double(refineTwelveOn),
          refineTwelveZoneHighRange};
}
std::vector<double> printBandEnds(PV_PRINT_BANDS_PARAMS) {
  return {double(refineTwoOn), refineTwoZoneHighRange, double(refineSevenOn),
          refineSevenZoneHighRange};
}

TEST(KernelArguments, DeclaredRunsMatchTheExpandedRecord) {
  pv::RenderSettings s{};
  s.negSaturationUnit.red = 1;
  s.negSaturationUnit.zoneHighRange = 2;
  s.negVibranceUnit.red = 3;
  s.negVibranceUnit.zoneHighRange = 4;
  s.printSaturationUnit.red = 5;
  s.printVibranceUnit.zoneHighRange = 6;
  EXPECT_EQ(unitEnds(PV_NEG_UNITS_ARGS(s)), (std::vector<double>{1, 2, 3, 4}));
  EXPECT_EQ(unitEnds(PV_PRINT_UNITS_ARGS(s)), (std::vector<double>{5, 0, 0, 6}));

  s.negRefine[0].on = true;
  s.negRefine[0].zoneHighRange = 7;
  s.negRefine[10].zoneHighRange = 8;
  s.printRefine[5].on = true;
  s.printRefine[5].zoneHighRange = 9;
  EXPECT_EQ(negBandEnds(PV_NEG_BANDS_ARGS(s)), (std::vector<double>{1, 7, 0, 8}));
  EXPECT_EQ(printBandEnds(PV_PRINT_BANDS_ARGS(s)), (std::vector<double>{0, 0, 1, 9}));
}

TEST(KernelArguments, UnitRunPutsTheSectorSwitchAfterTheCustomBand) {
  pv::CorrectorUnit u{};
  u.red = 1, u.magenta = 2, u.blue = 3, u.cyan = 4, u.green = 5, u.yellow = 6, u.strength = 7;
  u.customOn = true, u.customHue = 9, u.customWidth = 10, u.customStrength = 11;
  u.sectorsOn = true, u.zoneMode = 13, u.zoneBoth = true;
  u.zoneLow = 15, u.zoneLowRange = 16, u.zoneHigh = 17, u.zoneHighRange = 18;
  EXPECT_EQ(run(PV_UNIT_ARGS(u)),
            (std::vector<double>{1, 2, 3, 4, 5, 6, 7, 1, 9, 10, 11, 1, 13, 1, 15, 16, 17, 18}));
  EXPECT_EQ(countUnit(PV_UNIT_ARGS(u)), 18);
}

TEST(KernelArguments, BandRunsFollowTheRecordInBandOrder) {
  pv::RenderSettings s{};
  for (int i = 0; i < pv::kCameraRefineBands; ++i) s.negRefine[i].zoneHighRange = float(i + 2);
  s.negRefine[10].on = true;
  const std::vector<double> all = run(PV_NEG_BANDS_ARGS(s));
  ASSERT_EQ(all.size(), 11u * 23u);
  for (int i = 0; i < 11; ++i) EXPECT_EQ(all[i * 23 + 22], i + 2) << "band " << i + 2;
  EXPECT_EQ(all[10 * 23], 1.0);
  EXPECT_EQ(countBands(PV_NEG_BANDS_ARGS(s)), 11 * 23);
  EXPECT_EQ(run(PV_PRINT_BANDS_ARGS(s)).size(), 6u * 23u);
  EXPECT_EQ(run(PV_NEG_UNITS_ARGS(s)).size(), 4u * 18u);
}

}  // namespace
