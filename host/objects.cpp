#include "host/objects.h"

#include <ofxParam.h>

#include <algorithm>
#include <climits>
#include <cmath>

namespace ofxhost {

// ---------------------------------------------------------------------------
// Positions and sizes

namespace {

const SpatialKind kSpatialKinds[] = {
    {kOfxParamDoubleTypeX, 1, 0, false, false},
    {kOfxParamDoubleTypeXAbsolute, 1, 0, true, false},
    {kOfxParamDoubleTypeY, 1, 1, false, false},
    {kOfxParamDoubleTypeYAbsolute, 1, 1, true, false},
    {kOfxParamDoubleTypeXY, 2, -1, false, false},
    {kOfxParamDoubleTypeXYAbsolute, 2, -1, true, false},
    {kOfxParamDoubleTypeNormalisedX, 1, 0, false, true},
    {kOfxParamDoubleTypeNormalisedXAbsolute, 1, 0, true, true},
    {kOfxParamDoubleTypeNormalisedY, 1, 1, false, true},
    {kOfxParamDoubleTypeNormalisedYAbsolute, 1, 1, true, true},
    {kOfxParamDoubleTypeNormalisedXY, 2, -1, false, true},
    {kOfxParamDoubleTypeNormalisedXYAbsolute, 2, -1, true, true},
};

// The project's size and offset along the axis a dimension measures.
void axisOf(const SpatialKind& kind, int dimension, const Project& p, double& size,
            double& offset) {
  const int axis = kind.axis < 0 ? dimension : kind.axis;
  size = axis == 0 ? p.width : p.height;
  offset = kind.absolute ? (axis == 0 ? p.offsetX : p.offsetY) : 0.0;
}

}  // namespace

const SpatialKind* spatialKind(const PropertySet& paramProps, const std::string& type) {
  const ParamKindInfo* kind = paramKind(type);
  if (!kind || kind->valueType != PropType::Double || !paramProps.has(kOfxParamPropDoubleType))
    return nullptr;
  const std::string doubleType = paramProps.getString(kOfxParamPropDoubleType);
  for (const auto& k : kSpatialKinds)
    if (doubleType == k.doubleType && kind->dimension == k.dimension) return &k;
  return nullptr;
}

double canonicalFromNormalised(const SpatialKind& kind, int dimension, double v, const Project& p) {
  double size = 0.0, offset = 0.0;
  axisOf(kind, dimension, p, size, offset);
  return v * size + offset;
}

double normalisedFromCanonical(const SpatialKind& kind, int dimension, double v, const Project& p) {
  double size = 0.0, offset = 0.0;
  axisOf(kind, dimension, p, size, offset);
  return size != 0.0 ? (v - offset) / size : 0.0;
}

Project projectOf(const PropertySet& effectProps) {
  Project p;
  const auto size = effectProps.getDoubles(kOfxImageEffectPropProjectSize);
  const auto offset = effectProps.getDoubles(kOfxImageEffectPropProjectOffset);
  const auto extent = effectProps.getDoubles(kOfxImageEffectPropProjectExtent);
  if (size.size() == 2) p.width = size[0], p.height = size[1];
  if (offset.size() == 2) p.offsetX = offset[0], p.offsetY = offset[1];
  if (extent.size() == 2) p.extentX = extent[0], p.extentY = extent[1];
  return p;
}

Value userValue(const PropertySet& paramProps, const std::string& type, Value v, const Project& p) {
  const SpatialKind* kind = spatialKind(paramProps, type);
  if (!kind || !kind->normalisedValues) return v;
  for (std::size_t k = 0; k < v.numbers.size(); ++k)
    v.numbers[k] = canonicalFromNormalised(*kind, static_cast<int>(k), v.numbers[k], p);
  return v;
}

Value pluginValue(const PropertySet& paramProps, const std::string& type, Value v,
                  const Project& p) {
  const SpatialKind* kind = spatialKind(paramProps, type);
  if (!kind || !kind->normalisedValues) return v;
  for (std::size_t k = 0; k < v.numbers.size(); ++k)
    v.numbers[k] = normalisedFromCanonical(*kind, static_cast<int>(k), v.numbers[k], p);
  return v;
}

// ---------------------------------------------------------------------------
// Param

Param::Param(ParamSet& set, std::string type, std::string name)
    : set_(set),
      type_(std::move(type)),
      name_(std::move(name)),
      kind_(paramKind(type_)),
      props_("parameter") {
  props_.define(paramDescriptorProps(type_, name_));
  resetToDefault();
}

Param* Param::fromHandle(OfxParamHandle h) {
  auto* p = reinterpret_cast<Param*>(h);
  return p && p->tag_ == kTagParam ? p : nullptr;
}

void Param::resetToDefault(const Project* project) {
  keys_.clear();
  value_ = Value{};
  if (!hasValue()) return;
  if (kind_->valueType == PropType::String) {
    value_ = Value::string(props_.getString(kOfxParamPropDefault));
    return;
  }
  for (int k = 0; k < kind_->dimension; ++k)
    value_.numbers.push_back(kind_->valueType == PropType::Int
                                 ? props_.getInt(kOfxParamPropDefault, k)
                                 : props_.getDouble(kOfxParamPropDefault, k));
  // A position or size whose default is a fraction of the project: the
  // value is canonical, so the host scales the default by the project.
  const SpatialKind* spatial = spatialKind(props_, type_);
  if (project && spatial && !spatial->normalisedValues &&
      props_.getString(kOfxParamPropDefaultCoordinateSystem) == kOfxParamCoordinatesNormalised)
    for (int k = 0; k < kind_->dimension; ++k)
      value_.numbers[k] = canonicalFromNormalised(*spatial, k, value_.numbers[k], *project);
}

bool Param::conform(Value& v, bool clamp) const {
  if (!hasValue()) return false;
  if (kind_->valueType == PropType::String) return v.isString;
  if (v.isString || static_cast<int>(v.numbers.size()) != kind_->dimension) return false;
  for (int k = 0; k < kind_->dimension; ++k) {
    double& x = v.numbers[k];
    if (kind_->valueType == PropType::Int) {
      // Whole numbers only; NaN or an infinity has no integer value.
      if (!std::isfinite(x)) return false;
      x = std::trunc(x);
      // The plug-in reads integers through an int: a value it cannot
      // hold is refused even by a host that does not clamp.
      if (!clamp && (x < static_cast<double>(INT_MIN) || x > static_cast<double>(INT_MAX)))
        return false;
    }
    if (!clamp) continue;
    if (type_ == kOfxParamTypeBoolean) {
      x = x != 0.0 ? 1.0 : 0.0;
    } else if (type_ == kOfxParamTypeChoice) {
      const double last = static_cast<double>(props_.dimension(kOfxParamPropChoiceOption)) - 1.0;
      x = std::max(0.0, std::min(x, std::max(last, 0.0)));
    } else if (kind_->numeric) {
      const bool isInt = kind_->valueType == PropType::Int;
      const double lo =
          isInt ? props_.getInt(kOfxParamPropMin, k) : props_.getDouble(kOfxParamPropMin, k);
      const double hi =
          isInt ? props_.getInt(kOfxParamPropMax, k) : props_.getDouble(kOfxParamPropMax, k);
      if (x < lo) x = lo;
      if (x > hi) x = hi;
    }
  }
  return true;
}

Value Param::valueAt(std::optional<double> time, double currentTime) const {
  if (keys_.empty()) return value_;
  const double t = time.value_or(currentTime);
  auto after = keys_.lower_bound(t);
  if (after != keys_.end() && after->first == t) return after->second;
  if (after == keys_.begin()) return after->second;
  auto before = std::prev(after);
  if (after == keys_.end()) return before->second;
  const bool interpolates = kind_ && kind_->numeric;
  if (!interpolates) return before->second;
  const double a = (t - before->first) / (after->first - before->first);
  Value v = before->second;
  for (std::size_t k = 0; k < v.numbers.size() && k < after->second.numbers.size(); ++k) {
    v.numbers[k] += a * (after->second.numbers[k] - v.numbers[k]);
    if (kind_->valueType == PropType::Int) v.numbers[k] = std::round(v.numbers[k]);
  }
  return v;
}

const std::string& Param::textAt(std::optional<double> time, double currentTime) const {
  if (keys_.empty()) return value_.text;
  // Strings do not interpolate: the last key at or before the time, else
  // the first key.
  auto after = keys_.upper_bound(time.value_or(currentTime));
  return after == keys_.begin() ? after->second.text : std::prev(after)->second.text;
}

void Param::setValue(const Value& v) {
  value_ = v;
}
void Param::setKey(double time, const Value& v) {
  keys_[time] = v;
}

// ---------------------------------------------------------------------------
// ParamSet

ParamSet::ParamSet(Effect& effect) : effect_(effect), props_("parameter set") {
  props_.define(paramSetProps());
}

ParamSet* ParamSet::fromHandle(OfxParamSetHandle h) {
  auto* p = reinterpret_cast<ParamSet*>(h);
  return p && p->tag_ == kTagParamSet ? p : nullptr;
}

Param* ParamSet::find(const std::string& name) {
  for (auto& p : params_)
    if (p->name() == name) return p.get();
  return nullptr;
}

const Param* ParamSet::find(const std::string& name) const {
  for (const auto& p : params_)
    if (p->name() == name) return p.get();
  return nullptr;
}

Param* ParamSet::add(const std::string& type, const std::string& name) {
  params_.push_back(std::make_unique<Param>(*this, type, name));
  return params_.back().get();
}

// ---------------------------------------------------------------------------
// Clip

Clip::Clip(Effect& effect, std::string name, PropertySet props)
    : effect_(effect), name_(std::move(name)), props_(std::move(props)) {}

Clip* Clip::fromHandle(OfxImageClipHandle h) {
  auto* c = reinterpret_cast<Clip*>(h);
  return c && c->tag_ == kTagClip ? c : nullptr;
}

// ---------------------------------------------------------------------------
// Effect

Effect::Effect(Host& host, Plugin& plugin, Instance* instance)
    : host_(host), plugin_(plugin), instance_(instance), props_("effect"), params_(*this) {
  props_.define(effectDescriptorProps());
}

Effect::~Effect() {
  tag_ = kTagDead;
}

Effect* Effect::fromHandle(OfxImageEffectHandle h) {
  auto* e = reinterpret_cast<Effect*>(h);
  return e && e->tag_ == kTagEffect ? e : nullptr;
}

Clip* Effect::clip(const std::string& name) {
  for (auto& c : clips_)
    if (c->name() == name) return c.get();
  return nullptr;
}

Clip* Effect::defineClip(const std::string& name) {
  PropertySet props("clip");
  props.define(clipDescriptorProps(name));
  clips_.push_back(std::make_unique<Clip>(*this, name, std::move(props)));
  return clips_.back().get();
}

std::unique_ptr<Effect> Effect::instantiate(Instance& instance, const std::string& context) const {
  auto e = std::make_unique<Effect>(host_, plugin_, &instance);
  e->props_ = props_;
  e->props_.define(effectInstanceProps(context));
  const Project& project = host_.options().project;
  e->props_.setDoubles(kOfxImageEffectPropProjectSize, {project.width, project.height});
  e->props_.setDoubles(kOfxImageEffectPropProjectOffset, {project.offsetX, project.offsetY});
  e->props_.setDoubles(kOfxImageEffectPropProjectExtent, {project.extentX, project.extentY});
  for (const auto& c : clips_) {
    PropertySet props = c->props();
    props.define(clipInstanceProps());
    // The host feeds Source and takes Output; any other clip is left
    // unconnected.
    if (c->name() != kOfxImageEffectSimpleSourceClipName &&
        c->name() != kOfxImageEffectOutputClipName) {
      props.setInt(kOfxImageClipPropConnected, 0);
      for (const char* depth : {kOfxImageEffectPropPixelDepth, kOfxImageClipPropUnmappedPixelDepth})
        props.setString(depth, kOfxBitDepthNone);
      for (const char* comps : {kOfxImageEffectPropComponents, kOfxImageClipPropUnmappedComponents})
        props.setString(comps, kOfxImageComponentNone);
    }
    e->clips_.push_back(std::make_unique<Clip>(*e, c->name(), std::move(props)));
  }
  for (const auto& p : params_.params()) {
    Param* q = e->params_.add(p->type(), p->name());
    q->props() = p->props();
    q->props().setString(kOfxPropType, kOfxTypeParameterInstance);
    q->resetToDefault(&project);
  }
  return e;
}

}  // namespace ofxhost
