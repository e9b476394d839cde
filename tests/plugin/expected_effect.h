// What the effect's description must say about it, as property name and
// value, shared by the in-process and the command-line describe tests.
#pragma once

#include <utility>

#include <ofxGPURender.h>
#include <ofxImageEffect.h>

namespace pvtest {

inline const std::pair<const char*, int> kEffectIntFlags[] = {
    {kOfxImageEffectPluginPropSingleInstance, 0},
    {kOfxImageEffectPluginPropHostFrameThreading, 1},
    {kOfxImageEffectPropSupportsMultiResolution, 0},
    {kOfxImageEffectPropSupportsTiles, 0},
    {kOfxImageEffectPropTemporalClipAccess, 0},
    {kOfxImageEffectPluginPropFieldRenderTwiceAlways, 0},
    {kOfxImageEffectPropSupportsMultipleClipPARs, 0},
    {kOfxImageEffectPropSupportsMultipleClipDepths, 0},
};

inline const std::pair<const char*, const char*> kEffectStringFlags[] = {
    {kOfxImageEffectPluginRenderThreadSafety, kOfxImageEffectRenderFullySafe},
    {kOfxImageEffectPropOpenCLRenderSupported, "false"},
    {kOfxImageEffectPropCudaRenderSupported, "true"},
    {kOfxImageEffectPropCudaStreamSupported, "false"},
    {kOfxImageEffectPropNoSpatialAwareness, "true"},
};

}  // namespace pvtest
