// Loading the plug-in bundle into the headless host for behaviour tests.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "host/host.h"
#include "host/objects.h"

namespace pvtest {

inline const char* const kFilter = "OfxImageEffectContextFilter";
inline const char* const kGeneral = "OfxImageEffectContextGeneral";

struct LoadedPlugin {
  std::unique_ptr<ofxhost::Host> host;
  std::unique_ptr<ofxhost::Bundle> bundle;

  explicit LoadedPlugin(ofxhost::HostOptions options = {})
      : host(std::make_unique<ofxhost::Host>(options)), bundle(host->load(PV_BUNDLE_PATH)) {}

  ofxhost::Plugin& plugin() { return bundle->imageEffect(); }

  // An instance as a saved project would create it: the given values are
  // its parameters' values from the start, before the plug-in sees it.
  std::unique_ptr<ofxhost::Instance> create(const std::map<std::string, double>& saved = {},
                                            const char* context = kFilter) {
    ofxhost::Plugin::SavedValues values;
    for (const auto& [name, value] : saved)
      values.emplace_back(name, ofxhost::Value::number(value));
    return plugin().createInstance(context, values);
  }
};

}  // namespace pvtest
