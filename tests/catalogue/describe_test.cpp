// The catalogue as a host sees it: a small effect that describes the
// catalogue (and whose instances take their handles from the registry) is
// loaded into the headless host and its descriptors are read back.
#include <gtest/gtest.h>

#include <ofxImageEffect.h>
#include <ofxParam.h>

#include <map>
#include <string>
#include <vector>

#include "host/host.h"
#include "host/objects.h"
#include "host/report.h"
#include "plugin/catalogue/catalogue_table.h"

namespace {

using pv::ParamKind;
using pv::ParamRow;

const char* const kContexts[] = {kOfxImageEffectContextFilter, kOfxImageEffectContextGeneral};

class CatalogueDescribe : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    host_ = new ofxhost::Host();
    bundle_ = host_->load(PV_PROBE_BUNDLE).release();
  }
  static void TearDownTestSuite() {
    delete bundle_;
    delete host_;
  }
  static ofxhost::Effect& described(const char* context) {
    ofxhost::Plugin& plugin = bundle_->imageEffect();
    if (!plugin.contextDescriptor(context)) {
      EXPECT_EQ(plugin.describeInContext(context), kOfxStatOK) << context;
    }
    ofxhost::Effect* e = plugin.contextDescriptor(context);
    if (!e) throw std::runtime_error(std::string("not described in ") + context);
    return *e;
  }

  static ofxhost::Host* host_;
  static ofxhost::Bundle* bundle_;
};
ofxhost::Host* CatalogueDescribe::host_ = nullptr;
ofxhost::Bundle* CatalogueDescribe::bundle_ = nullptr;

const char* ofxType(ParamKind k) {
  switch (k) {
    case ParamKind::Double:
      return kOfxParamTypeDouble;
    case ParamKind::Integer:
      return kOfxParamTypeInteger;
    case ParamKind::Boolean:
      return kOfxParamTypeBoolean;
    case ParamKind::Choice:
      return kOfxParamTypeChoice;
    case ParamKind::PushButton:
      return kOfxParamTypePushButton;
    case ParamKind::String:
      return kOfxParamTypeString;
  }
  return "";
}

// The hint a host shows for a choice: its own hint, an empty line, then one
// line per option.
std::string choiceHint(const ParamRow& r) {
  std::string h = r.hint;
  for (std::size_t i = 0; i < r.optionCount; ++i)
    h += std::string(i == 0 ? "\n\n" : "\n") + r.options[i].text + ": " + r.options[i].hint;
  return h;
}

TEST_F(CatalogueDescribe, ClipsAndPage) {
  ofxhost::Effect& e = described(kOfxImageEffectContextFilter);
  ASSERT_EQ(e.clips().size(), 2u);
  const ofxhost::PropertySet& src = e.clips()[0]->props();
  const ofxhost::PropertySet& out = e.clips()[1]->props();
  EXPECT_EQ(e.clips()[0]->name(), "Source");
  EXPECT_EQ(e.clips()[1]->name(), "Output");
  for (const ofxhost::PropertySet* p : {&src, &out}) {
    EXPECT_EQ(p->getStrings(kOfxImageEffectPropSupportedComponents),
              std::vector<std::string>{kOfxImageComponentRGBA});
    EXPECT_EQ(p->getInt(kOfxImageEffectPropSupportsTiles), 0);
  }
  EXPECT_EQ(src.getInt(kOfxImageEffectPropTemporalClipAccess), 0);
  EXPECT_EQ(src.getInt(kOfxImageClipPropIsMask), 0);

  // The page comes first, then every row in table order.
  const auto& params = e.params().params();
  const auto rows = pv::catalogueRows();
  ASSERT_EQ(params.size(), rows.size() + 1);
  EXPECT_EQ(params[0]->name(), "Controls");
  EXPECT_EQ(params[0]->type(), kOfxParamTypePage);
  std::vector<std::string> children;
  for (const ParamRow& r : rows)
    if (r.pagePlace) children.push_back(r.name);
  EXPECT_EQ(children.size(), 39u);
  EXPECT_EQ(params[0]->props().getStrings(kOfxParamPropPageChild), children);
}

// Every parameter reaches the host with the row's values and the fixed
// settings of its kind.
TEST_F(CatalogueDescribe, EveryParameterAsTheHostHoldsIt) {
  ofxhost::Effect& e = described(kOfxImageEffectContextFilter);
  const auto& params = e.params().params();
  const auto rows = pv::catalogueRows();
  ASSERT_EQ(params.size(), rows.size() + 1);
  std::map<std::string, int> perType;
  int hidden = 0;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const ParamRow& r = rows[i];
    const ofxhost::Param& p = *params[i + 1];
    const ofxhost::PropertySet& props = p.props();
    SCOPED_TRACE(r.name);
    ASSERT_EQ(p.name(), r.name);
    ASSERT_EQ(p.type(), ofxType(r.kind));
    ++perType[p.type()];
    const bool isHidden = props.getInt(kOfxParamPropSecret) == 1;
    EXPECT_EQ(isHidden, r.startsHidden);
    EXPECT_EQ(props.getInt(kOfxParamPropEnabled) == 0, isHidden);  // never one without the other
    hidden += isHidden;
    // What a row leaves unset keeps the host's default: the name as label,
    // no hint. Only doubles and integers get short and long labels.
    EXPECT_EQ(props.getString(kOfxPropLabel), r.label ? r.label : r.name);
    if (r.kind != ParamKind::Double && r.kind != ParamKind::Integer) {
      EXPECT_EQ(props.getString(kOfxPropShortLabel), r.name);
      EXPECT_EQ(props.getString(kOfxPropLongLabel), r.name);
    }
    if (r.kind == ParamKind::Choice) {
      EXPECT_EQ(props.getString(kOfxParamPropHint), choiceHint(r));
      std::vector<std::string> options;
      for (std::size_t k = 0; k < r.optionCount; ++k) options.push_back(r.options[k].text);
      EXPECT_EQ(props.getStrings(kOfxParamPropChoiceOption), options);
      EXPECT_EQ(props.getInt(kOfxParamPropDefault), static_cast<int>(r.defaultValue));
    } else {
      EXPECT_EQ(props.getString(kOfxParamPropHint), r.hint ? r.hint : "");
    }
    if (r.animates) {
      EXPECT_EQ(props.getInt(kOfxParamPropAnimates), 1);
    }
    switch (r.kind) {
      case ParamKind::Double:
        EXPECT_EQ(props.getString(kOfxPropShortLabel), r.label);
        EXPECT_EQ(props.getString(kOfxPropLongLabel), r.label);
        EXPECT_EQ(props.getString(kOfxParamPropScriptName), r.name);
        EXPECT_EQ(props.getInt(kOfxParamPropDigits), 6);
        EXPECT_DOUBLE_EQ(props.getDouble(kOfxParamPropIncrement), 0.001);
        EXPECT_EQ(props.getString(kOfxParamPropDoubleType), kOfxParamDoubleTypeScale);
        EXPECT_DOUBLE_EQ(props.getDouble(kOfxParamPropDefault), r.defaultValue);
        EXPECT_DOUBLE_EQ(props.getDouble(kOfxParamPropMin), r.min);
        EXPECT_DOUBLE_EQ(props.getDouble(kOfxParamPropMax), r.max);
        EXPECT_DOUBLE_EQ(props.getDouble(kOfxParamPropDisplayMin), r.displayMin);
        EXPECT_DOUBLE_EQ(props.getDouble(kOfxParamPropDisplayMax), r.displayMax);
        break;
      case ParamKind::Integer:
        EXPECT_EQ(props.getString(kOfxPropShortLabel), r.label);
        EXPECT_EQ(props.getString(kOfxPropLongLabel), r.label);
        EXPECT_EQ(props.getString(kOfxParamPropScriptName), r.name);
        EXPECT_EQ(props.getInt(kOfxParamPropDefault), static_cast<int>(r.defaultValue));
        EXPECT_EQ(props.getInt(kOfxParamPropMin), static_cast<int>(r.min));
        EXPECT_EQ(props.getInt(kOfxParamPropMax), static_cast<int>(r.max));
        EXPECT_EQ(props.getInt(kOfxParamPropDisplayMin), static_cast<int>(r.displayMin));
        EXPECT_EQ(props.getInt(kOfxParamPropDisplayMax), static_cast<int>(r.displayMax));
        break;
      case ParamKind::Boolean:
        EXPECT_EQ(props.getInt(kOfxParamPropDefault), static_cast<int>(r.defaultValue));
        break;
      case ParamKind::String:
        EXPECT_EQ(props.getString(kOfxParamPropDefault), r.stringDefault);
        EXPECT_EQ(props.getString(kOfxParamPropStringMode), r.stringKind == pv::StringKind::FilePath
                                                                ? kOfxParamStringIsFilePath
                                                                : kOfxParamStringIsDirectoryPath);
        break;
      case ParamKind::Choice:
      case ParamKind::PushButton:
        break;
    }
  }
  EXPECT_EQ(perType, (std::map<std::string, int>{{kOfxParamTypeDouble, 478},
                                                 {kOfxParamTypeInteger, 42},
                                                 {kOfxParamTypeBoolean, 7},
                                                 {kOfxParamTypeChoice, 4},
                                                 {kOfxParamTypePushButton, 4},
                                                 {kOfxParamTypeString, 2}}));
  EXPECT_EQ(hidden, 527);
  const ofxhost::Param* pathload = e.params().find("pathload");
  ASSERT_NE(pathload, nullptr);
  EXPECT_EQ(pathload->props().getInt(kOfxParamPropStringFilePathExists), 0);
}

TEST_F(CatalogueDescribe, BothContextsDescribeTheSameCatalogue) {
  ofxhost::Json filter = ofxhost::describedEffectJson(described(kOfxImageEffectContextFilter));
  ofxhost::Json general = ofxhost::describedEffectJson(described(kOfxImageEffectContextGeneral));
  EXPECT_EQ(filter["clips"], general["clips"]);
  EXPECT_EQ(filter["parameters"], general["parameters"]);
}

// The instance's registry fetches every value parameter in either context,
// and answers a lookup it cannot serve with an error that names the problem.
TEST_F(CatalogueDescribe, InstancesFetchEveryHandle) {
  for (const char* context : kContexts) {
    SCOPED_TRACE(context);
    host_->clearMessages();
    auto instance = bundle_->imageEffect().createInstance(context);
    ASSERT_EQ(instance->createStatus(), kOfxStatOK);
    ASSERT_EQ(host_->messages().size(), 1u);
    EXPECT_EQ(host_->messages()[0].text,
              "533 handles"
              "|no parameter handle named 'NoSuchParam'"
              "|parameter 'InputGamut' is a choice parameter, not a double parameter"
              "|no parameter handle named 'ClearVell'"
              "|InputGamut"
              "|Output,Source");
    // A new instance starts with the described visibility.
    EXPECT_FALSE(instance->secret("InputGamut"));
    EXPECT_TRUE(instance->enabled("InputGamut"));
    EXPECT_TRUE(instance->secret("PrintSat"));
    EXPECT_FALSE(instance->enabled("PrintSat"));
  }
}

// Print presets and look files write 0 and 1 into the print switches; a host
// that clamps to the declared range must keep them, or every "off" would
// come back "on".
TEST_F(CatalogueDescribe, ClampingHostKeepsPrintSwitchValues) {
  ASSERT_TRUE(host_->options().clampWrites);
  auto instance = bundle_->imageEffect().createInstance(kOfxImageEffectContextFilter);
  struct Case {
    const char* name;
    double written, kept;
  };
  for (const Case& c : {Case{"PrintSat", 0, 0}, Case{"PrintVibZone", 1, 1},
                        Case{"PrintRefineTwo", 0, 0}, Case{"PrintRefineSevenZone", 0, 0},
                        Case{"NegCast", 0, 3000}}) {  // a clamped one, to show the host clamps
    ASSERT_EQ(instance->setSilently(c.name, ofxhost::Value::number(c.written)), kOfxStatOK);
    EXPECT_EQ(instance->value(c.name).asDouble(), c.kept) << c.name;
  }
}

}  // namespace
