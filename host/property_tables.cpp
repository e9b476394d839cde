#include "host/property_tables.h"

#include <ofxGPURender.h>
#include <ofxImageEffect.h>

#include <cfloat>
#include <climits>

namespace ofxhost {

std::vector<PropertyDef> effectDescriptorProps() {
  return {
      stringProp(kOfxPropType, 1, {kOfxTypeImageEffect}),
      stringProp(kOfxPropLabel, 1, {""}),
      stringProp(kOfxPropShortLabel, 1, {""}),
      stringProp(kOfxPropLongLabel, 1, {""}),
      intProp(kOfxPropVersion, 0),
      stringProp(kOfxPropVersionLabel, 1, {""}),
      stringProp(kOfxPropPluginDescription, 1, {""}),
      stringProp(kOfxPluginPropFilePath, 1, {""}),
      stringProp(kOfxPluginPropParamPageOrder, 0),
      stringProp(kOfxImageEffectPropSupportedContexts, 0),
      stringProp(kOfxImageEffectPluginPropGrouping, 1, {""}),
      intProp(kOfxImageEffectPluginPropSingleInstance, 1, {0}),
      stringProp(kOfxImageEffectPluginRenderThreadSafety, 1, {kOfxImageEffectRenderInstanceSafe}),
      intProp(kOfxImageEffectPluginPropHostFrameThreading, 1, {1}),
      pointerProp(kOfxImageEffectPluginPropOverlayInteractV1),
      pointerProp(kOfxImageEffectPluginPropOverlayInteractV2),
      intProp(kOfxImageEffectPropSupportsMultiResolution, 1, {1}),
      intProp(kOfxImageEffectPropSupportsTiles, 1, {1}),
      intProp(kOfxImageEffectPropTemporalClipAccess, 1, {0}),
      stringProp(kOfxImageEffectPropSupportedPixelDepths, 0),
      intProp(kOfxImageEffectPluginPropFieldRenderTwiceAlways, 1, {1}),
      intProp(kOfxImageEffectPropSupportsMultipleClipDepths, 1, {0}),
      intProp(kOfxImageEffectPropSupportsMultipleClipPARs, 1, {0}),
      stringProp(kOfxImageEffectPropClipPreferencesSlaveParam, 0),
      stringProp(kOfxImageEffectPropOpenGLRenderSupported, 1, {"false"}),
      stringProp(kOfxImageEffectPropOpenCLRenderSupported, 1, {"false"}),
      stringProp(kOfxImageEffectPropOpenCLSupported, 1, {"false"}),
      stringProp(kOfxImageEffectPropCudaRenderSupported, 1, {"false"}),
      stringProp(kOfxImageEffectPropCudaStreamSupported, 1, {"false"}),
      stringProp(kOfxImageEffectPropMetalRenderSupported, 1, {"false"}),
      stringProp(kOfxImageEffectPropCPURenderSupported, 1, {"true"}),
      stringProp(kOfxImageEffectPropNoSpatialAwareness, 1, {"false"}),
      stringProp(kOfxPropIcon, 2, {"", ""}),
  };
}

std::vector<PropertyDef> effectInstanceProps(const std::string& context) {
  return {
      stringProp(kOfxPropType, 1, {kOfxTypeImageEffectInstance}),
      stringProp(kOfxImageEffectPropContext, 1, {context.c_str()}),
      pointerProp(kOfxPropInstanceData),
      doubleProp(kOfxImageEffectPropProjectSize, 2, {1920.0, 1080.0}),
      doubleProp(kOfxImageEffectPropProjectOffset, 2, {0.0, 0.0}),
      doubleProp(kOfxImageEffectPropProjectExtent, 2, {1920.0, 1080.0}),
      doubleProp(kOfxImageEffectPropProjectPixelAspectRatio, 1, {1.0}),
      doubleProp(kOfxImageEffectInstancePropEffectDuration, 1, {1.0}),
      intProp(kOfxImageEffectInstancePropSequentialRender, 1, {0}),
      doubleProp(kOfxImageEffectPropFrameRate, 1, {24.0}),
      intProp(kOfxPropIsInteractive, 1, {0}),
  };
}

std::vector<PropertyDef> clipDescriptorProps(const std::string& name) {
  return {
      stringProp(kOfxPropType, 1, {kOfxTypeClip}),
      stringProp(kOfxPropName, 1, {name.c_str()}),
      stringProp(kOfxPropLabel, 1, {name.c_str()}),
      stringProp(kOfxPropShortLabel, 1, {name.c_str()}),
      stringProp(kOfxPropLongLabel, 1, {name.c_str()}),
      stringProp(kOfxImageEffectPropSupportedComponents, 0),
      intProp(kOfxImageEffectPropTemporalClipAccess, 1, {0}),
      intProp(kOfxImageClipPropOptional, 1, {0}),
      stringProp(kOfxImageClipPropFieldExtraction, 1, {kOfxImageFieldDoubled}),
      intProp(kOfxImageClipPropIsMask, 1, {0}),
      intProp(kOfxImageEffectPropSupportsTiles, 1, {1}),
  };
}

std::vector<PropertyDef> clipInstanceProps() {
  return {
      stringProp(kOfxImageEffectPropPixelDepth, 1, {kOfxBitDepthFloat}),
      stringProp(kOfxImageEffectPropComponents, 1, {kOfxImageComponentRGBA}),
      stringProp(kOfxImageClipPropUnmappedPixelDepth, 1, {kOfxBitDepthFloat}),
      stringProp(kOfxImageClipPropUnmappedComponents, 1, {kOfxImageComponentRGBA}),
      stringProp(kOfxImageEffectPropPreMultiplication, 1, {kOfxImagePreMultiplied}),
      doubleProp(kOfxImagePropPixelAspectRatio, 1, {1.0}),
      doubleProp(kOfxImageEffectPropFrameRate, 1, {24.0}),
      doubleProp(kOfxImageEffectPropFrameRange, 2, {0.0, 0.0}),
      stringProp(kOfxImageClipPropFieldOrder, 1, {kOfxImageFieldNone}),
      intProp(kOfxImageClipPropConnected, 1, {1}),
      doubleProp(kOfxImageEffectPropUnmappedFrameRange, 2, {0.0, 0.0}),
      doubleProp(kOfxImageEffectPropUnmappedFrameRate, 1, {24.0}),
      intProp(kOfxImageClipPropContinuousSamples, 1, {0}),
  };
}

std::vector<PropertyDef> imageProps() {
  return {
      stringProp(kOfxPropType, 1, {kOfxTypeImage}),
      stringProp(kOfxImageEffectPropPixelDepth, 1, {kOfxBitDepthFloat}),
      stringProp(kOfxImageEffectPropComponents, 1, {kOfxImageComponentRGBA}),
      stringProp(kOfxImageEffectPropPreMultiplication, 1, {kOfxImagePreMultiplied}),
      doubleProp(kOfxImageEffectPropRenderScale, 2, {1.0, 1.0}),
      doubleProp(kOfxImagePropPixelAspectRatio, 1, {1.0}),
      pointerProp(kOfxImagePropData),
      intProp(kOfxImagePropBounds, 4, {0, 0, 0, 0}),
      intProp(kOfxImagePropRegionOfDefinition, 4, {0, 0, 0, 0}),
      intProp(kOfxImagePropRowBytes, 1, {0}),
      stringProp(kOfxImagePropField, 1, {kOfxImageFieldNone}),
      stringProp(kOfxImagePropUniqueIdentifier, 1, {""}),
  };
}

std::vector<PropertyDef> paramSetProps() {
  return {intProp(kOfxPropParamSetNeedsSyncing, 1, {0})};
}

namespace {

const ParamKindInfo kKinds[] = {
    {kOfxParamTypeInteger, 1, PropType::Int, true},
    {kOfxParamTypeInteger2D, 2, PropType::Int, true},
    {kOfxParamTypeInteger3D, 3, PropType::Int, true},
    {kOfxParamTypeDouble, 1, PropType::Double, true},
    {kOfxParamTypeDouble2D, 2, PropType::Double, true},
    {kOfxParamTypeDouble3D, 3, PropType::Double, true},
    {kOfxParamTypeRGB, 3, PropType::Double, true},
    {kOfxParamTypeRGBA, 4, PropType::Double, true},
    {kOfxParamTypeBoolean, 1, PropType::Int, false},
    {kOfxParamTypeChoice, 1, PropType::Int, false},
    {kOfxParamTypeString, 1, PropType::String, false},
    {kOfxParamTypeCustom, 1, PropType::String, false},
    {kOfxParamTypePushButton, 0, PropType::Int, false},
    {kOfxParamTypeGroup, 0, PropType::Int, false},
    {kOfxParamTypePage, 0, PropType::Int, false},
};

PropertyDef filled(const std::string& name, PropType type, int dim, double dv, int iv) {
  PropertyDef d{name, type, dim, {}};
  for (int k = 0; k < dim; ++k) d.defaults.push_back(PropValue{iv, dv, {}, nullptr});
  return d;
}

}  // namespace

const ParamKindInfo* paramKind(const std::string& type) {
  for (const auto& k : kKinds)
    if (type == k.type) return &k;
  return nullptr;
}

std::vector<PropertyDef> paramDescriptorProps(const std::string& type, const std::string& name) {
  const ParamKindInfo* kind = paramKind(type);
  std::vector<PropertyDef> d = {
      stringProp(kOfxPropType, 1, {kOfxTypeParameter}),
      stringProp(kOfxPropName, 1, {name.c_str()}),
      stringProp(kOfxPropLabel, 1, {name.c_str()}),
      stringProp(kOfxPropShortLabel, 1, {name.c_str()}),
      stringProp(kOfxPropLongLabel, 1, {name.c_str()}),
      stringProp(kOfxParamPropType, 1, {type.c_str()}),
      intProp(kOfxParamPropSecret, 1, {0}),
      stringProp(kOfxParamPropHint, 1, {""}),
      stringProp(kOfxParamPropScriptName, 1, {name.c_str()}),
      stringProp(kOfxParamPropParent, 1, {""}),
      intProp(kOfxParamPropEnabled, 1, {1}),
      pointerProp(kOfxParamPropDataPtr),
      stringProp(kOfxPropIcon, 2, {"", ""}),
      pointerProp(kOfxParamPropInteractV1),
      doubleProp(kOfxParamPropInteractSize, 2, {0.0, 0.0}),
      doubleProp(kOfxParamPropInteractSizeAspect, 1, {1.0}),
      intProp(kOfxParamPropInteractMinimumSize, 2, {10, 10}),
      intProp(kOfxParamPropInteractPreferedSize, 2, {10, 10}),
  };
  if (!kind) return d;
  if (kind->dimension > 0) {
    const std::vector<PropertyDef> valued = {
        intProp(kOfxParamPropAnimates, 1,
                {type == kOfxParamTypeString || type == kOfxParamTypeCustom ? 0 : 1}),
        intProp(kOfxParamPropIsAnimating, 1, {0}),
        intProp(kOfxParamPropIsAutoKeying, 1, {0}),
        intProp(kOfxParamPropPersistant, 1, {1}),
        intProp(kOfxParamPropEvaluateOnChange, 1, {1}),
        intProp(kOfxParamPropPluginMayWrite, 1, {0}),
        intProp(kOfxParamPropCanUndo, 1, {1}),
        stringProp(kOfxParamPropCacheInvalidation, 1, {kOfxParamInvalidateValueChange}),
    };
    d.insert(d.end(), valued.begin(), valued.end());
    if (kind->valueType == PropType::String)
      d.push_back(stringProp(kOfxParamPropDefault, 1, {""}));
    else
      d.push_back(filled(kOfxParamPropDefault, kind->valueType, kind->dimension, 0.0, 0));
  }
  if (kind->numeric) {
    const bool isInt = kind->valueType == PropType::Int;
    const int n = kind->dimension;
    d.push_back(filled(kOfxParamPropMin, kind->valueType, n, -DBL_MAX, INT_MIN));
    d.push_back(filled(kOfxParamPropMax, kind->valueType, n, DBL_MAX, INT_MAX));
    d.push_back(filled(kOfxParamPropDisplayMin, kind->valueType, n, -DBL_MAX, INT_MIN));
    d.push_back(filled(kOfxParamPropDisplayMax, kind->valueType, n, DBL_MAX, INT_MAX));
    if (n > 1) {
      static const char* const labels[] = {"x", "y", "z", "w"};
      PropertyDef dl{kOfxParamPropDimensionLabel, PropType::String, n, {}};
      for (int k = 0; k < n; ++k) dl.defaults.push_back(PropValue{0, 0.0, labels[k], nullptr});
      d.push_back(dl);
    }
    if (!isInt) {
      d.push_back(doubleProp(kOfxParamPropIncrement, 1, {1.0}));
      d.push_back(intProp(kOfxParamPropDigits, 1, {2}));
      if (type != kOfxParamTypeRGB && type != kOfxParamTypeRGBA) {
        d.push_back(stringProp(kOfxParamPropDoubleType, 1, {kOfxParamDoubleTypePlain}));
        d.push_back(
            stringProp(kOfxParamPropDefaultCoordinateSystem, 1, {kOfxParamCoordinatesCanonical}));
      }
      if (n == 1) d.push_back(intProp(kOfxParamPropShowTimeMarker, 1, {0}));
    }
  }
  if (type == kOfxParamTypeChoice) {
    d.push_back(stringProp(kOfxParamPropChoiceOption, 0));
    d.push_back(intProp(kOfxParamPropChoiceOrder, 0));
  } else if (type == kOfxParamTypeString) {
    d.push_back(stringProp(kOfxParamPropStringMode, 1, {kOfxParamStringIsSingleLine}));
    d.push_back(intProp(kOfxParamPropStringFilePathExists, 1, {1}));
  } else if (type == kOfxParamTypeGroup) {
    d.push_back(intProp(kOfxParamPropGroupOpen, 1, {1}));
  } else if (type == kOfxParamTypePage) {
    d.push_back(stringProp(kOfxParamPropPageChild, 0));
  } else if (type == kOfxParamTypeCustom) {
    d.push_back(pointerProp(kOfxParamPropCustomInterpCallbackV1));
  }
  return d;
}

}  // namespace ofxhost
