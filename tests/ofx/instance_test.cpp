// Instances: statuses for failures, handles, messages, rendering and edits.

#include "layer_fixture.h"

#include <cstdio>

using testplugin::script;
using testplugin::Throw;

class Instance : public Layer {
 protected:
  void SetUp() override {
    Layer::SetUp();
    load();
  }
};

TEST_F(Instance, ExceptionsInEveryActionComeBackAsStatuses) {
  struct Kind {
    Throw kind;
    OfxStatus expected;
  } kinds[] = {
      {Throw::Suite, kOfxStatErrImageFormat},
      {Throw::BadAlloc, kOfxStatErrMemory},
      {Throw::ThrustBadAlloc, kOfxStatErrMemory},
      {Throw::ThrustSystemError, kOfxStatFailed},
      {Throw::Runtime, kOfxStatFailed},
      {Throw::HostInadequate, kOfxStatErrMissingHostFeature},
      {Throw::NonStd, kOfxStatFailed},
  };
  mini::Effect* e = instance();
  e->clips.at("Output")->image = mini::makeImage(4, 4);
  mini::PropSet identityArgs = mini::renderArgs(0.0, {0, 0, 4, 4});
  mini::PropSet out;
  for (const Kind& k : kinds) {
    for (const char* where : {"load", "describe", "describeInContext", "create", "render",
                              "isIdentity", "changedParam"}) {
      script().where = where;
      script().kind = k.kind;
      OfxStatus st = kOfxStatOK;
      std::string w = where;
      if (w == "load") {
        ASSERT_EQ(act(kOfxActionUnload), kOfxStatOK);
        st = act(kOfxActionLoad);
        script().kind = Throw::None;
        ASSERT_EQ(act(kOfxActionLoad), kOfxStatOK);  // a failed load left nothing behind
      } else if (w == "describe") {
        st = act(kOfxActionDescribe, host.newDescriptor()->handle());
      } else if (w == "describeInContext") {
        st = describeInContext(host.newDescriptor());
      } else if (w == "create") {
        mini::Effect* f = host.newInstance(*described(), kOfxImageEffectContextFilter);
        script().kind = k.kind;
        st = act(kOfxActionCreateInstance, f->handle());
        // A failed construction leaves no instance behind the handle.
        EXPECT_EQ(act(kOfxActionDestroyInstance, f->handle()), kOfxStatErrBadHandle);
      } else if (w == "render") {
        st = render(e);
      } else if (w == "isIdentity") {
        st = act(kOfxImageEffectActionIsIdentity, e->handle(), &identityArgs, &out);
      } else {
        st = changed(e, "Gain");
      }
      EXPECT_EQ(st, k.expected) << where << " kind " << int(k.kind);
    }
  }
}

TEST_F(Instance, StaleAndUnknownHandlesAreRefused) {
  mini::Effect* e = instance();
  ASSERT_EQ(render(e), kOfxStatOK);
  ASSERT_EQ(act(kOfxActionDestroyInstance, e->handle()), kOfxStatOK);
  EXPECT_EQ(render(e), kOfxStatErrBadHandle);
  EXPECT_EQ(changed(e, "Gain"), kOfxStatErrBadHandle);
  EXPECT_EQ(act(kOfxActionDestroyInstance, e->handle()), kOfxStatErrBadHandle);
  mini::Effect* never = host.newDescriptor();
  mini::PropSet args = mini::renderArgs(0.0, {0, 0, 1, 1});
  mini::PropSet out;
  EXPECT_EQ(act(kOfxImageEffectActionIsIdentity, never->handle(), &args, &out),
            kOfxStatErrBadHandle);
  EXPECT_EQ(act(kOfxImageEffectActionRender, nullptr, &args), kOfxStatErrBadHandle);
  EXPECT_EQ(act(kOfxActionDescribe, nullptr), kOfxStatErrBadHandle);
}

TEST_F(Instance, FetchingUnknownNamesOrOtherKindsFailsConstruction) {
  struct Case {
    const char* name;
    OfxStatus expected;
  } cases[] = {
      {"Gain", kOfxStatFailed}, {"Flag", kOfxStatFailed}, {"NoSuchParam", kOfxStatErrUnknown}};
  mini::Effect* d = described();
  for (const Case& c : cases) {
    script().fetchIntAs = c.name;
    mini::Effect* e = host.newInstance(*d, kOfxImageEffectContextGeneral);
    EXPECT_EQ(act(kOfxActionCreateInstance, e->handle()), c.expected) << c.name;
    EXPECT_EQ(render(e), kOfxStatErrBadHandle) << c.name;
  }
}

TEST_F(Instance, MessageTextReachesTheHostUnchanged) {
  mini::Effect* e = instance();
  const std::string texts[] = {"Load '100%d %s %n.prm' from '/looks/50%'?", "%", "plain"};
  for (const std::string& text : texts) {
    script().message = text;
    host.messages.clear();
    ASSERT_EQ(changed(e, "Press"), kOfxStatOK);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, text);
    EXPECT_EQ(host.messages[0].format, "%s");
    EXPECT_EQ(host.messages[0].type, kOfxMessageMessage);
    EXPECT_EQ(host.messages[0].id, "");
  }
}

TEST_F(Instance, QuestionRepliesAreTold) {
  struct Case {
    OfxStatus host;
    OFX::MessageReply reply;
  } cases[] = {{kOfxStatReplyYes, OFX::eMessageReplyYes},
               {kOfxStatReplyNo, OFX::eMessageReplyNo},
               {kOfxStatOK, OFX::eMessageReplyOK},
               {kOfxStatFailed, OFX::eMessageReplyFailed},
               {kOfxStatErrUnsupported, OFX::eMessageReplyFailed}};
  mini::Effect* e = instance();
  script().messageType = OFX::eMessageQuestion;
  for (const Case& c : cases) {
    host.replies = {c.host};
    ASSERT_EQ(changed(e, "Press"), kOfxStatOK);
    EXPECT_EQ(script().reply, c.reply) << c.host;
    EXPECT_EQ(host.messages.back().type, kOfxMessageQuestion);
  }
}

TEST_F(Instance, ProcessRunsTheFirstEnabledHookOrRefuses) {
  struct Case {
    bool cuda, openCL, metal, overrideCuda;
    OfxStatus expected;
    std::vector<std::string> hooks;
  } cases[] = {
      {true, false, false, true, kOfxStatOK, {"cuda+stream"}},
      {true, true, false, true, kOfxStatErrUnsupported, {}},    // OpenCL comes first
      {false, false, true, true, kOfxStatErrUnsupported, {}},   // Metal: the default hook
      {true, false, false, false, kOfxStatErrUnsupported, {}},  // CUDA: the default hook
      {false, false, false, true, kOfxStatErrUnsupported, {}},  // CPU threads: the default hook
  };
  mini::Effect* e = instance();
  for (const Case& c : cases) {
    script().hooks.clear();
    script().overrideCuda = c.overrideCuda;
    int released = host.imagesReleased;
    EXPECT_EQ(render(e, c.cuda, c.openCL, c.metal), c.expected);
    EXPECT_EQ(script().hooks, c.hooks);
    EXPECT_EQ(host.imagesReleased, released + 1) << "the output image is released";
  }
  // The CPU refusal was raised on the host's worker threads and still came
  // back as the render's status.
  EXPECT_EQ(host.threadsRun, int(host.cpus));

  // A GPU hook is chosen by the flags alone: it owns the whole image, so an
  // empty render window neither skips the CUDA hook nor turns a refusal
  // into success.
  for (const Case& c : {cases[0], cases[2]}) {
    script().hooks.clear();
    script().overrideCuda = c.overrideCuda;
    EXPECT_EQ(render(e, c.cuda, c.openCL, c.metal, {0, 0, 0, 0}), c.expected);
    EXPECT_EQ(script().hooks, c.hooks);
  }
}

TEST_F(Instance, CpuBandsCoverTheRenderWindowOnce) {
  mini::Effect* e = instance();
  script().overrideCpu = true;
  host.cpus = 4;
  ASSERT_EQ(render(e, false, false, false, {3, 5, 30, 22}), kOfxStatOK);
  std::vector<int> rows(40, 0);
  for (const OfxRectI& b : script().bands) {
    EXPECT_EQ(b.x1, 3);
    EXPECT_EQ(b.x2, 30);
    for (int y = b.y1; y < b.y2; ++y) ++rows[size_t(y)];
  }
  for (int y = 0; y < 40; ++y) EXPECT_EQ(rows[size_t(y)], y >= 5 && y < 22 ? 1 : 0) << y;
  // An empty window, in either direction, has no band to hand out.
  for (OfxRectI empty : {OfxRectI{0, 0, 33, 0}, OfxRectI{0, 0, 0, 17}, OfxRectI{5, 9, 2, 3}}) {
    script().bands.clear();
    ASSERT_EQ(render(e, false, false, false, empty), kOfxStatOK);
    EXPECT_TRUE(script().bands.empty())
        << empty.x1 << "," << empty.y1 << "," << empty.x2 << "," << empty.y2;
  }
}

TEST_F(Instance, RenderWithoutAnImageNeitherCrashesNorReleases) {
  mini::Effect* e = instance();
  e->clips.at("Output")->image.reset();
  EXPECT_EQ(render(e), kOfxStatFailed);
  EXPECT_EQ(host.imagesReleased, 0);
}

TEST_F(Instance, IdentityNamesTheClipAndTime) {
  mini::Effect* e = instance();
  mini::PropSet args = mini::renderArgs(4.0, {0, 0, 33, 17});
  mini::PropSet out;
  EXPECT_EQ(act(kOfxImageEffectActionIsIdentity, e->handle(), &args, &out), kOfxStatReplyDefault);
  script().identity = true;
  ASSERT_EQ(act(kOfxImageEffectActionIsIdentity, e->handle(), &args, &out), kOfxStatOK);
  EXPECT_EQ(out.str(kOfxPropName), "Source");
  EXPECT_EQ(out.dbl(kOfxPropTime), 5.5);
  // Actions the layer does not handle are left to the host.
  for (const char* a :
       {kOfxImageEffectActionGetRegionOfDefinition, kOfxImageEffectActionGetClipPreferences,
        kOfxActionPurgeCaches, "SomeFutureAction"})
    EXPECT_EQ(act(a, e->handle(), &args, &out), kOfxStatReplyDefault) << a;
}

TEST_F(Instance, EditsCarryReasonTimeAndValuesAtThatTime) {
  mini::Effect* e = instance();
  e->params.params.at("Gain")->dKeys[7.0] = 0.25;
  struct Case {
    const char* reason;
    OFX::InstanceChangeReason expected;
  } cases[] = {{kOfxChangeUserEdited, OFX::eChangeUserEdit},
               {kOfxChangePluginEdited, OFX::eChangePluginEdit},
               {kOfxChangeTime, OFX::eChangeTime}};
  for (const Case& c : cases) {
    script().changes.clear();
    ASSERT_EQ(changed(e, "Gain", c.reason, 7.0), kOfxStatOK);
    ASSERT_EQ(script().changes.size(), 1u);
    EXPECT_EQ(script().changes[0].first, c.expected);
    EXPECT_EQ(script().changes[0].second, "Gain");
    EXPECT_EQ(script().changeTime, 7.0);
    EXPECT_EQ(script().gainAtChangeTime, 0.25);
  }
  EXPECT_EQ(changed(e, "Gain", "OfxChangeNoSuchReason"), kOfxStatErrValue);
}

TEST_F(Instance, ParameterValuesAndVisibilityRoundTrip) {
  mini::Effect* e = instance();
  ASSERT_EQ(changed(e, "Flag"), kOfxStatOK);
  using W = std::pair<std::string, std::string>;
  EXPECT_EQ(
      host.writes,
      (std::vector<W>{{"Count", "1921"}, {"Flag", "0"}, {"Mode", "2"}, {"Path", "/tmp/100%"}}));
  const mini::PropSet& gain = e->params.params.at("Gain")->props;
  EXPECT_EQ(gain.integer(kOfxParamPropEnabled), 0);
  EXPECT_EQ(gain.integer(kOfxParamPropSecret), 1);
}

TEST_F(Instance, TheLayerWritesNoLog) {
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  mini::Effect* e = instance();
  render(e, false);
  script().where = "render";
  script().kind = Throw::Runtime;
  render(e);
  changed(e, "Gain", "bogus");
  act(kOfxActionDestroyInstance, e->handle());
  render(e);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}
