// The plug-in's one factory: identity, description and instances.
#include "plugin/description.h"
#include "plugin/plugin.h"
#include "pv_build_info.h"

namespace pv {

namespace {
constexpr const char* kPluginIdentifier = "com.pallisund.vell.resolve";
constexpr const char* kLabel = "Vell_Resolve_1_4";
}  // namespace

std::string pluginDescription() {
  return pluginDescription(PV_MIN_DRIVER_VERSION);
}

PallisundVellPluginFactory::PallisundVellPluginFactory()
    : OFX::PluginFactoryHelper<PallisundVellPluginFactory>(kPluginIdentifier, 1, 4) {}

void PallisundVellPluginFactory::describe(OFX::ImageEffectDescriptor& desc) {
  desc.setLabels(kLabel, kLabel, kLabel);
  desc.setPluginGrouping("Pallisund");
  desc.setPluginDescription(pluginDescription());
  desc.addSupportedContext(OFX::eContextFilter);
  desc.addSupportedContext(OFX::eContextGeneral);
  desc.addSupportedBitDepth(OFX::eBitDepthFloat);
  desc.setSingleInstance(false);
  desc.setRenderThreadSafety(OFX::eRenderFullySafe);
  desc.setHostFrameThreading(true);
  desc.setSupportsMultiResolution(false);
  desc.setSupportsTiles(false);
  desc.setTemporalClipAccess(false);
  desc.setRenderTwiceAlways(false);
  desc.setSupportsMultipleClipPARs(false);
  desc.setSupportsMultipleClipDepths(false);
  desc.setSupportsOpenCLRender(false);
  desc.setSupportsCudaRender(true);
  desc.setSupportsCudaStream(false);
  desc.setNoSpatialAwareness(true);
}

void PallisundVellPluginFactory::describeInContext(OFX::ImageEffectDescriptor& desc,
                                                   OFX::ContextEnum /*context*/) {
  pv::defineCatalogue(desc);
}

OFX::ImageEffect* PallisundVellPluginFactory::createInstance(OfxImageEffectHandle handle,
                                                             OFX::ContextEnum /*context*/) {
  return new PallisundVellPlugin(handle);
}

}  // namespace pv

namespace OFX::Plugin {

void getPluginIDs(PluginFactoryArray& ids) {
  static pv::PallisundVellPluginFactory factory;
  ids.push_back(&factory);
}

}  // namespace OFX::Plugin
