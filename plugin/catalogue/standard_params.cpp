#include "plugin/catalogue/catalogue.h"

#include "ofxsImageEffect.h"

namespace pv {

OFX::DoubleParamDescriptor* defineStandardDoubleParam(OFX::ImageEffectDescriptor& desc,
                                                      const std::string& name,
                                                      const std::string& label,
                                                      const std::string& hint,
                                                      OFX::GroupParamDescriptor* parent) {
  OFX::DoubleParamDescriptor* p = desc.defineDoubleParam(name);
  p->setLabels(label, label, label);
  p->setScriptName(name);
  p->setHint(hint);
  p->setDigits(6);
  p->setDefault(2.0);
  p->setRange(0.0, 10.0);
  p->setIncrement(0.001);
  p->setDisplayRange(0.0, 10.0);
  p->setDoubleType(OFX::eDoubleTypeScale);
  if (parent) p->setParent(*parent);
  return p;
}

OFX::IntParamDescriptor* defineStandardIntParam(OFX::ImageEffectDescriptor& desc,
                                                const std::string& name, const std::string& label,
                                                const std::string& hint,
                                                OFX::GroupParamDescriptor* parent) {
  OFX::IntParamDescriptor* p = desc.defineIntParam(name);
  p->setLabels(label, label, label);
  p->setScriptName(name);
  p->setHint(hint);
  p->setDefault(1920);
  p->setRange(10, 12288);
  p->setDisplayRange(10, 12288);
  if (parent) p->setParent(*parent);
  return p;
}

}  // namespace pv
