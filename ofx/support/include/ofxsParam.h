#pragma once
// Parameters: the descriptors a plug-in defines while describing, and the
// instances an effect fetches by name to read and write values.

#include "ofxsCore.h"

#include <map>
#include <memory>
#include <string>

namespace OFX {

enum ParamTypeEnum {
  eDummyParam,
  eStringParam,
  eIntParam,
  eInt2DParam,
  eInt3DParam,
  eDoubleParam,
  eDouble2DParam,
  eDouble3DParam,
  eRGBParam,
  eRGBAParam,
  eBooleanParam,
  eChoiceParam,
  eCustomParam,
  eGroupParam,
  ePageParam,
  ePushButtonParam,
};

enum DoubleTypeEnum {
  eDoubleTypePlain,
  eDoubleTypeAngle,
  eDoubleTypeScale,
  eDoubleTypeTime,
  eDoubleTypeAbsoluteTime,
  eDoubleTypeX,
  eDoubleTypeXAbsolute,
  eDoubleTypeY,
  eDoubleTypeYAbsolute,
  eDoubleTypeXY,
  eDoubleTypeXYAbsolute,
};

enum StringTypeEnum {
  eStringTypeSingleLine,
  eStringTypeMultiLine,
  eStringTypeFilePath,
  eStringTypeDirectoryPath,
  eStringTypeLabel,
  eStringTypeRichTextFormat,
};

const char* mapParamTypeEnumToString(ParamTypeEnum t);
ParamTypeEnum mapParamTypeStringToEnum(const std::string& s);

class GroupParamDescriptor;

// ---------------------------------------------------------------- descriptors

class ParamDescriptor {
 public:
  ParamDescriptor(const std::string& name, ParamTypeEnum type, OfxPropertySetHandle props);
  virtual ~ParamDescriptor() = default;
  ParamDescriptor(const ParamDescriptor&) = delete;
  ParamDescriptor& operator=(const ParamDescriptor&) = delete;

  const std::string& getName() const { return _name; }
  ParamTypeEnum getType() const { return _type; }
  const PropertySet& getPropertySet() const { return _props; }

  // The label throws on a host refusal; short and long label, script name
  // and hint are cosmetic and a refusal of them is ignored.
  void setLabel(const std::string& label);
  void setLabels(const std::string& label, const std::string& shortLabel,
                 const std::string& longLabel);
  void setScriptName(const std::string& name);
  void setHint(const std::string& hint);
  void setEnabled(bool enabled);
  void setIsSecret(bool secret);
  void setParent(const GroupParamDescriptor& group);

 protected:
  std::string _name;
  ParamTypeEnum _type;
  PropertySet _props;
};

class ValueParamDescriptor : public ParamDescriptor {
 public:
  using ParamDescriptor::ParamDescriptor;
  void setAnimates(bool animates);
  void setEvaluateOnChange(bool evaluate);
  void setIsPersistent(bool persistent);
  void setCanUndo(bool canUndo);
};

class DoubleParamDescriptor : public ValueParamDescriptor {
 public:
  DoubleParamDescriptor(const std::string& name, OfxPropertySetHandle props)
      : ValueParamDescriptor(name, eDoubleParam, props) {}
  void setDoubleType(DoubleTypeEnum type);
  void setDefault(double v);
  void setRange(double min, double max);
  void setDisplayRange(double min, double max);
  void setDigits(int digits);
  void setIncrement(double increment);
};

class IntParamDescriptor : public ValueParamDescriptor {
 public:
  IntParamDescriptor(const std::string& name, OfxPropertySetHandle props)
      : ValueParamDescriptor(name, eIntParam, props) {}
  void setDefault(int v);
  void setRange(int min, int max);
  void setDisplayRange(int min, int max);
};

class BooleanParamDescriptor : public ValueParamDescriptor {
 public:
  BooleanParamDescriptor(const std::string& name, OfxPropertySetHandle props)
      : ValueParamDescriptor(name, eBooleanParam, props) {}
  void setDefault(bool v);
};

class ChoiceParamDescriptor : public ValueParamDescriptor {
 public:
  ChoiceParamDescriptor(const std::string& name, OfxPropertySetHandle props)
      : ValueParamDescriptor(name, eChoiceParam, props) {}
  void setDefault(int v);
  // Appends an option. A non-empty option hint is also appended to the
  // choice's hint as a line "option: hint", the first such line after an
  // empty line, so the host shows every option's meaning.
  void appendOption(const std::string& option, const std::string& optionHint = std::string());
  int getNOptions() const;
  void resetOptions();
};

class StringParamDescriptor : public ValueParamDescriptor {
 public:
  StringParamDescriptor(const std::string& name, OfxPropertySetHandle props)
      : ValueParamDescriptor(name, eStringParam, props) {}
  void setDefault(const std::string& v);
  void setStringType(StringTypeEnum type);
  void setFilePathExists(bool exists);
};

class PushButtonParamDescriptor : public ParamDescriptor {
 public:
  PushButtonParamDescriptor(const std::string& name, OfxPropertySetHandle props)
      : ParamDescriptor(name, ePushButtonParam, props) {}
};

class GroupParamDescriptor : public ParamDescriptor {
 public:
  GroupParamDescriptor(const std::string& name, OfxPropertySetHandle props)
      : ParamDescriptor(name, eGroupParam, props) {}
  void setOpen(bool open);
};

class PageParamDescriptor : public ParamDescriptor {
 public:
  PageParamDescriptor(const std::string& name, OfxPropertySetHandle props)
      : ParamDescriptor(name, ePageParam, props) {}
  // Appends the parameter to the page's children, in call order.
  void addChild(const ParamDescriptor& p);

 private:
  std::vector<std::string> _children;
};

// The set parameters are defined in (the effect descriptor). Defining a name
// again as the same kind returns the existing descriptor; as another kind it
// throws Exception::TypeRequest. A host refusal throws Exception::Suite.
class ParamSetDescriptor {
 public:
  ParamSetDescriptor() = default;
  virtual ~ParamSetDescriptor();
  ParamSetDescriptor(const ParamSetDescriptor&) = delete;
  ParamSetDescriptor& operator=(const ParamSetDescriptor&) = delete;

  DoubleParamDescriptor* defineDoubleParam(const std::string& name);
  IntParamDescriptor* defineIntParam(const std::string& name);
  BooleanParamDescriptor* defineBooleanParam(const std::string& name);
  ChoiceParamDescriptor* defineChoiceParam(const std::string& name);
  StringParamDescriptor* defineStringParam(const std::string& name);
  PushButtonParamDescriptor* definePushButtonParam(const std::string& name);
  GroupParamDescriptor* defineGroupParam(const std::string& name);
  PageParamDescriptor* definePageParam(const std::string& name);

 protected:
  void setParamSetHandle(OfxParamSetHandle h) { _paramSet = h; }

 private:
  template <class D>
  D* define(const std::string& name, ParamTypeEnum type);

  OfxParamSetHandle _paramSet = nullptr;
  std::map<std::string, std::unique_ptr<ParamDescriptor>> _defined;
};

// ------------------------------------------------------------------ instances

class Param {
 public:
  Param(const std::string& name, ParamTypeEnum type, OfxParamHandle handle);
  virtual ~Param() = default;
  Param(const Param&) = delete;
  Param& operator=(const Param&) = delete;

  const std::string& getName() const { return _name; }
  ParamTypeEnum getType() const { return _type; }
  OfxParamHandle getHandle() const { return _handle; }
  const PropertySet& getPropertySet() const { return _props; }

  void setEnabled(bool enabled);
  void setIsSecret(bool secret);
  void setLabel(const std::string& label);
  void setHint(const std::string& hint);
  bool getIsEnabled() const;
  bool getIsSecret() const;
  std::string getLabel() const;
  std::string getHint() const;

 protected:
  std::string _name;
  ParamTypeEnum _type;
  OfxParamHandle _handle;
  PropertySet _props;
};

class ValueParam : public Param {
 public:
  using Param::Param;
  bool getIsAnimating() const;
  int getNumKeys() const;
  void deleteKeyAtTime(double t);
  void deleteAllKeys();
};

// Reading and writing the value of a one-dimensional parameter: the current
// value, the value at a time, and writes. V is the C++ value type.
template <class V>
class TypedValueParam : public ValueParam {
 public:
  TypedValueParam(const std::string& name, ParamTypeEnum type, OfxParamHandle h)
      : ValueParam(name, type, h) {}
  void getValue(V& v) const { v = getValue(); }
  V getValue() const;
  void getValueAtTime(double t, V& v) const { v = getValueAtTime(t); }
  V getValueAtTime(double t) const;
  void setValue(const V& v);
  void setValueAtTime(double t, const V& v);
  V getDefault() const;
};

extern template class TypedValueParam<double>;
extern template class TypedValueParam<int>;
extern template class TypedValueParam<bool>;
extern template class TypedValueParam<std::string>;

class DoubleParam : public TypedValueParam<double> {
 public:
  DoubleParam(const std::string& name, OfxParamHandle h) : TypedValueParam(name, eDoubleParam, h) {}
  void getRange(double& min, double& max) const;
  void getDisplayRange(double& min, double& max) const;
};

class IntParam : public TypedValueParam<int> {
 public:
  IntParam(const std::string& name, OfxParamHandle h) : TypedValueParam(name, eIntParam, h) {}
  void getRange(int& min, int& max) const;
  void getDisplayRange(int& min, int& max) const;
};

class BooleanParam : public TypedValueParam<bool> {
 public:
  BooleanParam(const std::string& name, OfxParamHandle h)
      : TypedValueParam(name, eBooleanParam, h) {}
};

// The value is the index of the option.
class ChoiceParam : public TypedValueParam<int> {
 public:
  ChoiceParam(const std::string& name, OfxParamHandle h) : TypedValueParam(name, eChoiceParam, h) {}
  int getNOptions() const;
  std::string getOption(int ix) const;
};

class StringParam : public TypedValueParam<std::string> {
 public:
  StringParam(const std::string& name, OfxParamHandle h) : TypedValueParam(name, eStringParam, h) {}
};

class PushButtonParam : public Param {
 public:
  PushButtonParam(const std::string& name, OfxParamHandle h) : Param(name, ePushButtonParam, h) {}
};

class GroupParam : public Param {
 public:
  GroupParam(const std::string& name, OfxParamHandle h) : Param(name, eGroupParam, h) {}
};

class PageParam : public Param {
 public:
  PageParam(const std::string& name, OfxParamHandle h) : Param(name, ePageParam, h) {}
};

// The parameters of an instance. A fetch returns the same object for the same
// name for the set's whole life; the set owns it. Fetching a name the host
// does not know throws Exception::Suite; fetching it as another kind throws
// Exception::TypeRequest.
class ParamSet {
 public:
  ParamSet() = default;
  virtual ~ParamSet();
  ParamSet(const ParamSet&) = delete;
  ParamSet& operator=(const ParamSet&) = delete;

  bool paramExists(const std::string& name) const;
  ParamTypeEnum getParamType(const std::string& name) const;

  DoubleParam* fetchDoubleParam(const std::string& name);
  IntParam* fetchIntParam(const std::string& name);
  BooleanParam* fetchBooleanParam(const std::string& name);
  ChoiceParam* fetchChoiceParam(const std::string& name);
  StringParam* fetchStringParam(const std::string& name);
  PushButtonParam* fetchPushButtonParam(const std::string& name);
  GroupParam* fetchGroupParam(const std::string& name);
  PageParam* fetchPageParam(const std::string& name);

  // Brackets several writes so the host can treat them as one undoable edit.
  void beginEditBlock(const std::string& name);
  void endEditBlock();

 protected:
  void setParamSetHandle(OfxParamSetHandle h) { _paramSet = h; }

 private:
  template <class P>
  P* fetch(const std::string& name, ParamTypeEnum type);

  OfxParamSetHandle _paramSet = nullptr;
  std::map<std::string, std::unique_ptr<Param>> _fetched;
};

}  // namespace OFX
