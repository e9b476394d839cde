// A tiny image-effect plug-in written against the raw OpenFX C API, used to
// test the headless host precisely. It defines one parameter of each kind the
// host supports and tells what it sees through log messages:
//   - instance-changed: "changed NAME REASON depth=N wrapped=W" (N counts
//     nested instance-changed calls, W is 1 inside begin/end instance-changed);
//   - a user edit of Count writes Gain = Count * 0.25; of Mode writes Path;
//     pressing Ask asks "Proceed?" and writes Flag from the answer; pressing
//     Echo logs the values it reads at the change's time;
//   - create-instance logs "create count=N" and writes Path = "created"; when
//     Count is 10 it writes Path = "half-made" and fails;
//   - is-identity answers Source when Gain is 1 at the action's time;
//   - render copies Source to Output row by row with cudaMemcpy and logs what
//     it was given; Overrun bytes are then written past the output's end;
//     Lift, read at the render's own time, is added to red, green and blue.
#include <ofxCore.h>
#include <ofxGPURender.h>
#include <ofxImageEffect.h>
#include <ofxMessage.h>
#include <ofxMultiThread.h>
#include <ofxParam.h>
#include <ofxProperty.h>

#include <cuda_runtime.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Set by setHost before the load action; load answers missing host feature while it is still null.
// The six suite pointers below are filled once by load and read by every later action.
OfxHost* gHost = nullptr;
const OfxPropertySuiteV1* gProp = nullptr;
const OfxParameterSuiteV1* gParam = nullptr;
const OfxImageEffectSuiteV1* gEffect = nullptr;
const OfxMessageSuiteV1* gMessage = nullptr;
const OfxMemorySuiteV1* gMemory = nullptr;
const OfxMultiThreadSuiteV1* gThread = nullptr;

// It is thread_local, so the depth logged counts only the instance-changed calls nested on the
// calling thread. A parameter write made inside a handler that makes the host call back in on the
// same thread logs depth=2.
thread_local int tChangeDepth = 0;
// Raised by begin-instance-changed and lowered by end-instance-changed, with one counter for all
// instances; any value above zero logs as wrapped=1.
int gWrapped = 0;

void setHost(OfxHost* host) {
  gHost = host;
}

// The text is passed as the argument of a "%s" format, so a '%' inside it is printed rather than
// read as a directive.
void log(OfxImageEffectHandle effect, const std::string& text) {
  gMessage->message(effect, kOfxMessageLog, "fixture", "%s", text.c_str());
}

// Statuses from both lookups are ignored, so an unknown name gives a null handle rather than an
// error.
OfxParamHandle param(OfxImageEffectHandle effect, const char* name) {
  OfxParamSetHandle set = nullptr;
  gEffect->getParamSet(effect, &set);
  OfxParamHandle p = nullptr;
  gParam->paramGetHandle(set, name, &p, nullptr);
  return p;
}

// Fetches version 1 of each suite and succeeds only if all six came back non-null.
OfxStatus load() {
  if (!gHost) return kOfxStatErrMissingHostFeature;
  gProp =
      static_cast<const OfxPropertySuiteV1*>(gHost->fetchSuite(gHost->host, kOfxPropertySuite, 1));
  gParam = static_cast<const OfxParameterSuiteV1*>(
      gHost->fetchSuite(gHost->host, kOfxParameterSuite, 1));
  gEffect = static_cast<const OfxImageEffectSuiteV1*>(
      gHost->fetchSuite(gHost->host, kOfxImageEffectSuite, 1));
  gMessage =
      static_cast<const OfxMessageSuiteV1*>(gHost->fetchSuite(gHost->host, kOfxMessageSuite, 1));
  gMemory =
      static_cast<const OfxMemorySuiteV1*>(gHost->fetchSuite(gHost->host, kOfxMemorySuite, 1));
  gThread = static_cast<const OfxMultiThreadSuiteV1*>(
      gHost->fetchSuite(gHost->host, kOfxMultiThreadSuite, 1));
  return gProp && gParam && gEffect && gMessage && gMemory && gThread
             ? kOfxStatOK
             : kOfxStatErrMissingHostFeature;
}

// The status returned is that of the last property set only; the earlier sets are not checked.
OfxStatus describe(OfxImageEffectHandle effect) {
  OfxPropertySetHandle props = nullptr;
  gEffect->getPropertySet(effect, &props);
  gProp->propSetString(props, kOfxPropLabel, 0, "Host Fixture");
  gProp->propSetString(props, kOfxImageEffectPropSupportedContexts, 0,
                       kOfxImageEffectContextFilter);
  gProp->propSetString(props, kOfxImageEffectPropSupportedContexts, 1,
                       kOfxImageEffectContextGeneral);
  gProp->propSetString(props, kOfxImageEffectPropSupportedPixelDepths, 0, kOfxBitDepthFloat);
  gProp->propSetInt(props, kOfxImageEffectPropSupportsTiles, 0, 0);
  gProp->propSetString(props, kOfxImageEffectPropCudaStreamSupported, 0, "true");
  return gProp->propSetString(props, kOfxImageEffectPropCudaRenderSupported, 0, "true");
}

OfxPropertySetHandle define(OfxParamSetHandle set, const char* type, const char* name) {
  OfxPropertySetHandle p = nullptr;
  gParam->paramDefine(set, type, name, &p);
  return p;
}

// Both clips accept RGBA only, which is what lets render compare source and output components
// directly.
OfxStatus describeInContext(OfxImageEffectHandle effect) {
  for (const char* clip : {kOfxImageEffectSimpleSourceClipName, kOfxImageEffectOutputClipName}) {
    OfxPropertySetHandle c = nullptr;
    gEffect->clipDefine(effect, clip, &c);
    gProp->propSetString(c, kOfxImageEffectPropSupportedComponents, 0, kOfxImageComponentRGBA);
  }
  OfxParamSetHandle set = nullptr;
  gEffect->getParamSet(effect, &set);

  // Gain defaults to exactly 1, so isIdentity answers Source on an instance whose Gain was never
  // changed.
  OfxPropertySetHandle p = define(set, kOfxParamTypeDouble, "Gain");
  gProp->propSetDouble(p, kOfxParamPropDefault, 0, 1.0);
  gProp->propSetDouble(p, kOfxParamPropMin, 0, 0.0);
  gProp->propSetDouble(p, kOfxParamPropMax, 0, 2.0);
  gProp->propSetString(p, kOfxParamPropHint, 0, "How much");
  gProp->propSetInt(p, kOfxParamPropDigits, 0, 3);

  // 10 is both Count's maximum and the value createInstance treats as failure.
  p = define(set, kOfxParamTypeInteger, "Count");
  gProp->propSetInt(p, kOfxParamPropDefault, 0, 3);
  gProp->propSetInt(p, kOfxParamPropMin, 0, 0);
  gProp->propSetInt(p, kOfxParamPropMax, 0, 10);

  define(set, kOfxParamTypeBoolean, "Flag");

  // The default 1 is an index into the options, so Mode starts on "B".
  p = define(set, kOfxParamTypeChoice, "Mode");
  const char* options[] = {"A", "B", "C"};
  gProp->propSetStringN(p, kOfxParamPropChoiceOption, 3, options);
  gProp->propSetInt(p, kOfxParamPropDefault, 0, 1);

  p = define(set, kOfxParamTypeString, "Path");
  gProp->propSetString(p, kOfxParamPropDefault, 0, "none");

  p = define(set, kOfxParamTypeDouble2D, "Offset");
  const double offset[] = {0.5, -0.5};
  gProp->propSetDoubleN(p, kOfxParamPropDefault, 2, offset);

  // Hidden and disabled, so only a direct set of the value turns on the write past the output in
  // render.
  p = define(set, kOfxParamTypeInteger, "Overrun");
  gProp->propSetInt(p, kOfxParamPropMax, 0, 4096);
  gProp->propSetInt(p, kOfxParamPropSecret, 0, 1);
  gProp->propSetInt(p, kOfxParamPropEnabled, 0, 0);

  // Lift gets no default or range here; render adds it to red, green and blue.
  define(set, kOfxParamTypeDouble, "Lift");

  define(set, kOfxParamTypePushButton, "Ask");
  define(set, kOfxParamTypePushButton, "Echo");

  // Only four parameters are placed on the page; the others are defined but belong to no page.
  p = define(set, kOfxParamTypePage, "Controls");
  const char* children[] = {"Gain", "Count", "Flag", "Mode"};
  return gProp->propSetStringN(p, kOfxParamPropPageChild, 4, children);
}

// Count is read with no time argument. The status of the Path write is returned, except that Count
// 10 returns failed even after Path has been set to "half-made".
OfxStatus createInstance(OfxImageEffectHandle effect) {
  int count = 0;
  gParam->paramGetValue(param(effect, "Count"), &count);
  log(effect, "create count=" + std::to_string(count));
  // Count 10 lets tests see a create that fails after it has written.
  const OfxStatus st =
      gParam->paramSetValue(param(effect, "Path"), count == 10 ? "half-made" : "created");
  return count == 10 ? kOfxStatFailed : st;
}

// Every call logs, whatever the reason, but only user-edited changes write anything. A write made
// here may bring the host back into this function, which the depth counter shows.
OfxStatus instanceChanged(OfxImageEffectHandle effect, OfxPropertySetHandle in) {
  char* name = nullptr;
  char* reason = nullptr;
  double time = 0.0;
  gProp->propGetString(in, kOfxPropName, 0, &name);
  gProp->propGetString(in, kOfxPropChangeReason, 0, &reason);
  gProp->propGetDouble(in, kOfxPropTime, 0, &time);
  // Copied into strings so that the comparisons below compare contents with the constants, not
  // pointers.
  const std::string n = name, r = reason;

  ++tChangeDepth;
  log(effect, "changed " + n + " " + r + " depth=" + std::to_string(tChangeDepth) +
                  " wrapped=" + std::to_string(gWrapped > 0 ? 1 : 0));
  OfxStatus st = kOfxStatOK;
  if (r == kOfxChangeUserEdited) {
    if (n == "Count") {
      int count = 0;
      // Count is read at the change's own time, so Count 6 there gives Gain 6 × 0.25 = 1.5.
      gParam->paramGetValueAtTime(param(effect, "Count"), time, &count);
      st = gParam->paramSetValue(param(effect, "Gain"), count * 0.25);
    } else if (n == "Mode") {
      int mode = 0;
      gParam->paramGetValueAtTime(param(effect, "Mode"), time, &mode);
      // The option index is written as text: index 2 gives Path "mode2".
      st = gParam->paramSetValue(param(effect, "Path"), ("mode" + std::to_string(mode)).c_str());
    } else if (n == "Ask") {
      // Yes sets Flag to 1, no sets it to 0; any other reply posts an error message and leaves st
      // at OK.
      const OfxStatus reply = gMessage->message(effect, kOfxMessageQuestion, "", "%s", "Proceed?");
      if (reply == kOfxStatReplyYes)
        st = gParam->paramSetValue(param(effect, "Flag"), 1);
      else if (reply == kOfxStatReplyNo)
        st = gParam->paramSetValue(param(effect, "Flag"), 0);
      else
        gMessage->message(effect, kOfxMessageError, "", "%s", "question failed");
    } else if (n == "Echo") {
      // Only Gain is read at the change's time; Mode, Path and Offset are read without a time.
      double gain = 0.0, ox = 0.0, oy = 0.0;
      int mode = 0;
      const char* path = nullptr;
      gParam->paramGetValueAtTime(param(effect, "Gain"), time, &gain);
      gParam->paramGetValue(param(effect, "Mode"), &mode);
      gParam->paramGetValue(param(effect, "Path"), &path);
      gParam->paramGetValue(param(effect, "Offset"), &ox, &oy);
      char buf[256];
      std::snprintf(buf, sizeof buf, "echo gain=%g mode=%d path=%s offset=%g,%g", gain, mode, path,
                    ox, oy);
      log(effect, buf);
    }
  }
  // No branch returns early, so this decrement always pairs with the increment above.
  --tChangeDepth;
  return st;
}

// Answers default, meaning render normally, unless Gain at the action's time is exactly 1. With
// keys 0, 1, 0 at times 0, 4 and 8, only time 4 is identity.
OfxStatus isIdentity(OfxImageEffectHandle effect, OfxPropertySetHandle in,
                     OfxPropertySetHandle out) {
  double time = 0.0, gain = 0.0;
  gProp->propGetDouble(in, kOfxPropTime, 0, &time);
  gParam->paramGetValueAtTime(param(effect, "Gain"), time, &gain);
  if (gain != 1.0) return kOfxStatReplyDefault;
  return gProp->propSetString(out, kOfxPropName, 0, kOfxImageEffectSimpleSourceClipName);
}

// Bounds are x1, y1, x2, y2 in pixels. The handle has to be given back with clipReleaseImage.
struct Image {
  OfxPropertySetHandle handle = nullptr;
  char* data = nullptr;
  int bounds[4] = {0, 0, 0, 0};
  int rowBytes = 0;
  double scale[2] = {1.0, 1.0};
  std::string depth, components;
};

// Property statuses are not checked once the image is obtained. The strings are copied at once
// because s is reused for both reads.
OfxStatus fetch(OfxImageEffectHandle effect, const char* clipName, double time, Image& img) {
  OfxImageClipHandle clip = nullptr;
  if (gEffect->clipGetHandle(effect, clipName, &clip, nullptr) != kOfxStatOK) return kOfxStatFailed;
  OfxStatus st = gEffect->clipGetImage(clip, time, nullptr, &img.handle);
  if (st != kOfxStatOK) return st;
  void* data = nullptr;
  char* s = nullptr;
  gProp->propGetPointer(img.handle, kOfxImagePropData, 0, &data);
  img.data = static_cast<char*>(data);
  gProp->propGetIntN(img.handle, kOfxImagePropBounds, 4, img.bounds);
  gProp->propGetInt(img.handle, kOfxImagePropRowBytes, 0, &img.rowBytes);
  gProp->propGetDoubleN(img.handle, kOfxImageEffectPropRenderScale, 2, img.scale);
  gProp->propGetString(img.handle, kOfxImageEffectPropPixelDepth, 0, &s);
  img.depth = s;
  gProp->propGetString(img.handle, kOfxImageEffectPropComponents, 0, &s);
  img.components = s;
  return kOfxStatOK;
}

// The stream stays null when the property cannot be read. Output is fetched first; if that fails,
// nothing is held and the function returns at once.
OfxStatus render(OfxImageEffectHandle effect, OfxPropertySetHandle in) {
  double time = 0.0, scale[2] = {1.0, 1.0};
  int window[4] = {0, 0, 0, 0}, cuda = 0;
  void* stream = nullptr;
  gProp->propGetDouble(in, kOfxPropTime, 0, &time);
  gProp->propGetIntN(in, kOfxImageEffectPropRenderWindow, 4, window);
  gProp->propGetDoubleN(in, kOfxImageEffectPropRenderScale, 2, scale);
  gProp->propGetInt(in, kOfxImageEffectPropCudaEnabled, 0, &cuda);
  if (gProp->propGetPointer(in, kOfxImageEffectPropCudaStream, 0, &stream) != kOfxStatOK)
    stream = nullptr;

  Image dst, src;
  OfxStatus st = fetch(effect, kOfxImageEffectOutputClipName, time, dst);
  if (st != kOfxStatOK) return kOfxStatFailed;
  // The source status is checked only after the log line, so a failed source fetch logs its
  // rowBytes as -1.
  st = fetch(effect, kOfxImageEffectSimpleSourceClipName, time, src);
  char buf[256];
  std::snprintf(buf, sizeof buf, "render window=%d,%d,%d,%d cuda=%d stream=%p rowBytes=%d,%d",
                window[0], window[1], window[2], window[3], cuda, stream,
                st == kOfxStatOK ? src.rowBytes : -1, dst.rowBytes);
  log(effect, buf);
  // Only the output is released here, since no source image was obtained.
  if (st != kOfxStatOK) {
    gEffect->clipReleaseImage(dst.handle);
    return kOfxStatFailed;
  }
  OfxStatus result = kOfxStatOK;
  // Checked in order: a scale mismatch fails, then a depth or components mismatch gives an
  // image-format error, then CUDA not enabled gives unsupported. Both images are still released
  // below.
  if (src.scale[0] != scale[0] || src.scale[1] != scale[1])
    result = kOfxStatFailed;
  else if (src.depth != dst.depth || src.components != dst.components)
    result = kOfxStatErrImageFormat;
  else if (!cuda)
    result = kOfxStatErrUnsupported;
  if (result == kOfxStatOK) {
    // 16 bytes per pixel is four float channels. With width 37 each copy is 592 bytes, or the
    // source row length if that is shorter.
    const int width = dst.bounds[2] - dst.bounds[0];
    const int bytes = std::min(width * 16, src.rowBytes);
    // Output rows outside the source's vertical bounds are skipped and left as they were. Each row
    // offset is taken from that image's own y1.
    for (int y = dst.bounds[1]; y < dst.bounds[3]; ++y) {
      if (y < src.bounds[1] || y >= src.bounds[3]) continue;
      cudaMemcpy(dst.data + static_cast<long>(y - dst.bounds[1]) * dst.rowBytes,
                 src.data + static_cast<long>(y - src.bounds[1]) * src.rowBytes, bytes,
                 cudaMemcpyDeviceToDevice);
    }
    // Read without a time argument, so which key value it gives depends on the time the host takes
    // as current for this call.
    double lift = 0.0;
    gParam->paramGetValue(param(effect, "Lift"), &lift);
    // Applied only when Lift is non-zero and the output is float RGBA. The whole output is brought
    // to host memory, every float whose index mod 4 is 3 (alpha) is skipped, and the result is
    // copied back.
    if (lift != 0.0 && dst.depth == kOfxBitDepthFloat && dst.components == kOfxImageComponentRGBA) {
      const size_t size = static_cast<size_t>(dst.rowBytes) * (dst.bounds[3] - dst.bounds[1]);
      std::vector<float> pixels(size / sizeof(float));
      cudaMemcpy(pixels.data(), dst.data, size, cudaMemcpyDeviceToHost);
      for (size_t k = 0; k < pixels.size(); ++k)
        if (k % 4 != 3) pixels[k] += static_cast<float>(lift);
      cudaMemcpy(dst.data, pixels.data(), size, cudaMemcpyHostToDevice);
    }
    int overrun = 0;
    gParam->paramGetValue(param(effect, "Overrun"), &overrun);
    if (overrun > 0) {
      // size is the byte length of all output rows, so the fill begins right after the last row:
      // rowBytes 592 × 23 rows starts at offset 13616.
      const long size = static_cast<long>(dst.rowBytes) * (dst.bounds[3] - dst.bounds[1]);
      cudaMemset(dst.data + size, 0, static_cast<size_t>(overrun));
    }
  }
  // Both images are released on every path that reaches this point, whatever the result.
  gEffect->clipReleaseImage(src.handle);
  gEffect->clipReleaseImage(dst.handle);
  return result;
}

// Dispatches on the action string. The handle is cast to an effect for every action, and actions
// not listed reply default.
OfxStatus mainEntry(const char* action, const void* handle, OfxPropertySetHandle in,
                    OfxPropertySetHandle out) {
  auto effect = static_cast<OfxImageEffectHandle>(const_cast<void*>(handle));
  const std::string a = action;
  if (a == kOfxActionLoad) return load();
  if (a == kOfxActionUnload) return kOfxStatOK;
  if (a == kOfxActionDescribe) return describe(effect);
  if (a == kOfxImageEffectActionDescribeInContext) return describeInContext(effect);
  if (a == kOfxActionCreateInstance) return createInstance(effect);
  if (a == kOfxActionDestroyInstance) return kOfxStatOK;
  // Begin and end only move the shared counter; nothing is kept per instance.
  if (a == kOfxActionBeginInstanceChanged) {
    ++gWrapped;
    return kOfxStatOK;
  }
  if (a == kOfxActionEndInstanceChanged) {
    --gWrapped;
    return kOfxStatOK;
  }
  if (a == kOfxActionInstanceChanged) return instanceChanged(effect, in);
  if (a == kOfxImageEffectActionIsIdentity) return isIdentity(effect, in, out);
  if (a == kOfxImageEffectActionRender) return render(effect, in);
  return kOfxStatReplyDefault;
}

// Image-effect API version 1, the plug-in's identifier, plug-in version 1.0, and the two entry
// functions above.
OfxPlugin gPlugin = {
    kOfxImageEffectPluginApi, 1, "test.pallisund.HostFixture", 1, 0, setHost, mainEntry};

}  // namespace

extern "C" {
OfxExport int OfxGetNumberOfPlugins(void) {
  return 1;
}
// Only index 0 names a plug-in; any other index gives null.
OfxExport OfxPlugin* OfxGetPlugin(int nth) {
  return nth == 0 ? &gPlugin : nullptr;
}
}
