#ifndef OFX_CORE_H
#define OFX_CORE_H

/* OpenFX core: handles, status codes, the host and plug-in records, the
 * actions every plug-in answers and the generic property names. */
#include <limits.h>
#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

#define kOfxActionBeginInstanceChanged "OfxActionBeginInstanceChanged"
#define kOfxActionBeginInstanceEdit "OfxActionBeginInstanceEdit"
#define kOfxActionCreateInstance "OfxActionCreateInstance"
#define kOfxActionDescribe "OfxActionDescribe"
#define kOfxActionDestroyInstance "OfxActionDestroyInstance"
#define kOfxActionEndInstanceChanged "OfxActionEndInstanceChanged"
#define kOfxActionEndInstanceEdit "OfxActionEndInstanceEdit"
#define kOfxActionInstanceChanged "OfxActionInstanceChanged"
#define kOfxActionLoad "OfxActionLoad"
#define kOfxActionPurgeCaches "OfxActionPurgeCaches"
#define kOfxActionSyncPrivateData "OfxActionSyncPrivateData"
#define kOfxActionUnload "OfxActionUnload"
#define kOfxChangePluginEdited "OfxChangePluginEdited"
#define kOfxChangeTime "OfxChangeTime"
#define kOfxChangeUserEdited "OfxChangeUserEdited"
#define kOfxFlagInfiniteMax INT_MAX
#define kOfxFlagInfiniteMin INT_MIN
#define kOfxPluginPropFilePath "OfxPluginPropFilePath"
#define kOfxPluginPropParamPageOrder "OfxPluginPropParamPageOrder"
#define kOfxPropAPIVersion "OfxPropAPIVersion"
#define kOfxPropChangeReason "OfxPropChangeReason"
#define kOfxPropEffectInstance "OfxPropEffectInstance"
#define kOfxPropHostOSHandle "OfxPropHostOSHandle"
#define kOfxPropIcon "OfxPropIcon"
#define kOfxPropInstanceData "OfxPropInstanceData"
#define kOfxPropIsInteractive "OfxPropIsInteractive"
#define kOfxPropLabel "OfxPropLabel"
#define kOfxPropLongLabel "OfxPropLongLabel"
#define kOfxPropName "OfxPropName"
#define kOfxPropParamSetNeedsSyncing "OfxPropParamSetNeedsSyncing"
#define kOfxPropPluginDescription "OfxPropPluginDescription"
#define kOfxPropShortLabel "OfxPropShortLabel"
#define kOfxPropTime "OfxPropTime"
#define kOfxPropType "OfxPropType"
#define kOfxPropVersion "OfxPropVersion"
#define kOfxPropVersionLabel "OfxPropVersionLabel"
#define kOfxStatErrBadHandle ((int)9)
#define kOfxStatErrBadIndex ((int)10)
#define kOfxStatErrExists ((int)6)
#define kOfxStatErrFatal ((int)2)
#define kOfxStatErrFormat ((int)7)
#define kOfxStatErrMemory ((int)8)
#define kOfxStatErrMissingHostFeature ((int)4)
#define kOfxStatErrUnknown ((int)3)
#define kOfxStatErrUnsupported ((int)5)
#define kOfxStatErrValue ((int)11)
#define kOfxStatFailed ((int)1)
#define kOfxStatOK 0
#define kOfxStatReplyDefault ((int)14)
#define kOfxStatReplyNo ((int)13)
#define kOfxStatReplyYes ((int)12)
#define kOfxStatUnlicensed ((int)15)

typedef int OfxStatus;
typedef double OfxTime;

typedef struct OfxPropertySetStruct* OfxPropertySetHandle;

typedef struct OfxRangeI {
  int min, max;
} OfxRangeI;

typedef struct OfxRangeD {
  double min, max;
} OfxRangeD;

typedef struct OfxPointI {
  int x, y;
} OfxPointI;

typedef struct OfxPointD {
  double x, y;
} OfxPointD;

typedef struct OfxRectI {
  int x1, y1, x2, y2;
} OfxRectI;

typedef struct OfxRectD {
  double x1, y1, x2, y2;
} OfxRectD;

/* What the host hands a plug-in before any action: its own property set and
 * the way to look up a suite by name and version (NULL when it has none). */
typedef struct OfxHost {
  OfxPropertySetHandle host;
  const void* (*fetchSuite)(OfxPropertySetHandle host, const char* suiteName, int suiteVersion);
} OfxHost;

typedef OfxStatus(OfxPluginEntryPoint)(const char* action, const void* handle,
                                       OfxPropertySetHandle inArgs, OfxPropertySetHandle outArgs);

typedef struct OfxPlugin {
  const char* pluginApi;
  int apiVersion;
  const char* pluginIdentifier;
  unsigned int pluginVersionMajor;
  unsigned int pluginVersionMinor;
  void (*setHost)(OfxHost* host);
  OfxPluginEntryPoint* mainEntry;
} OfxPlugin;

/* Marks the two functions a binary exports (C linkage, visible). */
#if defined(__cplusplus)
#define OFX_EXPORT_LINKAGE extern "C"
#else
#define OFX_EXPORT_LINKAGE
#endif
#if defined(_WIN32)
#define OfxExport OFX_EXPORT_LINKAGE __declspec(dllexport)
#else
#define OfxExport OFX_EXPORT_LINKAGE __attribute__((visibility("default")))
#endif
typedef OfxPlugin*(OfxGetPluginFn)(int nth);
typedef int(OfxGetNumberOfPluginsFn)(void);

#ifdef __cplusplus
}
#endif

#endif
