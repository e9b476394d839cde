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

namespace {

// The argument order of a band run, as the film kernels declare it.
enum BandArg {
  kOn,
  kSatHue,
  kSatWidth,
  kSatStrength,
  kSatOn,
  kHueHue,
  kHueWidth,
  kHueStrength,
  kHueOn,
  kChrHue,
  kChrWidth,
  kChrStrength,
  kChrOn,
  kVibHue,
  kVibWidth,
  kVibStrength,
  kVibOn,
  kZoneMode,
  kZoneBoth,
  kZoneLow,
  kZoneLowRange,
  kZoneHigh,
  kZoneHighRange,
  kBandArgs
};

// Numbers and integers get band * 100 + their position; switches start off.
pv::RefineBand numberedBand(int band) {
  const auto n = [band](int arg) { return float(band * 100 + arg); };
  pv::RefineBand b{};
  b.satHue = n(kSatHue), b.satWidth = n(kSatWidth), b.satStrength = n(kSatStrength);
  b.hueHue = n(kHueHue), b.hueWidth = n(kHueWidth), b.hueStrength = n(kHueStrength);
  b.chrHue = n(kChrHue), b.chrWidth = n(kChrWidth), b.chrStrength = n(kChrStrength);
  b.vibHue = n(kVibHue), b.vibWidth = n(kVibWidth), b.vibStrength = n(kVibStrength);
  b.zoneMode = band * 100 + kZoneMode;
  b.zoneLow = n(kZoneLow), b.zoneLowRange = n(kZoneLowRange);
  b.zoneHigh = n(kZoneHigh), b.zoneHighRange = n(kZoneHighRange);
  return b;
}

bool isSwitch(int arg) {
  return arg == kOn || arg == kSatOn || arg == kHueOn || arg == kChrOn || arg == kVibOn ||
         arg == kZoneBoth;
}

// The kernel-side names read back in the record's field order.
std::vector<double> byName(PV_BAND_PARAMS(b)) {
  return {double(bOn),   bSatHue,        bSatWidth,         bSatStrength,      double(bSatOn),
          bHueHue,       bHueWidth,      bHueStrength,      double(bHueOn),    bChrHue,
          bChrWidth,     bChrStrength,   double(bChrOn),    bVibHue,           bVibWidth,
          bVibStrength,  double(bVibOn), double(bZoneMode), double(bZoneBoth), bZoneLow,
          bZoneLowRange, bZoneHigh,      bZoneHighRange};
}

TEST(KernelArguments, EveryBandPositionCarriesItsOwnField) {
  pv::RenderSettings s{};
  for (int band = 0; band < pv::kCameraRefineBands; ++band) s.negRefine[band] = numberedBand(band);
  for (int band = 0; band < pv::kPrintRefineBands; ++band) {
    s.printRefine[band] = numberedBand(band + 20);
  }
  const std::vector<double> neg = run(PV_NEG_BANDS_ARGS(s));
  const std::vector<double> print = run(PV_PRINT_BANDS_ARGS(s));
  for (int band = 0; band < pv::kCameraRefineBands; ++band) {
    for (int arg = 0; arg < kBandArgs; ++arg) {
      const double want = isSwitch(arg) ? 0.0 : band * 100 + arg;
      EXPECT_EQ(neg[band * kBandArgs + arg], want) << "camera band " << band + 2 << " arg " << arg;
      if (band < pv::kPrintRefineBands) {
        EXPECT_EQ(print[band * kBandArgs + arg], isSwitch(arg) ? 0.0 : (band + 20) * 100 + arg)
            << "print band " << band + 2 << " arg " << arg;
      }
    }
  }
  // Switches one at a time, so that two swapped switches show.
  for (int arg = 0; arg < kBandArgs; ++arg) {
    if (!isSwitch(arg)) continue;
    pv::RefineBand b{};
    bool* const flags[] = {&b.on, &b.satOn, &b.hueOn, &b.chrOn, &b.vibOn, &b.zoneBoth};
    const int order[] = {kOn, kSatOn, kHueOn, kChrOn, kVibOn, kZoneBoth};
    for (int i = 0; i < 6; ++i) *flags[i] = order[i] == arg;
    const std::vector<double> one = run(PV_BAND_ARGS(b));
    for (int at = 0; at < kBandArgs; ++at) {
      EXPECT_EQ(one[at], at == arg ? 1.0 : 0.0) << "switch " << arg << " at " << at;
    }
  }
}

TEST(KernelArguments, KernelSideBandNamesMatchTheRecordFields) {
  pv::RefineBand b = numberedBand(3);
  b.on = b.hueOn = b.zoneBoth = true;
  const std::vector<double> fields = {
      double(b.on),   b.satHue,        b.satWidth,         b.satStrength,      double(b.satOn),
      b.hueHue,       b.hueWidth,      b.hueStrength,      double(b.hueOn),    b.chrHue,
      b.chrWidth,     b.chrStrength,   double(b.chrOn),    b.vibHue,           b.vibWidth,
      b.vibStrength,  double(b.vibOn), double(b.zoneMode), double(b.zoneBoth), b.zoneLow,
      b.zoneLowRange, b.zoneHigh,      b.zoneHighRange};
  EXPECT_EQ(byName(PV_BAND_ARGS(b)), fields);
}

// Every unit of both sides, every position: units numbered 1..8.
std::vector<double> unitFields(const pv::CorrectorUnit& u) {
  return {u.red,
          u.magenta,
          u.blue,
          u.cyan,
          u.green,
          u.yellow,
          u.strength,
          double(u.customOn),
          u.customHue,
          u.customWidth,
          u.customStrength,
          double(u.sectorsOn),
          double(u.zoneMode),
          double(u.zoneBoth),
          u.zoneLow,
          u.zoneLowRange,
          u.zoneHigh,
          u.zoneHighRange};
}

std::vector<double> unitsByName(PV_UNITS_PARAMS) {
  return {satRed,
          satZoneLow,
          hueMagenta,
          hueCustomWidth,
          chromaBlue,
          chromaStrength,
          vibranceYellow,
          vibranceZoneHighRange,
          double(hueSectorsOn),
          double(chromaCustomOn),
          double(satZoneMode),
          double(vibranceZoneBoth)};
}

TEST(KernelArguments, EveryUnitPositionCarriesItsOwnField) {
  pv::RenderSettings s{};
  pv::CorrectorUnit* const units[] = {
      &s.negSaturationUnit,   &s.negHueUnit,   &s.negChromaUnit,   &s.negVibranceUnit,
      &s.printSaturationUnit, &s.printHueUnit, &s.printChromaUnit, &s.printVibranceUnit};
  for (int i = 0; i < 8; ++i) {
    pv::CorrectorUnit& u = *units[i];
    const float base = float((i + 1) * 100);
    u.red = base + 1, u.magenta = base + 2, u.blue = base + 3, u.cyan = base + 4;
    u.green = base + 5, u.yellow = base + 6, u.strength = base + 7, u.customHue = base + 9;
    u.customWidth = base + 10, u.customStrength = base + 11, u.zoneMode = int(base) + 13;
    u.zoneLow = base + 15, u.zoneLowRange = base + 16, u.zoneHigh = base + 17;
    u.zoneHighRange = base + 18;
    // The three switches of a unit differ from unit to unit.
    u.customOn = i % 2 == 0, u.sectorsOn = i % 3 == 0, u.zoneBoth = i % 4 == 1;
  }
  std::vector<double> want;
  for (int i = 0; i < 4; ++i) {
    const auto f = unitFields(*units[i]);
    want.insert(want.end(), f.begin(), f.end());
  }
  EXPECT_EQ(run(PV_NEG_UNITS_ARGS(s)), want);
  want.clear();
  for (int i = 4; i < 8; ++i) {
    const auto f = unitFields(*units[i]);
    want.insert(want.end(), f.begin(), f.end());
  }
  EXPECT_EQ(run(PV_PRINT_UNITS_ARGS(s)), want);
  EXPECT_EQ(unitsByName(PV_NEG_UNITS_ARGS(s)),
            (std::vector<double>{101, 115, 202, 210, 303, 307, 406, 418, 0, 1, 113, 0}));
  // Positions of the switches: the unit order (1, 0, 0, 1 sectors) in kernel order.
  const std::vector<double> all = run(PV_NEG_UNITS_ARGS(s));
  EXPECT_EQ(all[11], 1.0);       // saturation sectorsOn (12th value)
  EXPECT_EQ(all[18 + 7], 0.0);   // hue customOn
  EXPECT_EQ(all[36 + 7], 1.0);   // chroma customOn
  EXPECT_EQ(all[54 + 13], 0.0);  // vibrance zoneBoth
}

}  // namespace
