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
#include <ofxCore.h>
#include <ofxGPURender.h>
#include <ofxImageEffect.h>
#include <ofxMessage.h>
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
};
constexpr int kCount = sizeof kVariants / sizeof kVariants[0];

OfxHost* gHost = nullptr;
const OfxPropertySuiteV1* gProp = nullptr;
const OfxImageEffectSuiteV1* gEffect = nullptr;
const OfxMessageSuiteV1* gMessage = nullptr;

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
  return gProp && gEffect && gMessage ? kOfxStatOK : kOfxStatErrMissingHostFeature;
}

OfxStatus describe(const Variant& v, OfxImageEffectHandle effect) {
  OfxPropertySetHandle props = nullptr;
  gEffect->getPropertySet(effect, &props);
  gProp->propSetString(props, kOfxPropLabel, 0, v.id);
  gProp->propSetString(props, kOfxImageEffectPropSupportedContexts, 0,
                       kOfxImageEffectContextFilter);
  if (v.generalContext)
    gProp->propSetString(props, kOfxImageEffectPropSupportedContexts, 1,
                         kOfxImageEffectContextGeneral);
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
  return kOfxStatOK;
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

OfxStatus render(OfxImageEffectHandle effect, OfxPropertySetHandle in) {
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
  if (a == kOfxActionLoad) return load();
  if (a == kOfxActionDescribe) return describe(v, effect);
  if (a == kOfxImageEffectActionDescribeInContext) return describeInContext(v, effect);
  if (a == kOfxImageEffectActionRender) return render(effect, in);
  if (a == kOfxActionUnload || a == kOfxActionCreateInstance || a == kOfxActionDestroyInstance)
    return kOfxStatOK;
  return kOfxStatReplyDefault;
}

template <int... N>
struct Records {
  OfxPlugin plugins[sizeof...(N)] = {
      {kOfxImageEffectPluginApi, 1, kVariants[N].id, 1, 0, setHost, mainEntry<N>}...};
};
Records<0, 1, 2, 3, 4, 5, 6> gRecords;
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
