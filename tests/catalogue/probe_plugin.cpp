// A minimal effect around the catalogue, loaded by the catalogue tests
// through the headless host: it describes the catalogue in every context
// and its instances take their handles from the registry. At construction
// an instance reports, as one message, how many handles it holds and what
// the registry says to a lookup of an unknown name and of a wrong kind.
#include <string>

#include "ofxsImageEffect.h"
#include "plugin/catalogue/catalogue.h"

namespace {

std::string errorOf(void (*lookup)(const pv::ParamHandles&), const pv::ParamHandles& h) {
  try {
    lookup(h);
  } catch (const pv::CatalogueError& e) {
    return e.what();
  }
  return "no error";
}

class ProbeEffect : public OFX::ImageEffect {
 public:
  explicit ProbeEffect(OfxImageEffectHandle handle) : OFX::ImageEffect(handle), handles_(*this) {
    std::string report = std::to_string(handles_.size()) + " handles";
    report += "|" + errorOf([](const pv::ParamHandles& h) { h.dbl("NoSuchParam"); }, handles_);
    report += "|" + errorOf([](const pv::ParamHandles& h) { h.dbl("InputGamut"); }, handles_);
    report += "|" + errorOf([](const pv::ParamHandles& h) { h.param("ClearVell"); }, handles_);
    report += "|" + handles_.choice("InputGamut").getName();
    report += "|" + handles_.output().getName() + "," + handles_.source().getName();
    sendMessage(OFX::Message::eMessageMessage, "", report);
  }
  void render(const OFX::RenderArguments&) override {}

 private:
  pv::ParamHandles handles_;
};

class ProbeFactory : public OFX::PluginFactoryHelper<ProbeFactory> {
 public:
  ProbeFactory() : OFX::PluginFactoryHelper<ProbeFactory>("test.catalogue.probe", 1, 0) {}
  void describe(OFX::ImageEffectDescriptor& desc) override {
    desc.setLabel("CatalogueProbe");
    desc.addSupportedContext(OFX::eContextFilter);
    desc.addSupportedContext(OFX::eContextGeneral);
    desc.addSupportedBitDepth(OFX::eBitDepthFloat);
  }
  void describeInContext(OFX::ImageEffectDescriptor& desc, OFX::ContextEnum) override {
    pv::defineCatalogue(desc);
  }
  OFX::ImageEffect* createInstance(OfxImageEffectHandle handle, OFX::ContextEnum) override {
    return new ProbeEffect(handle);
  }
};

}  // namespace

namespace OFX::Plugin {
void getPluginIDs(PluginFactoryArray& ids) {
  static ProbeFactory factory;
  ids.push_back(&factory);
}
}  // namespace OFX::Plugin
