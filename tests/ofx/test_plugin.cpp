/*
 * A test effect built on the OFX support layer, whose behaviour comes from the one Script returned
 * by script(). The Factory describes the effect, its two clips and its parameters, and creates an
 * Effect per instance. Each action calls maybeThrow with its own name, so a test can make exactly
 * that action throw a chosen exception. Effect records parameter changes into the Script and
 * writes back to its parameters on a change of "Flag". Its render runs a Processor whose CUDA and
 * CPU hooks, when enabled, record what they were given instead of processing.
 */
#include "test_plugin.h"

#include "ofxsProcessing.h"

#include <thrust/system/detail/bad_alloc.h>
#include <thrust/system/system_error.h>

#include <mutex>
#include <new>
#include <stdexcept>

namespace testplugin {

// A function-local static gives the plug-in's actions and the tests one shared Script. It is built
// on first use, so it does not depend on the order in which globals are initialised.
Script& script() {
  static Script s;
  return s;
}

namespace {

// Nothing happens unless s.where equals the calling action's name. Throw::Suite raises the status
// held in s.status through the layer. NonStd throws an int, which derives from no exception class.
void maybeThrow(const char* where) {
  Script& s = script();
  if (s.where != where) return;
  switch (s.kind) {
    case Throw::None:
      return;
    case Throw::Suite:
      OFX::throwSuiteStatusException(s.status);
      return;
    case Throw::BadAlloc:
      throw std::bad_alloc();
    // Thrust's own classes, as the device sums throw them.
    case Throw::ThrustBadAlloc:
      throw thrust::system::detail::bad_alloc("temporary storage");
    case Throw::ThrustSystemError:
      throw thrust::system::system_error(1, thrust::system::system_category(), "reduce failed");
    case Throw::Runtime:
      throw std::runtime_error("plain failure");
    case Throw::HostInadequate:
      throw OFX::Exception::HostInadequate("no such feature");
    case Throw::NonStd:
      throw 42;
  }
}

// Guards script().bands. The CPU band hook can be entered from several threads, and unsynchronised
// push_back calls on one vector are a data race.
std::mutex gRecord;

class Processor : public OFX::ImageProcessor {
 public:
  using OFX::ImageProcessor::ImageProcessor;
  // With overrideCuda set, which is the default, the hook records "cuda+stream" when the processor
  // holds a CUDA stream and "cuda" otherwise. It then skips the base CUDA path.
  void processImagesCUDA() override {
    if (!script().overrideCuda) return OFX::ImageProcessor::processImagesCUDA();
    script().hooks.push_back(_pCudaStream ? "cuda+stream" : "cuda");
  }
  // overrideCpu is off by default. When it is on, each band window is appended under gRecord
  // instead of being processed.
  void multiThreadProcessImages(OfxRectI window) override {
    if (!script().overrideCpu) return OFX::ImageProcessor::multiThreadProcessImages(window);
    std::lock_guard<std::mutex> lock(gRecord);
    script().bands.push_back(window);
  }
};

class Effect : public OFX::ImageEffect {
 public:
  // Fetches the clips and every parameter except "Plain". "Press" is fetched without being kept.
  // fetchIntAs lets a test fetch any name as an integer, for example "Gain", which was defined as
  // a double. maybeThrow("create") runs only after all fetches.
  explicit Effect(OfxImageEffectHandle h) : OFX::ImageEffect(h) {
    _output = fetchClip(kOfxImageEffectOutputClipName);
    _source = fetchClip(kOfxImageEffectSimpleSourceClipName);
    _gain = fetchDoubleParam("Gain");
    _count = fetchIntParam("Count");
    _flag = fetchBooleanParam("Flag");
    _mode = fetchChoiceParam("Mode");
    _path = fetchStringParam("Path");
    fetchPushButtonParam("Press");
    if (!script().fetchIntAs.empty()) fetchIntParam(script().fetchIntAs);
    maybeThrow("create");
  }

  // A scripted throw happens before any image is fetched. The unique_ptr releases the output image
  // on every exit, including a throw from process(). A missing output image becomes a
  // kOfxStatFailed suite exception.
  void render(const OFX::RenderArguments& args) override {
    maybeThrow("render");
    std::unique_ptr<OFX::Image> dst(_output->fetchImage(args.time));
    if (!dst) OFX::throwSuiteStatusException(kOfxStatFailed);
    Processor p(*this);
    p.setDstImg(dst.get());
    // The GPU arguments reach the processor here, which is how the CUDA hook learns whether a
    // stream was given.
    p.setGPURenderArgs(args);
    p.setRenderWindow(args.renderWindow);
    p.process();
  }

  // With identity scripted, the answer is the Source clip at args.time + 1.5, so time 10 maps to
  // 11.5.
  bool isIdentity(const OFX::IsIdentityArguments& args, OFX::Clip*& clip, double& time) override {
    maybeThrow("isIdentity");
    if (!script().identity) return false;
    clip = _source;
    time = args.time + 1.5;
    return true;
  }

  // Every change records its reason, name, time and the gain at that time. A change of "Press"
  // sends the scripted message and keeps the reply.
  void changedParam(const OFX::InstanceChangedArgs& args, const std::string& name) override {
    maybeThrow("changedParam");
    Script& s = script();
    s.changes.emplace_back(args.reason, name);
    s.changeTime = args.time;
    s.gainAtChangeTime = _gain->getValueAtTime(args.time);
    if (name == "Press") s.reply = sendMessage(s.messageType, "", s.message);
    // A change of "Flag" writes back to four parameters: Count + 1, Flag inverted, Mode + 1, and
    // Path with "/100%" appended (at its default, /tmp becomes /tmp/100%). It also disables and
    // hides Gain.
    if (name == "Flag") {
      _count->setValue(_count->getValue() + 1);
      // Flag is read at the change's time rather than through getValue.
      _flag->setValue(!_flag->getValueAtTime(args.time));
      _mode->setValue(_mode->getValue() + 1);
      _path->setValue(_path->getValue() + "/100%");
      _gain->setEnabled(false);
      _gain->setIsSecret(true);
    }
  }

 private:
  OFX::Clip *_output, *_source;
  OFX::DoubleParam* _gain;
  OFX::IntParam* _count;
  OFX::BooleanParam* _flag;
  OFX::ChoiceParam* _mode;
  OFX::StringParam* _path;
};

// Versions 2 and 3 give the unique id "org.example.ofxtest23" that mainEntryStr matches.
class Factory : public OFX::PluginFactoryHelper<Factory> {
 public:
  Factory() : OFX::PluginFactoryHelper<Factory>(kIdentifier, 2, 3) {}

  void load() override { maybeThrow("load"); }

  void describe(OFX::ImageEffectDescriptor& d) override {
    d.setLabels("Test", "Tst", "Test effect");
    d.setPluginGrouping("Group");
    d.setPluginDescription("\n Line one \nLine two");
    d.addSupportedContext(OFX::eContextFilter);
    d.addSupportedContext(OFX::eContextGeneral);
    d.addSupportedBitDepth(OFX::eBitDepthFloat);
    d.setSingleInstance(false);
    d.setRenderThreadSafety(OFX::eRenderFullySafe);
    d.setHostFrameThreading(true);
    d.setSupportsMultiResolution(false);
    d.setSupportsTiles(false);
    d.setTemporalClipAccess(false);
    d.setRenderTwiceAlways(false);
    d.setSupportsMultipleClipPARs(false);
    d.setSupportsMultipleClipDepths(false);
    d.setSupportsOpenCLRender(false);
    d.setSupportsCudaRender(true);
    d.setSupportsCudaStream(false);
    d.setNoSpatialAwareness(true);
    // The scripted throw comes after every setter, so a describe failure happens with the
    // descriptor already filled in.
    maybeThrow("describe");
  }

  void describeInContext(OFX::ImageEffectDescriptor& d, OFX::ContextEnum) override {
    OFX::ClipDescriptor* src = d.defineClip(kOfxImageEffectSimpleSourceClipName);
    src->addSupportedComponent(OFX::ePixelComponentRGBA);
    src->setTemporalClipAccess(false);
    src->setSupportsTiles(false);
    src->setIsMask(false);
    OFX::ClipDescriptor* out = d.defineClip(kOfxImageEffectOutputClipName);
    out->addSupportedComponent(OFX::ePixelComponentRGBA);
    out->setSupportsTiles(false);

    OFX::PageParamDescriptor* page = d.definePageParam("Controls");

    OFX::DoubleParamDescriptor* gain = d.defineDoubleParam("Gain");
    gain->setLabels("Gain", "Gain", "Gain");
    gain->setScriptName("Gain");
    gain->setHint(" A hint with a leading blank");
    gain->setDigits(6);
    gain->setDefault(2.0);
    gain->setRange(0.0, 10.0);
    gain->setIncrement(0.001);
    gain->setDisplayRange(0.5, 4.0);
    gain->setDoubleType(OFX::eDoubleTypeScale);
    gain->setAnimates(true);
    page->addChild(*gain);
    // Defining "Gain" a second time with the same type must return the same descriptor. The result
    // is stored for the tests to check.
    script().sameDescriptorTwice = d.defineDoubleParam("Gain") == gain;
    // defineClash redefines "Gain" as an integer to provoke a type clash.
    if (script().defineClash) d.defineIntParam("Gain");

    OFX::IntParamDescriptor* count = d.defineIntParam("Count");
    count->setLabels("Count", "Count", "Count");
    count->setDefault(1920);
    count->setRange(10, 12288);
    count->setDisplayRange(10, 12288);
    count->setEnabled(false);
    count->setIsSecret(true);

    OFX::BooleanParamDescriptor* flag = d.defineBooleanParam("Flag");
    flag->setLabel("Flag");
    flag->setHint("On or off");
    flag->setDefault(true);

    OFX::ChoiceParamDescriptor* mode = d.defineChoiceParam("Mode");
    mode->setLabel("Mode");
    mode->setHint("Pick one.");
    mode->appendOption("First", "one hint");
    mode->appendOption("Second");
    mode->appendOption("Third | 3", "three hint");
    mode->setDefault(1);
    page->addChild(*mode);

    // "Plain" has no label, hint or page, and Effect never fetches it.
    OFX::ChoiceParamDescriptor* plain = d.defineChoiceParam("Plain");
    plain->appendOption("A", "a");
    plain->appendOption("B", "b");

    OFX::StringParamDescriptor* path = d.defineStringParam("Path");
    path->setLabel("Path");
    path->setDefault("/tmp");
    path->setStringType(OFX::eStringTypeDirectoryPath);
    path->setFilePathExists(false);

    OFX::PushButtonParamDescriptor* press = d.definePushButtonParam("Press");
    press->setLabel("Press");
    page->addChild(*press);

    maybeThrow("describeInContext");
  }

  // The context is ignored, so every context gets the same Effect.
  OFX::ImageEffect* createInstance(OfxImageEffectHandle h, OFX::ContextEnum) override {
    return new Effect(h);
  }
};

}  // namespace
}  // namespace testplugin

// The one static factory is pushed here, which is why the module reports a single plug-in.
void OFX::Plugin::getPluginIDs(OFX::PluginFactoryArray& ids) {
  static testplugin::Factory factory;
  ids.push_back(&factory);
}
