// Compile-time guard on the binary interface this layer relies on: sizes and
// member offsets of the structs exchanged with hosts, and the values of the
// constants it passes. A slip in the C headers fails the build here instead
// of corrupting a host's memory. (LP64 layouts: Linux x86-64 and aarch64.)

#include <ofxCore.h>
#include <ofxGPURender.h>
#include <ofxImageEffect.h>
#include <ofxMemory.h>
#include <ofxMessage.h>
#include <ofxMultiThread.h>
#include <ofxParam.h>
#include <ofxProperty.h>

#include <cstddef>

namespace {

constexpr bool same(const char* a, const char* b) {
  return *a == *b && (*a == '\0' || same(a + 1, b + 1));
}

#define PV_LAYOUT(type, size) static_assert(sizeof(type) == (size), #type " size")
#define PV_AT(type, member, offset) \
  static_assert(offsetof(type, member) == (offset), #type "." #member " offset")
#define PV_STR(macro, value) static_assert(same(macro, value), #macro " value")
#define PV_INT(macro, value) static_assert((macro) == (value), #macro " value")

static_assert(sizeof(void*) == 8 && sizeof(int) == 4 && sizeof(double) == 8, "an LP64 target");

PV_LAYOUT(OfxHost, 16);
PV_AT(OfxHost, host, 0);
PV_AT(OfxHost, fetchSuite, 8);

PV_LAYOUT(OfxPlugin, 48);
PV_AT(OfxPlugin, pluginApi, 0);
PV_AT(OfxPlugin, apiVersion, 8);
PV_AT(OfxPlugin, pluginIdentifier, 16);
PV_AT(OfxPlugin, pluginVersionMajor, 24);
PV_AT(OfxPlugin, pluginVersionMinor, 28);
PV_AT(OfxPlugin, setHost, 32);
PV_AT(OfxPlugin, mainEntry, 40);

PV_LAYOUT(OfxRectI, 16);
PV_AT(OfxRectI, x1, 0);
PV_AT(OfxRectI, y2, 12);
PV_LAYOUT(OfxRectD, 32);
PV_AT(OfxRectD, y2, 24);
PV_LAYOUT(OfxPointD, 16);
PV_AT(OfxPointD, y, 8);
PV_LAYOUT(OfxRangeD, 16);
PV_AT(OfxRangeD, max, 8);

PV_LAYOUT(OfxPropertySuiteV1, 144);
PV_AT(OfxPropertySuiteV1, propSetPointer, 0);
PV_AT(OfxPropertySuiteV1, propSetString, 8);
PV_AT(OfxPropertySuiteV1, propSetDouble, 16);
PV_AT(OfxPropertySuiteV1, propSetInt, 24);
PV_AT(OfxPropertySuiteV1, propSetStringN, 40);
PV_AT(OfxPropertySuiteV1, propGetPointer, 64);
PV_AT(OfxPropertySuiteV1, propGetString, 72);
PV_AT(OfxPropertySuiteV1, propGetDouble, 80);
PV_AT(OfxPropertySuiteV1, propGetInt, 88);
PV_AT(OfxPropertySuiteV1, propReset, 128);
PV_AT(OfxPropertySuiteV1, propGetDimension, 136);

PV_LAYOUT(OfxParameterSuiteV1, 144);
PV_AT(OfxParameterSuiteV1, paramDefine, 0);
PV_AT(OfxParameterSuiteV1, paramGetHandle, 8);
PV_AT(OfxParameterSuiteV1, paramGetPropertySet, 24);
PV_AT(OfxParameterSuiteV1, paramGetValue, 32);
PV_AT(OfxParameterSuiteV1, paramGetValueAtTime, 40);
PV_AT(OfxParameterSuiteV1, paramSetValue, 64);
PV_AT(OfxParameterSuiteV1, paramSetValueAtTime, 72);
PV_AT(OfxParameterSuiteV1, paramGetNumKeys, 80);
PV_AT(OfxParameterSuiteV1, paramDeleteKey, 104);
PV_AT(OfxParameterSuiteV1, paramDeleteAllKeys, 112);
PV_AT(OfxParameterSuiteV1, paramEditBegin, 128);
PV_AT(OfxParameterSuiteV1, paramEditEnd, 136);

PV_LAYOUT(OfxImageEffectSuiteV1, 104);
PV_AT(OfxImageEffectSuiteV1, getPropertySet, 0);
PV_AT(OfxImageEffectSuiteV1, getParamSet, 8);
PV_AT(OfxImageEffectSuiteV1, clipDefine, 16);
PV_AT(OfxImageEffectSuiteV1, clipGetHandle, 24);
PV_AT(OfxImageEffectSuiteV1, clipGetImage, 40);
PV_AT(OfxImageEffectSuiteV1, clipReleaseImage, 48);
PV_AT(OfxImageEffectSuiteV1, clipGetRegionOfDefinition, 56);
PV_AT(OfxImageEffectSuiteV1, abort, 64);

PV_LAYOUT(OfxMemorySuiteV1, 16);
PV_LAYOUT(OfxMultiThreadSuiteV1, 72);
PV_AT(OfxMultiThreadSuiteV1, multiThread, 0);
PV_AT(OfxMultiThreadSuiteV1, multiThreadNumCPUs, 8);
PV_AT(OfxMultiThreadSuiteV1, multiThreadIndex, 16);
PV_AT(OfxMultiThreadSuiteV1, multiThreadIsSpawnedThread, 24);
PV_LAYOUT(OfxMessageSuiteV1, 8);
PV_AT(OfxMessageSuiteV1, message, 0);

PV_INT(kOfxStatOK, 0);
PV_INT(kOfxStatFailed, 1);
PV_INT(kOfxStatErrUnknown, 3);
PV_INT(kOfxStatErrMissingHostFeature, 4);
PV_INT(kOfxStatErrUnsupported, 5);
PV_INT(kOfxStatErrExists, 6);
PV_INT(kOfxStatErrMemory, 8);
PV_INT(kOfxStatErrBadHandle, 9);
PV_INT(kOfxStatErrValue, 11);
PV_INT(kOfxStatReplyYes, 12);
PV_INT(kOfxStatReplyNo, 13);
PV_INT(kOfxStatReplyDefault, 14);
PV_INT(kOfxStatErrImageFormat, 1000);
PV_INT(kOfxImageEffectPluginApiVersion, 1);

PV_STR(kOfxImageEffectPluginApi, "OfxImageEffectPluginAPI");
PV_STR(kOfxPropertySuite, "OfxPropertySuite");
PV_STR(kOfxParameterSuite, "OfxParameterSuite");
PV_STR(kOfxImageEffectSuite, "OfxImageEffectSuite");
PV_STR(kOfxMemorySuite, "OfxMemorySuite");
PV_STR(kOfxMultiThreadSuite, "OfxMultiThreadSuite");
PV_STR(kOfxMessageSuite, "OfxMessageSuite");
PV_STR(kOfxActionLoad, "OfxActionLoad");
PV_STR(kOfxActionUnload, "OfxActionUnload");
PV_STR(kOfxActionDescribe, "OfxActionDescribe");
PV_STR(kOfxImageEffectActionDescribeInContext, "OfxImageEffectActionDescribeInContext");
PV_STR(kOfxActionCreateInstance, "OfxActionCreateInstance");
PV_STR(kOfxActionDestroyInstance, "OfxActionDestroyInstance");
PV_STR(kOfxImageEffectActionRender, "OfxImageEffectActionRender");
PV_STR(kOfxImageEffectActionIsIdentity, "OfxImageEffectActionIsIdentity");
PV_STR(kOfxActionInstanceChanged, "OfxActionInstanceChanged");
PV_STR(kOfxChangeUserEdited, "OfxChangeUserEdited");
PV_STR(kOfxChangePluginEdited, "OfxChangePluginEdited");
PV_STR(kOfxChangeTime, "OfxChangeTime");
PV_STR(kOfxMessageMessage, "OfxMessageMessage");
PV_STR(kOfxMessageQuestion, "OfxMessageQuestion");
PV_STR(kOfxImageEffectPropCudaRenderSupported, "OfxImageEffectPropCudaRenderSupported");
PV_STR(kOfxImageEffectPropCudaStreamSupported, "OfxImageEffectPropCudaStreamSupported");
PV_STR(kOfxImageEffectPropCudaEnabled, "OfxImageEffectPropCudaEnabled");
PV_STR(kOfxImageEffectPropCudaStream, "OfxImageEffectPropCudaStream");
PV_STR(kOfxImageEffectPropOpenCLRenderSupported, "OfxImageEffectPropOpenCLRenderSupported");
PV_STR(kOfxImageEffectPropNoSpatialAwareness, "OfxImageEffectPropNoSpatialAwareness");
PV_STR(kOfxImageEffectPropSupportsMultipleClipDepths, "OfxImageEffectPropMultipleClipDepths");
PV_STR(kOfxImageEffectPluginRenderThreadSafety, "OfxImageEffectPluginRenderThreadSafety");
PV_STR(kOfxImageEffectRenderFullySafe, "OfxImageEffectRenderFullySafe");
PV_STR(kOfxImageEffectContextFilter, "OfxImageEffectContextFilter");
PV_STR(kOfxImageEffectContextGeneral, "OfxImageEffectContextGeneral");
PV_STR(kOfxBitDepthFloat, "OfxBitDepthFloat");
PV_STR(kOfxImageComponentRGBA, "OfxImageComponentRGBA");
PV_STR(kOfxImagePropData, "OfxImagePropData");
PV_STR(kOfxImagePropBounds, "OfxImagePropBounds");
PV_STR(kOfxImagePropRowBytes, "OfxImagePropRowBytes");
PV_STR(kOfxImageEffectPropRenderScale, "OfxImageEffectPropRenderScale");
PV_STR(kOfxImageEffectPropRenderWindow, "OfxImageEffectPropRenderWindow");
PV_STR(kOfxParamTypeDouble, "OfxParamTypeDouble");
PV_STR(kOfxParamTypeInteger, "OfxParamTypeInteger");
PV_STR(kOfxParamTypeBoolean, "OfxParamTypeBoolean");
PV_STR(kOfxParamTypeChoice, "OfxParamTypeChoice");
PV_STR(kOfxParamTypeString, "OfxParamTypeString");
PV_STR(kOfxParamTypePushButton, "OfxParamTypePushButton");
PV_STR(kOfxParamTypePage, "OfxParamTypePage");
PV_STR(kOfxParamDoubleTypeScale, "OfxParamDoubleTypeScale");
PV_STR(kOfxParamPropPageChild, "OfxParamPropPageChild");
PV_STR(kOfxParamPropChoiceOption, "OfxParamPropChoiceOption");
PV_STR(kOfxParamPropEnabled, "OfxParamPropEnabled");
PV_STR(kOfxParamPropSecret, "OfxParamPropSecret");

// The names under which the layer hands the plug-in's description, clips,
// parameters and render to the host, and reads what the host answers. A
// misspelt one is not a crash but a setting the host silently never sees.
PV_STR(kOfxPropName, "OfxPropName");
PV_STR(kOfxPropType, "OfxPropType");
PV_STR(kOfxPropTime, "OfxPropTime");
PV_STR(kOfxPropLabel, "OfxPropLabel");
PV_STR(kOfxPropShortLabel, "OfxPropShortLabel");
PV_STR(kOfxPropLongLabel, "OfxPropLongLabel");
PV_STR(kOfxPropPluginDescription, "OfxPropPluginDescription");
PV_STR(kOfxPropChangeReason, "OfxPropChangeReason");
PV_STR(kOfxPropInstanceData, "OfxPropInstanceData");
PV_STR(kOfxTypeParameter, "OfxTypeParameter");
PV_STR(kOfxTypeClip, "OfxTypeClip");
PV_STR(kOfxImageEffectPropContext, "OfxImageEffectPropContext");
PV_STR(kOfxImageEffectPluginPropGrouping, "OfxImageEffectPluginPropGrouping");
PV_STR(kOfxImageEffectPropSupportedContexts, "OfxImageEffectPropSupportedContexts");
PV_STR(kOfxImageEffectPropSupportedPixelDepths, "OfxImageEffectPropSupportedPixelDepths");
PV_STR(kOfxImageEffectPropSupportedComponents, "OfxImageEffectPropSupportedComponents");
PV_STR(kOfxImageEffectPluginPropSingleInstance, "OfxImageEffectPluginPropSingleInstance");
PV_STR(kOfxImageEffectPluginPropHostFrameThreading, "OfxImageEffectPluginPropHostFrameThreading");
PV_STR(kOfxImageEffectPropSupportsMultiResolution, "OfxImageEffectPropSupportsMultiResolution");
PV_STR(kOfxImageEffectPropSupportsTiles, "OfxImageEffectPropSupportsTiles");
PV_STR(kOfxImageEffectPropTemporalClipAccess, "OfxImageEffectPropTemporalClipAccess");
PV_STR(kOfxImageEffectPluginPropFieldRenderTwiceAlways,
       "OfxImageEffectPluginPropFieldRenderTwiceAlways");
PV_STR(kOfxImageEffectPropSupportsMultipleClipPARs, "OfxImageEffectPropSupportsMultipleClipPARs");
PV_STR(kOfxImageEffectPropMetalRenderSupported, "OfxImageEffectPropMetalRenderSupported");
PV_STR(kOfxImageEffectPropOpenCLEnabled, "OfxImageEffectPropOpenCLEnabled");
PV_STR(kOfxImageEffectPropMetalEnabled, "OfxImageEffectPropMetalEnabled");
PV_STR(kOfxImageEffectPropOpenCLCommandQueue, "OfxImageEffectPropOpenCLCommandQueue");
PV_STR(kOfxImageEffectPropMetalCommandQueue, "OfxImageEffectPropMetalCommandQueue");
PV_STR(kOfxImageEffectPropPixelDepth, "OfxImageEffectPropPixelDepth");
PV_STR(kOfxImageEffectPropComponents, "OfxImageEffectPropComponents");
PV_STR(kOfxImageClipPropIsMask, "OfxImageClipPropIsMask");
PV_STR(kOfxImageEffectOutputClipName, "Output");
PV_STR(kOfxImageEffectSimpleSourceClipName, "Source");
PV_STR(kOfxParamPropType, "OfxParamPropType");
PV_STR(kOfxParamPropScriptName, "OfxParamPropScriptName");
PV_STR(kOfxParamPropHint, "OfxParamPropHint");
PV_STR(kOfxParamPropDefault, "OfxParamPropDefault");
PV_STR(kOfxParamPropMin, "OfxParamPropMin");
PV_STR(kOfxParamPropMax, "OfxParamPropMax");
PV_STR(kOfxParamPropDisplayMin, "OfxParamPropDisplayMin");
PV_STR(kOfxParamPropDisplayMax, "OfxParamPropDisplayMax");
PV_STR(kOfxParamPropDigits, "OfxParamPropDigits");
PV_STR(kOfxParamPropIncrement, "OfxParamPropIncrement");
PV_STR(kOfxParamPropDoubleType, "OfxParamPropDoubleType");
PV_STR(kOfxParamPropAnimates, "OfxParamPropAnimates");
PV_STR(kOfxParamPropStringMode, "OfxParamPropStringMode");
PV_STR(kOfxParamPropStringFilePathExists, "OfxParamPropStringFilePathExists");
PV_STR(kOfxParamStringIsSingleLine, "OfxParamStringIsSingleLine");
PV_STR(kOfxParamStringIsFilePath, "OfxParamStringIsFilePath");
PV_STR(kOfxParamStringIsDirectoryPath, "OfxParamStringIsDirectoryPath");
PV_STR(kOfxBitDepthByte, "OfxBitDepthByte");
PV_STR(kOfxBitDepthShort, "OfxBitDepthShort");
PV_STR(kOfxBitDepthHalf, "OfxBitDepthHalf");
PV_STR(kOfxImageComponentRGB, "OfxImageComponentRGB");
PV_STR(kOfxImageComponentAlpha, "OfxImageComponentAlpha");

}  // namespace
