#include "plugin/catalogue/catalogue.h"

#include <string>

#include "ofxsImageEffect.h"

namespace pv {

ParamHandles::ParamHandles(OFX::ImageEffect& effect) {
  for (const ParamRow& r : catalogueRows()) {
    OFX::Param* p = nullptr;
    switch (r.kind) {
      case ParamKind::Double:
        p = effect.fetchDoubleParam(r.name);
        break;
      case ParamKind::Integer:
        p = effect.fetchIntParam(r.name);
        break;
      case ParamKind::Boolean:
        p = effect.fetchBooleanParam(r.name);
        break;
      case ParamKind::Choice:
        p = effect.fetchChoiceParam(r.name);
        break;
      case ParamKind::String:
        p = effect.fetchStringParam(r.name);
        break;
      case ParamKind::PushButton:
        continue;  // nothing to read or write
    }
    byName_.emplace(r.name, Entry{r.kind, p});
  }
  output_ = effect.fetchClip("Output");
  source_ = effect.fetchClip("Source");
}

const ParamHandles::Entry& ParamHandles::entry(std::string_view name, ParamKind kind) const {
  auto it = byName_.find(name);
  if (it == byName_.end())
    throw CatalogueError("no parameter handle named '" + std::string(name) + "'");
  if (it->second.kind != kind)
    throw CatalogueError("parameter '" + std::string(name) + "' is a " + kindName(it->second.kind) +
                         " parameter, not a " + kindName(kind) + " parameter");
  return it->second;
}

OFX::DoubleParam& ParamHandles::dbl(std::string_view name) const {
  return *static_cast<OFX::DoubleParam*>(entry(name, ParamKind::Double).param);
}
OFX::IntParam& ParamHandles::integer(std::string_view name) const {
  return *static_cast<OFX::IntParam*>(entry(name, ParamKind::Integer).param);
}
OFX::BooleanParam& ParamHandles::boolean(std::string_view name) const {
  return *static_cast<OFX::BooleanParam*>(entry(name, ParamKind::Boolean).param);
}
OFX::ChoiceParam& ParamHandles::choice(std::string_view name) const {
  return *static_cast<OFX::ChoiceParam*>(entry(name, ParamKind::Choice).param);
}
OFX::StringParam& ParamHandles::string(std::string_view name) const {
  return *static_cast<OFX::StringParam*>(entry(name, ParamKind::String).param);
}

OFX::Param& ParamHandles::param(std::string_view name) const {
  auto it = byName_.find(name);
  if (it == byName_.end())
    throw CatalogueError("no parameter handle named '" + std::string(name) + "'");
  return *it->second.param;
}

}  // namespace pv
