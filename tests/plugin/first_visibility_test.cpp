#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "expected_controls.h"
#include "plugin/first_visibility.h"

namespace {

std::vector<std::string> show(int stock, bool printStage, int profile) {
  std::vector<std::string> names;
  for (const char* n : pv::controlsToShow(stock, printStage, profile)) names.emplace_back(n);
  return names;
}

using pvtest::kNegativeControls;
using pvtest::kPrintDensity;
using pvtest::kPrintLook;

std::vector<std::string> join(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

TEST(FirstVisibility, PrintStageOnlyForSceneReferredInputsWithoutBypass) {
  int count = 0;
  for (int gamut = 0; gamut < 49; ++gamut) {
    const bool listed = pvtest::isDisplayReferredGamut(gamut);
    EXPECT_EQ(pv::printStageOn(false, gamut), !listed) << "gamut " << gamut;
    EXPECT_FALSE(pv::printStageOn(true, gamut)) << "gamut " << gamut;
    count += listed ? 1 : 0;
  }
  EXPECT_EQ(count, 12);
}

TEST(FirstVisibility, ControlsShownForTheSavedChoices) {
  EXPECT_TRUE(show(0, false, 0).empty()) << "defaults show nothing";
  EXPECT_EQ(show(3, false, 0), kNegativeControls)
      << "density controls wait for the next stock edit";
  EXPECT_EQ(show(0, true, 0), join({{"PrintProfile"}, kPrintDensity}));
  EXPECT_EQ(show(0, true, 4), join({{"PrintProfile"}, kPrintLook, kPrintDensity}));
  EXPECT_EQ(show(1, true, 1),
            join({kNegativeControls, {"PrintProfile"}, kPrintLook, kPrintDensity}));
  EXPECT_EQ(show(0, false, 4), std::vector<std::string>{})
      << "profile ignored without a print stage";
}

}  // namespace
