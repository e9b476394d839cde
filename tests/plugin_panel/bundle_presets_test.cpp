// The stock presets in the host: the whole write log of one camera stock
// and one print stock against logs typed from the stock descriptions, and
// every option against a host that stores values as written and then shows
// whether they lie inside the declared ranges.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "panel_bundle.h"

namespace {

using pvtest::LoadedPlugin;
using pvtest::number;
using pvtest::Write;

// Reads a write log of one name and value per line, skipping blank lines and lines that start with
// #. A missing file fails the check and yields an empty log, which expectLog then rejects by size
// unless nothing was written.
std::vector<Write> readGolden(const std::string& file) {
  std::ifstream in(std::string(PV_PANEL_GOLDEN) + "/" + file);
  EXPECT_TRUE(in.good()) << file;
  std::vector<Write> out;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    Write w;
    fields >> w.name >> w.value;
    out.push_back(w);
  }
  return out;
}

// Sizes are asserted first so the loop never indexes past either log. Values are compared exactly,
// so the golden text must read back as the same double.
void expectLog(const std::vector<Write>& got, const std::vector<Write>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(got[i].name, want[i].name) << "write " << i;
    EXPECT_EQ(got[i].value, want[i].value) << "write " << i << " " << want[i].name;
  }
}

// HalationBypass and the two corrector switches start at 0, so the preset's writes to them appear
// in the log. Afterwards no negative control may be secret.
TEST(BundlePresets, CameraStockEk5203WriteLog) {
  LoadedPlugin loaded;
  auto inst = loaded.create({{"HalationBypass", 0}, {"ColorCorrection", 0}, {"ColorRefine", 0}});
  inst->clearChanges();
  ASSERT_EQ(inst->userEdit("CameraStock", number(14)), kOfxStatOK);
  expectLog(pvtest::pluginWrites(*inst), readGolden("camera_ek5203.txt"));
  for (const char* name : pv::kNegativeControls) EXPECT_FALSE(inst->secret(name)) << name;
}

TEST(BundlePresets, PrintStockFujiDiD55WriteLog) {
  LoadedPlugin loaded;
  auto inst = loaded.create({{"PrintDisplayBypass", 0}, {"InputGamut", 11}});
  inst->clearChanges();
  ASSERT_EQ(inst->userEdit("PrintProfile", number(8)), kOfxStatOK);
  expectLog(pvtest::pluginWrites(*inst), readGolden("print_fuji_di_d55.txt"));
  for (const char* name : pv::kPrintControls) EXPECT_FALSE(inst->secret(name)) << name;
}

// Values the catalogue declares for a parameter, as the host holds them.
bool insideDeclaredRange(ofxhost::Instance& inst, const std::string& name, double v) {
  // Booleans must be exactly 0 or 1, and choices an index below the option count. Integers and
  // doubles must lie within the declared min and max.
  const std::string type = inst.paramType(name);
  ofxhost::PropertySet& props = inst.paramProperties(name);
  if (type == kOfxParamTypeBoolean) return v == 0.0 || v == 1.0;
  if (type == kOfxParamTypeChoice) return v >= 0 && v < props.dimension(kOfxParamPropChoiceOption);
  if (type == kOfxParamTypeInteger)
    return v >= props.getInt(kOfxParamPropMin) && v <= props.getInt(kOfxParamPropMax);
  return v >= props.getDouble(kOfxParamPropMin) && v <= props.getDouble(kOfxParamPropMax);
}

// The unclamped host stores writes as given, so out-of-range values stay visible, while the
// default host serves as the clamping reference. When CameraStock is edited, the first-letter test
// picks PrintProfile as the other stock, and CameraStock otherwise.
TEST(BundlePresets, EveryOptionWritesOnlyValuesTheHostAccepts) {
  ofxhost::HostOptions storing;
  storing.clampWrites = false;
  LoadedPlugin unclamped(storing), clamped;
  auto check = [&](const char* edited, int option, int other) {
    const std::map<std::string, double> project = {
        {"PrintDisplayBypass", 0},
        {"InputGamut", 11},
        {edited[0] == 'C' ? "PrintProfile" : "CameraStock", other}};
    auto inst = unclamped.create(project);
    auto reference = clamped.create(project);
    inst->clearChanges();
    ASSERT_EQ(inst->userEdit(edited, number(option)), kOfxStatOK);
    ASSERT_EQ(reference->userEdit(edited, number(option)), kOfxStatOK);
    const std::vector<Write> writes = pvtest::pluginWrites(*inst);
    EXPECT_FALSE(writes.empty()) << edited << " " << option;
    for (const Write& w : writes) {
      EXPECT_TRUE(insideDeclaredRange(*inst, w.name, w.value))
          << edited << " " << option << " wrote " << w.name << " = " << w.value;
    }
    // A host that clamps to the declared ranges ends with the same values.
    EXPECT_TRUE(pvtest::differences(pvtest::snapshot(*inst), pvtest::snapshot(*reference)).empty())
        << edited << " " << option;
  };
  // Every combination gets fresh instances from both hosts, so no preset builds on another's
  // values.
  for (int option = 0; option <= 24; ++option)
    for (int print : {0, 1, 2}) check("CameraStock", option, print);
  for (int option = 0; option <= 9; ++option)
    for (int camera : {0, 1, 14}) check("PrintProfile", option, camera);
}

}  // namespace
