// A small, strict, headless OpenFX host.
//
// It loads a plug-in binary, describes its effects, creates instances and
// drives them as a real CUDA-capable host would: parameter values (keyed by
// time when keys are set), user edits wrapped in begin/end instance-changed,
// the plug-in's own writes reported back as plug-in edits, messages and
// scripted answers to questions, and renders with images in (stand-in) device
// memory followed by guard bytes that are checked after every render.
//
// Typical use:
//     ofxhost::Host host;                       // options: see HostOptions
//     auto bundle = host.load(path);            // dlopen + OfxGetPlugin
//     auto& plugin = bundle->plugin(0);
//     auto inst = plugin.createInstance(kOfxImageEffectContextFilter);
//     inst->userEdit("Exposure", ofxhost::Value::number(0.5));
//     auto result = inst->render(request);
#pragma once

#include <ofxCore.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "host/property_set.h"

namespace ofxhost {

class Effect;
class Instance;
struct ActionCall;
class Plugin;
class Bundle;

// A host property that tests can leave out or set to any of the standard's
// string values.
enum class HostFlag { Absent, False, True, Needed };
const char* hostFlagText(HostFlag f);  // "", "false", "true", "needed"

enum class Reply { Yes, No, Failed };

// The project an instance belongs to, in canonical coordinates: its size,
// the offset of its lower-left corner and the extent of the whole frame.
struct Project {
  double width = 1920.0, height = 1080.0;
  double offsetX = 0.0, offsetY = 0.0;
  double extentX = 1920.0, extentY = 1080.0;
};

struct HostOptions {
  HostFlag cudaRenderSupported = HostFlag::True;
  HostFlag cudaStreamSupported = HostFlag::True;
  // Writes of values outside a parameter's range: clamped (as an editing
  // host does) or stored as they are.
  bool clampWrites = true;
  // Plug-in writes come back as instance-changed with the plug-in reason:
  // queued until the action that made them returns, or delivered at once,
  // inside the write (to prove the plug-in copes with re-entry).
  bool deliverPluginEditsImmediately = false;
  // Parameters whose writes by the plug-in this host refuses (kOfxStatFailed),
  // as a host may for a value it does not let a plug-in change.
  std::set<std::string> refusePluginWritesTo;
  // Optional suites, absent unless asked for.
  bool messageSuiteV2 = false;
  bool refusePersistentMessages = false;
  // Answer to questions when the script has run out.
  Reply defaultReply = Reply::No;
  // The project of every instance created from now on.
  Project project;
};

// Returned by the OpenFX status code's macro name ("kOfxStatOK", ...).
std::string statusName(OfxStatus s);

// A parameter value: numbers (one per dimension; integers, booleans and
// choice indices as whole numbers) or a string.
struct Value {
  std::vector<double> numbers;
  std::string text;
  bool isString = false;

  static Value number(double v) { return Value{{v}, {}, false}; }
  static Value string(std::string s) { return Value{{}, std::move(s), true}; }
  static Value boolean(bool b) { return number(b ? 1.0 : 0.0); }
  double asDouble() const { return numbers.empty() ? 0.0 : numbers[0]; }
  int asInt() const { return numbers.empty() ? 0 : static_cast<int>(numbers[0]); }
  bool asBool() const { return asInt() != 0; }
};

struct Message {
  std::string type;  // "OfxMessageMessage", "OfxMessageQuestion", ...
  std::string id;
  std::string text;
  bool persistent = false;
  std::optional<Reply> reply;  // set for questions
};

// One read of a parameter's value by the plug-in.
struct ParamRead {
  std::string name;
  std::optional<double> time;  // empty: the current value (paramGetValue)
};

// One instance-changed delivered to the plug-in.
struct Change {
  std::string name;
  std::string reason;  // kOfxChangeUserEdited / kOfxChangePluginEdited / kOfxChangeTime
  double time = 0.0;
  OfxStatus status = kOfxStatOK;  // of the instance-changed action itself
};

// One image of a render: where it lies and how its pixels are laid out.
struct ImageSpec {
  bool present = true;             // false: the clip is not connected
  std::optional<OfxRectI> bounds;  // default: 0,0,width,height
  int rowBytes = 0;                // 0: tightly packed rows
  std::string depth = "OfxBitDepthFloat";
  std::string components = "OfxImageComponentRGBA";
  double renderScaleX = 1.0, renderScaleY = 1.0;
};

// The CUDA stream the host hands over: a value no plug-in may use.
void* cudaStreamSentinel();

struct RenderRequest {
  double time = 0.0;
  int width = 0, height = 0;
  // Source pixels, RGBA float, rows bottom-up as OpenFX lays them out
  // (row 0 is bounds.y1); width*height*4 values, or none for black.
  std::vector<float> source;
  ImageSpec sourceImage, outputImage;
  // CUDA rendering and the stream are offered only to a plug-in that
  // declares them, and only when the host options do too.
  bool cudaEnabled = true;
  double renderScaleX = 1.0, renderScaleY = 1.0;
  void* cudaStream = cudaStreamSentinel();
};

struct RenderResult {
  OfxStatus status = kOfxStatFailed;
  OfxStatus beginSequenceStatus = kOfxStatOK;
  OfxStatus endSequenceStatus = kOfxStatOK;
  std::vector<float> output;       // RGBA float, bottom-up (only for float RGBA output)
  std::vector<float> sourceAfter;  // the source buffer after the render
  bool sourceGuardIntact = true;
  bool outputGuardIntact = true;
  int imagesFetched = 0;
  int imagesReleased = 0;
  std::vector<std::string> clipsFetched;  // clip name per fetch, in order
};

struct IdentityResult {
  OfxStatus status = kOfxStatFailed;
  bool identity = false;  // status OK and a clip named
  std::string clip;
  double time = 0.0;
};

class Host {
 public:
  explicit Host(HostOptions options = {});
  ~Host();
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

  HostOptions& options() { return options_; }
  const HostOptions& options() const { return options_; }
  PropertySet& properties() { return props_; }  // the host description
  // Re-reads the options into the host description (CUDA flags).
  void applyOptions();

  // Loads a plug-in binary: a path to a .ofx file or to a .ofx.bundle
  // directory. Throws std::runtime_error with a readable message.
  std::unique_ptr<Bundle> load(const std::string& path);

  // Messages from every plug-in and instance, in order.
  const std::vector<Message>& messages() const { return messages_; }
  void clearMessages() { messages_.clear(); }
  // Answers given to the next questions, in order.
  void scriptReplies(std::vector<Reply> replies);

  // Used by the suites.
  OfxStatus recordMessage(const char* type, const char* id, std::string text, bool persistent);
  OfxHost* ofxHost() { return &ofxHost_; }
  const void* fetchSuite(const char* name, int version) const;

 private:
  HostOptions options_;
  PropertySet props_;
  OfxHost ofxHost_;
  std::vector<Message> messages_;
  std::deque<Reply> replies_;
  std::mutex mutex_;
};

// One plug-in record of a loaded binary.
class Plugin {
 public:
  Plugin(Host& host, Bundle& bundle, OfxPlugin* record, int index);
  ~Plugin();

  const OfxPlugin& record() const { return *record_; }
  int index() const { return index_; }
  bool isImageEffect() const;

  // Load and describe: run once, on first need. Statuses of each action.
  OfxStatus loadStatus();
  OfxStatus describeStatus();
  // Describe in a context; the descriptor stays for instances.
  OfxStatus describeInContext(const std::string& context);
  Effect* descriptor();                                   // after describe
  Effect* contextDescriptor(const std::string& context);  // after describeInContext

  // Values saved with a project: given to a new instance before its
  // create-instance action, as a host does when it loads a project.
  using SavedValues = std::vector<std::pair<std::string, Value>>;

  // Creates an instance in a context (describing in it first if needed).
  // Throws std::runtime_error when an action fails, std::invalid_argument
  // for a saved value of an unknown parameter or of the wrong kind.
  std::unique_ptr<Instance> createInstance(const std::string& context,
                                           const SavedValues& saved = {});

  Host& host() { return host_; }
  OfxStatus call(const char* action, const void* handle, OfxPropertySetHandle in,
                 OfxPropertySetHandle out);

 private:
  OfxStatus ensureDescribed();

  Host& host_;
  Bundle& bundle_;
  OfxPlugin* record_;
  int index_;
  bool loaded_ = false, described_ = false;
  OfxStatus loadStatus_ = kOfxStatOK, describeStatus_ = kOfxStatOK;
  std::unique_ptr<Effect> descriptor_;
  std::map<std::string, std::unique_ptr<Effect>> contexts_;
};

class Bundle {
 public:
  Bundle(Host& host, const std::string& binaryPath);
  ~Bundle();  // unloads every loaded plug-in, then the binary

  int pluginCount() const { return static_cast<int>(plugins_.size()); }
  Plugin& plugin(int index) { return *plugins_.at(static_cast<std::size_t>(index)); }
  // The first image-effect plug-in.
  Plugin& imageEffect();
  const std::string& bundlePath() const { return bundlePath_; }

 private:
  std::string path_, bundlePath_;
  void* handle_ = nullptr;
  std::vector<std::unique_ptr<Plugin>> plugins_;
};

class Instance {
 public:
  Instance(Plugin& plugin, const std::string& context, const Plugin::SavedValues& saved = {});
  ~Instance();  // destroy-instance

  OfxStatus createStatus() const { return createStatus_; }
  Plugin& plugin() { return plugin_; }
  Effect& effect() { return *effect_; }
  const std::string& context() const { return context_; }

  // The current time of the instance: untimed reads and writes use it,
  // except inside a render or identity test, which use the action's time.
  void setTime(double t) { time_ = t; }
  double time() const { return time_; }
  double actionTime() const;

  // Parameters by script name, in definition order.
  std::vector<std::string> paramNames() const;
  bool hasParam(const std::string& name) const;
  std::string paramType(const std::string& name) const;
  PropertySet& paramProperties(const std::string& name);

  // Sets a value without telling the plug-in (a project being loaded).
  // Returns kOfxStatErrUnknown for an unknown name, kOfxStatErrValue for a
  // value of the wrong kind. Keys one time when a time is given.
  OfxStatus setSilently(const std::string& name, const Value& v, std::optional<double> time = {});
  // A user edit: the value is set, then begin instance-changed, instance
  // changed with reason "OfxChangeUserEdited", end instance-changed.
  // Returns the first failing action status, else kOfxStatOK.
  OfxStatus userEdit(const std::string& name, const Value& v);
  // A push button pressed by the user.
  OfxStatus press(const std::string& name);

  Value value(const std::string& name, std::optional<double> time = {}) const;
  bool enabled(const std::string& name) const;
  bool secret(const std::string& name) const;

  const std::vector<ParamRead>& reads() const { return reads_; }
  void clearReads() { reads_.clear(); }
  const std::vector<Change>& changes() const { return changes_; }
  void clearChanges() { changes_.clear(); }

  // Both may run on several threads at once for one instance: each call
  // keeps its own time, images and log.
  IdentityResult isIdentity(double time, OfxRectI window, double scaleX = 1.0, double scaleY = 1.0);
  RenderResult render(const RenderRequest& request);

  // Used by the suites.
  void noteRead(const std::string& name, std::optional<double> time);
  void notePluginWrite(const std::string& name);
  bool clampWrites() const;
  bool refusesPluginWrite(const std::string& name) const;
  std::mutex& mutex() { return mutex_; }
  // The call of this instance the calling thread works for: its own, or
  // the instance's only call in progress (a thread the plug-in started by
  // itself); null when there is none or it cannot tell which.
  ActionCall* currentCall();
  void enterCall(ActionCall& call);
  void leaveCall(ActionCall& call);

 private:
  friend class Plugin;
  OfxStatus call(const char* action, OfxPropertySetHandle in, OfxPropertySetHandle out);
  OfxStatus deliverChange(const std::string& name, const char* reason);
  // Runs one host operation; plug-in writes queued during it are delivered
  // when the outermost operation ends.
  OfxStatus operation(const std::function<OfxStatus()>& body);
  void drainPluginEdits();

  Plugin& plugin_;
  std::string context_;
  std::unique_ptr<Effect> effect_;
  OfxStatus createStatus_ = kOfxStatFailed;
  bool created_ = false;
  double time_ = 0.0;
  std::atomic<int> depth_{0};
  std::atomic<bool> delivering_{false};
  std::deque<std::string> pending_;
  std::vector<ParamRead> reads_;
  std::vector<Change> changes_;
  std::vector<ActionCall*> calls_;  // in progress
  // The clips' connection, depth and components are the instance's: renders
  // that agree on them run together, one that differs waits for the others.
  int renders_ = 0;
  std::string clipState_;
  std::condition_variable renderDone_;
  std::mutex mutex_;
};

}  // namespace ofxhost
