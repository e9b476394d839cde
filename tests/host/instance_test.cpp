// Loading, describing, instances and parameters, driven through the fixture
// plug-in.
#include "fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

using namespace ofxhost;
using hosttest::Loaded;

namespace {

TEST(Loading, FindsTheBinaryFromTheBundleOrItsPath) {
  for (const char* path : {PV_HOST_FIXTURE_BUNDLE, PV_HOST_FIXTURE_BINARY}) {
    Host host;
    auto bundle = host.load(path);
    ASSERT_EQ(bundle->pluginCount(), 1) << path;
    EXPECT_STREQ(bundle->imageEffect().record().pluginIdentifier, "test.pallisund.HostFixture");
    EXPECT_EQ(bundle->imageEffect().describeStatus(), kOfxStatOK);
    EXPECT_EQ(bundle->imageEffect().descriptor()->props().getString(kOfxPluginPropFilePath),
              PV_HOST_FIXTURE_BUNDLE);
  }
}

TEST(Loading, RefusesWhatIsNotAPluginWithAReadableError) {
  Host host;
  for (const std::string& path :
       {std::string("/nonexistent/x.ofx"), std::string("/tmp"), std::string("/etc/hostname")}) {
    try {
      host.load(path);
      ADD_FAILURE() << path << " loaded";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
    }
  }
}

TEST(Describe, KeepsEveryPropertyAndRefusesUnsupportedContexts) {
  Loaded f;
  Plugin& p = f.plugin();
  ASSERT_EQ(p.describeInContext(kOfxImageEffectContextGeneral), kOfxStatOK);
  Effect* e = p.contextDescriptor(kOfxImageEffectContextGeneral);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->props().getString(kOfxPropLabel), "Host Fixture");
  ASSERT_EQ(e->clips().size(), 2u);
  EXPECT_EQ(e->clip("Source")->props().getStrings(kOfxImageEffectPropSupportedComponents),
            std::vector<std::string>{kOfxImageComponentRGBA});
  const Param* gain = e->params().find("Gain");
  ASSERT_NE(gain, nullptr);
  EXPECT_EQ(gain->props().getDouble(kOfxParamPropMax), 2.0);
  EXPECT_EQ(gain->props().getString(kOfxParamPropHint), "How much");
  EXPECT_EQ(e->params().find("Mode")->props().getStrings(kOfxParamPropChoiceOption),
            (std::vector<std::string>{"A", "B", "C"}));

  EXPECT_EQ(p.describeInContext(kOfxImageEffectContextGenerator), kOfxStatErrUnsupported);
  EXPECT_THROW(p.createInstance(kOfxImageEffectContextGenerator), std::runtime_error);
}

TEST(Instance, StartsFromDefaultsInEitherContext) {
  Loaded f;
  for (const char* context : {kOfxImageEffectContextFilter, kOfxImageEffectContextGeneral}) {
    auto inst = f.instance(context);
    EXPECT_EQ(inst->value("Gain").asDouble(), 1.0);
    EXPECT_EQ(inst->value("Count").asInt(), 3);
    EXPECT_EQ(inst->value("Mode").asInt(), 1);
    EXPECT_EQ(inst->value("Offset").numbers, (std::vector<double>{0.5, -0.5}));
    EXPECT_FALSE(inst->enabled("Overrun"));
    EXPECT_TRUE(inst->secret("Overrun"));
    EXPECT_TRUE(inst->enabled("Gain"));
    EXPECT_FALSE(inst->secret("Gain"));
  }
}

TEST(Instance, UnknownNamesAndWrongKindsAreRefused) {
  Loaded f;
  auto inst = f.instance();
  EXPECT_EQ(inst->setSilently("Nope", Value::number(1)), kOfxStatErrUnknown);
  EXPECT_EQ(inst->userEdit("Nope", Value::number(1)), kOfxStatErrUnknown);
  EXPECT_EQ(inst->press("Nope"), kOfxStatErrUnknown);
  EXPECT_EQ(inst->setSilently("Path", Value::number(1)), kOfxStatErrValue);
  EXPECT_EQ(inst->setSilently("Gain", Value::string("1")), kOfxStatErrValue);
  EXPECT_EQ(inst->press("Gain"), kOfxStatErrValue);
  EXPECT_EQ(inst->setSilently("Count", Value::number(std::nan(""))), kOfxStatErrValue);
  EXPECT_EQ(inst->setSilently("Offset", Value::number(1.0)), kOfxStatErrValue);  // needs two values

  // The plug-in asking for an unknown name gets the standard status.
  const auto* params = static_cast<const OfxParameterSuiteV1*>(parameterSuite());
  OfxParamHandle h = nullptr;
  EXPECT_EQ(params->paramGetHandle(inst->effect().params().handle(), "Nope", &h, nullptr),
            kOfxStatErrUnknown);
}

TEST(Changes, PluginWritesDuringCreateComeBackAfterIt) {
  Loaded f;
  auto inst = f.instance();
  EXPECT_EQ(inst->value("Path").text, "created");
  ASSERT_EQ(inst->changes().size(), 1u);
  EXPECT_EQ(inst->changes()[0].name, "Path");
  EXPECT_EQ(inst->changes()[0].reason, kOfxChangePluginEdited);
  EXPECT_EQ(f.log(),
            (std::vector<std::string>{"create count=3",
                                      "changed Path OfxChangePluginEdited depth=1 wrapped=1"}));
}

TEST(Instance, SavedValuesAreInPlaceWhenThePluginIsCreated) {
  Loaded f;
  auto inst =
      f.plugin().createInstance(kOfxImageEffectContextFilter, {{"Count", Value::number(9)}});
  EXPECT_EQ(f.log().front(), "create count=9");
  EXPECT_EQ(inst->changes().size(), 1u);  // only the plug-in's own write
  EXPECT_THROW(
      f.plugin().createInstance(kOfxImageEffectContextFilter, {{"Nope", Value::number(1)}}),
      std::invalid_argument);
  EXPECT_THROW(
      f.plugin().createInstance(kOfxImageEffectContextFilter, {{"Path", Value::number(1)}}),
      std::invalid_argument);
  f.host.clearMessages();
  try {
    f.plugin().createInstance(kOfxImageEffectContextFilter, {{"Count", Value::number(10)}});
    ADD_FAILURE() << "a failed create-instance made an instance";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("kOfxStatFailed"), std::string::npos) << e.what();
  }
  // An instance that failed to be created gets no further action, not even
  // the instance-changed for what it wrote before failing.
  EXPECT_EQ(f.log(), std::vector<std::string>{"create count=10"});
}

TEST(Changes, UserEditsAreWrappedAndPluginWritesComeBackQueuedOrAtOnce) {
  struct Case {
    bool immediate;
    std::vector<std::string> log;
  } cases[] = {
      {false,
       {"changed Count OfxChangeUserEdited depth=1 wrapped=1",
        "changed Gain OfxChangePluginEdited depth=1 wrapped=1"}},
      {true,
       {"changed Count OfxChangeUserEdited depth=1 wrapped=1",
        "changed Gain OfxChangePluginEdited depth=2 wrapped=1"}},
  };
  for (const auto& c : cases) {
    HostOptions o;
    o.deliverPluginEditsImmediately = c.immediate;
    Loaded f(o);
    auto inst = f.instance();
    inst->clearChanges();
    f.host.clearMessages();
    ASSERT_EQ(inst->userEdit("Count", Value::number(4)), kOfxStatOK);
    EXPECT_EQ(f.log(), c.log) << (c.immediate ? "immediate" : "queued");
    EXPECT_EQ(inst->value("Gain").asDouble(), 1.0);
    ASSERT_EQ(inst->changes().size(), 2u);
    // The record lists each instance-changed as it returns.
    const std::string first = c.immediate ? "Gain" : "Count";
    EXPECT_EQ(inst->changes()[0].name, first);
  }
}

TEST(Changes, SilentSetsTellThePluginNothing) {
  Loaded f;
  auto inst = f.instance();
  inst->clearChanges();
  f.host.clearMessages();
  ASSERT_EQ(inst->setSilently("Count", Value::number(7)), kOfxStatOK);
  EXPECT_EQ(inst->value("Count").asInt(), 7);
  EXPECT_EQ(inst->value("Gain").asDouble(), 1.0);
  EXPECT_TRUE(inst->changes().empty());
  EXPECT_TRUE(f.log().empty());
}

TEST(Changes, WritesAreClampedToTheRangeOnlyInClampingMode) {
  struct Case {
    bool clamp;
    int edit;
    int count;
    double gain;  // written by the plug-in: count * 0.25, range 0..2
  } cases[] = {{true, 8, 8, 2.0},    {false, 8, 8, 2.0},  {true, 10, 10, 2.0},
               {false, 10, 10, 2.5}, {true, 50, 10, 2.0}, {false, 50, 50, 12.5},
               {true, -3, 0, 0.0}};
  for (const auto& c : cases) {
    HostOptions o;
    o.clampWrites = c.clamp;
    Loaded f(o);
    auto inst = f.instance();
    ASSERT_EQ(inst->userEdit("Count", Value::number(c.edit)), kOfxStatOK);
    EXPECT_EQ(inst->value("Count").asInt(), c.count) << c.clamp << " " << c.edit;
    EXPECT_DOUBLE_EQ(inst->value("Gain").asDouble(), c.gain) << c.clamp << " " << c.edit;
  }
}

TEST(Changes, IntegersBeyondWhatThePluginCanReadAreRefusedUnclamped) {
  // A non-clamping host keeps out-of-range values, but an integer parameter
  // is read through an int: values an int cannot hold have no reading.
  HostOptions o;
  o.clampWrites = false;
  Loaded f(o);
  auto inst = f.instance();
  for (double v : {3e9, -3e9, 1e300}) {
    EXPECT_EQ(inst->setSilently("Count", Value::number(v)), kOfxStatErrValue) << v;
    EXPECT_EQ(inst->userEdit("Count", Value::number(v)), kOfxStatErrValue) << v;
  }
  EXPECT_EQ(inst->value("Count").asInt(), 3);
  ASSERT_EQ(inst->setSilently("Count", Value::number(2147483647.0)), kOfxStatOK);
  EXPECT_EQ(inst->value("Count").asInt(), 2147483647);
}

TEST(Questions, RepliesAreScriptedAndOnlyYesIsYes) {
  struct Case {
    std::vector<Reply> script;
    bool flagBefore, flagAfter;
    bool errorMessage;
  } cases[] = {
      {{Reply::Yes}, false, true, false},
      {{Reply::No}, true, false, false},
      {{Reply::Failed}, true, true, true},
      {{}, true, false, false},  // nothing scripted: the default answer, No
  };
  for (const auto& c : cases) {
    Loaded f;
    auto inst = f.instance();
    inst->setSilently("Flag", Value::boolean(c.flagBefore));
    f.host.scriptReplies(c.script);
    ASSERT_EQ(inst->press("Ask"), kOfxStatOK);
    EXPECT_EQ(inst->value("Flag").asBool(), c.flagAfter);
    bool sawError = false, sawQuestion = false;
    for (const auto& m : f.host.messages()) {
      sawError |= m.type == kOfxMessageError && m.text == "question failed";
      sawQuestion |= m.type == kOfxMessageQuestion && m.text == "Proceed?" && m.reply.has_value();
    }
    EXPECT_TRUE(sawQuestion);
    EXPECT_EQ(sawError, c.errorMessage);
  }
}

TEST(Values, KeysInterpolateAndReadsAreLoggedWithTheirTime) {
  Loaded f;
  auto inst = f.instance();
  ASSERT_EQ(inst->setSilently("Gain", Value::number(0.0), 0.0), kOfxStatOK);
  ASSERT_EQ(inst->setSilently("Gain", Value::number(2.0), 10.0), kOfxStatOK);
  ASSERT_EQ(inst->setSilently("Mode", Value::number(0), 0.0), kOfxStatOK);
  ASSERT_EQ(inst->setSilently("Mode", Value::number(2), 10.0), kOfxStatOK);
  EXPECT_DOUBLE_EQ(inst->value("Gain", 2.5).asDouble(), 0.5);
  EXPECT_DOUBLE_EQ(inst->value("Gain", 20.0).asDouble(), 2.0);
  EXPECT_EQ(inst->value("Mode", 9.0).asInt(), 0);  // a choice holds its key

  inst->setTime(5.0);
  inst->clearReads();
  f.host.clearMessages();
  ASSERT_EQ(inst->press("Echo"), kOfxStatOK);
  EXPECT_EQ(f.log().back(), "echo gain=1 mode=0 path=created offset=0.5,-0.5");
  const auto& reads = inst->reads();
  ASSERT_EQ(reads.size(), 4u);
  EXPECT_EQ(reads[0].name, "Gain");
  EXPECT_EQ(reads[0].time, 5.0);
  EXPECT_EQ(reads[1].name, "Mode");
  EXPECT_FALSE(reads[1].time.has_value());

  // Is-identity reads at its own time: Gain is 1 only at time 5.
  EXPECT_TRUE(inst->isIdentity(5.0, OfxRectI{0, 0, 8, 8}).identity);
  const IdentityResult at2 = inst->isIdentity(2.0, OfxRectI{0, 0, 8, 8});
  EXPECT_EQ(at2.status, kOfxStatReplyDefault);
  EXPECT_FALSE(at2.identity);
}

TEST(Values, ReturnedStringsStayValidAcrossReads) {
  Loaded f;
  auto inst = f.instance();
  ASSERT_EQ(inst->setSilently("Path", Value::string("early"), 0.0), kOfxStatOK);
  ASSERT_EQ(inst->setSilently("Path", Value::string("late"), 10.0), kOfxStatOK);
  const auto* params = static_cast<const OfxParameterSuiteV1*>(parameterSuite());
  OfxParamHandle h = nullptr;
  ASSERT_EQ(params->paramGetHandle(inst->effect().params().handle(), "Path", &h, nullptr),
            kOfxStatOK);
  const char* a = nullptr;
  const char* b = nullptr;
  ASSERT_EQ(params->paramGetValueAtTime(h, 2.0, &a), kOfxStatOK);
  ASSERT_EQ(params->paramGetValueAtTime(h, 12.0, &b), kOfxStatOK);
  EXPECT_STREQ(a, "early");
  EXPECT_STREQ(b, "late");
}

TEST(Values, PluginWritesOfEveryKindArrive) {
  Loaded f;
  auto inst = f.instance();
  ASSERT_EQ(inst->userEdit("Mode", Value::number(2)), kOfxStatOK);
  EXPECT_EQ(inst->value("Path").text, "mode2");
  ASSERT_EQ(inst->userEdit("Count", Value::number(2)), kOfxStatOK);
  EXPECT_DOUBLE_EQ(inst->value("Gain").asDouble(), 0.5);
  f.host.scriptReplies({Reply::Yes});
  ASSERT_EQ(inst->press("Ask"), kOfxStatOK);
  EXPECT_TRUE(inst->value("Flag").asBool());
}

}  // namespace
