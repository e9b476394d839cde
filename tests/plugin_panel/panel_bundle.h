// The plug-in in the headless host, seen from the panel: the whole state of
// the parameters, the plug-in's own writes in order, and changes delivered
// with any reason.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include <ofxImageEffect.h>

#include "host/host.h"
#include "host/objects.h"
#include "host/property_set.h"
#include "plugin/bundle_fixture.h"
#include "plugin/panel/control_groups.h"
#include "recording_panel.h"

namespace pvtest {

struct ParamState {
  std::vector<double> numbers;
  std::string text;
  bool enabled = false, secret = false;
  bool operator==(const ParamState& o) const {
    return numbers == o.numbers && text == o.text && enabled == o.enabled && secret == o.secret;
  }
};
using Snapshot = std::map<std::string, ParamState>;

inline Snapshot snapshot(ofxhost::Instance& inst) {
  Snapshot s;
  for (const std::string& name : inst.paramNames()) {
    ParamState st;
    if (inst.paramType(name) != kOfxParamTypePushButton &&
        inst.paramType(name) != kOfxParamTypeGroup && inst.paramType(name) != kOfxParamTypePage) {
      const ofxhost::Value v = inst.value(name);
      st.numbers = v.numbers;
      st.text = v.text;
    }
    st.enabled = inst.enabled(name);
    st.secret = inst.secret(name);
    s[name] = st;
  }
  return s;
}

// The names whose values or visibility differ between two snapshots.
inline std::vector<std::string> differences(const Snapshot& a, const Snapshot& b) {
  std::vector<std::string> out;
  for (const auto& [name, st] : a) {
    auto it = b.find(name);
    if (it == b.end() || !(it->second == st)) out.push_back(name);
  }
  return out;
}

// The plug-in's own writes, as the host reported them back, in order, with
// the value each parameter holds now.
inline std::vector<Write> pluginWrites(ofxhost::Instance& inst) {
  std::vector<Write> out;
  for (const ofxhost::Change& c : inst.changes()) {
    if (c.reason == kOfxChangePluginEdited) out.push_back({c.name, inst.value(c.name).asDouble()});
  }
  return out;
}

// An instance-changed action for one parameter with any reason, as a host
// sends it.
inline OfxStatus deliverChange(ofxhost::Instance& inst, const std::string& name,
                               const char* reason) {
  ofxhost::PropertySet wrap("instance changed arguments");
  wrap.setString(kOfxPropChangeReason, reason);
  ofxhost::PropertySet in("instance changed arguments");
  in.setString(kOfxPropType, kOfxTypeParameter);
  in.setString(kOfxPropName, name);
  in.setString(kOfxPropChangeReason, reason);
  in.setDouble(kOfxPropTime, inst.time());
  in.setDoubles(kOfxImageEffectPropRenderScale, {1.0, 1.0});
  const void* handle = inst.effect().handle();
  ofxhost::Plugin& plugin = inst.plugin();
  plugin.call(kOfxActionBeginInstanceChanged, handle, wrap.handle(), nullptr);
  const OfxStatus st = plugin.call(kOfxActionInstanceChanged, handle, in.handle(), nullptr);
  plugin.call(kOfxActionEndInstanceChanged, handle, wrap.handle(), nullptr);
  return st;
}

inline ofxhost::Value number(double v) {
  return ofxhost::Value::number(v);
}

// Hidden controls are disabled and secret together, shown ones neither.
inline void expectHiddenMeansSecret(ofxhost::Instance& inst, const std::string& when) {
  for (const std::string& name : inst.paramNames()) {
    EXPECT_EQ(inst.enabled(name), !inst.secret(name)) << name << " after " << when;
  }
}

}  // namespace pvtest
