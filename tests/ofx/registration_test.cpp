// The exported functions, the plug-in record, load and the host description.

#include "layer_fixture.h"

#include "ofxsCore.h"

#include <dlfcn.h>

#include <climits>

// The plug-in record is one fixed object. OfxGetPlugin returns the same pointer on each call for
// index 0 and null for every other index, including negative and extreme ones. Version 2.3 matches
// the arguments the Factory passes to its base.
TEST(Registration, OnePluginRecordAlwaysTheSameAndIndicesChecked) {
  EXPECT_EQ(OfxGetNumberOfPlugins(), 1);
  EXPECT_EQ(OfxGetNumberOfPlugins(), 1);
  OfxPlugin* p = OfxGetPlugin(0);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(OfxGetPlugin(0), p);
  EXPECT_STREQ(p->pluginApi, "OfxImageEffectPluginAPI");
  EXPECT_EQ(p->apiVersion, 1);
  EXPECT_STREQ(p->pluginIdentifier, testplugin::kIdentifier);
  EXPECT_EQ(p->pluginVersionMajor, 2u);
  EXPECT_EQ(p->pluginVersionMinor, 3u);
  EXPECT_NE(p->setHost, nullptr);
  EXPECT_NE(p->mainEntry, nullptr);
  for (int bad : {-1, 1, 2, INT_MAX, INT_MIN}) EXPECT_EQ(OfxGetPlugin(bad), nullptr) << bad;
}

// The plug-in answers an action only when the id passed to mainEntryStr is exactly identifier plus
// "23". The bare identifier, the reversed "32", an empty string and a null id all give
// kOfxStatErrUnknown. A null action with the right id gives kOfxStatErrValue instead.
TEST_F(Layer, ActionsReachThePluginOnlyByItsUniqueId) {
  // The unique id is the identifier followed by the major and minor version.
  const std::string uid = std::string(testplugin::kIdentifier) + "23";
  for (const char* other : {"org.example.ofxtest", "org.example.ofxtest32", "", "nonsense"})
    EXPECT_EQ(OFX::Private::mainEntryStr(kOfxActionLoad, nullptr, nullptr, nullptr, other),
              kOfxStatErrUnknown)
        << other;
  EXPECT_EQ(OFX::Private::mainEntryStr(kOfxActionLoad, nullptr, nullptr, nullptr, nullptr),
            kOfxStatErrUnknown);
  EXPECT_EQ(OFX::Private::mainEntryStr(nullptr, nullptr, nullptr, nullptr, uid.c_str()),
            kOfxStatErrValue);
  ASSERT_EQ(OFX::Private::mainEntryStr(kOfxActionLoad, nullptr, nullptr, nullptr, uid.c_str()),
            kOfxStatOK);
  loaded = true;
}

// For each required suite in turn, leaving only that one out makes load fail with
// kOfxStatErrMissingHostFeature. The failed load leaves neither a host description nor the
// property-suite pointer set.
TEST_F(Layer, LoadFailsCleanlyWhenARequiredSuiteIsMissing) {
  for (const char* suite : {kOfxPropertySuite, kOfxImageEffectSuite, kOfxParameterSuite,
                            kOfxMemorySuite, kOfxMultiThreadSuite, kOfxMessageSuite}) {
    host.missingSuites = {suite};
    EXPECT_EQ(act(kOfxActionLoad), kOfxStatErrMissingHostFeature) << suite;
    EXPECT_EQ(OFX::getImageEffectHostDescription(), nullptr) << suite;
    EXPECT_EQ(OFX::Private::gPropSuite, nullptr) << suite;
  }
  // The host offers neither progress nor timeline; they are optional.
  host.missingSuites.clear();
  load();
  EXPECT_NE(OFX::getImageEffectHostDescription(), nullptr);
}

// With the host record cleared, load reports the same status as for a missing suite.
TEST_F(Layer, LoadWithoutAHostRecordFails) {
  plugin->setHost(nullptr);
  EXPECT_EQ(act(kOfxActionLoad), kOfxStatErrMissingHostFeature);
}

// Each case sets kOfxImageEffectPropCudaStreamSupported as a string, as an integer or not at all,
// then loads, checks the description and unloads. The raw field keeps the host's string. Integers
// 1 and 0 read as "true" and "false", unset reads as "", and both "true" and "needed" count as
// supported.
TEST_F(Layer, HostDescriptionKeepsTheGpuPropertiesAsGiven) {
  struct Case {
    const char* value;  // null: the host does not set it; "1"/"0": set as an integer
    const char* raw;
    bool supported;
  } cases[] = {
      {"true", "true", true}, {"needed", "needed", true}, {"false", "false", false},
      {nullptr, "", false},   {"1", "true", true},        {"0", "false", false},
  };
  for (const Case& c : cases) {
    // Erasing first keeps a previous case's value from reaching the unset case.
    host.hostProps.props.erase(kOfxImageEffectPropCudaStreamSupported);
    // An integer case stores c.value[0] - '0', so "1" is set as 1.
    if (c.value && (c.value == std::string("1") || c.value == std::string("0")))
      host.hostProps.setInt(kOfxImageEffectPropCudaStreamSupported, c.value[0] - '0');
    else if (c.value)
      host.hostProps.setString(kOfxImageEffectPropCudaStreamSupported, c.value);
    ASSERT_EQ(act(kOfxActionLoad), kOfxStatOK);
    const OFX::ImageEffectHostDescription* d = OFX::getImageEffectHostDescription();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->cudaStreamSupportedRaw, c.raw) << (c.value ? c.value : "unset");
    EXPECT_EQ(d->supportsCudaStream, c.supported) << (c.value ? c.value : "unset");
    // These fields do not vary with the case, so they show that the rest of the description is
    // read alongside the stream property.
    EXPECT_TRUE(d->supportsCudaRender);
    EXPECT_FALSE(d->supportsOpenCLRender);
    EXPECT_EQ(d->hostName, "org.example.minihost");
    // Each pass unloads so that the next load builds a new description. After the last unload none
    // is left.
    ASSERT_EQ(act(kOfxActionUnload), kOfxStatOK);
  }
  EXPECT_EQ(OFX::getImageEffectHostDescription(), nullptr);
}

// The built module is opened by path, and its exports are looked up by name. Both OFX entry points
// resolve. The mangled names of OFX::throwSuiteStatusException(int) and
// OFX::Private::setHost(OfxHost*) must not resolve.
TEST(Module, ExportsOnlyTheTwoEntryPoints) {
  void* lib = dlopen(OFX_TEST_MODULE, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(lib, nullptr) << dlerror();
  auto count = reinterpret_cast<int (*)()>(dlsym(lib, "OfxGetNumberOfPlugins"));
  auto get = reinterpret_cast<OfxPlugin* (*)(int)>(dlsym(lib, "OfxGetPlugin"));
  ASSERT_NE(count, nullptr);
  ASSERT_NE(get, nullptr);
  EXPECT_EQ(count(), 1);
  ASSERT_NE(get(0), nullptr);
  EXPECT_STREQ(get(0)->pluginIdentifier, testplugin::kIdentifier);
  EXPECT_EQ(get(1), nullptr);
  // The layer's own functions stay inside the module.
  EXPECT_EQ(dlsym(lib, "_ZN3OFX25throwSuiteStatusExceptionEi"), nullptr);
  EXPECT_EQ(dlsym(lib, "_ZN3OFX7Private7setHostEP7OfxHost"), nullptr);
  dlclose(lib);
}
