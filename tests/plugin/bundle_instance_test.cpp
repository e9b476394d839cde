// Instance construction through the host: availability messages, the
// controls a saved project gets shown, the forced print bypass.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bundle_fixture.h"
#include "expected_controls.h"

namespace {

using ofxhost::HostFlag;
using pvtest::LoadedPlugin;

const char* const kHostMessage = "Vell : Unable to process Clips. Unable to detect Resolve";

// Collects the host's recorded message texts in order and checks that each one is a plain message
// with an empty id.
std::vector<std::string> texts(const ofxhost::Host& host) {
  std::vector<std::string> out;
  for (const auto& m : host.messages()) {
    EXPECT_EQ(m.type, kOfxMessageMessage);
    EXPECT_EQ(m.id, "");
    out.push_back(m.text);
  }
  return out;
}

TEST(BundleInstance, HostWithoutCudaStreamsIsToldAndPassesThrough) {
  // The probe of this process sees the stand-in's healthy device, so only
  // the host check can fail here; the probe's own statuses are covered
  // against scripted devices elsewhere.
  const std::pair<HostFlag, bool> cases[] = {
      {HostFlag::Absent, false}, {HostFlag::False, false}, {HostFlag::True, true}};
  // Only HostFlag::True makes the host ready. Absent and False must each yield exactly the host
  // message.
  for (const auto& [flag, ready] : cases) {
    ofxhost::HostOptions options;
    options.cudaStreamSupported = flag;
    LoadedPlugin p(options);
    // Exposure 0.5 makes the instance non-neutral, so a ready host does not report identity, and
    // the identity result below reflects readiness alone.
    auto instance = p.create({{"Exposure", 0.5}});
    ASSERT_EQ(instance->createStatus(), kOfxStatOK);
    EXPECT_EQ(texts(*p.host),
              ready ? std::vector<std::string>{} : std::vector<std::string>{kHostMessage})
        << ofxhost::hostFlagText(flag);

    // Not ready: pass-through without looking at a single parameter.
    instance->clearReads();
    // Reads were cleared just before this call, so the empty read log proves that the not-ready
    // path answers with Source without reading any parameter.
    const ofxhost::IdentityResult id = instance->isIdentity(0.0, {0, 0, 8, 8});
    EXPECT_EQ(id.identity, !ready) << ofxhost::hostFlagText(flag);
    if (!ready) {
      EXPECT_EQ(id.clip, "Source");
      EXPECT_TRUE(instance->reads().empty());
    }
  }
}

// A control counts as shown only when it is enabled and not secret; either condition alone hides
// it.
bool shown(ofxhost::Instance& i, const std::string& name) {
  return i.enabled(name) && !i.secret(name);
}

using pvtest::kNegativeControls;
using pvtest::kPrintDensity;
using pvtest::kPrintLook;

TEST(BundleInstance, SavedChoicesShowTheirControls) {
  struct Case {
    const char* what;
    std::map<std::string, double> saved;
    bool negative, printProfile, printLook;
  };
  // The last case adds the display-referred InputGamut 27 to a saved print stock. This hides the
  // print profile and print look controls, because that input forces the print bypass back on.
  const Case cases[] = {
      {"defaults", {}, false, false, false},
      {"camera stock", {{"CameraStock", 3}}, true, false, false},
      {"print stage, no stock", {{"PrintDisplayBypass", 0}}, false, true, false},
      {"print stock", {{"PrintDisplayBypass", 0}, {"PrintProfile", 4}}, false, true, true},
      {"print stock on a display-referred input",
       {{"PrintDisplayBypass", 0}, {"PrintProfile", 4}, {"InputGamut", 27}},
       false,
       false,
       false},
  };
  for (const Case& c : cases) {
    LoadedPlugin p;
    auto i = p.create(c.saved);
    ASSERT_EQ(i->createStatus(), kOfxStatOK) << c.what;
    for (const std::string& n : kNegativeControls)
      EXPECT_EQ(shown(*i, n), c.negative) << c.what << " " << n;
    // VellDminRed stays hidden in every case, even with a camera stock chosen.
    EXPECT_FALSE(shown(*i, "VellDminRed")) << c.what;
    EXPECT_EQ(shown(*i, "PrintProfile"), c.printProfile) << c.what;
    for (const std::string& n : kPrintDensity)
      EXPECT_EQ(shown(*i, n), c.printProfile) << c.what << " " << n;
    for (const std::string& n : kPrintLook)
      EXPECT_EQ(shown(*i, n), c.printLook) << c.what << " " << n;
    EXPECT_FALSE(shown(*i, "PrintFilmicPivotR")) << c.what;
    // These four controls are shown whatever the saved state.
    for (const char* n : {"InputGamut", "Exposure", "CameraStock", "PrintDisplayBypass"}) {
      EXPECT_TRUE(shown(*i, n)) << c.what << " " << n;
    }
  }
}

// Creates an instance for each gamut from 0 to 48, each saved with the print bypass off. The
// bypass must end up on exactly where pvtest::isDisplayReferredGamut says the gamut is
// display-referred.
TEST(BundleInstance, DisplayReferredInputsForceThePrintBypass) {
  // One loaded host serves all 49 instances, so this also checks that instances do not affect one
  // another.
  LoadedPlugin all;
  for (int gamut = 0; gamut < 49; ++gamut) {
    const bool displayReferred = pvtest::isDisplayReferredGamut(gamut);
    auto i = all.create({{"PrintDisplayBypass", 0}, {"InputGamut", gamut}});
    ASSERT_EQ(i->createStatus(), kOfxStatOK);
    EXPECT_EQ(i->value("PrintDisplayBypass").asBool(), displayReferred) << "gamut " << gamut;
    // The plug-in's own write comes back as a plug-in edit, never a user one.
    for (const ofxhost::Change& change : i->changes()) {
      EXPECT_EQ(change.reason, kOfxChangePluginEdited) << "gamut " << gamut;
    }
  }
  LoadedPlugin p;
  // No bypass value is saved here and the default leaves it on, so the plug-in has nothing to
  // write and records no change.
  auto untouched = p.create({{"InputGamut", 27}});
  EXPECT_TRUE(untouched->changes().empty()) << "a bypass already on is not written";

  // A host that refuses the write still gets its instance.
  ofxhost::HostOptions refusing;
  // The host rejects any plug-in write to PrintDisplayBypass.
  refusing.refusePluginWritesTo = {"PrintDisplayBypass"};
  LoadedPlugin strict(refusing);
  auto kept = strict.create({{"PrintDisplayBypass", 0}, {"InputGamut", 27}});
  ASSERT_EQ(kept->createStatus(), kOfxStatOK);
  // Creation still succeeds, and the saved off value stays in place despite the display-referred
  // input.
  EXPECT_FALSE(kept->value("PrintDisplayBypass").asBool());
}

}  // namespace
