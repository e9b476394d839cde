#pragma once
// A minimal effect written on the layer, whose behaviour the tests script.

#include "ofxsImageEffect.h"

#include <string>
#include <utility>
#include <vector>

namespace testplugin {

constexpr const char* kIdentifier = "org.example.ofxtest";  // version 2.3

enum class Throw {
  None,
  Suite,
  BadAlloc,
  ThrustBadAlloc,
  ThrustSystemError,
  Runtime,
  HostInadequate,
  NonStd
};

struct Script {
  // Throw `kind` (a suite exception carries `status`) in the action named
  // `where`: "load", "describe", "describeInContext", "create", "render",
  // "isIdentity", "changedParam".
  std::string where;
  Throw kind = Throw::None;
  OfxStatus status = kOfxStatErrImageFormat;

  bool defineClash = false;  // define "Gain" a second time, as an integer
  std::string fetchIntAs;    // the constructor fetches this name as an integer
  bool overrideCuda = true;  // the processor has a CUDA hook
  bool overrideCpu = false;  // the processor has a CPU band hook
  bool identity = false;     // isIdentity answers Source at time + 1.5

  // What happened.
  bool sameDescriptorTwice = false;
  std::vector<std::string> hooks;
  std::vector<OfxRectI> bands;
  std::vector<std::pair<OFX::InstanceChangeReason, std::string>> changes;
  double changeTime = 0.0;
  double gainAtChangeTime = 0.0;
  std::string message;  // sent on a change of "Press"
  OFX::MessageType messageType = OFX::eMessageMessage;
  OFX::MessageReply reply = OFX::eMessageReplyFailed;
};

Script& script();

}  // namespace testplugin
