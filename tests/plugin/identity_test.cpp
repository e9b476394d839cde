#include <gtest/gtest.h>

#include <cmath>

#include "plugin/identity.h"

namespace {

const double kNaN = std::nan("");

TEST(Identity, SevenValuesDecidePassThrough) {
  const pv::IdentityValues neutral{true, true, 3.0, true, 0.0, 0, 0};
  struct Case {
    const char* what;
    pv::IdentityValues v;
    bool identity;
  };
  const Case cases[] = {
      {"catalogue defaults", neutral, true},
      {"ensemble 2.9 with detail bypassed", {true, true, 2.9, true, 0.0, 0, 0}, true},
      {"ensemble 3.0 with detail on", {true, false, 3.0, true, 0.0, 0, 0}, true},
      {"ensemble 2.9 with detail on", {true, false, 2.9, true, 0.0, 0, 0}, false},
      {"ensemble NaN with detail on", {true, false, kNaN, true, 0.0, 0, 0}, false},
      {"camera stock chosen", {true, true, 3.0, true, 0.0, 0, 3}, false},
      {"print stage on", {false, true, 3.0, true, 0.0, 0, 0}, false},
      {"exposure set", {true, true, 3.0, true, 0.1, 0, 0}, false},
      {"exposure NaN", {true, true, 3.0, true, kNaN, 0, 0}, false},
      {"halation on", {true, true, 3.0, false, 0.0, 0, 0}, false},
      {"soft clips 1", {true, true, 3.0, true, 0.0, 1, 0}, false},
      {"soft clips 2", {true, true, 3.0, true, 0.0, 2, 0}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(pv::identityValuesNeutral(c.v), c.identity) << c.what;
}

TEST(Identity, RenderSettingsNeutrality) {
  pv::RenderSettings neutral{};
  neutral.printDisplayBypass = true;
  neutral.halationBypass = true;
  neutral.pitchBypass = true;

  struct Case {
    const char* what;
    void (*change)(pv::RenderSettings&);
    bool neutral;
  };
  const Case cases[] = {
      {"all stages off", [](pv::RenderSettings&) {}, true},
      {"detail on at exactly 1.0",
       [](pv::RenderSettings& s) {
         s.pitchBypass = false;
         s.ensemblePitch = 1.0f;
       },
       true},
      {"detail on at 1.2",
       [](pv::RenderSettings& s) {
         s.pitchBypass = false;
         s.ensemblePitch = 1.2f;
       },
       false},
      {"detail on at NaN",
       [](pv::RenderSettings& s) {
         s.pitchBypass = false;
         s.ensemblePitch = NAN;
       },
       false},
      {"camera stock", [](pv::RenderSettings& s) { s.cameraStockIndex = 1; }, false},
      {"print stage", [](pv::RenderSettings& s) { s.printDisplayBypass = false; }, false},
      {"exposure", [](pv::RenderSettings& s) { s.exposure = 2.0f; }, false},
      {"exposure NaN", [](pv::RenderSettings& s) { s.exposure = NAN; }, false},
      {"halation", [](pv::RenderSettings& s) { s.halationBypass = false; }, false},
      {"soft clip", [](pv::RenderSettings& s) { s.softClipsOn = 1; }, false},
  };
  for (const Case& c : cases) {
    pv::RenderSettings s = neutral;
    c.change(s);
    EXPECT_EQ(pv::renderSettingsNeutral(s), c.neutral) << c.what;
  }
}

}  // namespace
