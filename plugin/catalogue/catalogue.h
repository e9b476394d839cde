// The effect's parameter catalogue as the OpenFX layer sees it: the two
// standard definers every double and integer parameter goes through, the
// one rule for hiding a control, the describe-in-context body, and the
// instance's handle registry. All of it walks the rows of catalogue_table.h.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>

#include "plugin/catalogue/catalogue_table.h"

namespace OFX {
class ImageEffectDescriptor;
class GroupParamDescriptor;
class DoubleParamDescriptor;
class IntParamDescriptor;
class ImageEffect;
class Param;
class DoubleParam;
class IntParam;
class BooleanParam;
class ChoiceParam;
class StringParam;
class Clip;
}  // namespace OFX

namespace pv {

// A double parameter with 6 digits, default 2.0, range and display range
// 0..10, increment 0.001 and type Scale; the caller overrides what differs.
OFX::DoubleParamDescriptor* defineStandardDoubleParam(OFX::ImageEffectDescriptor& desc,
                                                      const std::string& name,
                                                      const std::string& label,
                                                      const std::string& hint,
                                                      OFX::GroupParamDescriptor* parent = nullptr);

// An integer parameter with default 1920 and range and display range 10..12288.
OFX::IntParamDescriptor* defineStandardIntParam(OFX::ImageEffectDescriptor& desc,
                                                const std::string& name, const std::string& label,
                                                const std::string& hint,
                                                OFX::GroupParamDescriptor* parent = nullptr);

// Hidden always means disabled and secret together; showing clears both.
// Works on descriptors at describe time and on instance parameters later.
template <class P>
void setParamHidden(P& param, bool hidden) {
  param.setEnabled(!hidden);
  param.setIsSecret(hidden);
}

// The whole describe-in-context sequence: clips "Source" and "Output", the
// page "Controls" and every parameter in definition order. The context is
// not an argument: every context gets the same catalogue.
void defineCatalogue(OFX::ImageEffectDescriptor& desc);

// Asking the registry for a name it does not hold, or for the wrong kind, is
// a programming error in the caller.
class CatalogueError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// The instance's handles: every value parameter of the catalogue (all rows
// but the push buttons, 533 of them), fetched by script name and kind, then
// the clips "Output" and "Source". The host layer keeps the objects; this
// only indexes them. Host refusals while fetching propagate unchanged.
class ParamHandles {
 public:
  explicit ParamHandles(OFX::ImageEffect& effect);

  OFX::DoubleParam& dbl(std::string_view name) const;
  OFX::IntParam& integer(std::string_view name) const;
  OFX::BooleanParam& boolean(std::string_view name) const;
  OFX::ChoiceParam& choice(std::string_view name) const;
  OFX::StringParam& string(std::string_view name) const;
  // Any kind, e.g. for setParamHidden.
  OFX::Param& param(std::string_view name) const;

  OFX::Clip& output() const { return *output_; }
  OFX::Clip& source() const { return *source_; }

  std::size_t size() const { return byName_.size(); }

 private:
  struct Entry {
    ParamKind kind;
    OFX::Param* param;
  };
  const Entry& entry(std::string_view name, ParamKind kind) const;

  std::unordered_map<std::string_view, Entry> byName_;
  OFX::Clip* output_ = nullptr;
  OFX::Clip* source_ = nullptr;
};

}  // namespace pv
