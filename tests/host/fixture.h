// Shared by the host tests: the fixture plug-in and a host with it loaded.
#pragma once

#include "host/host.h"
#include "host/objects.h"

#include <ofxImageEffect.h>
#include <ofxMessage.h>

#include <memory>
#include <string>
#include <vector>

namespace hosttest {

struct Loaded {
  explicit Loaded(ofxhost::HostOptions options = {})
      : host(options), bundle(host.load(PV_HOST_FIXTURE_BUNDLE)) {}
  ofxhost::Plugin& plugin() { return bundle->imageEffect(); }
  std::unique_ptr<ofxhost::Instance> instance(
      const std::string& context = kOfxImageEffectContextFilter) {
    return plugin().createInstance(context);
  }
  // The fixture's log lines, in order.
  std::vector<std::string> log() const {
    std::vector<std::string> lines;
    for (const auto& m : host.messages())
      if (m.type == kOfxMessageLog) lines.push_back(m.text);
    return lines;
  }

  ofxhost::Host host;
  std::unique_ptr<ofxhost::Bundle> bundle;
};

}  // namespace hosttest
