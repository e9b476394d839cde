// Parameter descriptors and instances.

#include "ofxsParam.h"

namespace OFX {

namespace {

const OfxParameterSuiteV1& suite() {
  if (!Private::gParamSuite) throwHostMissingSuiteException(kOfxParameterSuite);
  return *Private::gParamSuite;
}

void check(OfxStatus st, const std::string& what) {
  if (st != kOfxStatOK) throw Exception::Suite(st, what);
}

struct TypeName {
  ParamTypeEnum type;
  const char* name;
};

const TypeName kParamTypes[] = {
    {eStringParam, kOfxParamTypeString},
    {eIntParam, kOfxParamTypeInteger},
    {eInt2DParam, kOfxParamTypeInteger2D},
    {eInt3DParam, kOfxParamTypeInteger3D},
    {eDoubleParam, kOfxParamTypeDouble},
    {eDouble2DParam, kOfxParamTypeDouble2D},
    {eDouble3DParam, kOfxParamTypeDouble3D},
    {eRGBParam, kOfxParamTypeRGB},
    {eRGBAParam, kOfxParamTypeRGBA},
    {eBooleanParam, kOfxParamTypeBoolean},
    {eChoiceParam, kOfxParamTypeChoice},
    {eCustomParam, kOfxParamTypeCustom},
    {eGroupParam, kOfxParamTypeGroup},
    {ePageParam, kOfxParamTypePage},
    {ePushButtonParam, kOfxParamTypePushButton},
};

const char* const kDoubleTypes[] = {
    kOfxParamDoubleTypePlain,        kOfxParamDoubleTypeAngle,
    kOfxParamDoubleTypeScale,        kOfxParamDoubleTypeTime,
    kOfxParamDoubleTypeAbsoluteTime, kOfxParamDoubleTypeX,
    kOfxParamDoubleTypeXAbsolute,    kOfxParamDoubleTypeY,
    kOfxParamDoubleTypeYAbsolute,    kOfxParamDoubleTypeXY,
    kOfxParamDoubleTypeXYAbsolute,
};

const char* const kStringTypes[] = {
    kOfxParamStringIsSingleLine,    kOfxParamStringIsMultiLine, kOfxParamStringIsFilePath,
    kOfxParamStringIsDirectoryPath, kOfxParamStringIsLabel,     kOfxParamStringIsRichTextFormat,
};

template <size_t N>
const char* pick(const char* const (&table)[N], int i) {
  if (i < 0 || size_t(i) >= N)
    throw Exception::Suite(kOfxStatErrValue, "enumeration value out of range");
  return table[i];
}

[[noreturn]] void wrongKind(const std::string& name, ParamTypeEnum has, ParamTypeEnum wanted) {
  throw Exception::TypeRequest("parameter '" + name + "' is a " + mapParamTypeEnumToString(has) +
                               ", not a " + mapParamTypeEnumToString(wanted));
}

}  // namespace

const char* mapParamTypeEnumToString(ParamTypeEnum t) {
  for (const TypeName& n : kParamTypes)
    if (n.type == t) return n.name;
  return "OfxParamTypeDummy";
}

ParamTypeEnum mapParamTypeStringToEnum(const std::string& s) {
  for (const TypeName& n : kParamTypes)
    if (s == n.name) return n.type;
  return eDummyParam;
}

// ---------------------------------------------------------------- descriptors

ParamDescriptor::ParamDescriptor(const std::string& name, ParamTypeEnum type,
                                 OfxPropertySetHandle props)
    : _name(name), _type(type), _props(props) {}

void ParamDescriptor::setLabel(const std::string& label) {
  _props.propSetString(kOfxPropLabel, label);
}

void ParamDescriptor::setLabels(const std::string& label, const std::string& shortLabel,
                                const std::string& longLabel) {
  setLabel(label);
  _props.propSetString(kOfxPropShortLabel, shortLabel, 0, false);
  _props.propSetString(kOfxPropLongLabel, longLabel, 0, false);
}

void ParamDescriptor::setScriptName(const std::string& name) {
  _props.propSetString(kOfxParamPropScriptName, name, 0, false);
}

void ParamDescriptor::setHint(const std::string& hint) {
  _props.propSetString(kOfxParamPropHint, hint, 0, false);
}
void ParamDescriptor::setEnabled(bool v) {
  _props.propSetInt(kOfxParamPropEnabled, v);
}
void ParamDescriptor::setIsSecret(bool v) {
  _props.propSetInt(kOfxParamPropSecret, v);
}
void ParamDescriptor::setParent(const GroupParamDescriptor& group) {
  _props.propSetString(kOfxParamPropParent, group.getName());
}

void ValueParamDescriptor::setAnimates(bool v) {
  _props.propSetInt(kOfxParamPropAnimates, v);
}
void ValueParamDescriptor::setEvaluateOnChange(bool v) {
  _props.propSetInt(kOfxParamPropEvaluateOnChange, v);
}
void ValueParamDescriptor::setIsPersistent(bool v) {
  _props.propSetInt(kOfxParamPropPersistant, v);
}
void ValueParamDescriptor::setCanUndo(bool v) {
  _props.propSetInt(kOfxParamPropCanUndo, v);
}

void DoubleParamDescriptor::setDoubleType(DoubleTypeEnum t) {
  _props.propSetString(kOfxParamPropDoubleType, pick(kDoubleTypes, t));
}
void DoubleParamDescriptor::setDefault(double v) {
  _props.propSetDouble(kOfxParamPropDefault, v);
}
void DoubleParamDescriptor::setRange(double min, double max) {
  _props.propSetDouble(kOfxParamPropMin, min);
  _props.propSetDouble(kOfxParamPropMax, max);
}
void DoubleParamDescriptor::setDisplayRange(double min, double max) {
  _props.propSetDouble(kOfxParamPropDisplayMin, min);
  _props.propSetDouble(kOfxParamPropDisplayMax, max);
}
void DoubleParamDescriptor::setDigits(int digits) {
  _props.propSetInt(kOfxParamPropDigits, digits);
}
void DoubleParamDescriptor::setIncrement(double v) {
  _props.propSetDouble(kOfxParamPropIncrement, v);
}

void IntParamDescriptor::setDefault(int v) {
  _props.propSetInt(kOfxParamPropDefault, v);
}
void IntParamDescriptor::setRange(int min, int max) {
  _props.propSetInt(kOfxParamPropMin, min);
  _props.propSetInt(kOfxParamPropMax, max);
}
void IntParamDescriptor::setDisplayRange(int min, int max) {
  _props.propSetInt(kOfxParamPropDisplayMin, min);
  _props.propSetInt(kOfxParamPropDisplayMax, max);
}

void BooleanParamDescriptor::setDefault(bool v) {
  _props.propSetInt(kOfxParamPropDefault, v);
}

void ChoiceParamDescriptor::setDefault(int v) {
  _props.propSetInt(kOfxParamPropDefault, v);
}

void ChoiceParamDescriptor::appendOption(const std::string& option, const std::string& optionHint) {
  int n = getNOptions();
  _props.propSetString(kOfxParamPropChoiceOption, option, n);
  if (optionHint.empty()) return;
  std::string hint = _props.propGetString(kOfxParamPropHint, 0, false);
  if (!hint.empty()) {
    hint += '\n';
    if (n == 0) hint += '\n';
  }
  hint += option + ": " + optionHint;
  setHint(hint);
}

int ChoiceParamDescriptor::getNOptions() const {
  return _props.propGetDimension(kOfxParamPropChoiceOption);
}
void ChoiceParamDescriptor::resetOptions() {
  _props.propReset(kOfxParamPropChoiceOption);
}

void StringParamDescriptor::setDefault(const std::string& v) {
  _props.propSetString(kOfxParamPropDefault, v);
}
void StringParamDescriptor::setStringType(StringTypeEnum t) {
  _props.propSetString(kOfxParamPropStringMode, pick(kStringTypes, t));
}
void StringParamDescriptor::setFilePathExists(bool v) {
  _props.propSetInt(kOfxParamPropStringFilePathExists, v);
}

void GroupParamDescriptor::setOpen(bool v) {
  _props.propSetInt(kOfxParamPropGroupOpen, v);
}

void PageParamDescriptor::addChild(const ParamDescriptor& p) {
  _props.propSetString(kOfxParamPropPageChild, p.getName(), int(_children.size()));
  _children.push_back(p.getName());
}

ParamSetDescriptor::~ParamSetDescriptor() = default;

template <class D>
D* ParamSetDescriptor::define(const std::string& name, ParamTypeEnum type) {
  auto it = _defined.find(name);
  if (it != _defined.end()) {
    if (it->second->getType() != type) wrongKind(name, it->second->getType(), type);
    return static_cast<D*>(it->second.get());
  }
  OfxPropertySetHandle props = nullptr;
  OfxStatus st =
      suite().paramDefine(_paramSet, mapParamTypeEnumToString(type), name.c_str(), &props);
  if (st == kOfxStatErrExists) {
    // Defined earlier through another wrapper of the same set: adopt it if
    // it is of the kind asked for.
    OfxParamHandle h = nullptr;
    check(suite().paramGetHandle(_paramSet, name.c_str(), &h, &props), "parameter '" + name + "'");
    ParamTypeEnum has =
        mapParamTypeStringToEnum(PropertySet(props).propGetString(kOfxParamPropType));
    if (has != type) wrongKind(name, has, type);
  } else {
    check(st, "defining parameter '" + name + "'");
  }
  auto d = std::make_unique<D>(name, props);
  D* raw = d.get();
  _defined.emplace(name, std::move(d));
  return raw;
}

DoubleParamDescriptor* ParamSetDescriptor::defineDoubleParam(const std::string& n) {
  return define<DoubleParamDescriptor>(n, eDoubleParam);
}
IntParamDescriptor* ParamSetDescriptor::defineIntParam(const std::string& n) {
  return define<IntParamDescriptor>(n, eIntParam);
}
BooleanParamDescriptor* ParamSetDescriptor::defineBooleanParam(const std::string& n) {
  return define<BooleanParamDescriptor>(n, eBooleanParam);
}
ChoiceParamDescriptor* ParamSetDescriptor::defineChoiceParam(const std::string& n) {
  return define<ChoiceParamDescriptor>(n, eChoiceParam);
}
StringParamDescriptor* ParamSetDescriptor::defineStringParam(const std::string& n) {
  return define<StringParamDescriptor>(n, eStringParam);
}
PushButtonParamDescriptor* ParamSetDescriptor::definePushButtonParam(const std::string& n) {
  return define<PushButtonParamDescriptor>(n, ePushButtonParam);
}
GroupParamDescriptor* ParamSetDescriptor::defineGroupParam(const std::string& n) {
  return define<GroupParamDescriptor>(n, eGroupParam);
}
PageParamDescriptor* ParamSetDescriptor::definePageParam(const std::string& n) {
  return define<PageParamDescriptor>(n, ePageParam);
}

// ------------------------------------------------------------------ instances

Param::Param(const std::string& name, ParamTypeEnum type, OfxParamHandle handle)
    : _name(name), _type(type), _handle(handle) {
  OfxPropertySetHandle props = nullptr;
  check(suite().paramGetPropertySet(handle, &props), "properties of parameter '" + name + "'");
  _props.propSetHandle(props);
}

void Param::setEnabled(bool v) {
  _props.propSetInt(kOfxParamPropEnabled, v);
}
void Param::setIsSecret(bool v) {
  _props.propSetInt(kOfxParamPropSecret, v);
}
void Param::setLabel(const std::string& v) {
  _props.propSetString(kOfxPropLabel, v);
}
void Param::setHint(const std::string& v) {
  _props.propSetString(kOfxParamPropHint, v, 0, false);
}
bool Param::getIsEnabled() const {
  return _props.propGetInt(kOfxParamPropEnabled) != 0;
}
bool Param::getIsSecret() const {
  return _props.propGetInt(kOfxParamPropSecret) != 0;
}
std::string Param::getLabel() const {
  return _props.propGetString(kOfxPropLabel);
}
std::string Param::getHint() const {
  return _props.propGetString(kOfxParamPropHint);
}

bool ValueParam::getIsAnimating() const {
  return _props.propGetInt(kOfxParamPropIsAnimating) != 0;
}
int ValueParam::getNumKeys() const {
  unsigned int n = 0;
  check(suite().paramGetNumKeys(_handle, &n), "keys of '" + _name + "'");
  return int(n);
}
void ValueParam::deleteKeyAtTime(double t) {
  check(suite().paramDeleteKey(_handle, t), "key of '" + _name + "'");
}
void ValueParam::deleteAllKeys() {
  check(suite().paramDeleteAllKeys(_handle), "keys of '" + _name + "'");
}

// Values of one dimension: the getters pass a pointer, the setters the value
// itself, as the variadic suite functions expect. Booleans and choices travel
// as int, strings as char pointers (owned by the host when read).
namespace {
template <class V>
struct Wire {
  using Out = V;
  using In = V;
  static V from(Out v) { return v; }
  static In to(const V& v) { return v; }
  static V fromDefault(const PropertySet& p);
};
template <>
struct Wire<bool> {
  using Out = int;
  using In = int;
  static bool from(int v) { return v != 0; }
  static int to(bool v) { return v ? 1 : 0; }
  static bool fromDefault(const PropertySet& p) { return p.propGetInt(kOfxParamPropDefault) != 0; }
};
template <>
struct Wire<std::string> {
  using Out = char*;
  using In = const char*;
  static std::string from(const char* v) { return v ? std::string(v) : std::string(); }
  static const char* to(const std::string& v) { return v.c_str(); }
  static std::string fromDefault(const PropertySet& p) {
    return p.propGetString(kOfxParamPropDefault);
  }
};
template <>
double Wire<double>::fromDefault(const PropertySet& p) {
  return p.propGetDouble(kOfxParamPropDefault);
}
template <>
int Wire<int>::fromDefault(const PropertySet& p) {
  return p.propGetInt(kOfxParamPropDefault);
}
}  // namespace

template <class V>
V TypedValueParam<V>::getValue() const {
  typename Wire<V>::Out v{};
  check(suite().paramGetValue(_handle, &v), "value of '" + _name + "'");
  return Wire<V>::from(v);
}

template <class V>
V TypedValueParam<V>::getValueAtTime(double t) const {
  typename Wire<V>::Out v{};
  check(suite().paramGetValueAtTime(_handle, t, &v), "value of '" + _name + "'");
  return Wire<V>::from(v);
}

template <class V>
void TypedValueParam<V>::setValue(const V& v) {
  check(suite().paramSetValue(_handle, Wire<V>::to(v)), "setting '" + _name + "'");
}

template <class V>
void TypedValueParam<V>::setValueAtTime(double t, const V& v) {
  check(suite().paramSetValueAtTime(_handle, t, Wire<V>::to(v)), "setting '" + _name + "'");
}

template <class V>
V TypedValueParam<V>::getDefault() const {
  return Wire<V>::fromDefault(_props);
}

template class TypedValueParam<double>;
template class TypedValueParam<int>;
template class TypedValueParam<bool>;
template class TypedValueParam<std::string>;

void DoubleParam::getRange(double& min, double& max) const {
  min = _props.propGetDouble(kOfxParamPropMin);
  max = _props.propGetDouble(kOfxParamPropMax);
}
void DoubleParam::getDisplayRange(double& min, double& max) const {
  min = _props.propGetDouble(kOfxParamPropDisplayMin);
  max = _props.propGetDouble(kOfxParamPropDisplayMax);
}

void IntParam::getRange(int& min, int& max) const {
  min = _props.propGetInt(kOfxParamPropMin);
  max = _props.propGetInt(kOfxParamPropMax);
}
void IntParam::getDisplayRange(int& min, int& max) const {
  min = _props.propGetInt(kOfxParamPropDisplayMin);
  max = _props.propGetInt(kOfxParamPropDisplayMax);
}

int ChoiceParam::getNOptions() const {
  return _props.propGetDimension(kOfxParamPropChoiceOption);
}
std::string ChoiceParam::getOption(int ix) const {
  return _props.propGetString(kOfxParamPropChoiceOption, ix);
}

ParamSet::~ParamSet() = default;

bool ParamSet::paramExists(const std::string& name) const {
  if (_fetched.count(name)) return true;
  OfxParamHandle h = nullptr;
  OfxPropertySetHandle props = nullptr;
  return suite().paramGetHandle(_paramSet, name.c_str(), &h, &props) == kOfxStatOK;
}

ParamTypeEnum ParamSet::getParamType(const std::string& name) const {
  auto it = _fetched.find(name);
  if (it != _fetched.end()) return it->second->getType();
  OfxParamHandle h = nullptr;
  OfxPropertySetHandle props = nullptr;
  check(suite().paramGetHandle(_paramSet, name.c_str(), &h, &props), "no parameter '" + name + "'");
  return mapParamTypeStringToEnum(PropertySet(props).propGetString(kOfxParamPropType));
}

template <class P>
P* ParamSet::fetch(const std::string& name, ParamTypeEnum type) {
  auto it = _fetched.find(name);
  if (it != _fetched.end()) {
    if (it->second->getType() != type) wrongKind(name, it->second->getType(), type);
    return static_cast<P*>(it->second.get());
  }
  OfxParamHandle h = nullptr;
  OfxPropertySetHandle props = nullptr;
  check(suite().paramGetHandle(_paramSet, name.c_str(), &h, &props), "no parameter '" + name + "'");
  ParamTypeEnum has = mapParamTypeStringToEnum(PropertySet(props).propGetString(kOfxParamPropType));
  if (has != type) wrongKind(name, has, type);
  auto p = std::make_unique<P>(name, h);
  P* raw = p.get();
  _fetched.emplace(name, std::move(p));
  return raw;
}

DoubleParam* ParamSet::fetchDoubleParam(const std::string& n) {
  return fetch<DoubleParam>(n, eDoubleParam);
}
IntParam* ParamSet::fetchIntParam(const std::string& n) {
  return fetch<IntParam>(n, eIntParam);
}
BooleanParam* ParamSet::fetchBooleanParam(const std::string& n) {
  return fetch<BooleanParam>(n, eBooleanParam);
}
ChoiceParam* ParamSet::fetchChoiceParam(const std::string& n) {
  return fetch<ChoiceParam>(n, eChoiceParam);
}
StringParam* ParamSet::fetchStringParam(const std::string& n) {
  return fetch<StringParam>(n, eStringParam);
}
PushButtonParam* ParamSet::fetchPushButtonParam(const std::string& n) {
  return fetch<PushButtonParam>(n, ePushButtonParam);
}
GroupParam* ParamSet::fetchGroupParam(const std::string& n) {
  return fetch<GroupParam>(n, eGroupParam);
}
PageParam* ParamSet::fetchPageParam(const std::string& n) {
  return fetch<PageParam>(n, ePageParam);
}

void ParamSet::beginEditBlock(const std::string& name) {
  check(suite().paramEditBegin(_paramSet, name.c_str()), "edit block");
}
void ParamSet::endEditBlock() {
  check(suite().paramEditEnd(_paramSet), "edit block");
}

}  // namespace OFX
