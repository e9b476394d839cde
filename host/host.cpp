/*
 * Loads an OpenFX plug-in library and drives it through its actions as a headless host. Host
 * publishes its property set and a fetchSuite entry, and it registers itself globally, so that a
 * plug-in's suite request, which carries only the host property handle, is routed back to it.
 * Bundle opens the library and wraps each plug-in record in a Plugin, which loads and describes
 * itself lazily and then describes itself per context before any Instance is made. Instance
 * creates the effect with saved values already in place, delivers user edits and presses as
 * instance-changed actions, and queues plug-in writes until its outermost operation ends. It also
 * renders into guarded device buffers, and a thread-local current call lets suite functions tell
 * which render a request belongs to.
 */
#include "host/host.h"

#include "host/objects.h"

#include <ofxGPURender.h>
#include <ofxImageEffect.h>

#include <dlfcn.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace ofxhost {

namespace {

std::mutex gHostsMutex;
// Every live Host, newest last, guarded by gHostsMutex; currentHost returns the last entry.
std::vector<Host*> gHosts;

bool succeeded(OfxStatus s) {
  // kOfxStatReplyDefault counts as success, so a plug-in that leaves an action to the host's
  // default is not treated as failing.
  return s == kOfxStatOK || s == kOfxStatReplyDefault;
}

// The plug-in hands back only the host property handle, so the matching Host is found by comparing
// handles; an unknown handle yields no suite.
const void* fetchSuiteEntry(OfxPropertySetHandle hostProps, const char* name, int version) {
  std::lock_guard<std::mutex> lock(gHostsMutex);
  for (Host* h : gHosts)
    if (h->properties().handle() == hostProps) return h->fetchSuite(name, version);
  return nullptr;
}

// Lays a host property out as the options say: absent, or a string.
void applyFlag(PropertySet& props, const char* name, HostFlag flag) {
  // Absent removes the property instead of storing the empty string hostFlagText gives it, so the
  // plug-in sees no such property at all.
  if (flag == HostFlag::Absent)
    props.remove(name);
  else
    props.define(stringProp(name, 1, {hostFlagText(flag)}));
}

// Half and short are both two bytes. An unknown depth gives 0, which makes a row, and so the
// image, zero bytes long.
int bytesPerComponent(const std::string& depth) {
  if (depth == kOfxBitDepthByte) return 1;
  if (depth == kOfxBitDepthShort || depth == kOfxBitDepthHalf) return 2;
  if (depth == kOfxBitDepthFloat) return 4;
  return 0;
}

// An unknown component layout gives 0, which likewise makes the pixel size 0.
int componentCount(const std::string& components) {
  if (components == kOfxImageComponentRGBA) return 4;
  if (components == kOfxImageComponentRGB) return 3;
  if (components == kOfxImageComponentAlpha) return 1;
  return 0;
}

bool isDirectory(const std::string& path) {
  struct stat st {};
  // A path that cannot be stat'ed counts as a file and is left for dlopen to reject with its own
  // message.
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool endsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

std::string baseName(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  const auto slash = path.rfind('/');
  // A path with no slash is already a base name.
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

Host* currentHost() {
  std::lock_guard<std::mutex> lock(gHostsMutex);
  // The most recently constructed live host, or null when none exists.
  return gHosts.empty() ? nullptr : gHosts.back();
}

const char* hostFlagText(HostFlag f) {
  switch (f) {
    case HostFlag::Absent:
      // Absent has no text form; applyFlag removes the property instead of writing this.
      return "";
    case HostFlag::False:
      return "false";
    case HostFlag::True:
      return "true";
    case HostFlag::Needed:
      return "needed";
  }
  // A value outside the enumerators maps to the empty string as well.
  return "";
}

std::string statusName(OfxStatus s) {
  switch (s) {
    case kOfxStatOK:
      return "kOfxStatOK";
    case kOfxStatFailed:
      return "kOfxStatFailed";
    case kOfxStatErrFatal:
      return "kOfxStatErrFatal";
    case kOfxStatErrUnknown:
      return "kOfxStatErrUnknown";
    case kOfxStatErrMissingHostFeature:
      return "kOfxStatErrMissingHostFeature";
    case kOfxStatErrUnsupported:
      return "kOfxStatErrUnsupported";
    case kOfxStatErrExists:
      return "kOfxStatErrExists";
    case kOfxStatErrFormat:
      return "kOfxStatErrFormat";
    case kOfxStatErrMemory:
      return "kOfxStatErrMemory";
    case kOfxStatErrBadHandle:
      return "kOfxStatErrBadHandle";
    case kOfxStatErrBadIndex:
      return "kOfxStatErrBadIndex";
    case kOfxStatErrValue:
      return "kOfxStatErrValue";
    case kOfxStatReplyYes:
      return "kOfxStatReplyYes";
    case kOfxStatReplyNo:
      return "kOfxStatReplyNo";
    case kOfxStatReplyDefault:
      return "kOfxStatReplyDefault";
    case kOfxStatUnlicensed:
      return "kOfxStatUnlicensed";
    case kOfxStatErrImageFormat:
      return "kOfxStatErrImageFormat";
    case kOfxStatGPUOutOfMemory:
      return "kOfxStatGPUOutOfMemory";
    case kOfxStatGPURenderFailed:
      return "kOfxStatGPURenderFailed";
  }
  // A status not listed is shown as "status " followed by its number.
  return "status " + std::to_string(s);
}

void* cudaStreamSentinel() {
  // A fixed non-null pointer value, identical on every call; it refers to no memory allocated
  // here.
  return reinterpret_cast<void*>(static_cast<std::uintptr_t>(0x5712ea3dbad0f00dULL));
}

// ---------------------------------------------------------------------------
// Host

Host::Host(HostOptions options) : options_(options), props_("host") {
  // These are the host's fixed capabilities. Only 32-bit float depth, RGBA and Alpha components,
  // and the Filter and General contexts are offered, and describeInContext checks a requested
  // context against this list.
  props_.define({
      stringProp(kOfxPropType, 1, {kOfxTypeImageEffectHost}),
      stringProp(kOfxPropName, 1, {"pv.ofx-host"}),
      stringProp(kOfxPropLabel, 1, {"Headless OpenFX host"}),
      intProp(kOfxPropAPIVersion, 2, {1, 4}),
      intProp(kOfxPropVersion, 3, {1, 4, 0}),
      stringProp(kOfxPropVersionLabel, 1, {"1.4"}),
      pointerProp(kOfxPropHostOSHandle),
      intProp(kOfxImageEffectHostPropIsBackground, 1, {1}),
      intProp(kOfxImageEffectPropSupportsOverlays, 1, {0}),
      intProp(kOfxImageEffectPropSupportsMultiResolution, 1, {1}),
      intProp(kOfxImageEffectPropSupportsTiles, 1, {1}),
      intProp(kOfxImageEffectPropTemporalClipAccess, 1, {0}),
      stringProp(kOfxImageEffectPropSupportedComponents, 0,
                 {kOfxImageComponentRGBA, kOfxImageComponentAlpha}),
      stringProp(kOfxImageEffectPropSupportedContexts, 0,
                 {kOfxImageEffectContextFilter, kOfxImageEffectContextGeneral}),
      stringProp(kOfxImageEffectPropSupportedPixelDepths, 0, {kOfxBitDepthFloat}),
      intProp(kOfxImageEffectPropSupportsMultipleClipDepths, 1, {0}),
      intProp(kOfxImageEffectPropSupportsMultipleClipPARs, 1, {0}),
      intProp(kOfxImageEffectPropSetableFrameRate, 1, {0}),
      intProp(kOfxImageEffectPropSetableFielding, 1, {0}),
      intProp(kOfxParamHostPropSupportsCustomInteract, 1, {0}),
      intProp(kOfxParamHostPropSupportsStringAnimation, 1, {0}),
      intProp(kOfxParamHostPropSupportsChoiceAnimation, 1, {0}),
      intProp(kOfxParamHostPropSupportsBooleanAnimation, 1, {0}),
      intProp(kOfxParamHostPropSupportsCustomAnimation, 1, {0}),
      intProp(kOfxParamHostPropSupportsStrChoice, 1, {0}),
      intProp(kOfxParamHostPropSupportsStrChoiceAnimation, 1, {0}),
      intProp(kOfxParamHostPropMaxParameters, 1, {-1}),
      intProp(kOfxParamHostPropMaxPages, 1, {0}),
      intProp(kOfxParamHostPropPageRowColumnCount, 2, {0, 0}),
      stringProp(kOfxImageEffectHostPropNativeOrigin, 1, {kOfxHostNativeOriginBottomLeft}),
      intProp(kOfxImageEffectPropRenderQualityDraft, 1, {0}),
      stringProp(kOfxImageEffectPropOpenGLRenderSupported, 1, {"false"}),
      stringProp(kOfxImageEffectPropOpenCLRenderSupported, 1, {"false"}),
      stringProp(kOfxImageEffectPropMetalRenderSupported, 1, {"false"}),
  });
  // Run after the fixed properties so the CUDA flags are set or removed according to the options.
  applyOptions();
  // ofxHost_ is what plug-ins receive, so its host handle must be the same property set that
  // fetchSuiteEntry matches against.
  ofxHost_.host = props_.handle();
  ofxHost_.fetchSuite = fetchSuiteEntry;
  std::lock_guard<std::mutex> lock(gHostsMutex);
  // Registered last, once the host is fully built, so a suite fetch can never find a half-made
  // host.
  gHosts.push_back(this);
}

Host::~Host() {
  std::lock_guard<std::mutex> lock(gHostsMutex);
  // After destruction, a fetch through this host's handle finds no host and returns null.
  gHosts.erase(std::remove(gHosts.begin(), gHosts.end(), this), gHosts.end());
}

void Host::applyOptions() {
  applyFlag(props_, kOfxImageEffectPropCudaRenderSupported, options_.cudaRenderSupported);
  applyFlag(props_, kOfxImageEffectPropCudaStreamSupported, options_.cudaStreamSupported);
}

const void* Host::fetchSuite(const char* name, int version) const {
  // A null name gets no suite.
  if (!name) return nullptr;
  const std::string n = name;
  if (n == kOfxPropertySuite && version == 1) return propertySuite();
  if (n == kOfxParameterSuite && version == 1) return parameterSuite();
  if (n == kOfxImageEffectSuite && version == 1) return imageEffectSuite();
  if (n == kOfxMemorySuite && version == 1) return memorySuite();
  if (n == kOfxMultiThreadSuite && version == 1) return multiThreadSuite();
  if (n == kOfxMessageSuite && version == 1) return messageSuiteV1();
  // Version 2 of the message suite is offered only when the option enables it; otherwise a plug-in
  // asking for it gets null and must fall back to version 1.
  if (n == kOfxMessageSuite && version == 2 && options_.messageSuiteV2) return messageSuiteV2();
  // Every other name, or another version of a known suite, gets null.
  return nullptr;
}

void Host::scriptReplies(std::vector<Reply> replies) {
  std::lock_guard<std::mutex> lock(mutex_);
  // A new script replaces any replies left from the previous one; they are consumed front to back.
  replies_.assign(replies.begin(), replies.end());
}

OfxStatus Host::recordMessage(const char* type, const char* id, std::string text, bool persistent) {
  std::lock_guard<std::mutex> lock(mutex_);
  Message m{type, id ? id : "", std::move(text), persistent, std::nullopt};
  OfxStatus st = kOfxStatOK;
  // Only questions take a reply; every other message type returns kOfxStatOK.
  if (m.type == kOfxMessageQuestion) {
    // Once the script runs out, defaultReply answers. For example, with a script of yes then no,
    // three questions get Yes, No and then the default.
    Reply r = options_.defaultReply;
    if (!replies_.empty()) {
      r = replies_.front();
      replies_.pop_front();
    }
    m.reply = r;
    // A reply that is neither Yes nor No maps to kOfxStatFailed.
    st = r == Reply::Yes ? kOfxStatReplyYes : r == Reply::No ? kOfxStatReplyNo : kOfxStatFailed;
  }
  messages_.push_back(std::move(m));
  return st;
}

std::unique_ptr<Bundle> Host::load(const std::string& path) {
  return std::make_unique<Bundle>(*this, path);
}

// ---------------------------------------------------------------------------
// Bundle

Bundle::Bundle(Host& host, const std::string& path) {
  // For a directory, the binary lives under Contents/Linux-x86-64 with the bundle name minus
  // ".bundle". For example, "/p/Blur.ofx.bundle" loads
  // "/p/Blur.ofx.bundle/Contents/Linux-x86-64/Blur.ofx".
  if (isDirectory(path)) {
    std::string name = baseName(path);
    if (!endsWith(name, ".bundle"))
      throw std::runtime_error("'" + path + "' is a directory but not an .ofx.bundle");
    name.resize(name.size() - std::strlen(".bundle"));
    bundlePath_ = path;
    path_ = path + "/Contents/Linux-x86-64/" + name;
  } else {
    path_ = path;
    // For a file inside a bundle, the bundle path is cut just after ".ofx.bundle"; a file outside
    // any bundle is its own bundle path.
    const auto pos = path.find(".ofx.bundle/");
    bundlePath_ =
        pos == std::string::npos ? path : path.substr(0, pos + std::strlen(".ofx.bundle"));
  }
  // RTLD_NOW resolves every symbol at load time, so unresolved symbols fail here with dlerror's
  // text rather than later mid-action.
  handle_ = ::dlopen(path_.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle_) {
    const char* err = ::dlerror();
    throw std::runtime_error("cannot load '" + path_ + "': " + (err ? err : "unknown error"));
  }
  using CountFn = int (*)();
  using GetFn = OfxPlugin* (*)(int);
  auto count = reinterpret_cast<CountFn>(::dlsym(handle_, "OfxGetNumberOfPlugins"));
  auto get = reinterpret_cast<GetFn>(::dlsym(handle_, "OfxGetPlugin"));
  // The constructor is about to throw, so the destructor will not run; the library must be closed
  // here.
  if (!count || !get) {
    ::dlclose(handle_);
    throw std::runtime_error("'" + path_ +
                             "' does not export OfxGetNumberOfPlugins and OfxGetPlugin");
  }
  using SetHostFn = OfxStatus (*)(OfxHost*);
  // OfxSetHost is optional; when exported, it is called before any plug-in record is fetched.
  if (auto setHost = reinterpret_cast<SetHostFn>(::dlsym(handle_, "OfxSetHost")))
    setHost(host.ofxHost());
  const int n = count();
  for (int k = 0; k < n; ++k) {
    OfxPlugin* rec = get(k);
    if (!rec) {
      // Plugins already built hold record pointers into the library, so they are dropped before
      // the library is closed.
      plugins_.clear();
      ::dlclose(handle_);
      throw std::runtime_error("OfxGetPlugin(" + std::to_string(k) + ") returned no plug-in");
    }
    plugins_.push_back(std::make_unique<Plugin>(host, *this, rec, k));
  }
}

Bundle::~Bundle() {
  // Plugins are destroyed first so their unload action runs while the library is still mapped.
  plugins_.clear();
  if (handle_) ::dlclose(handle_);
}

Plugin& Bundle::imageEffect() {
  // The first image effect in index order wins.
  for (auto& p : plugins_)
    if (p->isImageEffect()) return *p;
  throw std::runtime_error("'" + path_ + "' holds no image-effect plug-in");
}

// ---------------------------------------------------------------------------
// Plugin

Plugin::Plugin(Host& host, Bundle& bundle, OfxPlugin* record, int index)
    : host_(host), bundle_(bundle), record_(record), index_(index) {}

Plugin::~Plugin() {
  // Context descriptors and the describe-time effect go before the unload action, which is sent
  // only after a load that succeeded.
  contexts_.clear();
  descriptor_.reset();
  if (loaded_ && succeeded(loadStatus_)) call(kOfxActionUnload, nullptr, nullptr, nullptr);
}

bool Plugin::isImageEffect() const {
  // Both the API name and its exact version must match.
  return record_->pluginApi && std::strcmp(record_->pluginApi, kOfxImageEffectPluginApi) == 0 &&
         record_->apiVersion == kOfxImageEffectPluginApiVersion;
}

OfxStatus Plugin::call(const char* action, const void* handle, OfxPropertySetHandle in,
                       OfxPropertySetHandle out) {
  // A record with no main entry fails every action as fatal.
  if (!record_->mainEntry) return kOfxStatErrFatal;
  try {
    return record_->mainEntry(action, handle, in, out);
  } catch (...) {
    // An exception must never leave a plug-in; count it as a fatal error.
    return kOfxStatErrFatal;
  }
}

OfxStatus Plugin::ensureDescribed() {
  // Loading happens at most once, and its status is kept. A non-image-effect record is never
  // loaded and reports kOfxStatErrUnsupported.
  if (!loaded_) {
    loaded_ = true;
    if (!isImageEffect()) {
      loadStatus_ = kOfxStatErrUnsupported;
      return loadStatus_;
    }
    // The per-record setHost is called before the load action, as the plug-in may fetch suites
    // while loading.
    if (record_->setHost) record_->setHost(host_.ofxHost());
    loadStatus_ = call(kOfxActionLoad, nullptr, nullptr, nullptr);
    if (!succeeded(loadStatus_)) return loadStatus_;
  }
  // A failed load sticks: later calls return its status without retrying.
  if (!succeeded(loadStatus_)) return loadStatus_;
  if (!described_) {
    // described_ is set before the call, so a failed describe is likewise never retried.
    described_ = true;
    descriptor_ = std::make_unique<Effect>(host_, *this, nullptr);
    // The file path is set before describe so the plug-in can read it during the action.
    descriptor_->props().setString(kOfxPluginPropFilePath, bundle_.bundlePath());
    describeStatus_ = call(kOfxActionDescribe, descriptor_->handle(), nullptr, nullptr);
  }
  return describeStatus_;
}

OfxStatus Plugin::loadStatus() {
  ensureDescribed();
  return loadStatus_;
}

OfxStatus Plugin::describeStatus() {
  const OfxStatus st = ensureDescribed();
  // When loading failed, that load status is returned in place of a describe status that was never
  // produced.
  return succeeded(loadStatus_) ? describeStatus_ : st;
}

Effect* Plugin::descriptor() {
  ensureDescribed();
  return descriptor_.get();
}

OfxStatus Plugin::describeInContext(const std::string& context) {
  const OfxStatus st = ensureDescribed();
  if (!succeeded(st)) return st;
  // A context must be offered by both the plug-in and the host; either refusal gives
  // kOfxStatErrUnsupported.
  const auto contexts = descriptor_->props().getStrings(kOfxImageEffectPropSupportedContexts);
  if (std::find(contexts.begin(), contexts.end(), context) == contexts.end())
    return kOfxStatErrUnsupported;
  const auto hostContexts = host_.properties().getStrings(kOfxImageEffectPropSupportedContexts);
  if (std::find(hostContexts.begin(), hostContexts.end(), context) == hostContexts.end())
    return kOfxStatErrUnsupported;
  auto effect = std::make_unique<Effect>(host_, *this, nullptr);
  // The per-context descriptor starts as a copy of the describe-time properties, which the plug-in
  // then amends for the context.
  effect->props() = descriptor_->props();
  PropertySet in("describe in context arguments");
  in.setString(kOfxImageEffectPropContext, context);
  const OfxStatus result =
      call(kOfxImageEffectActionDescribeInContext, effect->handle(), in.handle(), nullptr);
  // A failed description leaves nothing to make instances from.
  if (succeeded(result))
    contexts_[context] = std::move(effect);
  else
    contexts_.erase(context);
  return result;
}

Effect* Plugin::contextDescriptor(const std::string& context) {
  auto it = contexts_.find(context);
  return it == contexts_.end() ? nullptr : it->second.get();
}

std::unique_ptr<Instance> Plugin::createInstance(const std::string& context,
                                                 const SavedValues& saved) {
  // Each context is described once; later instances reuse that descriptor.
  if (!contextDescriptor(context)) {
    const OfxStatus st = describeInContext(context);
    if (!succeeded(st)) {
      throw std::runtime_error("describing '" + std::string(record_->pluginIdentifier) +
                               "' in context " + context + " failed: " + statusName(st));
    }
  }
  auto inst = std::make_unique<Instance>(*this, context, saved);
  // When the create action fails, the throw destroys the Instance, and because created_ is false
  // its destructor sends no destroy action.
  if (!succeeded(inst->createStatus()))
    throw std::runtime_error("create instance failed: " + statusName(inst->createStatus()));
  return inst;
}

// ---------------------------------------------------------------------------
// Instance

Instance::Instance(Plugin& plugin, const std::string& context, const Plugin::SavedValues& saved)
    : plugin_(plugin), context_(context) {
  Effect* desc = plugin.contextDescriptor(context);
  if (!desc) throw std::logic_error("instance of an undescribed context");
  // The new effect is built from the context descriptor and tied to this instance.
  effect_ = desc->instantiate(*this, context);
  // Saved values are applied before the create action and without notifying the plug-in. An
  // unknown name or a value that does not conform throws std::invalid_argument.
  for (const auto& [name, value] : saved) {
    const OfxStatus st = setSilently(name, value);
    if (st == kOfxStatErrUnknown) throw std::invalid_argument("unknown parameter '" + name + "'");
    if (st != kOfxStatOK)
      throw std::invalid_argument("a value of the wrong kind for '" + name + "'");
  }
  // Create runs inside an operation, so writes the plug-in makes while creating are queued and
  // delivered only after create returns.
  createStatus_ = operation([&] {
    const OfxStatus st = call(kOfxActionCreateInstance, nullptr, nullptr);
    // A failed instance gets no further action: its writes are not
    // reported back to it.
    if (!succeeded(st)) {
      std::lock_guard<std::mutex> lock(mutex_);
      pending_.clear();
    }
    return st;
  });
  // created_ alone decides whether the destructor sends the destroy action.
  created_ = succeeded(createStatus_);
}

Instance::~Instance() {
  if (created_) call(kOfxActionDestroyInstance, nullptr, nullptr);
}

OfxStatus Instance::call(const char* action, OfxPropertySetHandle in, OfxPropertySetHandle out) {
  // Every instance action goes through the plug-in's main entry with this effect's handle.
  return plugin_.call(action, effect_->handle(), in, out);
}

bool Instance::clampWrites() const {
  return plugin_.host().options().clampWrites;
}

bool Instance::refusesPluginWrite(const std::string& name) const {
  // Parameters named in the option are ones whose writes by the plug-in are to be refused.
  return plugin_.host().options().refusePluginWritesTo.count(name) != 0;
}

std::vector<std::string> Instance::paramNames() const {
  std::vector<std::string> names;
  // Names are returned in the parameter set's order.
  for (const auto& p : effect_->params().params()) names.push_back(p->name());
  return names;
}

bool Instance::hasParam(const std::string& name) const {
  return effect_->params().find(name) != nullptr;
}

static Param& paramOrThrow(Effect& e, const std::string& name) {
  Param* p = e.params().find(name);
  if (!p) throw std::invalid_argument("unknown parameter '" + name + "'");
  return *p;
}

std::string Instance::paramType(const std::string& name) const {
  return paramOrThrow(*effect_, name).type();
}
PropertySet& Instance::paramProperties(const std::string& name) {
  return paramOrThrow(*effect_, name).props();
}

// conform may adjust the copy, clamping it when clampWrites is on, or reject it with
// kOfxStatErrValue. Nothing is delivered to the plug-in.
OfxStatus Instance::setSilently(const std::string& name, const Value& v,
                                std::optional<double> time) {
  Param* p = effect_->params().find(name);
  if (!p) return kOfxStatErrUnknown;
  Value c = v;
  if (!p->conform(c, clampWrites())) return kOfxStatErrValue;
  // With a time, only a key at that time is set. Without one, all keys are cleared, so the value
  // holds at every time.
  if (time) {
    p->setKey(*time, c);
  } else {
    p->keys().clear();
    p->setValue(c);
  }
  return kOfxStatOK;
}

OfxStatus Instance::userEdit(const std::string& name, const Value& v) {
  Param* p = effect_->params().find(name);
  if (!p) return kOfxStatErrUnknown;
  Value c = v;
  if (!p->conform(c, clampWrites())) return kOfxStatErrValue;
  // An animated parameter gets a key at the instance time; an unanimated one simply takes the
  // value.
  if (!p->keys().empty())
    p->setKey(time_, c);
  else
    p->setValue(c);
  // The edit is delivered as a user edit, and any writes the plug-in makes in response are drained
  // once this operation ends.
  return operation([&] { return deliverChange(name, kOfxChangeUserEdited); });
}

OfxStatus Instance::press(const std::string& name) {
  Param* p = effect_->params().find(name);
  if (!p) return kOfxStatErrUnknown;
  // Only push buttons can be pressed; any other type gives kOfxStatErrValue without calling the
  // plug-in.
  if (p->type() != kOfxParamTypePushButton) return kOfxStatErrValue;
  return operation([&] { return deliverChange(name, kOfxChangeUserEdited); });
}

Value Instance::value(const std::string& name, std::optional<double> time) const {
  // Without an explicit time, the value is read at the instance time.
  return paramOrThrow(*effect_, name).valueAt(time, time_);
}

bool Instance::enabled(const std::string& name) const {
  return paramOrThrow(*effect_, name).props().getInt(kOfxParamPropEnabled) != 0;
}

bool Instance::secret(const std::string& name) const {
  return paramOrThrow(*effect_, name).props().getInt(kOfxParamPropSecret) != 0;
}

void Instance::noteRead(const std::string& name, std::optional<double> time) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Reads are only logged here, with the time asked for, if any.
  reads_.push_back(ParamRead{name, time});
}

void Instance::notePluginWrite(const std::string& name) {
  // With immediate delivery, the change goes to the plug-in at once, inside its own action.
  // Otherwise it waits in pending_ until the outermost operation ends.
  if (plugin_.host().options().deliverPluginEditsImmediately) {
    deliverChange(name, kOfxChangePluginEdited);
    return;
  }
  std::lock_guard<std::mutex> lock(mutex_);
  pending_.push_back(name);
}

OfxStatus Instance::deliverChange(const std::string& name, const char* reason) {
  // The begin and end actions take only the reason; the changed action also takes the parameter,
  // the instance time and a render scale of 1.
  PropertySet wrap("instance changed arguments");
  wrap.setString(kOfxPropChangeReason, reason);
  PropertySet in("instance changed arguments");
  in.setString(kOfxPropType, kOfxTypeParameter);
  in.setString(kOfxPropName, name);
  in.setString(kOfxPropChangeReason, reason);
  in.setDouble(kOfxPropTime, time_);
  in.setDoubles(kOfxImageEffectPropRenderScale, {1.0, 1.0});

  // All three actions are sent even if an earlier one fails.
  const OfxStatus begin = call(kOfxActionBeginInstanceChanged, wrap.handle(), nullptr);
  const OfxStatus changed = call(kOfxActionInstanceChanged, in.handle(), nullptr);
  const OfxStatus end = call(kOfxActionEndInstanceChanged, wrap.handle(), nullptr);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // The recorded status is the changed action's own, whatever begin and end returned.
    changes_.push_back(Change{name, reason, time_, changed});
  }
  // The first failing status in begin, changed, end order is returned.
  for (OfxStatus s : {begin, changed, end})
    if (!succeeded(s)) return s;
  return kOfxStatOK;
}

OfxStatus Instance::operation(const std::function<OfxStatus()>& body) {
  // depth_ counts operations in progress. For example, two renders on two threads raise it to 2;
  // the first to finish leaves 1, and only the second, reaching 0, drains.
  ++depth_;
  const OfxStatus st = body();
  // The last operation to end delivers, once: renders on other threads may
  // end at the same moment.
  if (--depth_ == 0 && !delivering_.exchange(true)) drainPluginEdits();
  return st;
}

// Called with delivering_ set; clears it.
void Instance::drainPluginEdits() {
  // A plug-in that keeps answering its own writes with more writes would
  // loop for ever; past this many deliveries the host stops and says so.
  constexpr int kMaxDeliveries = 10000;
  // Each name is popped under the lock but delivered without it, so a plug-in writing again during
  // delivery can queue more names.
  int delivered = 0;
  for (;;) {
    std::string name;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (pending_.empty()) break;
      name = pending_.front();
      pending_.pop_front();
    }
    // Past the limit, the rest of the queue is discarded and a single fatal change is recorded for
    // the name that overran.
    if (++delivered > kMaxDeliveries) {
      std::lock_guard<std::mutex> lock(mutex_);
      pending_.clear();
      changes_.push_back(Change{name, kOfxChangePluginEdited, time_, kOfxStatErrFatal});
      break;
    }
    deliverChange(name, kOfxChangePluginEdited);
  }
  delivering_ = false;
}

// ---------------------------------------------------------------------------
// Calls in progress

namespace {
// Each thread has its own current call, so concurrent renders never see each other's.
thread_local ActionCall* tCall = nullptr;
}  // namespace

ActionCall* threadCall() {
  return tCall;
}

void setThreadCall(ActionCall* call) {
  tCall = call;
}

// The previous call is saved so scopes can nest, and the call is registered with the instance
// before it becomes current.
CallScope::CallScope(ActionCall& call) : call_(call), previous_(tCall) {
  call.instance->enterCall(call);
  tCall = &call;
}

CallScope::~CallScope() {
  // The thread's previous call is restored before the call is unregistered.
  tCall = previous_;
  call_.instance->leaveCall(call_);
}

void Instance::enterCall(ActionCall& call) {
  std::lock_guard<std::mutex> lock(mutex_);
  calls_.push_back(&call);
}

void Instance::leaveCall(ActionCall& call) {
  std::lock_guard<std::mutex> lock(mutex_);
  calls_.erase(std::remove(calls_.begin(), calls_.end(), &call), calls_.end());
}

ActionCall* Instance::currentCall() {
  // The thread's own call comes first. Otherwise, a thread the host never entered, such as a
  // plug-in worker, is attributed to the only call in progress; with two or more calls it gets
  // null.
  if (tCall && tCall->instance == this) return tCall;
  std::lock_guard<std::mutex> lock(mutex_);
  return calls_.size() == 1 ? calls_.front() : nullptr;
}

double Instance::actionTime() const {
  // Inside an action on this instance, the action's time is used; otherwise the instance time.
  if (tCall && tCall->instance == this) return tCall->time;
  return time_;
}

IdentityResult Instance::isIdentity(double time, OfxRectI window, double scaleX, double scaleY) {
  PropertySet in("is identity arguments");
  in.setDouble(kOfxPropTime, time);
  in.setString(kOfxImageEffectPropFieldToRender, kOfxImageFieldNone);
  in.setInts(kOfxImageEffectPropRenderWindow, {window.x1, window.y1, window.x2, window.y2});
  in.setDoubles(kOfxImageEffectPropRenderScale, {scaleX, scaleY});
  PropertySet out("is identity results");
  // The outputs are preset to an empty clip name and the asked time, so a plug-in that sets
  // nothing reads as not being an identity.
  out.setString(kOfxPropName, "");
  out.setDouble(kOfxPropTime, time);
  IdentityResult r;
  ActionCall action;
  action.instance = this;
  action.time = time;
  r.status = operation([&] {
    CallScope scope(action);
    return call(kOfxImageEffectActionIsIdentity, in.handle(), out.handle());
  });
  r.clip = out.getString(kOfxPropName);
  r.time = out.getDouble(kOfxPropTime);
  // Only kOfxStatOK with a clip name counts as an identity; kOfxStatReplyDefault does not.
  r.identity = r.status == kOfxStatOK && !r.clip.empty();
  return r;
}

namespace {

OfxRectI boundsOf(const ImageSpec& spec, int width, int height) {
  // Without explicit bounds, the image covers the whole frame.
  return spec.bounds ? *spec.bounds : OfxRectI{0, 0, width, height};
}

// Fills a clip's device image: float pixels from the request where the
// layout allows, zeros elsewhere.
void prepare(ClipRender& cr, const ImageSpec& spec, int width, int height,
             const std::vector<float>* pixels) {
  cr.spec = spec;
  cr.bounds = boundsOf(spec, width, height);
  // Inverted bounds give an empty image instead of a negative size.
  const int w = std::max(0, cr.bounds.x2 - cr.bounds.x1);
  const int h = std::max(0, cr.bounds.y2 - cr.bounds.y1);
  const int bpp = bytesPerComponent(spec.depth) * componentCount(spec.components);
  // A rowBytes of 0 means packed rows. For example, a 1920-wide float RGBA image has 1920 * 4 * 4
  // = 30720 bytes per row.
  cr.rowBytes = spec.rowBytes ? spec.rowBytes : w * bpp;
  const std::size_t size =
      static_cast<std::size_t>(std::abs(cr.rowBytes)) * static_cast<std::size_t>(h);
  cr.buffer.allocate(size);
  std::vector<unsigned char> host(size, 0);
  const int comps = componentCount(spec.components);
  // Pixels are copied only for float depth and a known component layout; every other image stays
  // zero. Source pixels are indexed from the frame origin, not from the image bounds.
  if (pixels && spec.depth == kOfxBitDepthFloat && comps > 0) {
    for (int y = 0; y < h && y < height; ++y)
      for (int x = 0; x < w && x < width; ++x) {
        const float* src = &(*pixels)[(static_cast<std::size_t>(y) * width + x) * 4];
        float px[4] = {src[0], src[1], src[2], src[3]};
        // An Alpha image takes the fourth component of each source pixel.
        const float* from = comps == 1 ? &px[3] : px;
        const std::size_t at = static_cast<std::size_t>(y) * std::abs(cr.rowBytes) +
                               static_cast<std::size_t>(x) * comps * sizeof(float);
        // Writes that would pass the image's end are skipped, so the guard tail keeps its pattern.
        if (at + comps * sizeof(float) <= size) std::memcpy(&host[at], from, comps * sizeof(float));
      }
  }
  // Only the image part is uploaded; the guard painted by allocate stays intact.
  cr.buffer.upload(host.data(), host.size());
}

std::vector<float> readBack(const ClipRender& cr) {
  // Only float RGBA images are read back; any other layout returns nothing.
  if (cr.spec.depth != kOfxBitDepthFloat || cr.spec.components != kOfxImageComponentRGBA) return {};
  const int w = std::max(0, cr.bounds.x2 - cr.bounds.x1);
  const int h = std::max(0, cr.bounds.y2 - cr.bounds.y1);
  if (w == 0 || h == 0) return {};  // an empty image has no pixels to copy
  const std::vector<unsigned char> bytes = cr.buffer.download();
  std::vector<float> out(static_cast<std::size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y)
    std::memcpy(out.data() + static_cast<std::size_t>(y) * w * 4,
                bytes.data() + static_cast<std::size_t>(y) * std::abs(cr.rowBytes),
                static_cast<std::size_t>(w) * 16);
  return out;
}

void setClipState(Clip& clip, const ImageSpec& spec) {
  // An absent image leaves its clip disconnected, with depth and components set to None.
  clip.props().setInt(kOfxImageClipPropConnected, spec.present ? 1 : 0);
  clip.props().setString(kOfxImageEffectPropPixelDepth,
                         spec.present ? spec.depth : kOfxBitDepthNone);
  clip.props().setString(kOfxImageEffectPropComponents,
                         spec.present ? spec.components : kOfxImageComponentNone);
  clip.props().setString(kOfxImageClipPropUnmappedPixelDepth,
                         spec.present ? spec.depth : kOfxBitDepthNone);
  clip.props().setString(kOfxImageClipPropUnmappedComponents,
                         spec.present ? spec.components : kOfxImageComponentNone);
}

bool hostSupports(HostFlag flag) {
  // Needed counts as support, as True does.
  return flag == HostFlag::True || flag == HostFlag::Needed;
}

bool pluginSupports(const PropertySet& effect, const char* name) {
  const std::string v = effect.getString(name);
  // The plug-in's property is read as text; only "true" and "needed" count as support.
  return v == "true" || v == "needed";
}

// CUDA rendering is offered only when host and plug-in both declare it, and
// a stream only when both declare streams too; a plug-in that declares
// neither gets neither property.
void addGpuArguments(PropertySet& in, const Host& host, const PropertySet& effect,
                     const RenderRequest& req) {
  // OpenCL and Metal are always disabled, with null queues.
  in.setInt(kOfxImageEffectPropOpenCLEnabled, 0);
  in.setInt(kOfxImageEffectPropMetalEnabled, 0);
  in.setPointer(kOfxImageEffectPropOpenCLCommandQueue, nullptr);
  in.setPointer(kOfxImageEffectPropMetalCommandQueue, nullptr);
  const HostOptions& o = host.options();
  if (!hostSupports(o.cudaRenderSupported) ||
      !pluginSupports(effect, kOfxImageEffectPropCudaRenderSupported))
    return;
  // CUDA is enabled only as the request asks. The stream is added only when rendering is enabled
  // and both sides also declare stream support.
  in.setInt(kOfxImageEffectPropCudaEnabled, req.cudaEnabled ? 1 : 0);
  if (req.cudaEnabled && hostSupports(o.cudaStreamSupported) &&
      pluginSupports(effect, kOfxImageEffectPropCudaStreamSupported))
    in.setPointer(kOfxImageEffectPropCudaStream, req.cudaStream);
}

}  // namespace

void forgetImages(Effect& effect, const ActionCall& call);  // effect_suite.cpp

namespace {

// The clips' state a render sets, as one comparable text.
std::string clipStateKey(const ImageSpec& source, const ImageSpec& output) {
  // For example, a present float RGBA source gives "1 OfxBitDepthFloat OfxImageComponentRGBA;"
  // followed by the output's part.
  std::string key;
  for (const ImageSpec* s : {&source, &output})
    key += (s->present ? "1 " : "0 ") + s->depth + " " + s->components + ";";
  return key;
}

}  // namespace

RenderResult Instance::render(const RenderRequest& req) {
  RenderResult result;
  if (req.width <= 0 || req.height <= 0)
    throw std::invalid_argument("render needs a positive width and height");
  // The source must hold four floats per pixel; for example, 1920x1080 needs 8294400 floats.
  if (!req.source.empty() &&
      req.source.size() != static_cast<std::size_t>(req.width) * req.height * 4)
    throw std::invalid_argument("render source must hold width*height RGBA floats");

  // Each image's rows lie one after the other from its start: a row
  // shorter than its pixels, or laid out backwards, would reach outside
  // the device buffer, in front of it where no guard bytes are.
  for (const ImageSpec* spec : {&req.sourceImage, &req.outputImage}) {
    // Packed rows (0) are always large enough. Otherwise a row must fit, so 100 float RGBA pixels
    // need at least 1600, and 1200 or any negative value is refused.
    if (!spec->present || spec->rowBytes == 0) continue;
    const OfxRectI b = boundsOf(*spec, req.width, req.height);
    const long row = static_cast<long>(std::max(0, b.x2 - b.x1)) * bytesPerComponent(spec->depth) *
                     componentCount(spec->components);
    if (spec->rowBytes < row)
      throw std::invalid_argument("row bytes " + std::to_string(spec->rowBytes) +
                                  " cannot hold a row of " + std::to_string(row) + " bytes");
  }

  Clip* source = effect_->clip(kOfxImageEffectSimpleSourceClipName);
  Clip* output = effect_->clip(kOfxImageEffectOutputClipName);
  // Output is required; Source is optional and stays unbound when absent.
  if (!output) throw std::runtime_error("the effect has no Output clip");

  // Both device images first: an allocation that fails leaves no trace on
  // the instance.
  ClipRender src, dst;
  // No source pixels given: the source image is black.
  const std::vector<float>* pixels = req.source.empty() ? nullptr : &req.source;
  if (source && req.sourceImage.present)
    prepare(src, req.sourceImage, req.width, req.height, pixels);
  // The spec is set even when no buffer was prepared, so clipGetImage sees an absent source and
  // fails the fetch.
  src.spec = req.sourceImage;
  prepare(dst, req.outputImage, req.width, req.height, nullptr);

  ActionCall action;
  action.instance = this;
  action.time = req.time;
  // The log points at the result, so image fetches and releases during the render are counted in
  // it.
  action.log = &result;
  if (source) action.clips[source] = &src;
  action.clips[output] = &dst;

  // The clips' properties are the instance's: set them when no render is
  // under way, or join the renders that use the same.
  const std::string state = clipStateKey(req.sourceImage, req.outputImage);
  {
    std::unique_lock<std::mutex> lock(mutex_);
    // A render waits until either no render is running or the running ones use the same clip
    // state, since clip properties are shared by the instance.
    renderDone_.wait(lock, [&] { return renders_ == 0 || clipState_ == state; });
    // Only the first render of a batch sets the clip properties, and only when they differ from
    // the last state set.
    if (renders_++ == 0 && clipState_ != state) {
      if (source) setClipState(*source, req.sourceImage);
      setClipState(*output, req.outputImage);
      clipState_ = state;
    }
  }

  // The render window is the output image's bounds.
  const OfxRectI window = dst.bounds;
  PropertySet seq("sequence render arguments");
  // The sequence covers just the one frame being rendered.
  seq.setDoubles(kOfxImageEffectPropFrameRange, {req.time, req.time});
  seq.setDouble(kOfxImageEffectPropFrameStep, 1.0);
  seq.setInt(kOfxPropIsInteractive, 0);
  seq.setDoubles(kOfxImageEffectPropRenderScale, {req.renderScaleX, req.renderScaleY});
  seq.setInt(kOfxImageEffectPropSequentialRenderStatus, 0);
  seq.setInt(kOfxImageEffectPropInteractiveRenderStatus, 0);
  addGpuArguments(seq, plugin_.host(), effect_->props(), req);

  PropertySet in("render arguments");
  in.setDouble(kOfxPropTime, req.time);
  in.setString(kOfxImageEffectPropFieldToRender, kOfxImageFieldNone);
  in.setInts(kOfxImageEffectPropRenderWindow, {window.x1, window.y1, window.x2, window.y2});
  in.setDoubles(kOfxImageEffectPropRenderScale, {req.renderScaleX, req.renderScaleY});
  in.setInt(kOfxImageEffectPropSequentialRenderStatus, 0);
  in.setInt(kOfxImageEffectPropInteractiveRenderStatus, 0);
  in.setInt(kOfxImageEffectPropRenderQualityDraft, 0);
  addGpuArguments(in, plugin_.host(), effect_->props(), req);

  // Begin-sequence, render and end-sequence are always all sent; the operation returns the render
  // status, and writes are drained after it.
  operation([&] {
    CallScope scope(action);
    result.beginSequenceStatus =
        call(kOfxImageEffectActionBeginSequenceRender, seq.handle(), nullptr);
    result.status = call(kOfxImageEffectActionRender, in.handle(), nullptr);
    result.endSequenceStatus = call(kOfxImageEffectActionEndSequenceRender, seq.handle(), nullptr);
    return result.status;
  });
  // Unreleased images go before the render count drops, so a waiting render with another clip
  // state cannot start while they are still held.
  forgetImages(*effect_, action);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    --renders_;
  }
  // Waiting renders re-check whether the clip state may now change.
  renderDone_.notify_all();

  // Guards and pixels are read only after the plug-in has finished with both buffers.
  result.outputGuardIntact = dst.buffer.guardIntact();
  result.output = readBack(dst);
  if (source && req.sourceImage.present) {
    result.sourceGuardIntact = src.buffer.guardIntact();
    result.sourceAfter = readBack(src);
  }
  return result;
}

}  // namespace ofxhost
