// The properties each kind of host object carries, with their types,
// dimensions and defaults: data, kept apart from the code that uses it.
#pragma once

#include "host/property_set.h"

#include <string>
#include <vector>

namespace ofxhost {

std::vector<PropertyDef> effectDescriptorProps();
// Added to a copy of the descriptor's properties when an instance is made.
std::vector<PropertyDef> effectInstanceProps(const std::string& context);
std::vector<PropertyDef> clipDescriptorProps(const std::string& name);
// Added to a copy of the clip descriptor's properties for a clip instance.
std::vector<PropertyDef> clipInstanceProps();
std::vector<PropertyDef> imageProps();
std::vector<PropertyDef> paramSetProps();

// Parameter kinds the host knows: their value dimension (0 for kinds without
// a value), and the value's type.
struct ParamKindInfo {
  const char* type;
  int dimension;
  PropType valueType;
  bool numeric;  // has min/max and display range
};
const ParamKindInfo* paramKind(const std::string& type);

std::vector<PropertyDef> paramDescriptorProps(const std::string& type, const std::string& name);

}  // namespace ofxhost
