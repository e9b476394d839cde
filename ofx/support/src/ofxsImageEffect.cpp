// Effect descriptor, effect instance and the registry of live instances.

#include "ofxsInternal.h"

#include <map>
#include <mutex>

namespace OFX {

namespace Private {

namespace {
std::mutex gInstancesMutex;
std::map<OfxImageEffectHandle, ImageEffect*> gInstances;
}  // namespace

void registerInstance(OfxImageEffectHandle h, ImageEffect* effect) {
  std::lock_guard<std::mutex> lock(gInstancesMutex);
  gInstances[h] = effect;
}

void unregisterInstance(OfxImageEffectHandle h, ImageEffect* effect) {
  std::lock_guard<std::mutex> lock(gInstancesMutex);
  auto it = gInstances.find(h);
  if (it != gInstances.end() && it->second == effect) gInstances.erase(it);
}

ImageEffect* lookupInstance(OfxImageEffectHandle h) {
  std::lock_guard<std::mutex> lock(gInstancesMutex);
  auto it = gInstances.find(h);
  if (!h || it == gInstances.end())
    throw Exception::Suite(kOfxStatErrBadHandle, "no live instance for handle");
  return it->second;
}

BitDepthEnum bitDepthOf(const std::string& s) {
  try {
    return mapBitDepthStringToEnum(s);
  } catch (const Exception::Suite&) {
    return eBitDepthCustom;
  }
}

PixelComponentEnum componentsOf(const std::string& s) {
  try {
    return mapPixelComponentStringToEnum(s);
  } catch (const Exception::Suite&) {
    return ePixelComponentCustom;
  }
}

const OfxImageEffectSuiteV1& effectSuite() {
  if (!gEffectSuite) throwHostMissingSuiteException(kOfxImageEffectSuite);
  return *gEffectSuite;
}

}  // namespace Private

namespace {

void check(OfxStatus st, const std::string& what) {
  if (st != kOfxStatOK) throw Exception::Suite(st, what);
}

OfxPropertySetHandle effectProps(OfxImageEffectHandle h) {
  OfxPropertySetHandle props = nullptr;
  check(Private::effectSuite().getPropertySet(h, &props), "effect properties");
  return props;
}

OfxParamSetHandle effectParams(OfxImageEffectHandle h) {
  OfxParamSetHandle params = nullptr;
  check(Private::effectSuite().getParamSet(h, &params), "effect parameters");
  return params;
}

const char* boolString(bool v) {
  return v ? "true" : "false";
}

const char* renderSafety(RenderSafetyEnum v) {
  switch (v) {
    case eRenderUnsafe:
      return kOfxImageEffectRenderUnsafe;
    case eRenderInstanceSafe:
      return kOfxImageEffectRenderInstanceSafe;
    case eRenderFullySafe:
      return kOfxImageEffectRenderFullySafe;
  }
  throw Exception::Suite(kOfxStatErrValue, "render thread safety out of range");
}

}  // namespace

// ----------------------------------------------------------------- descriptor

ImageEffectDescriptor::ImageEffectDescriptor(OfxImageEffectHandle handle)
    : _handle(handle), _props(effectProps(handle)) {
  setParamSetHandle(effectParams(handle));
}

ImageEffectDescriptor::~ImageEffectDescriptor() = default;

void ImageEffectDescriptor::setLabel(const std::string& label) {
  _props.propSetString(kOfxPropLabel, label);
}

void ImageEffectDescriptor::setLabels(const std::string& label, const std::string& shortLabel,
                                      const std::string& longLabel) {
  setLabel(label);
  _props.propSetString(kOfxPropShortLabel, shortLabel, 0, false);
  _props.propSetString(kOfxPropLongLabel, longLabel, 0, false);
}

void ImageEffectDescriptor::setPluginGrouping(const std::string& group) {
  _props.propSetString(kOfxImageEffectPluginPropGrouping, group);
}

// The description is cosmetic and younger than the first hosts: a host that
// does not know it still gets the plug-in.
void ImageEffectDescriptor::setPluginDescription(const std::string& description) {
  _props.propSetString(kOfxPropPluginDescription, description, 0, false);
}

void ImageEffectDescriptor::addSupportedContext(ContextEnum c) {
  _contexts.push_back(mapContextEnumToString(c));
  _props.propSetStringN(kOfxImageEffectPropSupportedContexts, _contexts);
}

void ImageEffectDescriptor::addSupportedBitDepth(BitDepthEnum d) {
  _depths.push_back(mapBitDepthEnumToString(d));
  _props.propSetStringN(kOfxImageEffectPropSupportedPixelDepths, _depths);
}

void ImageEffectDescriptor::setSingleInstance(bool v) {
  _props.propSetInt(kOfxImageEffectPluginPropSingleInstance, v);
}
void ImageEffectDescriptor::setRenderThreadSafety(RenderSafetyEnum v) {
  _props.propSetString(kOfxImageEffectPluginRenderThreadSafety, renderSafety(v));
}
void ImageEffectDescriptor::setHostFrameThreading(bool v) {
  _props.propSetInt(kOfxImageEffectPluginPropHostFrameThreading, v);
}
void ImageEffectDescriptor::setSupportsMultiResolution(bool v) {
  _props.propSetInt(kOfxImageEffectPropSupportsMultiResolution, v);
}
void ImageEffectDescriptor::setSupportsTiles(bool v) {
  _props.propSetInt(kOfxImageEffectPropSupportsTiles, v);
}
void ImageEffectDescriptor::setTemporalClipAccess(bool v) {
  _props.propSetInt(kOfxImageEffectPropTemporalClipAccess, v);
}
void ImageEffectDescriptor::setRenderTwiceAlways(bool v) {
  _props.propSetInt(kOfxImageEffectPluginPropFieldRenderTwiceAlways, v);
}
void ImageEffectDescriptor::setSupportsMultipleClipPARs(bool v) {
  _props.propSetInt(kOfxImageEffectPropSupportsMultipleClipPARs, v);
}
void ImageEffectDescriptor::setSupportsMultipleClipDepths(bool v) {
  _props.propSetInt(kOfxImageEffectPropSupportsMultipleClipDepths, v);
}

// GPU and spatial-awareness properties arrived late in the standard; a host
// that does not know them simply offers none of it, so a refusal is ignored.
void ImageEffectDescriptor::setSupportsOpenCLRender(bool v) {
  _props.propSetString(kOfxImageEffectPropOpenCLRenderSupported, boolString(v), 0, false);
}
void ImageEffectDescriptor::setSupportsCudaRender(bool v) {
  _props.propSetString(kOfxImageEffectPropCudaRenderSupported, boolString(v), 0, false);
}
void ImageEffectDescriptor::setSupportsCudaStream(bool v) {
  _props.propSetString(kOfxImageEffectPropCudaStreamSupported, boolString(v), 0, false);
}
void ImageEffectDescriptor::setSupportsMetalRender(bool v) {
  _props.propSetString(kOfxImageEffectPropMetalRenderSupported, boolString(v), 0, false);
}
void ImageEffectDescriptor::setNoSpatialAwareness(bool v) {
  _props.propSetString(kOfxImageEffectPropNoSpatialAwareness, boolString(v), 0, false);
}

ClipDescriptor* ImageEffectDescriptor::defineClip(const std::string& name) {
  auto it = _clips.find(name);
  if (it != _clips.end()) return it->second.get();
  OfxPropertySetHandle props = nullptr;
  check(Private::effectSuite().clipDefine(_handle, name.c_str(), &props),
        "defining clip '" + name + "'");
  auto c = std::make_unique<ClipDescriptor>(name, props);
  ClipDescriptor* raw = c.get();
  _clips.emplace(name, std::move(c));
  return raw;
}

ClipDescriptor::ClipDescriptor(const std::string& name, OfxPropertySetHandle props)
    : _name(name), _props(props) {}

void ClipDescriptor::setLabel(const std::string& label) {
  _props.propSetString(kOfxPropLabel, label);
}
void ClipDescriptor::setLabels(const std::string& label, const std::string& shortLabel,
                               const std::string& longLabel) {
  setLabel(label);
  _props.propSetString(kOfxPropShortLabel, shortLabel, 0, false);
  _props.propSetString(kOfxPropLongLabel, longLabel, 0, false);
}
void ClipDescriptor::addSupportedComponent(PixelComponentEnum c) {
  _components.push_back(mapPixelComponentEnumToString(c));
  _props.propSetStringN(kOfxImageEffectPropSupportedComponents, _components);
}
void ClipDescriptor::setTemporalClipAccess(bool v) {
  _props.propSetInt(kOfxImageEffectPropTemporalClipAccess, v);
}
void ClipDescriptor::setSupportsTiles(bool v) {
  _props.propSetInt(kOfxImageEffectPropSupportsTiles, v);
}
void ClipDescriptor::setIsMask(bool v) {
  _props.propSetInt(kOfxImageClipPropIsMask, v);
}
void ClipDescriptor::setOptional(bool v) {
  _props.propSetInt(kOfxImageClipPropOptional, v);
}

// ------------------------------------------------------------------- instance

ImageEffect::ImageEffect(OfxImageEffectHandle handle)
    : _handle(handle), _props(effectProps(handle)) {
  setParamSetHandle(effectParams(handle));
  std::string context = _props.propGetString(kOfxImageEffectPropContext, 0, false);
  _context = context.empty() ? eContextNone : mapContextStringToEnum(context);
  _props.propSetPointer(kOfxPropInstanceData, this, 0, false);
  Private::registerInstance(handle, this);
}

ImageEffect::~ImageEffect() {
  Private::unregisterInstance(_handle, this);
  if (Private::gPropSuite) _props.propSetPointer(kOfxPropInstanceData, nullptr, 0, false);
}

Clip* ImageEffect::fetchClip(const std::string& name) {
  auto it = _clips.find(name);
  if (it != _clips.end()) return it->second.get();
  OfxImageClipHandle clip = nullptr;
  OfxPropertySetHandle props = nullptr;
  check(Private::effectSuite().clipGetHandle(_handle, name.c_str(), &clip, &props),
        "no clip '" + name + "'");
  auto c = std::make_unique<Clip>(this, name, clip, props);
  Clip* raw = c.get();
  _clips.emplace(name, std::move(c));
  return raw;
}

Message::MessageReplyEnum ImageEffect::sendMessage(Message::MessageTypeEnum type,
                                                   const std::string& id, const std::string& text) {
  if (!Private::gMessageSuite) throwHostMissingSuiteException(kOfxMessageSuite);
  // The text goes as the argument of a fixed "%s": a '%' in it (a file name,
  // a percentage) is shown as typed and never read as a conversion.
  OfxStatus st =
      Private::gMessageSuite->message(static_cast<void*>(_handle), mapMessageTypeEnumToString(type),
                                      id.c_str(), "%s", text.c_str());
  switch (st) {
    case kOfxStatOK:
      return eMessageReplyOK;
    case kOfxStatReplyYes:
      return eMessageReplyYes;
    case kOfxStatReplyNo:
      return eMessageReplyNo;
    default:
      return eMessageReplyFailed;
  }
}

bool ImageEffect::abort() const {
  return Private::effectSuite().abort(_handle) != 0;
}

bool ImageEffect::isIdentity(const IsIdentityArguments&, Clip*&, double&) {
  return false;
}
void ImageEffect::changedParam(const InstanceChangedArgs&, const std::string&) {}
void ImageEffect::changedClip(const InstanceChangedArgs&, const std::string&) {}

}  // namespace OFX
