// The record a render builds: nothing in it may depend on what the memory
// held before the conversion ran.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "fake_params.h"
#include "plugin/render_settings_fill.h"

namespace {

using pvtest::FakeParams;

// The values of a unit or band that its stage uses: a value behind a switch
// that is off, or a zone that is not set, is never read and may hold anything.
template <typename Z>
void zones(const Z& z, std::vector<double>& out) {
  out.push_back(z.zoneMode);
  const bool low = z.zoneMode == 1, high = z.zoneMode == 2 || (z.zoneMode == 1 && z.zoneBoth);
  if (z.zoneMode != 0) out.push_back(z.zoneBoth);
  if (low) out.insert(out.end(), {z.zoneLow, z.zoneLowRange});
  if (high) out.insert(out.end(), {z.zoneHigh, z.zoneHighRange});
}

std::vector<double> used(const pv::CorrectorUnit& u) {
  std::vector<double> out{double(u.sectorsOn), double(u.customOn)};
  if (u.sectorsOn)
    out.insert(out.end(), {u.red, u.magenta, u.blue, u.cyan, u.green, u.yellow, u.strength});
  if (u.customOn) out.insert(out.end(), {u.customHue, u.customWidth, u.customStrength});
  if (u.sectorsOn || u.customOn) zones(u, out);
  return out;
}

std::vector<double> used(const pv::RefineBand& b) {
  std::vector<double> out{double(b.on), double(b.satOn), double(b.hueOn), double(b.chrOn),
                          double(b.vibOn)};
  if (b.satOn) out.insert(out.end(), {b.satHue, b.satWidth, b.satStrength});
  if (b.hueOn) out.insert(out.end(), {b.hueHue, b.hueWidth, b.hueStrength});
  if (b.chrOn) out.insert(out.end(), {b.chrHue, b.chrWidth, b.chrStrength});
  if (b.vibOn) out.insert(out.end(), {b.vibHue, b.vibWidth, b.vibStrength});
  if (b.on) zones(b, out);
  return out;
}

std::vector<std::vector<double>> usedCorrectors(const pv::RenderSettings& s) {
  std::vector<std::vector<double>> all;
  for (const pv::CorrectorUnit* u :
       {&s.negSaturationUnit, &s.negHueUnit, &s.negChromaUnit, &s.negVibranceUnit,
        &s.printSaturationUnit, &s.printHueUnit, &s.printChromaUnit, &s.printVibranceUnit}) {
    all.push_back(used(*u));
  }
  for (const pv::RefineBand& b : s.negRefine) all.push_back(used(b));
  for (int i = 0; i < pv::kPrintRefineBands; ++i) all.push_back(used(s.printRefine[i]));
  return all;
}

// The switches by which the pipeline picks its stages and kernels, each
// taken only where the stage that reads it runs.
std::vector<double> decisions(const pv::RenderSettings& s) {
  std::vector<double> out{double(s.colourSpace),
                          s.exposure,
                          double(s.hdrCompOn),
                          double(s.softClipsOn),
                          double(s.pitchBypass),
                          double(s.halationBypass),
                          double(s.cameraStockIndex),
                          double(s.printDisplayBypass),
                          double(s.printProfileIndex),
                          s.negKneePivot,
                          s.printKneePivot};
  if (s.exposure != 0.0f) out.push_back(s.exposureMode);
  if (!s.pitchBypass) out.push_back(s.ensemblePitch);
  if (s.cameraStockIndex != 0) {
    out.insert(out.end(),
               {double(s.negSoftClipOn), double(s.negBleachBypass), double(s.diffuseLoMidOn),
                double(s.diffuseMidHiOn), double(s.negRefineOn), double(s.toneCurvesOn),
                double(s.negCastOn), double(s.agitate)});
  }
  if (!s.printDisplayBypass) {
    out.insert(out.end(),
               {double(s.printBleachBypass), double(s.printCastOn), s.adaptingLuminance});
    if (s.printProfileIndex != 0) {
      out.insert(out.end(),
                 {double(s.printRefineOn), double(s.printCurvesOn), double(s.printGammaRedOn),
                  double(s.printGammaGreenOn), double(s.printGammaBlueOn)});
    }
  }
  return out;
}

// Every stage on: camera and print stocks, all units and bands active with
// both zones, both bleaches, print gamma on every channel.
FakeParams everythingOn() {
  FakeParams p;
  p.doubleFallback = 0.7;
  p.intFallback = 1;
  p.set("InputGamut", 11).set("CameraStock", 3).set("PrintProfile", 4);
  p.set("PrintDisplayBypass", 0).set("PitchBypass", 0).set("HalationBypass", 0);
  p.set("VellBleachBypass", 1).set("PrintBleachBypass", 1).set("HDRcomp", 1);
  // Zones of every kind: both, low only, high only.
  p.set("SatZoneHigh", 0.2).set("HueZoneHigh", 0.5).set("ChrZoneLow", 0.5);
  p.set("PrintSatZoneHigh", 0.2).set("PrintHueZoneHigh", 0.5).set("PrintChrZoneLow", 0.5);
  p.set("RefineThreeZoneHigh", 0.5).set("RefineFourZoneLow", 0.5);
  p.set("PrintRefineThreeZoneHigh", 0.5).set("PrintRefineFourZoneLow", 0.5);
  return p;
}

// Stages off: no camera stock, display-referred input, bypasses on.
FakeParams everythingOff() {
  FakeParams p;
  p.set("InputGamut", 27).set("PrintDisplayBypass", 0).set("PitchBypass", 1);
  p.set("HalationBypass", 1).set("Exposure", 0.0);
  return p;
}

// Runs the conversion sections on a record that starts as `fill` repeated.
pv::RenderSettings convertFrom(FakeParams params, std::uint32_t fill) {
  pv::RenderSettings s;
  unsigned char* bytes = reinterpret_cast<unsigned char*>(&s);
  for (std::size_t i = 0; i < sizeof s; ++i)
    bytes[i] = static_cast<unsigned char>(fill >> (8 * (i % 4)));
  s.width = 64;
  s.height = 48;
  s.stride = 4;
  pv::fillInputSide(params, s);
  pv::fillCameraNegative(params, s);
  pv::fillPrintSide(params, s);
  pv::fillKneePivots(s);
  return s;
}

void expectSameWhereWritten(FakeParams (*panel)(), const char* what) {
  pv::RenderSettings zero{};
  {
    FakeParams p = panel();
    zero.width = 64;
    zero.height = 48;
    zero.stride = 4;
    pv::fillInputSide(p, zero);
    pv::fillCameraNegative(p, zero);
    pv::fillPrintSide(p, zero);
    pv::fillKneePivots(zero);
  }
  // Two kinds of garbage: NaN floats, and "true" booleans with large ints.
  const pv::RenderSettings nan = convertFrom(panel(), 0x7fc0ff02u);
  const pv::RenderSettings ones = convertFrom(panel(), 0x01010101u);
  const auto* z = reinterpret_cast<const unsigned char*>(&zero);
  const auto* a = reinterpret_cast<const unsigned char*>(&nan);
  const auto* b = reinterpret_cast<const unsigned char*>(&ones);
  int written = 0, mismatched = 0;
  for (std::size_t i = 0; i < sizeof zero; ++i) {
    if (a[i] != b[i]) continue;  // left unwritten (or padding): keeps its garbage
    ++written;
    if (z[i] != a[i]) ++mismatched;
  }
  EXPECT_EQ(mismatched, 0) << what << ": a written byte depends on the record's prior contents";
  EXPECT_GT(written, 0) << what;
  // A switch left unwritten would keep the garbage and turn a stage on.
  EXPECT_EQ(decisions(nan), decisions(zero)) << what;
  EXPECT_EQ(decisions(ones), decisions(zero)) << what;
}

TEST(RenderRecord, WrittenFieldsDoNotDependOnPriorContents) {
  expectSameWhereWritten(everythingOn, "every stage on");
  expectSameWhereWritten(everythingOff, "every stage off");
}

TEST(RenderRecord, EveryStageOnWritesEveryFieldTheStagesUse) {
  // With every stage on, every unit and band value a stage reads is written,
  // whatever the record held.
  const pv::RenderSettings nan = convertFrom(everythingOn(), 0x7fc0ff02u);
  const pv::RenderSettings ones = convertFrom(everythingOn(), 0x01010101u);
  EXPECT_EQ(usedCorrectors(nan), usedCorrectors(ones));
  EXPECT_EQ(std::memcmp(&nan.negCurve, &ones.negCurve, sizeof nan.negCurve), 0);
  EXPECT_EQ(std::memcmp(&nan.printCurve, &ones.printCurve, sizeof nan.printCurve), 0);
  EXPECT_TRUE(nan.negRefineOn == 1 && nan.printRefineOn && nan.toneCurvesOn && nan.printCurvesOn);
  EXPECT_EQ(nan.negSaturationUnit.zoneMode, 1);
  EXPECT_TRUE(nan.negSaturationUnit.zoneBoth);
  EXPECT_EQ(nan.negHueUnit.zoneMode, 1);
  EXPECT_FALSE(nan.negHueUnit.zoneBoth);
  EXPECT_EQ(nan.printChromaUnit.zoneMode, 2);
  EXPECT_EQ(nan.negRefine[2].zoneMode, 2);
  EXPECT_TRUE(nan.printGammaRedOn && nan.printGammaGreenOn && nan.printGammaBlueOn);
}

}  // namespace
