// The host-side objects behind the handles a plug-in holds: effects
// (descriptors and instances), clips, parameter sets and parameters, images.
// Each starts with a tag so that a stale or foreign handle is refused with
// kOfxStatErrBadHandle instead of being trusted.
#pragma once

#include "host/device_buffer.h"
#include "host/host.h"
#include "host/property_set.h"
#include "host/property_tables.h"

#include <ofxImageEffect.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ofxhost {

enum Tag : std::uint32_t {
  kTagEffect = 0x45464658,  // "EFFX"
  kTagClip = 0x434c4950,
  kTagParamSet = 0x50534554,
  kTagParam = 0x5041524d,
  kTagMemory = 0x4d454d4f,
  kTagDead = 0,
};

class Clip;
class Effect;
class ParamSet;

// A double parameter that holds a position or a size: along one axis (0 for
// X, 1 for Y) or one axis per dimension (-1), absolute positions offset by
// the project's offset. The deprecated normalised kinds hold, and hand the
// plug-in, fractions of the project; the others hold canonical coordinates
// and may give their default as such a fraction.
struct SpatialKind {
  const char* doubleType;
  int dimension;
  int axis;
  bool absolute;
  bool normalisedValues;
};
const SpatialKind* spatialKind(const PropertySet& paramProps, const std::string& type);
// A fraction of the project along an axis, as canonical coordinates, and back.
double canonicalFromNormalised(const SpatialKind& kind, int dimension, double v, const Project& p);
double normalisedFromCanonical(const SpatialKind& kind, int dimension, double v, const Project& p);
// The project an instance's effect properties describe.
Project projectOf(const PropertySet& effectProps);
// What the user sees and types for a value the plug-in holds: canonical
// coordinates for the deprecated normalised kinds, the value itself for the
// rest.
Value userValue(const PropertySet& paramProps, const std::string& type, Value v, const Project& p);
Value pluginValue(const PropertySet& paramProps, const std::string& type, Value v,
                  const Project& p);

class Param {
 public:
  Param(ParamSet& set, std::string type, std::string name);
  ~Param() { tag_ = kTagDead; }

  static Param* fromHandle(OfxParamHandle h);
  OfxParamHandle handle() { return reinterpret_cast<OfxParamHandle>(this); }

  ParamSet& set() { return set_; }
  const std::string& name() const { return name_; }
  const std::string& type() const { return type_; }
  const ParamKindInfo* kind() const { return kind_; }
  bool hasValue() const { return kind_ && kind_->dimension > 0; }
  PropertySet& props() { return props_; }
  const PropertySet& props() const { return props_; }

  // Values; a parameter with keys interpolates (doubles linearly, every
  // other kind holds the last key), without keys it has one value.
  Value valueAt(std::optional<double> time, double currentTime) const;
  // The stored text a string parameter has at a time: stays valid until the
  // parameter is next written, as the standard asks of returned strings.
  const std::string& textAt(std::optional<double> time, double currentTime) const;
  void setValue(const Value& v);
  void setKey(double time, const Value& v);
  const std::map<double, Value>& keys() const { return keys_; }
  std::map<double, Value>& keys() { return keys_; }
  // The declared default; within a project, a default given in normalised
  // coordinates becomes canonical.
  void resetToDefault(const Project* project = nullptr);
  // Brings a value into range when clamping; false when it is of the wrong
  // kind for the parameter.
  bool conform(Value& v, bool clamp) const;

 private:
  std::uint32_t tag_ = kTagParam;
  ParamSet& set_;
  std::string type_, name_;
  const ParamKindInfo* kind_;
  PropertySet props_;
  Value value_;
  std::map<double, Value> keys_;
};

class ParamSet {
 public:
  explicit ParamSet(Effect& effect);
  ~ParamSet() { tag_ = kTagDead; }

  static ParamSet* fromHandle(OfxParamSetHandle h);
  OfxParamSetHandle handle() { return reinterpret_cast<OfxParamSetHandle>(this); }

  Effect& effect() { return effect_; }
  PropertySet& props() { return props_; }
  Param* find(const std::string& name);
  const Param* find(const std::string& name) const;
  Param* add(const std::string& type, const std::string& name);
  const std::vector<std::unique_ptr<Param>>& params() const { return params_; }

 private:
  std::uint32_t tag_ = kTagParamSet;
  Effect& effect_;
  PropertySet props_;
  std::vector<std::unique_ptr<Param>> params_;
};

// One image handed out by clipGetImage: its property set is the handle.
struct FetchedImage {
  PropertySet props{"image"};
};

// What a clip shows during one render.
struct ClipRender {
  ImageSpec spec;
  OfxRectI bounds{0, 0, 0, 0};
  int rowBytes = 0;
  DeviceBuffer buffer;
};

// One action in progress on an instance (a render or an identity test): its
// time, what its clips show and where its log goes. Every call has its own,
// and the suites find it through the calling thread, so one instance can
// render several frames at once on several threads as a host that honours
// fully safe rendering does.
struct ActionCall {
  Instance* instance = nullptr;
  double time = 0.0;
  std::map<const Clip*, ClipRender*> clips;  // a render's images
  RenderResult* log = nullptr;
};

// Makes a call the current one of this thread for its lifetime, and an
// active call of its instance.
class CallScope {
 public:
  explicit CallScope(ActionCall& call);
  ~CallScope();
  CallScope(const CallScope&) = delete;
  CallScope& operator=(const CallScope&) = delete;

 private:
  ActionCall& call_;
  ActionCall* previous_;
};

// The call the calling thread works for (threads spawned through the
// multithread suite inherit it), or null.
ActionCall* threadCall();
void setThreadCall(ActionCall* call);

class Clip {
 public:
  Clip(Effect& effect, std::string name, PropertySet props);
  ~Clip() { tag_ = kTagDead; }

  static Clip* fromHandle(OfxImageClipHandle h);
  OfxImageClipHandle handle() { return reinterpret_cast<OfxImageClipHandle>(this); }

  Effect& effect() { return effect_; }
  const std::string& name() const { return name_; }
  PropertySet& props() { return props_; }

 private:
  std::uint32_t tag_ = kTagClip;
  Effect& effect_;
  std::string name_;
  PropertySet props_;
};

class Effect {
 public:
  Effect(Host& host, Plugin& plugin, Instance* instance);
  ~Effect();

  static Effect* fromHandle(OfxImageEffectHandle h);
  static Effect* fromHandle(const void* h) {
    return fromHandle(static_cast<OfxImageEffectHandle>(const_cast<void*>(h)));
  }
  OfxImageEffectHandle handle() { return reinterpret_cast<OfxImageEffectHandle>(this); }

  Host& host() { return host_; }
  Plugin& plugin() { return plugin_; }
  Instance* instance() { return instance_; }  // null for descriptors
  bool isDescriptor() const { return instance_ == nullptr; }
  PropertySet& props() { return props_; }
  ParamSet& params() { return params_; }

  Clip* clip(const std::string& name);
  Clip* defineClip(const std::string& name);
  const std::vector<std::unique_ptr<Clip>>& clips() const { return clips_; }

  // Builds an instance's effect from this (in-context) descriptor.
  std::unique_ptr<Effect> instantiate(Instance& instance, const std::string& context) const;

  // Images handed out by renders in progress (guarded by the instance's
  // mutex).
  std::map<PropertySet*, std::unique_ptr<FetchedImage>> images;

 private:
  std::uint32_t tag_ = kTagEffect;
  Host& host_;
  Plugin& plugin_;
  Instance* instance_;
  PropertySet props_;
  ParamSet params_;
  std::vector<std::unique_ptr<Clip>> clips_;
};

// Suites beyond the property suite.
const void* parameterSuite();
const void* imageEffectSuite();
const void* memorySuite();
const void* multiThreadSuite();
const void* messageSuiteV1();
const void* messageSuiteV2();

}  // namespace ofxhost
