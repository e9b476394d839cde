// Clips and the images fetched from them.

#include "ofxsInternal.h"

#include <memory>

namespace OFX {

namespace {

OfxRectI rectI(const PropertySet& p, const char* property, bool throwOnFailure) {
  OfxRectI r{};
  r.x1 = p.propGetInt(property, 0, throwOnFailure);
  r.y1 = p.propGetInt(property, 1, throwOnFailure);
  r.x2 = p.propGetInt(property, 2, throwOnFailure);
  r.y2 = p.propGetInt(property, 3, throwOnFailure);
  return r;
}

int bytesPerComponent(BitDepthEnum d) {
  switch (d) {
    case eBitDepthUByte:
      return 1;
    case eBitDepthUShort:
    case eBitDepthHalf:
      return 2;
    case eBitDepthFloat:
      return 4;
    default:
      return 0;
  }
}

}  // namespace

// ---------------------------------------------------------------------- image

Image::Image(OfxPropertySetHandle props) : _props(props) {
  _pixelData = _props.propGetPointer(kOfxImagePropData);
  _bounds = rectI(_props, kOfxImagePropBounds, true);
  _rod = rectI(_props, kOfxImagePropRegionOfDefinition, false);
  _rowBytes = _props.propGetInt(kOfxImagePropRowBytes);
  _depth = Private::bitDepthOf(_props.propGetString(kOfxImageEffectPropPixelDepth));
  _components = Private::componentsOf(_props.propGetString(kOfxImageEffectPropComponents));
  _renderScale.x = _props.propGetDouble(kOfxImageEffectPropRenderScale, 0);
  _renderScale.y = _props.propGetDouble(kOfxImageEffectPropRenderScale, 1);
  if (_props.propGetDimension(kOfxImagePropPixelAspectRatio, false) > 0)
    _par = _props.propGetDouble(kOfxImagePropPixelAspectRatio, 0, false);
  _uid = _props.propGetString(kOfxImagePropUniqueIdentifier, 0, false);
}

Image::~Image() {
  // Nothing can be done about a refused release in a destructor.
  if (Private::gEffectSuite) Private::gEffectSuite->clipReleaseImage(_props.propSetHandle());
}

int Image::getPixelComponentCount() const {
  switch (_components) {
    case ePixelComponentRGBA:
      return 4;
    case ePixelComponentRGB:
      return 3;
    case ePixelComponentAlpha:
      return 1;
    default:
      return 0;
  }
}

void* Image::getPixelAddress(int x, int y) const {
  int pixelBytes = bytesPerComponent(_depth) * getPixelComponentCount();
  if (!_pixelData || pixelBytes == 0 || x < _bounds.x1 || x >= _bounds.x2 || y < _bounds.y1 ||
      y >= _bounds.y2)
    return nullptr;
  char* row = static_cast<char*>(_pixelData) + ptrdiff_t(y - _bounds.y1) * _rowBytes;
  return row + ptrdiff_t(x - _bounds.x1) * pixelBytes;
}

// ----------------------------------------------------------------------- clip

Clip::Clip(ImageEffect* effect, const std::string& name, OfxImageClipHandle handle,
           OfxPropertySetHandle props)
    : _effect(effect), _name(name), _handle(handle), _props(props) {}

BitDepthEnum Clip::getPixelDepth() const {
  return Private::bitDepthOf(_props.propGetString(kOfxImageEffectPropPixelDepth));
}
BitDepthEnum Clip::getUnmappedPixelDepth() const {
  return Private::bitDepthOf(_props.propGetString(kOfxImageClipPropUnmappedPixelDepth));
}
PixelComponentEnum Clip::getPixelComponents() const {
  return Private::componentsOf(_props.propGetString(kOfxImageEffectPropComponents));
}
PixelComponentEnum Clip::getUnmappedPixelComponents() const {
  return Private::componentsOf(_props.propGetString(kOfxImageClipPropUnmappedComponents));
}
double Clip::getPixelAspectRatio() const {
  return _props.propGetDouble(kOfxImagePropPixelAspectRatio);
}
bool Clip::isConnected() const {
  return _props.propGetInt(kOfxImageClipPropConnected) != 0;
}

OfxRectD Clip::getRegionOfDefinition(double t) const {
  OfxRectD r{};
  OfxStatus st = Private::effectSuite().clipGetRegionOfDefinition(_handle, t, &r);
  if (st != kOfxStatOK) throw Exception::Suite(st, "region of definition of clip '" + _name + "'");
  return r;
}

Image* Clip::fetchImage(double t) {
  return fetch(t, nullptr);
}
Image* Clip::fetchImage(double t, const OfxRectD& region) {
  return fetch(t, &region);
}

Image* Clip::fetch(double t, const OfxRectD* region) {
  OfxPropertySetHandle props = nullptr;
  OfxStatus st = Private::effectSuite().clipGetImage(_handle, t, region, &props);
  if (st == kOfxStatFailed) return nullptr;  // no image at that time (e.g. unconnected)
  if (st != kOfxStatOK) throw Exception::Suite(st, "image of clip '" + _name + "'");
  if (!props) return nullptr;
  try {
    return new Image(props);
  } catch (...) {
    // The image object never came to be, so release the host's image here.
    Private::effectSuite().clipReleaseImage(props);
    throw;
  }
}

}  // namespace OFX
