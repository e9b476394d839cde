// The effect instance: availability checks, first visibility, render entry
// and identity test.
#include <climits>
#include <memory>

#include "plugin/availability.h"
#include "plugin/first_visibility.h"
#include "plugin/gpu_probe.h"
#include "plugin/identity.h"
#include "plugin/panel/dispatch.h"
#include "plugin/panel/instance_panel.h"
#include "plugin/plugin.h"
#include "plugin/render_settings_fill.h"

namespace pv {

namespace {

// Parameter values at one time, through the instance's handles.
class ParamsAtTime : public ParamValues {
 public:
  ParamsAtTime(const pv::ParamHandles& handles, double time) : h_(handles), t_(time) {}

  double getDouble(const std::string& name) override { return h_.dbl(name).getValueAtTime(t_); }
  int getInt(const std::string& name) override { return h_.integer(name).getValueAtTime(t_); }
  bool getBool(const std::string& name) override { return h_.boolean(name).getValueAtTime(t_); }
  int getChoice(const std::string& name) override { return h_.choice(name).getValueAtTime(t_); }
  void setInt(const std::string& name, int value) override {
    try {
      h_.integer(name).setValue(value);
    } catch (const OFX::Exception::Suite&) {
      // Only the panel's display of the switch is lost; the render goes on.
    }
  }

 private:
  const pv::ParamHandles& h_;
  double t_;
};

}  // namespace

PallisundVellPlugin::PallisundVellPlugin(OfxImageEffectHandle handle)
    : OFX::ImageEffect(handle), handles_(*this) {
  const OFX::ImageEffectHostDescription* host = OFX::getImageEffectHostDescription();
  const Availability availability = checkAvailability(
      host != nullptr ? host->cudaStreamSupportedRaw.c_str() : nullptr, gGpuProbeStatus);
  hostReady_ = availability.hostReady;
  gpuReady_ = availability.gpuReady;
  for (const std::string& message : availability.messages) {
    sendMessage(OFX::Message::eMessageMessage, "", message);
  }
  showFirstControls();
}

void PallisundVellPlugin::showFirstControls() {
  const int inputGamut = handles_.choice("InputGamut").getValue();
  const int cameraStock = handles_.choice("CameraStock").getValue();
  OFX::BooleanParam& bypass = handles_.boolean("PrintDisplayBypass");
  const bool bypassOn = bypass.getValue();
  const bool printStage = printStageOn(bypassOn, inputGamut);
  const int printProfile = printStage ? handles_.choice("PrintProfile").getValue() : 0;

  for (const char* name : controlsToShow(cameraStock, printStage, printProfile)) {
    pv::setParamHidden(handles_.param(name), false);
  }

  if (!bypassOn && !printStage) {
    // The input is already display-referred: no print stage for it.
    try {
      bypass.setValue(true);
    } catch (const OFX::Exception::Suite&) {
      // Renders force the stage off for these inputs anyway.
    }
  }
}

void PallisundVellPlugin::render(const OFX::RenderArguments& args) {
  OFX::Clip& output = handles_.output();
  if (output.getPixelDepth() != OFX::eBitDepthFloat ||
      output.getPixelComponents() != OFX::ePixelComponentRGBA) {
    OFX::throwSuiteStatusException(kOfxStatErrUnsupported);
  }
  PallisundVell processor(*this);
  setupAndProcess(processor, args);
}

void PallisundVellPlugin::setupAndProcess(PallisundVell& processor,
                                          const OFX::RenderArguments& args) {
  const std::unique_ptr<OFX::Image> output(handles_.output().fetchImage(args.time));
  const std::unique_ptr<OFX::Image> source(handles_.source().fetchImage(args.time));
  if (!output || !source || !output->getPixelData() || !source->getPixelData()) {
    OFX::throwSuiteStatusException(kOfxStatFailed);
  }
  if (source->getRenderScale().x != args.renderScale.x ||
      source->getRenderScale().y != args.renderScale.y) {
    OFX::throwSuiteStatusException(kOfxStatFailed);
  }
  if (source->getPixelComponents() != output->getPixelComponents() ||
      source->getPixelDepth() != output->getPixelDepth()) {
    OFX::throwSuiteStatusException(kOfxStatErrImageFormat);
  }

  // The GPU work treats both buffers as width x height packed RGBA float
  // rows: anything else would be read or written out of place.
  const OfxRectI& bounds = output->getBounds();
  const OfxRectI& sourceBounds = source->getBounds();
  const long long width = static_cast<long long>(bounds.x2) - bounds.x1;
  const long long height = static_cast<long long>(bounds.y2) - bounds.y1;
  const long long packedRow = width * 4 * static_cast<long long>(sizeof(float));
  if (width <= 0 || height <= 0 || width > INT_MAX || height > INT_MAX ||
      sourceBounds.x1 != bounds.x1 || sourceBounds.y1 != bounds.y1 ||
      sourceBounds.x2 != bounds.x2 || sourceBounds.y2 != bounds.y2 ||
      output->getRowBytes() != packedRow || source->getRowBytes() != packedRow) {
    OFX::throwSuiteStatusException(kOfxStatErrImageFormat);
  }

  ParamsAtTime params(handles_, args.time);
  const RenderSettings settings = makeRenderSettings(
      params, {static_cast<int>(width), static_cast<int>(height), gpuReady_, hostReady_});

  processor.setDstImg(output.get());
  processor.setSrcImg(source.get());
  processor.setGPURenderArgs(args);
  processor.setRenderWindow(args.renderWindow);
  processor.setRenderSettings(settings);
  processor.process();
}

bool PallisundVellPlugin::isIdentity(const OFX::IsIdentityArguments& args, OFX::Clip*& identityClip,
                                     double& /*identityTime*/) {
  if (hostReady_ != 0 && gpuReady_ != 0) return checkIdentity(args, identityClip);
  identityClip = &handles_.source();
  return true;
}

bool PallisundVellPlugin::checkIdentity(const OFX::IsIdentityArguments& args,
                                        OFX::Clip*& identityClip) {
  const double t = args.time;
  IdentityValues v{};
  v.printDisplayBypass = handles_.boolean("PrintDisplayBypass").getValueAtTime(t);
  v.pitchBypass = handles_.boolean("PitchBypass").getValueAtTime(t);
  v.ensemblePitch = handles_.dbl("EnsemblePitch").getValueAtTime(t);
  v.halationBypass = handles_.boolean("HalationBypass").getValueAtTime(t);
  v.exposure = handles_.dbl("Exposure").getValueAtTime(t);
  v.softClips = handles_.integer("SoftClips").getValueAtTime(t);
  v.cameraStock = handles_.choice("CameraStock").getValueAtTime(t);
  if (!identityValuesNeutral(v)) return false;
  identityClip = &handles_.source();
  return true;
}

void PallisundVellPlugin::changedParam(const OFX::InstanceChangedArgs& args,
                                       const std::string& paramName) {
  const ChangeReason reason = args.reason == OFX::eChangeUserEdit     ? ChangeReason::UserEdit
                              : args.reason == OFX::eChangePluginEdit ? ChangeReason::PluginEdit
                                                                      : ChangeReason::Time;
  InstancePanel panel(handles_, *this, args.time);
  dispatchParamChange(panel, reason, paramName);
}

}  // namespace pv
