// A bundle of small image-effect plug-ins that differ from ours where the
// OpenFX standard leaves plug-ins a choice, to check that the host follows
// the standard rather than our plug-in's habits. Each copies Source to
// Output and logs what the render was given:
//   "render cuda=<absent|0|1> stream=<absent|null|set>"
//
//   0 test.pallisund.NoCuda     CUDA render "false" (stream "true")
//   1 test.pallisund.NoStream   CUDA render "true", stream "false"
//   2 test.pallisund.Streams    CUDA render "true", stream "true"
//   3 test.pallisund.ByteOnly   8-bit images only
//   4 test.pallisund.RgbOnly    RGB clips only
//   5 test.pallisund.Chatty     prints to standard output in every action
//   6 test.pallisund.FilterOnly the Filter context only
//   7 test.pallisund.GeneralOnly the General context only
//   8 test.pallisund.GeneratorOnly the Generator context only
//   9 test.pallisund.TwoInputs  General, with a required second input "Background"
//  10 test.pallisund.Matted     an optional second input "Matte"; its render also
//                               logs "Matte connected=<0|1>"
//  11 test.pallisund.Spots      positions and sizes given as fractions of the
//                               project; its render also logs what it reads:
//                               "spots centre=X,Y size=S spot=X,Y reach=R plain=X,Y"
//  12 test.pallisund.LoadFails  the load action returns kOfxStatErrValue
//  13 test.pallisund.Fails      the action its string parameter Fail names
//                               returns kOfxStatErrValue
//  14 test.pallisund.DescribeFails the describe action returns kOfxStatErrValue
#include <ofxCore.h>
#include <ofxGPURender.h>
#include <ofxImageEffect.h>
#include <ofxMessage.h>
#include <ofxParam.h>
#include <ofxProperty.h>

#include <cuda_runtime.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

namespace {

struct Variant {
  const char* id;
  const char* cuda;
  const char* stream;
  const char* depth;
  const char* components;
  bool chatty;
  bool generalContext;
  bool filterContext = true;
  bool generatorContext = false;
  const char* extraClip = nullptr;  // a clip besides Source and Output
  bool extraOptional = false;
  bool spatial = false;         // defines and reads the position parameters
  const char* fails = nullptr;  // an action that fails; "Fail": the parameter says
};

constexpr Variant kVariants[] = {
    {"test.pallisund.NoCuda", "false", "true", kOfxBitDepthFloat, kOfxImageComponentRGBA, false,
     true},
    {"test.pallisund.NoStream", "true", "false", kOfxBitDepthFloat, kOfxImageComponentRGBA, false,
     true},
    {"test.pallisund.Streams", "true", "true", kOfxBitDepthFloat, kOfxImageComponentRGBA, false,
     true},
    {"test.pallisund.ByteOnly", "true", "true", kOfxBitDepthByte, kOfxImageComponentRGBA, false,
     true},
    {"test.pallisund.RgbOnly", "true", "true", kOfxBitDepthFloat, kOfxImageComponentRGB, false,
     true},
    {"test.pallisund.Chatty", "true", "true", kOfxBitDepthFloat, kOfxImageComponentRGBA, true,
     true},
    {"test.pallisund.FilterOnly", "true", "true", kOfxBitDepthFloat, kOfxImageComponentRGBA, false,
     false},
    {"test.pallisund.GeneralOnly", "true", "true", kOfxBitDepthFloat, kOfxImageComponentRGBA, false,
     true, false},
    {"test.pallisund.GeneratorOnly", "true", "true", kOfxBitDepthFloat, kOfxImageComponentRGBA,
     false, false, false, true},
    {"test.pallisund.TwoInputs", "true", "true", kOfxBitDepthFloat, kOfxImageComponentRGBA, false,
     true, false, false, "Background", false},
    {"test.pallisund.Matted", "true", "true", kOfxBitDepthFloat, kOfxImageComponentRGBA, false,
     true, true, false, "Matte", true},
    {"test.pallisund.Spots", "true", "true", kOfxBitDepthFloat, kOfxImageComponentRGBA, false, true,
     true, false, nullptr, false, true},
    {"test.pallisund.LoadFails", "true", "true", kOfxBitDepthFloat, kOfxImageComponentRGBA, false,
     true, true, false, nullptr, false, false, kOfxActionLoad},
    {"test.pallisund.Fails", "true", "true", kOfxBitDepthFloat, kOfxImageComponentRGBA, false, true,
     true, false, nullptr, false, false, "Fail"},
    {"test.pallisund.DescribeFails", "true", "true", kOfxBitDepthFloat, kOfxImageComponentRGBA,
     false, true, true, false, nullptr, false, false, kOfxActionDescribe},
};
constexpr int kCount = sizeof kVariants / sizeof kVariants[0];

OfxHost* gHost = nullptr;
const OfxPropertySuiteV1* gProp = nullptr;
const OfxImageEffectSuiteV1* gEffect = nullptr;
const OfxMessageSuiteV1* gMessage = nullptr;
const OfxParameterSuiteV1* gParam = nullptr;

void setHost(OfxHost* host) {
  gHost = host;
}

OfxStatus load() {
  if (!gHost) return kOfxStatErrMissingHostFeature;
  gProp =
      static_cast<const OfxPropertySuiteV1*>(gHost->fetchSuite(gHost->host, kOfxPropertySuite, 1));
  gEffect = static_cast<const OfxImageEffectSuiteV1*>(
      gHost->fetchSuite(gHost->host, kOfxImageEffectSuite, 1));
  gMessage =
      static_cast<const OfxMessageSuiteV1*>(gHost->fetchSuite(gHost->host, kOfxMessageSuite, 1));
  gParam = static_cast<const OfxParameterSuiteV1*>(
      gHost->fetchSuite(gHost->host, kOfxParameterSuite, 1));
  return gProp && gEffect && gMessage && gParam ? kOfxStatOK : kOfxStatErrMissingHostFeature;
}

OfxParamHandle param(OfxImageEffectHandle effect, const char* name) {
  OfxParamSetHandle set = nullptr;
  gEffect->getParamSet(effect, &set);
  OfxParamHandle p = nullptr;
  gParam->paramGetHandle(set, name, &p, nullptr);
  return p;
}

OfxPropertySetHandle define(OfxImageEffectHandle effect, const char* type, const char* name,
                            const char* doubleType, const char* defaultCoordinates) {
  OfxParamSetHandle set = nullptr;
  gEffect->getParamSet(effect, &set);
  OfxPropertySetHandle p = nullptr;
  gParam->paramDefine(set, type, name, &p);
  if (doubleType) gProp->propSetString(p, kOfxParamPropDoubleType, 0, doubleType);
  if (defaultCoordinates)
    gProp->propSetString(p, kOfxParamPropDefaultCoordinateSystem, 0, defaultCoordinates);
  return p;
}

// Positions and sizes of every kind the host scales: canonical values with
// normalised defaults (Centre, Size), values that stay normalised (Spot,
// Reach), and a canonical default (Plain).
void defineSpatial(OfxImageEffectHandle effect) {
  OfxPropertySetHandle p = define(effect, kOfxParamTypeDouble2D, "Centre",
                                  kOfxParamDoubleTypeXYAbsolute, kOfxParamCoordinatesNormalised);
  const double centre[] = {0.25, 0.75};
  gProp->propSetDoubleN(p, kOfxParamPropDefault, 2, centre);
  p = define(effect, kOfxParamTypeDouble, "Size", kOfxParamDoubleTypeY,
             kOfxParamCoordinatesNormalised);
  gProp->propSetDouble(p, kOfxParamPropDefault, 0, 0.5);
  p = define(effect, kOfxParamTypeDouble2D, "Spot", kOfxParamDoubleTypeNormalisedXYAbsolute,
             nullptr);
  const double spot[] = {0.75, 0.25};
  gProp->propSetDoubleN(p, kOfxParamPropDefault, 2, spot);
  p = define(effect, kOfxParamTypeDouble, "Reach", kOfxParamDoubleTypeNormalisedX, nullptr);
  gProp->propSetDouble(p, kOfxParamPropDefault, 0, 0.5);
  p = define(effect, kOfxParamTypeDouble2D, "Plain", kOfxParamDoubleTypeXYAbsolute, nullptr);
  const double plain[] = {6.0, 1.5};
  gProp->propSetDoubleN(p, kOfxParamPropDefault, 2, plain);
}

std::string spatialLine(OfxImageEffectHandle effect) {
  double cx = 0, cy = 0, size = 0, sx = 0, sy = 0, reach = 0, px = 0, py = 0;
  gParam->paramGetValue(param(effect, "Centre"), &cx, &cy);
  gParam->paramGetValue(param(effect, "Size"), &size);
  gParam->paramGetValue(param(effect, "Spot"), &sx, &sy);
  gParam->paramGetValue(param(effect, "Reach"), &reach);
  gParam->paramGetValue(param(effect, "Plain"), &px, &py);
  char buf[256];
  std::snprintf(buf, sizeof buf, "spots centre=%g,%g size=%g spot=%g,%g reach=%g plain=%g,%g", cx,
                cy, size, sx, sy, reach, px, py);
  return buf;
}

OfxStatus describe(const Variant& v, OfxImageEffectHandle effect) {
  OfxPropertySetHandle props = nullptr;
  gEffect->getPropertySet(effect, &props);
  gProp->propSetString(props, kOfxPropLabel, 0, v.id);
  int contexts = 0;
  if (v.filterContext)
    gProp->propSetString(props, kOfxImageEffectPropSupportedContexts, contexts++,
                         kOfxImageEffectContextFilter);
  if (v.generalContext)
    gProp->propSetString(props, kOfxImageEffectPropSupportedContexts, contexts++,
                         kOfxImageEffectContextGeneral);
  if (v.generatorContext)
    gProp->propSetString(props, kOfxImageEffectPropSupportedContexts, contexts++,
                         kOfxImageEffectContextGenerator);
  gProp->propSetString(props, kOfxImageEffectPropSupportedPixelDepths, 0, v.depth);
  gProp->propSetString(props, kOfxImageEffectPropCudaRenderSupported, 0, v.cuda);
  return gProp->propSetString(props, kOfxImageEffectPropCudaStreamSupported, 0, v.stream);
}

OfxStatus describeInContext(const Variant& v, OfxImageEffectHandle effect) {
  for (const char* clip : {kOfxImageEffectSimpleSourceClipName, kOfxImageEffectOutputClipName}) {
    OfxPropertySetHandle c = nullptr;
    gEffect->clipDefine(effect, clip, &c);
    gProp->propSetString(c, kOfxImageEffectPropSupportedComponents, 0, v.components);
  }
  if (v.extraClip) {
    OfxPropertySetHandle c = nullptr;
    gEffect->clipDefine(effect, v.extraClip, &c);
    gProp->propSetString(c, kOfxImageEffectPropSupportedComponents, 0, v.components);
    gProp->propSetInt(c, kOfxImageClipPropOptional, 0, v.extraOptional ? 1 : 0);
  }
  if (v.spatial) defineSpatial(effect);
  if (v.fails && std::strcmp(v.fails, "Fail") == 0)
    define(effect, kOfxParamTypeString, "Fail", nullptr, nullptr);
  return kOfxStatOK;
}

// Whether the action fails: the variant's own, or the one its Fail
// parameter names (read in the actions of an instance only).
bool fails(const Variant& v, OfxImageEffectHandle effect, const std::string& action) {
  if (!v.fails) return false;
  if (std::strcmp(v.fails, "Fail") != 0) return action == v.fails;
  for (const char* a : {kOfxActionCreateInstance, kOfxActionInstanceChanged,
                        kOfxImageEffectActionIsIdentity, kOfxImageEffectActionBeginSequenceRender,
                        kOfxImageEffectActionRender, kOfxImageEffectActionEndSequenceRender}) {
    if (action != a) continue;
    const char* named = nullptr;
    gParam->paramGetValue(param(effect, "Fail"), &named);
    return named && action == named;
  }
  return false;
}

struct Image {
  OfxPropertySetHandle handle = nullptr;
  char* data = nullptr;
  int bounds[4] = {0, 0, 0, 0};
  int rowBytes = 0;
};

OfxStatus fetch(OfxImageEffectHandle effect, const char* name, double time, Image& img) {
  OfxImageClipHandle clip = nullptr;
  if (gEffect->clipGetHandle(effect, name, &clip, nullptr) != kOfxStatOK) return kOfxStatFailed;
  if (gEffect->clipGetImage(clip, time, nullptr, &img.handle) != kOfxStatOK) return kOfxStatFailed;
  void* data = nullptr;
  gProp->propGetPointer(img.handle, kOfxImagePropData, 0, &data);
  img.data = static_cast<char*>(data);
  gProp->propGetIntN(img.handle, kOfxImagePropBounds, 4, img.bounds);
  gProp->propGetInt(img.handle, kOfxImagePropRowBytes, 0, &img.rowBytes);
  return kOfxStatOK;
}

OfxStatus render(const Variant& v, OfxImageEffectHandle effect, OfxPropertySetHandle in) {
  double time = 0.0;
  gProp->propGetDouble(in, kOfxPropTime, 0, &time);
  int cuda = 0;
  void* stream = nullptr;
  const bool hasCuda =
      gProp->propGetInt(in, kOfxImageEffectPropCudaEnabled, 0, &cuda) == kOfxStatOK;
  const bool hasStream =
      gProp->propGetPointer(in, kOfxImageEffectPropCudaStream, 0, &stream) == kOfxStatOK;
  const std::string line = std::string("render cuda=") +
                           (hasCuda ? std::to_string(cuda) : "absent") +
                           " stream=" + (hasStream ? (stream ? "set" : "null") : "absent");
  gMessage->message(effect, kOfxMessageLog, "variant", "%s", line.c_str());
  if (v.extraClip) {
    OfxPropertySetHandle c = nullptr;
    int connected = -1;
    gEffect->clipGetHandle(effect, v.extraClip, nullptr, &c);
    gProp->propGetInt(c, kOfxImageClipPropConnected, 0, &connected);
    gMessage->message(effect, kOfxMessageLog, "variant", "%s connected=%d", v.extraClip, connected);
  }
  if (v.spatial)
    gMessage->message(effect, kOfxMessageLog, "variant", "%s", spatialLine(effect).c_str());

  Image src, dst;
  if (fetch(effect, kOfxImageEffectOutputClipName, time, dst) != kOfxStatOK) return kOfxStatFailed;
  if (fetch(effect, kOfxImageEffectSimpleSourceClipName, time, src) != kOfxStatOK) {
    gEffect->clipReleaseImage(dst.handle);
    return kOfxStatFailed;
  }
  const size_t bytes = static_cast<size_t>(dst.rowBytes) * (dst.bounds[3] - dst.bounds[1]);
  // Device memory when CUDA rendering is on; in the CPU stand-in both kinds
  // of copy reach the same memory.
  if (cuda)
    cudaMemcpy(dst.data, src.data, bytes, cudaMemcpyDeviceToDevice);
  else
    std::memcpy(dst.data, src.data, bytes);
  gEffect->clipReleaseImage(src.handle);
  gEffect->clipReleaseImage(dst.handle);
  return kOfxStatOK;
}

template <int N>
OfxStatus mainEntry(const char* action, const void* handle, OfxPropertySetHandle in,
                    OfxPropertySetHandle) {
  const Variant& v = kVariants[N];
  if (v.chatty) {
    // Every way a plug-in reaches standard output.
    std::printf("chatty printf: %s\n", action);
    std::fflush(stdout);
    std::cout << "chatty cout: " << action << std::endl;
    const std::string raw = std::string("chatty write: ") + action + "\n";
    if (::write(STDOUT_FILENO, raw.data(), raw.size()) < 0) return kOfxStatFailed;
  }
  auto effect = static_cast<OfxImageEffectHandle>(const_cast<void*>(handle));
  const std::string a = action;
  if (a == kOfxActionLoad) {
    const OfxStatus st = load();
    return fails(v, effect, a) ? kOfxStatErrValue : st;
  }
  if (fails(v, effect, a)) return kOfxStatErrValue;
  if (a == kOfxActionDescribe) return describe(v, effect);
  if (a == kOfxImageEffectActionDescribeInContext) return describeInContext(v, effect);
  if (a == kOfxImageEffectActionRender) return render(v, effect, in);
  if (a == kOfxActionUnload || a == kOfxActionCreateInstance || a == kOfxActionDestroyInstance)
    return kOfxStatOK;
  return kOfxStatReplyDefault;
}

template <int... N>
struct Records {
  OfxPlugin plugins[sizeof...(N)] = {
      {kOfxImageEffectPluginApi, 1, kVariants[N].id, 1, 0, setHost, mainEntry<N>}...};
};
Records<0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14> gRecords;
static_assert(sizeof gRecords.plugins / sizeof gRecords.plugins[0] == kCount);

}  // namespace

extern "C" {
OfxExport int OfxGetNumberOfPlugins(void) {
  return kCount;
}
OfxExport OfxPlugin* OfxGetPlugin(int nth) {
  return nth >= 0 && nth < kCount ? &gRecords.plugins[nth] : nullptr;
}
}
