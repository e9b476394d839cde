// The effect instance, its image processor and its factory.
#pragma once

#include <memory>
#include <string>

#include "gpu/render_settings.h"
#include "ofxsImageEffect.h"
#include "ofxsProcessing.h"
#include "plugin/catalogue/catalogue.h"

namespace pv {

// Renders one frame on the GPU from the render's settings.
class PallisundVell : public OFX::ImageProcessor {
 public:
  explicit PallisundVell(OFX::ImageEffect& effect) : OFX::ImageProcessor(effect) {}

  void setSrcImg(OFX::Image* image) { srcImg_ = image; }
  void setRenderSettings(const RenderSettings& settings) { settings_ = settings; }

  void processImagesCUDA() override;

 private:
  OFX::Image* srcImg_ = nullptr;
  RenderSettings settings_{};
};

class PallisundVellPlugin : public OFX::ImageEffect {
 public:
  explicit PallisundVellPlugin(OfxImageEffectHandle handle);

  void render(const OFX::RenderArguments& args) override;
  bool isIdentity(const OFX::IsIdentityArguments& args, OFX::Clip*& identityClip,
                  double& identityTime) override;
  void changedParam(const OFX::InstanceChangedArgs& args, const std::string& paramName) override;

  int hostReady() const { return hostReady_; }
  int gpuReady() const { return gpuReady_; }

 private:
  void setupAndProcess(PallisundVell& processor, const OFX::RenderArguments& args);
  bool checkIdentity(const OFX::IsIdentityArguments& args, OFX::Clip*& identityClip);
  void showFirstControls();

  pv::ParamHandles handles_;
  int hostReady_ = 0;
  int gpuReady_ = 0;
};

class PallisundVellPluginFactory : public OFX::PluginFactoryHelper<PallisundVellPluginFactory> {
 public:
  PallisundVellPluginFactory();

  void load() override {}
  void unload() override {}
  void describe(OFX::ImageEffectDescriptor& desc) override;
  void describeInContext(OFX::ImageEffectDescriptor& desc, OFX::ContextEnum context) override;
  OFX::ImageEffect* createInstance(OfxImageEffectHandle handle, OFX::ContextEnum context) override;
};

}  // namespace pv
