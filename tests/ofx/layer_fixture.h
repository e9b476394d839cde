#pragma once
// The test plug-in, registered with the layer and driven through its plug-in
// record by the in-test host, as a real host would.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "mini_host.h"
#include "test_plugin.h"

extern "C" OfxPlugin* OfxGetPlugin(int nth);
extern "C" int OfxGetNumberOfPlugins(void);

class Layer : public ::testing::Test {
 protected:
  mini::Host host;
  OfxPlugin* plugin = nullptr;
  bool loaded = false;

  void SetUp() override {
    testplugin::script() = testplugin::Script{};
    plugin = OfxGetPlugin(0);
    ASSERT_NE(plugin, nullptr);
    plugin->setHost(host.record());
  }

  void TearDown() override {
    // Instances the test left alive are destroyed as a host does before it
    // unloads, so that the layer frees them.
    while (!alive.empty()) EXPECT_EQ(act(kOfxActionDestroyInstance, alive.back()), kOfxStatOK);
    if (loaded) {
      EXPECT_EQ(act(kOfxActionUnload), kOfxStatOK);
    }
  }

  OfxStatus act(const char* action, const void* handle = nullptr, mini::PropSet* in = nullptr,
                mini::PropSet* out = nullptr) {
    const OfxStatus st = plugin->mainEntry(action, handle, in ? in->handle() : nullptr,
                                           out ? out->handle() : nullptr);
    const std::string a = action;
    if (a == kOfxActionCreateInstance && st == kOfxStatOK) alive.push_back(handle);
    if (a == kOfxActionDestroyInstance && st == kOfxStatOK)
      alive.erase(std::remove(alive.begin(), alive.end(), handle), alive.end());
    return st;
  }

  std::vector<const void*> alive;  // instances created and not yet destroyed

  void load() {
    ASSERT_EQ(act(kOfxActionLoad), kOfxStatOK);
    loaded = true;
  }

  OfxStatus describeInContext(mini::Effect* d, const char* context = kOfxImageEffectContextFilter) {
    mini::PropSet in;
    in.setString(kOfxImageEffectPropContext, context);
    return act(kOfxImageEffectActionDescribeInContext, d->handle(), &in);
  }

  mini::Effect* described() {
    mini::Effect* d = host.newDescriptor();
    EXPECT_EQ(act(kOfxActionDescribe, d->handle()), kOfxStatOK);
    EXPECT_EQ(describeInContext(d), kOfxStatOK);
    return d;
  }

  // A created instance with a 33x17 float RGBA output image.
  mini::Effect* instance(const char* context = kOfxImageEffectContextFilter) {
    mini::Effect* e = host.newInstance(*described(), context);
    EXPECT_EQ(act(kOfxActionCreateInstance, e->handle()), kOfxStatOK);
    e->clips.at("Output")->image = mini::makeImage(33, 17);
    return e;
  }

  OfxStatus changed(mini::Effect* e, const char* name, const char* reason = kOfxChangeUserEdited,
                    double time = 0.0) {
    mini::PropSet in;
    in.setString(kOfxPropType, kOfxTypeParameter);
    in.setString(kOfxPropName, name);
    in.setString(kOfxPropChangeReason, reason);
    in.setDouble(kOfxPropTime, time);
    in.setDouble(kOfxImageEffectPropRenderScale, 1.0, 0);
    in.setDouble(kOfxImageEffectPropRenderScale, 1.0, 1);
    return act(kOfxActionInstanceChanged, e->handle(), &in);
  }

  OfxStatus render(mini::Effect* e, bool cuda = true, bool openCL = false, bool metal = false,
                   OfxRectI window = {0, 0, 33, 17}) {
    mini::PropSet in = mini::renderArgs(1.0, window, cuda, openCL, metal);
    return act(kOfxImageEffectActionRender, e->handle(), &in);
  }
};
