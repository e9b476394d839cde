#pragma once
// Shared between the layer's own sources; not part of its interface.

#include "ofxsImageEffect.h"

namespace OFX {
namespace Private {

// Live instances by host handle, so an action on a handle whose instance is
// gone (or never existed) is refused instead of reaching freed memory.
void registerInstance(OfxImageEffectHandle h, ImageEffect* effect);
void unregisterInstance(OfxImageEffectHandle h, ImageEffect* effect);
// Throws Exception::Suite(kOfxStatErrBadHandle) for an unknown handle.
ImageEffect* lookupInstance(OfxImageEffectHandle h);

// Like the map*StringToEnum functions, but a name this layer does not know
// becomes the Custom value instead of an error (hosts may offer more).
BitDepthEnum bitDepthOf(const std::string& s);
PixelComponentEnum componentsOf(const std::string& s);

const OfxImageEffectSuiteV1& effectSuite();

}  // namespace Private
}  // namespace OFX
