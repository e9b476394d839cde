#pragma once
// A small OpenFX host living inside the test process: plain C++ objects
// behind the C suites, with every call the plug-in makes left inspectable
// and the host's answers scriptable.

#include <ofxCore.h>
#include <ofxGPURender.h>
#include <ofxImageEffect.h>
#include <ofxMemory.h>
#include <ofxMessage.h>
#include <ofxMultiThread.h>
#include <ofxParam.h>
#include <ofxProgress.h>
#include <ofxProperty.h>

#include <atomic>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace mini {

struct Prop {
  std::vector<std::string> s;
  std::vector<int> i;
  std::vector<double> d;
  std::vector<void*> p;
  char kind = 0;  // 's', 'i', 'd', 'p'
  size_t size() const;
};

struct PropSet {
  std::map<std::string, Prop> props;
  std::set<std::string> refused;  // sets of these fail with kOfxStatErrUnknown
  OfxPropertySetHandle handle() { return reinterpret_cast<OfxPropertySetHandle>(this); }
  static PropSet* of(OfxPropertySetHandle h) { return reinterpret_cast<PropSet*>(h); }

  void setString(const std::string& name, const std::string& v, int idx = 0);
  void setInt(const std::string& name, int v, int idx = 0);
  void setDouble(const std::string& name, double v, int idx = 0);
  void setPointer(const std::string& name, void* v, int idx = 0);
  bool has(const std::string& name) const { return props.count(name) != 0; }
  std::string str(const std::string& name, int idx = 0) const;
  std::vector<std::string> strs(const std::string& name) const;
  int integer(const std::string& name, int idx = 0) const;
  double dbl(const std::string& name, int idx = 0) const;
};

struct Param {
  std::string type;
  PropSet props;
  double d = 0.0;
  int i = 0;
  std::string s;
  std::map<double, double> dKeys;  // animation of a double, by time
  std::map<double, int> iKeys;     // animation of int-valued kinds
  OfxParamHandle handle() { return reinterpret_cast<OfxParamHandle>(this); }
};

struct ParamSet {
  std::map<std::string, std::unique_ptr<Param>> params;
  std::vector<std::string> order;
  OfxParamSetHandle handle() { return reinterpret_cast<OfxParamSetHandle>(this); }
};

struct Image {
  PropSet props;
  std::vector<float> pixels;
};

struct Clip {
  PropSet props;
  std::unique_ptr<Image> image;  // what clipGetImage hands out; none: kOfxStatFailed
  OfxImageClipHandle handle() { return reinterpret_cast<OfxImageClipHandle>(this); }
};

struct Effect {
  PropSet props;
  ParamSet params;
  std::map<std::string, std::unique_ptr<Clip>> clips;
  OfxImageEffectHandle handle() { return reinterpret_cast<OfxImageEffectHandle>(this); }
};

struct Message {
  std::string type, id, format, text;
};

// One host: its property set, its suites, and the record of what happened.
class Host {
 public:
  Host();
  ~Host();
  OfxHost* record() { return &_record; }
  PropSet hostProps;

  std::set<std::string> missingSuites;
  std::vector<Message> messages;
  std::deque<OfxStatus> replies;  // answers to messages, OK when empty
  std::atomic<int> imagesReleased{0};
  std::atomic<int> threadsRun{0};
  unsigned int cpus = 4;
  std::vector<std::pair<std::string, std::string>> writes;  // (parameter, value) set by the plug-in

  // A descriptor effect (for describe / describe in context) and instances
  // made from one, as a host does.
  Effect* newDescriptor();
  Effect* newInstance(const Effect& descriptor, const char* context);
  void forget(Effect* e);

  static Host* current;  // the suites are plain C functions

 private:
  OfxHost _record;
  std::vector<std::unique_ptr<Effect>> _effects;

 public:
  std::mutex mutex;
};

// Argument property sets for an action.
PropSet renderArgs(double time, OfxRectI window, bool cuda = false, bool openCL = false,
                   bool metal = false);

// A float RGBA image of w x h with the given render scale.
std::unique_ptr<Image> makeImage(int w, int h, double scale = 1.0,
                                 const char* depth = kOfxBitDepthFloat,
                                 const char* components = kOfxImageComponentRGBA);

}  // namespace mini
