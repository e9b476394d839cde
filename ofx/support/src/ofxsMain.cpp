// The binary's two exported functions, the plug-in records and the action
// dispatcher that turns every exception into a status.

#include "ofxsInternal.h"

#include <cstring>
#include <new>

namespace OFX {

namespace {

struct Registry {
  PluginFactoryArray factories;
  std::vector<OfxPlugin> records;
};

Registry buildRegistry() {
  Registry r;
  try {
    Plugin::getPluginIDs(r.factories);
  } catch (...) {
    // A plug-in whose registration fails offers nothing rather than
    // letting an exception into the host.
    r.factories.clear();
  }
  PluginFactoryArray kept;
  for (PluginFactory* f : r.factories)
    if (f) kept.push_back(f);
  r.factories = kept;
  r.records.reserve(r.factories.size());
  for (PluginFactory* f : r.factories) {
    OfxPlugin p{};
    p.pluginApi = kOfxImageEffectPluginApi;
    p.apiVersion = kOfxImageEffectPluginApiVersion;
    p.pluginIdentifier = f->getID().c_str();
    p.pluginVersionMajor = f->getMajorVersion();
    p.pluginVersionMinor = f->getMinorVersion();
    p.setHost = &Private::setHost;
    p.mainEntry = f->getMainEntry();
    r.records.push_back(p);
  }
  return r;
}

Registry& registry() {
  static Registry r = buildRegistry();
  return r;
}

PluginFactory* factoryFor(const char* uid) {
  if (!uid) return nullptr;
  for (PluginFactory* f : registry().factories)
    if (f->getUID() == uid) return f;
  return nullptr;
}

ImageEffect* instanceFor(const void* handle) {
  return Private::lookupInstance(static_cast<OfxImageEffectHandle>(const_cast<void*>(handle)));
}

OfxImageEffectHandle effectHandle(const void* handle) {
  if (!handle) throw Exception::Suite(kOfxStatErrBadHandle, "null effect handle");
  return static_cast<OfxImageEffectHandle>(const_cast<void*>(handle));
}

OfxPointD renderScale(const PropertySet& args) {
  OfxPointD s{1.0, 1.0};
  if (args.propGetDimension(kOfxImageEffectPropRenderScale, false) >= 2) {
    s.x = args.propGetDouble(kOfxImageEffectPropRenderScale, 0);
    s.y = args.propGetDouble(kOfxImageEffectPropRenderScale, 1);
  }
  return s;
}

OfxRectI renderWindow(const PropertySet& args) {
  OfxRectI w{};
  w.x1 = args.propGetInt(kOfxImageEffectPropRenderWindow, 0);
  w.y1 = args.propGetInt(kOfxImageEffectPropRenderWindow, 1);
  w.x2 = args.propGetInt(kOfxImageEffectPropRenderWindow, 2);
  w.y2 = args.propGetInt(kOfxImageEffectPropRenderWindow, 3);
  return w;
}

FieldEnum field(const PropertySet& args) {
  std::string f = args.propGetString(kOfxImageEffectPropFieldToRender, 0, false);
  if (f == kOfxImageFieldBoth) return eFieldBoth;
  if (f == kOfxImageFieldLower) return eFieldLower;
  if (f == kOfxImageFieldUpper) return eFieldUpper;
  return eFieldNone;
}

RenderArguments renderArguments(const PropertySet& in) {
  RenderArguments a;
  a.time = in.propGetDouble(kOfxPropTime);
  a.renderScale = renderScale(in);
  a.renderWindow = renderWindow(in);
  a.fieldToRender = field(in);
  a.renderQualityDraft = in.propGetInt(kOfxImageEffectPropRenderQualityDraft, 0, false) != 0;
  a.sequentialRenderStatus =
      in.propGetInt(kOfxImageEffectPropSequentialRenderStatus, 0, false) != 0;
  a.interactiveRenderStatus =
      in.propGetInt(kOfxImageEffectPropInteractiveRenderStatus, 0, false) != 0;
  // A host that knows nothing of a GPU API sets none of its properties.
  a.isEnabledOpenCLRender = in.propGetInt(kOfxImageEffectPropOpenCLEnabled, 0, false) != 0;
  a.isEnabledCudaRender = in.propGetInt(kOfxImageEffectPropCudaEnabled, 0, false) != 0;
  a.isEnabledMetalRender = in.propGetInt(kOfxImageEffectPropMetalEnabled, 0, false) != 0;
  if (a.isEnabledOpenCLRender)
    a.pOpenCLCmdQ = in.propGetPointer(kOfxImageEffectPropOpenCLCommandQueue, 0, false);
  if (a.isEnabledCudaRender)
    a.pCudaStream = in.propGetPointer(kOfxImageEffectPropCudaStream, 0, false);
  if (a.isEnabledMetalRender)
    a.pMetalCmdQ = in.propGetPointer(kOfxImageEffectPropMetalCommandQueue, 0, false);
  return a;
}

IsIdentityArguments identityArguments(const PropertySet& in) {
  IsIdentityArguments a;
  a.time = in.propGetDouble(kOfxPropTime);
  a.renderScale = renderScale(in);
  a.renderWindow = renderWindow(in);
  a.fieldToRender = field(in);
  return a;
}

InstanceChangeReason changeReason(const std::string& s) {
  if (s == kOfxChangeUserEdited) return eChangeUserEdit;
  if (s == kOfxChangePluginEdited) return eChangePluginEdit;
  if (s == kOfxChangeTime) return eChangeTime;
  throw Exception::Suite(kOfxStatErrValue, "unknown change reason '" + s + "'");
}

OfxStatus dispatch(PluginFactory& factory, const std::string& action, const void* handle,
                   OfxPropertySetHandle inArgs, OfxPropertySetHandle outArgs) {
  PropertySet in(inArgs), out(outArgs);

  if (action == kOfxActionLoad) {
    Private::loadAction();
    try {
      factory.load();
    } catch (...) {
      Private::unloadAction();
      throw;
    }
    return kOfxStatOK;
  }
  if (action == kOfxActionUnload) {
    try {
      factory.unload();
    } catch (...) {
      Private::unloadAction();
      throw;
    }
    Private::unloadAction();
    return kOfxStatOK;
  }
  if (action == kOfxActionDescribe) {
    ImageEffectDescriptor desc(effectHandle(handle));
    factory.describe(desc);
    return kOfxStatOK;
  }
  if (action == kOfxImageEffectActionDescribeInContext) {
    ImageEffectDescriptor desc(effectHandle(handle));
    ContextEnum context = mapContextStringToEnum(in.propGetString(kOfxImageEffectPropContext));
    factory.describeInContext(desc, context);
    return kOfxStatOK;
  }
  if (action == kOfxActionCreateInstance) {
    OfxImageEffectHandle h = effectHandle(handle);
    PropertySet props;
    OfxPropertySetHandle ph = nullptr;
    OfxStatus st = Private::effectSuite().getPropertySet(h, &ph);
    if (st != kOfxStatOK) throw Exception::Suite(st, "effect properties");
    props.propSetHandle(ph);
    ContextEnum context = mapContextStringToEnum(props.propGetString(kOfxImageEffectPropContext));
    ImageEffect* effect = factory.createInstance(h, context);
    return effect ? kOfxStatOK : kOfxStatFailed;
  }
  if (action == kOfxActionDestroyInstance) {
    delete instanceFor(handle);
    return kOfxStatOK;
  }
  if (action == kOfxImageEffectActionRender) {
    ImageEffect* effect = instanceFor(handle);
    effect->render(renderArguments(in));
    return kOfxStatOK;
  }
  if (action == kOfxImageEffectActionIsIdentity) {
    ImageEffect* effect = instanceFor(handle);
    IsIdentityArguments args = identityArguments(in);
    Clip* clip = nullptr;
    double time = args.time;
    if (effect->isIdentity(args, clip, time) && clip) {
      out.propSetString(kOfxPropName, clip->name());
      out.propSetDouble(kOfxPropTime, time);
      return kOfxStatOK;
    }
    return kOfxStatReplyDefault;
  }
  if (action == kOfxActionInstanceChanged) {
    ImageEffect* effect = instanceFor(handle);
    InstanceChangedArgs args;
    args.reason = changeReason(in.propGetString(kOfxPropChangeReason));
    args.time = in.propGetDouble(kOfxPropTime);
    args.renderScale = renderScale(in);
    std::string type = in.propGetString(kOfxPropType);
    std::string name = in.propGetString(kOfxPropName);
    if (type == kOfxTypeParameter)
      effect->changedParam(args, name);
    else if (type == kOfxTypeClip)
      effect->changedClip(args, name);
    return kOfxStatOK;
  }
  return kOfxStatReplyDefault;
}

}  // namespace

namespace Private {

OfxStatus mainEntryStr(const char* action, const void* handle, OfxPropertySetHandle inArgs,
                       OfxPropertySetHandle outArgs, const char* pluginUID) noexcept {
  try {
    PluginFactory* factory = factoryFor(pluginUID);
    if (!factory) return kOfxStatErrUnknown;
    if (!action) return kOfxStatErrValue;
    return dispatch(*factory, action, handle, inArgs, outArgs);
  } catch (const Exception::Suite& e) {
    return e.status();
  } catch (const Exception::HostInadequate&) {
    return kOfxStatErrMissingHostFeature;
  } catch (const std::bad_alloc&) {
    return kOfxStatErrMemory;
  } catch (...) {
    return kOfxStatFailed;
  }
}

}  // namespace Private
}  // namespace OFX

OfxExport int OfxGetNumberOfPlugins(void) {
  return int(OFX::registry().records.size());
}

OfxExport OfxPlugin* OfxGetPlugin(int nth) {
  OFX::Registry& r = OFX::registry();
  if (nth < 0 || size_t(nth) >= r.records.size()) return nullptr;
  return &r.records[size_t(nth)];
}
