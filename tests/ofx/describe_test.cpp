// What describe and describe-in-context leave in the host's property sets.

#include "layer_fixture.h"

using Strings = std::vector<std::string>;

// Each test starts from a plugin that is already loaded.
class Describe : public Layer {
 protected:
  void SetUp() override {
    Layer::SetUp();
    // Runs after Layer::SetUp, so load() finds the host and layer already set up.
    load();
  }
};

TEST_F(Describe, EffectSettersSetTheirProperties) {
  mini::Effect* d = host.newDescriptor();
  // The describe action runs on a fresh descriptor from the host and leaves its results in that
  // descriptor's props.
  ASSERT_EQ(act(kOfxActionDescribe, d->handle()), kOfxStatOK);
  const mini::PropSet& p = d->props;
  struct Str {
    const char *property, *value;
  } strings[] = {
      {kOfxPropLabel, "Test"},
      {kOfxPropShortLabel, "Tst"},
      {kOfxPropLongLabel, "Test effect"},
      {kOfxImageEffectPluginPropGrouping, "Group"},
      {kOfxPropPluginDescription, "\n Line one \nLine two"},
      {kOfxImageEffectPluginRenderThreadSafety, "OfxImageEffectRenderFullySafe"},
      {"OfxImageEffectPropOpenCLRenderSupported", "false"},
      {"OfxImageEffectPropCudaRenderSupported", "true"},
      {"OfxImageEffectPropCudaStreamSupported", "false"},
      {"OfxImageEffectPropNoSpatialAwareness", "true"},
  };
  // The property name is streamed into the failure message, so a failure shows which entry of the
  // table is wrong.
  for (const Str& s : strings) EXPECT_EQ(p.str(s.property), s.value) << s.property;
  struct Int {
    const char* property;
    int value;
  } ints[] = {
      {"OfxImageEffectPluginPropSingleInstance", 0},
      {"OfxImageEffectPluginPropHostFrameThreading", 1},
      {"OfxImageEffectPropSupportsMultiResolution", 0},
      {"OfxImageEffectPropSupportsTiles", 0},
      {"OfxImageEffectPropTemporalClipAccess", 0},
      {"OfxImageEffectPluginPropFieldRenderTwiceAlways", 0},
      {"OfxImageEffectPropSupportsMultipleClipPARs", 0},
      {"OfxImageEffectPropMultipleClipDepths", 0},
  };
  for (const Int& i : ints) EXPECT_EQ(p.integer(i.property), i.value) << i.property;
  // The contexts must come in this order, filter before general.
  EXPECT_EQ(p.strs(kOfxImageEffectPropSupportedContexts),
            (Strings{"OfxImageEffectContextFilter", "OfxImageEffectContextGeneral"}));
  EXPECT_EQ(p.strs(kOfxImageEffectPropSupportedPixelDepths), Strings{"OfxBitDepthFloat"});
  // The Metal property must be absent entirely, not merely set to false.
  EXPECT_FALSE(p.has(kOfxImageEffectPropMetalRenderSupported));
}

TEST_F(Describe, ARefusedLabelFailsDescribeButCosmeticPropertiesDoNot) {
  mini::Effect* d = host.newDescriptor();
  // The host refuses to set these properties, and describe still returns OK.
  d->props.refused = {kOfxPropShortLabel, kOfxPropLongLabel, kOfxPropPluginDescription,
                      kOfxImageEffectPropCudaStreamSupported,
                      kOfxImageEffectPropNoSpatialAwareness};
  EXPECT_EQ(act(kOfxActionDescribe, d->handle()), kOfxStatOK);
  // Only the label is refused this time, which turns describe into kOfxStatErrUnknown.
  d->props.refused = {kOfxPropLabel};
  EXPECT_EQ(act(kOfxActionDescribe, d->handle()), kOfxStatErrUnknown);
}

TEST_F(Describe, ClipAndParameterSettersSetTheirProperties) {
  mini::Effect* d = described();
  // The Source clip declares temporal access, tiles and mask as 0, while the Output clip leaves
  // the temporal-access and mask properties unset.
  const mini::PropSet& src = d->clips.at("Source")->props;
  EXPECT_EQ(src.strs(kOfxImageEffectPropSupportedComponents), Strings{"OfxImageComponentRGBA"});
  EXPECT_EQ(src.integer(kOfxImageEffectPropTemporalClipAccess), 0);
  EXPECT_EQ(src.integer(kOfxImageEffectPropSupportsTiles), 0);
  EXPECT_EQ(src.integer(kOfxImageClipPropIsMask), 0);
  const mini::PropSet& out = d->clips.at("Output")->props;
  EXPECT_EQ(out.strs(kOfxImageEffectPropSupportedComponents), Strings{"OfxImageComponentRGBA"});
  EXPECT_FALSE(out.has(kOfxImageEffectPropTemporalClipAccess));
  EXPECT_FALSE(out.has(kOfxImageClipPropIsMask));

  auto props = [&](const char* name) -> const mini::PropSet& {
    // at() throws when a parameter is missing, so a parameter that was never defined fails the
    // test.
    return d->params.params.at(name)->props;
  };
  const mini::PropSet& gain = props("Gain");
  EXPECT_EQ(gain.str(kOfxParamPropType), kOfxParamTypeDouble);
  for (const char* label : {kOfxPropLabel, kOfxPropShortLabel, kOfxPropLongLabel})
    EXPECT_EQ(gain.str(label), "Gain") << label;
  EXPECT_EQ(gain.str(kOfxParamPropScriptName), "Gain");
  // The hint keeps its leading blank.
  EXPECT_EQ(gain.str(kOfxParamPropHint), " A hint with a leading blank");
  EXPECT_EQ(gain.integer(kOfxParamPropDigits), 6);
  EXPECT_EQ(gain.dbl(kOfxParamPropDefault), 2.0);
  EXPECT_EQ(gain.dbl(kOfxParamPropMin), 0.0);
  EXPECT_EQ(gain.dbl(kOfxParamPropMax), 10.0);
  EXPECT_EQ(gain.dbl(kOfxParamPropIncrement), 0.001);
  EXPECT_EQ(gain.dbl(kOfxParamPropDisplayMin), 0.5);
  EXPECT_EQ(gain.dbl(kOfxParamPropDisplayMax), 4.0);
  EXPECT_EQ(gain.str(kOfxParamPropDoubleType), kOfxParamDoubleTypeScale);
  EXPECT_EQ(gain.integer(kOfxParamPropAnimates), 1);

  const mini::PropSet& count = props("Count");
  EXPECT_EQ(count.str(kOfxParamPropType), kOfxParamTypeInteger);
  EXPECT_EQ(count.integer(kOfxParamPropDefault), 1920);
  EXPECT_EQ(count.integer(kOfxParamPropMin), 10);
  EXPECT_EQ(count.integer(kOfxParamPropDisplayMax), 12288);
  // Count is defined as disabled and secret.
  EXPECT_EQ(count.integer(kOfxParamPropEnabled), 0);
  EXPECT_EQ(count.integer(kOfxParamPropSecret), 1);

  const mini::PropSet& flag = props("Flag");
  EXPECT_EQ(flag.str(kOfxParamPropType), kOfxParamTypeBoolean);
  EXPECT_EQ(flag.integer(kOfxParamPropDefault), 1);
  EXPECT_EQ(flag.str(kOfxPropLabel), "Flag");
  // Flag gets a label but no short label, unlike Gain, which has all three labels.
  EXPECT_FALSE(flag.has(kOfxPropShortLabel));
  EXPECT_EQ(flag.str(kOfxParamPropHint), "On or off");

  const mini::PropSet& path = props("Path");
  EXPECT_EQ(path.str(kOfxParamPropType), kOfxParamTypeString);
  EXPECT_EQ(path.str(kOfxParamPropDefault), "/tmp");
  EXPECT_EQ(path.str(kOfxParamPropStringMode), kOfxParamStringIsDirectoryPath);
  EXPECT_EQ(path.integer(kOfxParamPropStringFilePathExists), 0);

  EXPECT_EQ(props("Press").str(kOfxParamPropType), kOfxParamTypePushButton);
  EXPECT_EQ(props("Controls").str(kOfxParamPropType), kOfxParamTypePage);
  // The page's children follow the order in which they were added.
  EXPECT_EQ(props("Controls").strs(kOfxParamPropPageChild), (Strings{"Gain", "Mode", "Press"}));
}

TEST_F(Describe, ChoiceOptionsAndTheirHintsKeepTheirOrder) {
  mini::Effect* d = described();
  const mini::PropSet& mode = d->params.params.at("Mode")->props;
  // An option's text is kept whole, " | 3" included.
  EXPECT_EQ(mode.strs(kOfxParamPropChoiceOption), (Strings{"First", "Second", "Third | 3"}));
  EXPECT_EQ(mode.integer(kOfxParamPropDefault), 1);
  // The choice's own hint, an empty line, then one line per option that has a hint.
  EXPECT_EQ(mode.str(kOfxParamPropHint), "Pick one.\n\nFirst: one hint\nThird | 3: three hint");
  const mini::PropSet& plain = d->params.params.at("Plain")->props;
  // Plain has no hint of its own, so there is no leading empty line, only one line per option.
  EXPECT_EQ(plain.str(kOfxParamPropHint), "A: a\nB: b");
}

TEST_F(Describe, ANameDefinedAgainIsTheSameDescriptorOrARefusedKind) {
  described();
  // The test plugin's script records that defining the same name twice gave back the same
  // descriptor.
  EXPECT_TRUE(testplugin::script().sameDescriptorTwice);
  // With defineClash set, the script defines a name again as a different kind, and
  // describe-in-context fails; Gain keeps its first type.
  testplugin::script().defineClash = true;
  mini::Effect* d = host.newDescriptor();
  EXPECT_EQ(describeInContext(d), kOfxStatFailed);
  EXPECT_EQ(d->params.params.at("Gain")->type, kOfxParamTypeDouble);
}

TEST_F(Describe, ContextsDescribeAlike) {
  mini::Effect* filter = host.newDescriptor();
  mini::Effect* general = host.newDescriptor();
  ASSERT_EQ(describeInContext(filter, kOfxImageEffectContextFilter), kOfxStatOK);
  ASSERT_EQ(describeInContext(general, kOfxImageEffectContextGeneral), kOfxStatOK);
  // Both contexts must define the same parameters in the same order.
  EXPECT_EQ(filter->params.order, general->params.order);
  // A context name the plugin does not know gives kOfxStatErrValue.
  EXPECT_EQ(describeInContext(host.newDescriptor(), "OfxImageEffectContextNoSuch"),
            kOfxStatErrValue);
}
