// Enumeration strings, exceptions and property sets.

#include "ofxsCore.h"

#include <new>

namespace OFX {

namespace {

struct Names {
  int value;
  const char* name;
};

const Names kContexts[] = {
    {eContextGenerator, kOfxImageEffectContextGenerator},
    {eContextFilter, kOfxImageEffectContextFilter},
    {eContextTransition, kOfxImageEffectContextTransition},
    {eContextPaint, kOfxImageEffectContextPaint},
    {eContextGeneral, kOfxImageEffectContextGeneral},
    {eContextRetimer, kOfxImageEffectContextRetimer},
};

const Names kDepths[] = {
    {eBitDepthNone, kOfxBitDepthNone},    {eBitDepthUByte, kOfxBitDepthByte},
    {eBitDepthUShort, kOfxBitDepthShort}, {eBitDepthHalf, kOfxBitDepthHalf},
    {eBitDepthFloat, kOfxBitDepthFloat},
};

const Names kComponents[] = {
    {ePixelComponentNone, kOfxImageComponentNone},
    {ePixelComponentRGBA, kOfxImageComponentRGBA},
    {ePixelComponentRGB, kOfxImageComponentRGB},
    {ePixelComponentAlpha, kOfxImageComponentAlpha},
};

const Names kMessageTypes[] = {
    {eMessageFatal, kOfxMessageFatal},     {eMessageError, kOfxMessageError},
    {eMessageWarning, kOfxMessageWarning}, {eMessageMessage, kOfxMessageMessage},
    {eMessageLog, kOfxMessageLog},         {eMessageQuestion, kOfxMessageQuestion},
};

template <size_t N>
const char* nameOf(const Names (&table)[N], int value) {
  for (const Names& n : table)
    if (n.value == value) return n.name;
  throw Exception::Suite(kOfxStatErrValue, "no standard name for enumeration value");
}

template <size_t N>
int valueOf(const Names (&table)[N], const std::string& s) {
  for (const Names& n : table)
    if (s == n.name) return n.value;
  throw Exception::Suite(kOfxStatErrValue, "unknown value '" + s + "'");
}

const OfxPropertySuiteV1& props() {
  if (!Private::gPropSuite) throwHostMissingSuiteException(kOfxPropertySuite);
  return *Private::gPropSuite;
}

// A failed property call: unknown property, refused value, memory, or other.
void propertyFailure(OfxStatus st, const char* property) {
  switch (st) {
    case kOfxStatErrUnknown:
      throw Exception::PropertyUnknownToHost(property);
    case kOfxStatErrValue:
      throw Exception::PropertyValueIllegalToHost(property);
    case kOfxStatErrMemory:
      throw std::bad_alloc();
    default:
      throw Exception::Suite(st, std::string("property ") + property);
  }
}

}  // namespace

const char* mapContextEnumToString(ContextEnum c) {
  return nameOf(kContexts, c);
}
ContextEnum mapContextStringToEnum(const std::string& s) {
  return ContextEnum(valueOf(kContexts, s));
}
const char* mapBitDepthEnumToString(BitDepthEnum d) {
  return nameOf(kDepths, d);
}
BitDepthEnum mapBitDepthStringToEnum(const std::string& s) {
  return BitDepthEnum(valueOf(kDepths, s));
}
const char* mapPixelComponentEnumToString(PixelComponentEnum c) {
  return nameOf(kComponents, c);
}
PixelComponentEnum mapPixelComponentStringToEnum(const std::string& s) {
  return PixelComponentEnum(valueOf(kComponents, s));
}
const char* mapMessageTypeEnumToString(MessageType t) {
  return nameOf(kMessageTypes, t);
}

Exception::Suite::Suite(OfxStatus status, std::string what)
    : _status(status), _what(std::move(what)) {
  if (_what.empty()) _what = "OpenFX status " + std::to_string(status);
}

void throwSuiteStatusException(OfxStatus status) {
  switch (status) {
    case kOfxStatOK:
    case kOfxStatReplyYes:
    case kOfxStatReplyNo:
    case kOfxStatReplyDefault:
      return;
    default:
      throw Exception::Suite(status);
  }
}

void throwHostMissingSuiteException(const std::string& suite) {
  throw Exception::HostInadequate("the host has no " + suite);
}

// ---------------------------------------------------------------- PropertySet

void PropertySet::propSetString(const char* property, const std::string& value, int idx,
                                bool throwOnFailure) const {
  OfxStatus st = props().propSetString(_handle, property, idx, value.c_str());
  if (st != kOfxStatOK && throwOnFailure) propertyFailure(st, property);
}

void PropertySet::propSetStringN(const char* property, const std::vector<std::string>& values,
                                 bool throwOnFailure) const {
  std::vector<const char*> raw;
  raw.reserve(values.size());
  for (const std::string& v : values) raw.push_back(v.c_str());
  OfxStatus st = props().propSetStringN(_handle, property, int(raw.size()), raw.data());
  if (st != kOfxStatOK && throwOnFailure) propertyFailure(st, property);
}

void PropertySet::propSetDouble(const char* property, double value, int idx,
                                bool throwOnFailure) const {
  OfxStatus st = props().propSetDouble(_handle, property, idx, value);
  if (st != kOfxStatOK && throwOnFailure) propertyFailure(st, property);
}

void PropertySet::propSetInt(const char* property, int value, int idx, bool throwOnFailure) const {
  OfxStatus st = props().propSetInt(_handle, property, idx, value);
  if (st != kOfxStatOK && throwOnFailure) propertyFailure(st, property);
}

void PropertySet::propSetPointer(const char* property, void* value, int idx,
                                 bool throwOnFailure) const {
  OfxStatus st = props().propSetPointer(_handle, property, idx, value);
  if (st != kOfxStatOK && throwOnFailure) propertyFailure(st, property);
}

std::string PropertySet::propGetString(const char* property, int idx, bool throwOnFailure) const {
  char* v = nullptr;
  OfxStatus st = props().propGetString(_handle, property, idx, &v);
  if (st != kOfxStatOK) {
    if (throwOnFailure) propertyFailure(st, property);
    return std::string();
  }
  return v ? std::string(v) : std::string();
}

double PropertySet::propGetDouble(const char* property, int idx, bool throwOnFailure) const {
  double v = 0.0;
  OfxStatus st = props().propGetDouble(_handle, property, idx, &v);
  if (st != kOfxStatOK) {
    if (throwOnFailure) propertyFailure(st, property);
    return 0.0;
  }
  return v;
}

int PropertySet::propGetInt(const char* property, int idx, bool throwOnFailure) const {
  int v = 0;
  OfxStatus st = props().propGetInt(_handle, property, idx, &v);
  if (st != kOfxStatOK) {
    if (throwOnFailure) propertyFailure(st, property);
    return 0;
  }
  return v;
}

void* PropertySet::propGetPointer(const char* property, int idx, bool throwOnFailure) const {
  void* v = nullptr;
  OfxStatus st = props().propGetPointer(_handle, property, idx, &v);
  if (st != kOfxStatOK) {
    if (throwOnFailure) propertyFailure(st, property);
    return nullptr;
  }
  return v;
}

int PropertySet::propGetDimension(const char* property, bool throwOnFailure) const {
  int n = 0;
  OfxStatus st = props().propGetDimension(_handle, property, &n);
  if (st != kOfxStatOK) {
    if (throwOnFailure) propertyFailure(st, property);
    return 0;
  }
  return n;
}

void PropertySet::propReset(const char* property) const {
  OfxStatus st = props().propReset(_handle, property);
  if (st != kOfxStatOK) propertyFailure(st, property);
}

}  // namespace OFX
