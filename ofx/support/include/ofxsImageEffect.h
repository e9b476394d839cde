#pragma once
// Image effects: the descriptor a plug-in fills while describing, clips and
// images, the effect instance, and the factory through which a plug-in
// registers with the layer.

#include "ofxsCore.h"
#include "ofxsParam.h"

#include <ofxGPURender.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace OFX {

class ImageEffect;

// ------------------------------------------------------------------- describe

class ClipDescriptor {
 public:
  ClipDescriptor(const std::string& name, OfxPropertySetHandle props);
  ClipDescriptor(const ClipDescriptor&) = delete;
  ClipDescriptor& operator=(const ClipDescriptor&) = delete;

  const std::string& getName() const { return _name; }
  const PropertySet& getPropertySet() const { return _props; }

  void setLabel(const std::string& label);
  void setLabels(const std::string& label, const std::string& shortLabel,
                 const std::string& longLabel);
  // Components accumulate in call order.
  void addSupportedComponent(PixelComponentEnum c);
  void setTemporalClipAccess(bool v);
  void setSupportsTiles(bool v);
  void setIsMask(bool v);
  void setOptional(bool v);

 private:
  std::string _name;
  PropertySet _props;
  std::vector<std::string> _components;
};

class ImageEffectDescriptor : public ParamSetDescriptor {
 public:
  explicit ImageEffectDescriptor(OfxImageEffectHandle handle);
  ~ImageEffectDescriptor() override;

  OfxImageEffectHandle getHandle() const { return _handle; }
  const PropertySet& getPropertySet() const { return _props; }

  void setLabel(const std::string& label);
  void setLabels(const std::string& label, const std::string& shortLabel,
                 const std::string& longLabel);
  void setPluginGrouping(const std::string& group);
  void setPluginDescription(const std::string& description);
  // Contexts and depths accumulate in call order.
  void addSupportedContext(ContextEnum c);
  void addSupportedBitDepth(BitDepthEnum d);
  void setSingleInstance(bool v);
  void setRenderThreadSafety(RenderSafetyEnum v);
  void setHostFrameThreading(bool v);
  void setSupportsMultiResolution(bool v);
  void setSupportsTiles(bool v);
  void setTemporalClipAccess(bool v);
  void setRenderTwiceAlways(bool v);
  void setSupportsMultipleClipPARs(bool v);
  void setSupportsMultipleClipDepths(bool v);
  // The GPU and spatial-awareness properties are strings, "true" or "false".
  void setSupportsOpenCLRender(bool v);
  void setSupportsCudaRender(bool v);
  void setSupportsCudaStream(bool v);
  void setSupportsMetalRender(bool v);
  void setNoSpatialAwareness(bool v);

  // Defines a clip; the same name again returns the same descriptor.
  ClipDescriptor* defineClip(const std::string& name);

 private:
  OfxImageEffectHandle _handle;
  PropertySet _props;
  std::vector<std::string> _contexts;
  std::vector<std::string> _depths;
  std::map<std::string, std::unique_ptr<ClipDescriptor>> _clips;
};

// --------------------------------------------------------------------- images

// An image fetched from a clip. The host's image is released when this
// object is destroyed.
class Image {
 public:
  explicit Image(OfxPropertySetHandle props);
  ~Image();
  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;

  const PropertySet& getPropertySet() const { return _props; }
  void* getPixelData() const { return _pixelData; }
  const OfxRectI& getBounds() const { return _bounds; }
  const OfxRectI& getRegionOfDefinition() const { return _rod; }
  int getRowBytes() const { return _rowBytes; }
  BitDepthEnum getPixelDepth() const { return _depth; }
  PixelComponentEnum getPixelComponents() const { return _components; }
  int getPixelComponentCount() const;
  const OfxPointD& getRenderScale() const { return _renderScale; }
  double getPixelAspectRatio() const { return _par; }
  const std::string& getUniqueIdentifier() const { return _uid; }
  // Address of pixel (x, y), or null outside the bounds.
  void* getPixelAddress(int x, int y) const;

 private:
  PropertySet _props;
  void* _pixelData = nullptr;
  OfxRectI _bounds{};
  OfxRectI _rod{};
  int _rowBytes = 0;
  BitDepthEnum _depth = eBitDepthNone;
  PixelComponentEnum _components = ePixelComponentNone;
  OfxPointD _renderScale{1.0, 1.0};
  double _par = 1.0;
  std::string _uid;
};

class Clip {
 public:
  Clip(ImageEffect* effect, const std::string& name, OfxImageClipHandle handle,
       OfxPropertySetHandle props);
  Clip(const Clip&) = delete;
  Clip& operator=(const Clip&) = delete;

  const std::string& name() const { return _name; }
  const std::string& getName() const { return _name; }
  OfxImageClipHandle getHandle() const { return _handle; }
  const PropertySet& getPropertySet() const { return _props; }

  BitDepthEnum getPixelDepth() const;
  BitDepthEnum getUnmappedPixelDepth() const;
  PixelComponentEnum getPixelComponents() const;
  PixelComponentEnum getUnmappedPixelComponents() const;
  double getPixelAspectRatio() const;
  bool isConnected() const;
  OfxRectD getRegionOfDefinition(double t) const;

  // The image at time t, owned by the caller (delete it, or hold it in a
  // std::unique_ptr, to release it). Null when the host has no image there;
  // any other host failure throws.
  Image* fetchImage(double t);
  Image* fetchImage(double t, const OfxRectD& region);

 private:
  Image* fetch(double t, const OfxRectD* region);

  ImageEffect* _effect;
  std::string _name;
  OfxImageClipHandle _handle;
  PropertySet _props;
};

// ------------------------------------------------------------------ arguments

struct RenderArguments {
  double time = 0.0;
  OfxPointD renderScale{1.0, 1.0};
  OfxRectI renderWindow{0, 0, 0, 0};
  FieldEnum fieldToRender = eFieldNone;
  bool renderQualityDraft = false;
  bool sequentialRenderStatus = false;
  bool interactiveRenderStatus = false;
  // The host's GPU choice for this render; each queue or stream is set only
  // when its flag is.
  bool isEnabledOpenCLRender = false;
  bool isEnabledCudaRender = false;
  bool isEnabledMetalRender = false;
  void* pOpenCLCmdQ = nullptr;
  void* pCudaStream = nullptr;
  void* pMetalCmdQ = nullptr;
};

struct IsIdentityArguments {
  double time = 0.0;
  OfxPointD renderScale{1.0, 1.0};
  OfxRectI renderWindow{0, 0, 0, 0};
  FieldEnum fieldToRender = eFieldNone;
};

struct InstanceChangedArgs {
  InstanceChangeReason reason = eChangeUserEdit;
  double time = 0.0;
  OfxPointD renderScale{1.0, 1.0};
};

// --------------------------------------------------------------------- effect

class ImageEffect : public ParamSet {
 public:
  explicit ImageEffect(OfxImageEffectHandle handle);
  ~ImageEffect() override;

  OfxImageEffectHandle getHandle() const { return _handle; }
  const PropertySet& getPropertySet() const { return _props; }
  ContextEnum getContext() const { return _context; }

  // The clip of that name, owned by the effect; throws when the host has none.
  Clip* fetchClip(const std::string& name);

  // Shows text to the user. The text is handed to the host as data, never
  // as a format. Throws when the host has no message suite.
  Message::MessageReplyEnum sendMessage(Message::MessageTypeEnum type, const std::string& id,
                                        const std::string& text);

  // True when the host wants the current render abandoned.
  bool abort() const;

  // Overridden by the plug-in. Throw (throwSuiteStatusException) to fail.
  virtual void render(const RenderArguments& args) = 0;
  // Return true and set the clip (and, if it differs, the time) for the host
  // to pass through instead of rendering. The time starts as args.time.
  virtual bool isIdentity(const IsIdentityArguments& args, Clip*& identityClip,
                          double& identityTime);
  virtual void changedParam(const InstanceChangedArgs& args, const std::string& paramName);
  virtual void changedClip(const InstanceChangedArgs& args, const std::string& clipName);

 private:
  OfxImageEffectHandle _handle;
  PropertySet _props;
  ContextEnum _context = eContextNone;
  std::map<std::string, std::unique_ptr<Clip>> _clips;
};

// ------------------------------------------------------------------ factories

// One plug-in kind. The layer calls these on the actions of the plug-in with
// this factory's unique id.
class PluginFactory {
 public:
  virtual void load() = 0;
  virtual void unload() = 0;
  virtual void describe(ImageEffectDescriptor& desc) = 0;
  virtual void describeInContext(ImageEffectDescriptor& desc, ContextEnum context) = 0;
  virtual ImageEffect* createInstance(OfxImageEffectHandle handle, ContextEnum context) = 0;
  virtual const std::string& getID() const = 0;
  virtual const std::string& getUID() const = 0;
  virtual unsigned int getMajorVersion() const = 0;
  virtual unsigned int getMinorVersion() const = 0;
  virtual OfxPluginEntryPoint* getMainEntry() const = 0;

 protected:
  ~PluginFactory() = default;
};

using PluginFactoryArray = std::vector<PluginFactory*>;

// Holds the identity of factory class T and gives it a main entry of its
// own, which passes every action on with T's unique id (the identifier
// followed by the decimal major and minor version).
template <class T>
class FactoryMainEntryHelper {
 public:
  FactoryMainEntryHelper(const std::string& id, unsigned int major, unsigned int minor)
      : _id(id), _major(major), _minor(minor) {
    _uid = id + std::to_string(major) + std::to_string(minor);
  }

 protected:
  static OfxStatus mainEntry(const char* action, const void* handle, OfxPropertySetHandle inArgs,
                             OfxPropertySetHandle outArgs) {
    return Private::mainEntryStr(action, handle, inArgs, outArgs, _uid.c_str());
  }

  std::string _id;
  unsigned int _major;
  unsigned int _minor;
  inline static std::string _uid;
};

template <class T>
class PluginFactoryHelper : public FactoryMainEntryHelper<T>, public PluginFactory {
 public:
  PluginFactoryHelper(const std::string& id, unsigned int major, unsigned int minor)
      : FactoryMainEntryHelper<T>(id, major, minor) {}
  void load() override {}
  void unload() override {}
  const std::string& getID() const override { return this->_id; }
  const std::string& getUID() const override { return FactoryMainEntryHelper<T>::_uid; }
  unsigned int getMajorVersion() const override { return this->_major; }
  unsigned int getMinorVersion() const override { return this->_minor; }
  OfxPluginEntryPoint* getMainEntry() const override {
    return &FactoryMainEntryHelper<T>::mainEntry;
  }

 protected:
  ~PluginFactoryHelper() = default;
};

namespace Plugin {
// Defined by the plug-in: appends its factories (static objects) to ids.
// Called once, on the first OfxGetNumberOfPlugins or OfxGetPlugin.
void getPluginIDs(PluginFactoryArray& ids);
}  // namespace Plugin

}  // namespace OFX
