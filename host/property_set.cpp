#include "host/property_set.h"

#include <algorithm>
#include <cstring>

namespace ofxhost {

namespace {
constexpr std::uint32_t kLiveMagic = 0x50524f50;  // "PROP"
constexpr std::uint32_t kDeadMagic = 0xdeadbeef;
}  // namespace

PropertyDef intProp(const std::string& name, int dim, std::initializer_list<int> defaults) {
  PropertyDef d{name, PropType::Int, dim, {}};
  for (int v : defaults) d.defaults.push_back(PropValue{v, 0.0, {}, nullptr});
  return d;
}

PropertyDef doubleProp(const std::string& name, int dim, std::initializer_list<double> defaults) {
  PropertyDef d{name, PropType::Double, dim, {}};
  for (double v : defaults) d.defaults.push_back(PropValue{0, v, {}, nullptr});
  return d;
}

PropertyDef stringProp(const std::string& name, int dim,
                       std::initializer_list<const char*> defaults) {
  PropertyDef d{name, PropType::String, dim, {}};
  for (const char* v : defaults) d.defaults.push_back(PropValue{0, 0.0, v, nullptr});
  return d;
}

PropertyDef pointerProp(const std::string& name, int dim) {
  return PropertyDef{name, PropType::Pointer, dim, {}};
}

static std::vector<PropValue> initialValues(const PropertyDef& def) {
  std::vector<PropValue> v = def.defaults;
  if (def.dimension > 0) v.resize(static_cast<std::size_t>(def.dimension));
  return v;
}

PropertySet::PropertySet(std::string kind) : magic_(kLiveMagic), kind_(std::move(kind)) {}
PropertySet::~PropertySet() {
  magic_ = kDeadMagic;
}
PropertySet::PropertySet(const PropertySet& o)
    : magic_(kLiveMagic), kind_(o.kind_), props_(o.props_) {}
PropertySet& PropertySet::operator=(const PropertySet& o) {
  kind_ = o.kind_;
  props_ = o.props_;
  return *this;
}

PropertySet* PropertySet::fromHandle(OfxPropertySetHandle h) {
  auto* p = reinterpret_cast<PropertySet*>(h);
  if (!p || p->magic_ != kLiveMagic) return nullptr;
  return p;
}

void PropertySet::define(const PropertyDef& def) {
  Property prop{def, initialValues(def)};
  if (Property* existing = find(def.name))
    *existing = std::move(prop);
  else
    props_.push_back(std::move(prop));
}

void PropertySet::define(const std::vector<PropertyDef>& defs) {
  for (const auto& d : defs) define(d);
}

void PropertySet::remove(const std::string& name) {
  props_.erase(std::remove_if(props_.begin(), props_.end(),
                              [&](const Property& p) { return p.def.name == name; }),
               props_.end());
}

bool PropertySet::has(const std::string& name) const {
  return find(name) != nullptr;
}

const Property* PropertySet::find(const std::string& name) const {
  for (const auto& p : props_)
    if (p.def.name == name) return &p;
  return nullptr;
}

Property* PropertySet::find(const std::string& name) {
  for (auto& p : props_)
    if (p.def.name == name) return &p;
  return nullptr;
}

int PropertySet::getInt(const std::string& name, int index) const {
  const Property* p = find(name);
  return p && index >= 0 && static_cast<std::size_t>(index) < p->values.size() ? p->values[index].i
                                                                               : 0;
}

double PropertySet::getDouble(const std::string& name, int index) const {
  const Property* p = find(name);
  return p && index >= 0 && static_cast<std::size_t>(index) < p->values.size() ? p->values[index].d
                                                                               : 0.0;
}

std::string PropertySet::getString(const std::string& name, int index) const {
  const Property* p = find(name);
  return p && index >= 0 && static_cast<std::size_t>(index) < p->values.size() ? p->values[index].s
                                                                               : std::string();
}

void* PropertySet::getPointer(const std::string& name, int index) const {
  const Property* p = find(name);
  return p && index >= 0 && static_cast<std::size_t>(index) < p->values.size() ? p->values[index].p
                                                                               : nullptr;
}

int PropertySet::dimension(const std::string& name) const {
  const Property* p = find(name);
  return p ? static_cast<int>(p->values.size()) : 0;
}

std::vector<std::string> PropertySet::getStrings(const std::string& name) const {
  std::vector<std::string> out;
  if (const Property* p = find(name))
    for (const auto& v : p->values) out.push_back(v.s);
  return out;
}

std::vector<double> PropertySet::getDoubles(const std::string& name) const {
  std::vector<double> out;
  if (const Property* p = find(name))
    for (const auto& v : p->values) out.push_back(v.d);
  return out;
}

std::vector<int> PropertySet::getInts(const std::string& name) const {
  std::vector<int> out;
  if (const Property* p = find(name))
    for (const auto& v : p->values) out.push_back(v.i);
  return out;
}

Property* PropertySet::ensure(const std::string& name, PropType type) {
  Property* p = find(name);
  if (!p) {
    props_.push_back(Property{PropertyDef{name, type, 0, {}}, {}});
    p = &props_.back();
  }
  return p;
}

static void put(Property* p, int index, const PropValue& v) {
  if (p->values.size() <= static_cast<std::size_t>(index))
    p->values.resize(static_cast<std::size_t>(index) + 1);
  p->values[index] = v;
}

void PropertySet::setInt(const std::string& name, int value, int index) {
  put(ensure(name, PropType::Int), index, PropValue{value, 0.0, {}, nullptr});
}

void PropertySet::setDouble(const std::string& name, double value, int index) {
  put(ensure(name, PropType::Double), index, PropValue{0, value, {}, nullptr});
}

void PropertySet::setString(const std::string& name, const std::string& value, int index) {
  put(ensure(name, PropType::String), index, PropValue{0, 0.0, value, nullptr});
}

void PropertySet::setPointer(const std::string& name, void* value, int index) {
  put(ensure(name, PropType::Pointer), index, PropValue{0, 0.0, {}, value});
}

void PropertySet::setInts(const std::string& name, const std::vector<int>& values) {
  Property* p = ensure(name, PropType::Int);
  p->values.clear();
  for (int v : values) p->values.push_back(PropValue{v, 0.0, {}, nullptr});
}

void PropertySet::setDoubles(const std::string& name, const std::vector<double>& values) {
  Property* p = ensure(name, PropType::Double);
  p->values.clear();
  for (double v : values) p->values.push_back(PropValue{0, v, {}, nullptr});
}

OfxStatus PropertySet::set(const char* name, PropType type, int index, const PropValue& v) {
  if (!name) return kOfxStatErrUnknown;
  Property* p = find(name);
  if (!p) return kOfxStatErrUnknown;
  if (p->def.type != type) return kOfxStatErrValue;
  if (index < 0) return kOfxStatErrBadIndex;
  if (p->def.dimension > 0 && index >= p->def.dimension) return kOfxStatErrBadIndex;
  put(p, index, v);
  return kOfxStatOK;
}

OfxStatus PropertySet::get(const char* name, PropType type, int index, PropValue*& out) {
  if (!name) return kOfxStatErrUnknown;
  Property* p = find(name);
  if (!p) return kOfxStatErrUnknown;
  if (p->def.type != type) return kOfxStatErrValue;
  if (index < 0 || static_cast<std::size_t>(index) >= p->values.size()) return kOfxStatErrBadIndex;
  out = &p->values[index];
  return kOfxStatOK;
}

OfxStatus PropertySet::reset(const char* name) {
  Property* p = name ? find(name) : nullptr;
  if (!p) return kOfxStatErrUnknown;
  p->values = initialValues(p->def);
  return kOfxStatOK;
}

OfxStatus PropertySet::getDimension(const char* name, int* count) {
  Property* p = name ? find(name) : nullptr;
  if (!p) return kOfxStatErrUnknown;
  if (count) *count = static_cast<int>(p->values.size());
  return kOfxStatOK;
}

// ---------------------------------------------------------------------------
// The suite

namespace {

PropValue fromInt(int v) {
  return PropValue{v, 0.0, {}, nullptr};
}
PropValue fromDouble(double v) {
  return PropValue{0, v, {}, nullptr};
}
PropValue fromString(const char* v) {
  return PropValue{0, 0.0, v ? v : "", nullptr};
}
PropValue fromPointer(void* v) {
  return PropValue{0, 0.0, {}, v};
}

template <class Make>
OfxStatus setOne(OfxPropertySetHandle h, const char* name, int index, PropType type, Make make) {
  PropertySet* set = PropertySet::fromHandle(h);
  if (!set) return kOfxStatErrBadHandle;
  return set->set(name, type, index, make());
}

OfxStatus propSetPointer(OfxPropertySetHandle h, const char* n, int i, void* v) {
  return setOne(h, n, i, PropType::Pointer, [&] { return fromPointer(v); });
}
OfxStatus propSetString(OfxPropertySetHandle h, const char* n, int i, const char* v) {
  return setOne(h, n, i, PropType::String, [&] { return fromString(v); });
}
OfxStatus propSetDouble(OfxPropertySetHandle h, const char* n, int i, double v) {
  return setOne(h, n, i, PropType::Double, [&] { return fromDouble(v); });
}
OfxStatus propSetInt(OfxPropertySetHandle h, const char* n, int i, int v) {
  return setOne(h, n, i, PropType::Int, [&] { return fromInt(v); });
}

// Setting N values: a variable-length property takes exactly those values; a
// fixed one takes at most its dimension.
template <class T, class Make>
OfxStatus setMany(OfxPropertySetHandle h, const char* name, int count, const T* values,
                  PropType type, Make make) {
  PropertySet* set = PropertySet::fromHandle(h);
  if (!set) return kOfxStatErrBadHandle;
  if (!name) return kOfxStatErrUnknown;
  Property* p = set->find(name);
  if (!p) return kOfxStatErrUnknown;
  if (p->def.type != type) return kOfxStatErrValue;
  if (count < 0 || (count > 0 && !values)) return kOfxStatErrBadIndex;
  if (p->def.dimension > 0 && count > p->def.dimension) return kOfxStatErrBadIndex;
  if (p->def.dimension == 0) p->values.resize(static_cast<std::size_t>(count));
  for (int k = 0; k < count; ++k) p->values[k] = make(values[k]);
  return kOfxStatOK;
}

OfxStatus propSetPointerN(OfxPropertySetHandle h, const char* n, int c, void* const* v) {
  return setMany(h, n, c, v, PropType::Pointer, fromPointer);
}
OfxStatus propSetStringN(OfxPropertySetHandle h, const char* n, int c, const char* const* v) {
  return setMany(h, n, c, v, PropType::String, fromString);
}
OfxStatus propSetDoubleN(OfxPropertySetHandle h, const char* n, int c, const double* v) {
  return setMany(h, n, c, v, PropType::Double, fromDouble);
}
OfxStatus propSetIntN(OfxPropertySetHandle h, const char* n, int c, const int* v) {
  return setMany(h, n, c, v, PropType::Int, fromInt);
}

// How each type's value is handed out.
void* takePointer(PropValue& x) {
  return x.p;
}
char* takeString(PropValue& x) {
  return const_cast<char*>(x.s.c_str());
}
double takeDouble(PropValue& x) {
  return x.d;
}
int takeInt(PropValue& x) {
  return x.i;
}

template <class T, class Take>
OfxStatus getOne(OfxPropertySetHandle h, const char* name, int index, T* out, PropType type,
                 Take take) {
  PropertySet* set = PropertySet::fromHandle(h);
  if (!set) return kOfxStatErrBadHandle;
  if (!out) return kOfxStatErrValue;
  PropValue* v = nullptr;
  OfxStatus st = set->get(name, type, index, v);
  if (st == kOfxStatOK) *out = take(*v);
  return st;
}

OfxStatus propGetPointer(OfxPropertySetHandle h, const char* n, int i, void** v) {
  return getOne(h, n, i, v, PropType::Pointer, takePointer);
}
OfxStatus propGetString(OfxPropertySetHandle h, const char* n, int i, char** v) {
  return getOne(h, n, i, v, PropType::String, takeString);
}
OfxStatus propGetDouble(OfxPropertySetHandle h, const char* n, int i, double* v) {
  return getOne(h, n, i, v, PropType::Double, takeDouble);
}
OfxStatus propGetInt(OfxPropertySetHandle h, const char* n, int i, int* v) {
  return getOne(h, n, i, v, PropType::Int, takeInt);
}

template <class T, class Take>
OfxStatus getMany(OfxPropertySetHandle h, const char* name, int count, T* out, PropType type,
                  Take take) {
  PropertySet* set = PropertySet::fromHandle(h);
  if (!set) return kOfxStatErrBadHandle;
  if (!name) return kOfxStatErrUnknown;
  Property* p = set->find(name);
  if (!p) return kOfxStatErrUnknown;
  if (p->def.type != type) return kOfxStatErrValue;
  if (count < 0 || static_cast<std::size_t>(count) > p->values.size()) return kOfxStatErrBadIndex;
  if (count > 0 && !out) return kOfxStatErrValue;
  for (int k = 0; k < count; ++k) out[k] = take(p->values[k]);
  return kOfxStatOK;
}

OfxStatus propGetPointerN(OfxPropertySetHandle h, const char* n, int c, void** v) {
  return getMany(h, n, c, v, PropType::Pointer, takePointer);
}
OfxStatus propGetStringN(OfxPropertySetHandle h, const char* n, int c, char** v) {
  return getMany(h, n, c, v, PropType::String, takeString);
}
OfxStatus propGetDoubleN(OfxPropertySetHandle h, const char* n, int c, double* v) {
  return getMany(h, n, c, v, PropType::Double, takeDouble);
}
OfxStatus propGetIntN(OfxPropertySetHandle h, const char* n, int c, int* v) {
  return getMany(h, n, c, v, PropType::Int, takeInt);
}

OfxStatus propReset(OfxPropertySetHandle h, const char* n) {
  PropertySet* set = PropertySet::fromHandle(h);
  return set ? set->reset(n) : kOfxStatErrBadHandle;
}

OfxStatus propGetDimension(OfxPropertySetHandle h, const char* n, int* c) {
  PropertySet* set = PropertySet::fromHandle(h);
  return set ? set->getDimension(n, c) : kOfxStatErrBadHandle;
}

const OfxPropertySuiteV1 kSuite = {
    propSetPointer, propSetString,  propSetDouble,    propSetInt,     propSetPointerN,
    propSetStringN, propSetDoubleN, propSetIntN,      propGetPointer, propGetString,
    propGetDouble,  propGetInt,     propGetPointerN,  propGetStringN, propGetDoubleN,
    propGetIntN,    propReset,      propGetDimension,
};

}  // namespace

const OfxPropertySuiteV1* propertySuite() {
  return &kSuite;
}

}  // namespace ofxhost
