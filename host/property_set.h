// Typed property sets as the host keeps them, and the property suite that
// plug-ins reach them through.
//
// Every set is created with the properties the standard gives its kind
// (name, type, dimension, default); a plug-in that gets or sets a property
// the set does not have is refused with kOfxStatErrUnknown, a wrong index
// with kOfxStatErrBadIndex and a wrong type with kOfxStatErrValue.
#pragma once

#include <ofxProperty.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace ofxhost {

enum class PropType { Int, Double, String, Pointer };

// One value of any property type; only the member of the property's type is
// meaningful.
struct PropValue {
  int i = 0;
  double d = 0.0;
  std::string s;
  void* p = nullptr;
};

struct PropertyDef {
  std::string name;
  PropType type;
  int dimension;  // 0: variable length
  std::vector<PropValue> defaults;
};

// Shorthands for building definition tables.
PropertyDef intProp(const std::string& name, int dim, std::initializer_list<int> defaults = {});
PropertyDef doubleProp(const std::string& name, int dim,
                       std::initializer_list<double> defaults = {});
PropertyDef stringProp(const std::string& name, int dim,
                       std::initializer_list<const char*> defaults = {});
PropertyDef pointerProp(const std::string& name, int dim = 1);

struct Property {
  PropertyDef def;
  std::vector<PropValue> values;
};

class PropertySet {
 public:
  explicit PropertySet(std::string kind = {});
  ~PropertySet();
  PropertySet(const PropertySet& other);
  PropertySet& operator=(const PropertySet& other);

  // Adds (or replaces) a property with its defaults.
  void define(const PropertyDef& def);
  void define(const std::vector<PropertyDef>& defs);
  void remove(const std::string& name);

  bool has(const std::string& name) const;
  const Property* find(const std::string& name) const;
  Property* find(const std::string& name);
  const std::vector<Property>& all() const { return props_; }
  const std::string& kind() const { return kind_; }

  // Host-side access; these bypass nothing of the checks but never throw:
  // a missing property reads as the zero value.
  int getInt(const std::string& name, int index = 0) const;
  double getDouble(const std::string& name, int index = 0) const;
  std::string getString(const std::string& name, int index = 0) const;
  void* getPointer(const std::string& name, int index = 0) const;
  int dimension(const std::string& name) const;
  std::vector<std::string> getStrings(const std::string& name) const;
  std::vector<double> getDoubles(const std::string& name) const;
  std::vector<int> getInts(const std::string& name) const;

  // Host-side writes: define the property when missing (type from the call).
  void setInt(const std::string& name, int value, int index = 0);
  void setDouble(const std::string& name, double value, int index = 0);
  void setString(const std::string& name, const std::string& value, int index = 0);
  void setPointer(const std::string& name, void* value, int index = 0);
  void setInts(const std::string& name, const std::vector<int>& values);
  void setDoubles(const std::string& name, const std::vector<double>& values);

  // The suite's view: checked access with the standard statuses.
  OfxStatus set(const char* name, PropType type, int index, const PropValue& v);
  OfxStatus get(const char* name, PropType type, int index, PropValue*& out);
  OfxStatus reset(const char* name);
  OfxStatus getDimension(const char* name, int* count);

  OfxPropertySetHandle handle() { return reinterpret_cast<OfxPropertySetHandle>(this); }
  static PropertySet* fromHandle(OfxPropertySetHandle h);

 private:
  Property* ensure(const std::string& name, PropType type);

  std::uint32_t magic_;
  std::string kind_;
  std::vector<Property> props_;
};

// The property suite handed to plug-ins.
const OfxPropertySuiteV1* propertySuite();

}  // namespace ofxhost
