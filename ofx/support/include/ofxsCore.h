#pragma once
// Core of the C++ layer over the OpenFX C API: enumerations, exceptions,
// property sets and access to the host's suites.
//
// Every failure a host reports surfaces as an exception; the layer's main
// entry turns exceptions back into OpenFX status codes, so plug-in code can
// ignore statuses and let them travel.

#include <ofxCore.h>
#include <ofxGPURender.h>
#include <ofxImageEffect.h>
#include <ofxMemory.h>
#include <ofxMessage.h>
#include <ofxMultiThread.h>
#include <ofxParam.h>
#include <ofxProgress.h>
#include <ofxProperty.h>
#include <ofxTimeLine.h>

#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

namespace OFX {

enum ContextEnum {
  eContextNone,
  eContextGenerator,
  eContextFilter,
  eContextTransition,
  eContextPaint,
  eContextGeneral,
  eContextRetimer,
};

enum BitDepthEnum {
  eBitDepthNone,
  eBitDepthUByte,
  eBitDepthUShort,
  eBitDepthHalf,
  eBitDepthFloat,
  eBitDepthCustom,  // a depth this layer has no name for
};

enum PixelComponentEnum {
  ePixelComponentNone,
  ePixelComponentRGBA,
  ePixelComponentRGB,
  ePixelComponentAlpha,
  ePixelComponentCustom,  // components this layer has no name for
};

enum RenderSafetyEnum {
  eRenderUnsafe,
  eRenderInstanceSafe,
  eRenderFullySafe,
};

enum FieldEnum {
  eFieldNone,
  eFieldBoth,
  eFieldLower,
  eFieldUpper,
};

enum InstanceChangeReason {
  eChangeUserEdit,
  eChangePluginEdit,
  eChangeTime,
};

namespace Message {
enum MessageTypeEnum {
  eMessageFatal,
  eMessageError,
  eMessageWarning,
  eMessageMessage,
  eMessageLog,
  eMessageQuestion,
};

// What the host answered: OK for a plain message, Yes or No for a question,
// Failed when the host refused or gave any other answer.
enum MessageReplyEnum {
  eMessageReplyOK,
  eMessageReplyYes,
  eMessageReplyNo,
  eMessageReplyFailed,
};
}  // namespace Message

using MessageType = Message::MessageTypeEnum;
using MessageReply = Message::MessageReplyEnum;
using Message::eMessageError;
using Message::eMessageFatal;
using Message::eMessageLog;
using Message::eMessageMessage;
using Message::eMessageQuestion;
using Message::eMessageReplyFailed;
using Message::eMessageReplyNo;
using Message::eMessageReplyOK;
using Message::eMessageReplyYes;
using Message::eMessageWarning;

// Conversions between the enumerations and the standard's strings. The
// *FromString functions throw Exception::Suite(kOfxStatErrValue) for a string
// they do not know.
const char* mapContextEnumToString(ContextEnum c);
ContextEnum mapContextStringToEnum(const std::string& s);
const char* mapBitDepthEnumToString(BitDepthEnum d);
BitDepthEnum mapBitDepthStringToEnum(const std::string& s);
const char* mapPixelComponentEnumToString(PixelComponentEnum c);
PixelComponentEnum mapPixelComponentStringToEnum(const std::string& s);
const char* mapMessageTypeEnumToString(MessageType t);

namespace Exception {

// A host call failed with the given status (or the plug-in chose to fail an
// action with it). The main entry returns the status to the host.
class Suite : public std::exception {
 public:
  explicit Suite(OfxStatus status, std::string what = std::string());
  OfxStatus status() const noexcept { return _status; }
  const char* what() const noexcept override { return _what.c_str(); }

 private:
  OfxStatus _status;
  std::string _what;
};

// The host lacks something the layer cannot work without (a suite, or a
// property it must answer). Reported as kOfxStatErrMissingHostFeature.
class HostInadequate : public std::exception {
 public:
  explicit HostInadequate(std::string what) : _what(std::move(what)) {}
  const char* what() const noexcept override { return _what.c_str(); }

 private:
  std::string _what;
};

// The host does not know a property the layer asked for.
class PropertyUnknownToHost : public Suite {
 public:
  explicit PropertyUnknownToHost(const std::string& property)
      : Suite(kOfxStatErrUnknown, "property unknown to host: " + property) {}
};

// The host refused the value given to a property.
class PropertyValueIllegalToHost : public Suite {
 public:
  explicit PropertyValueIllegalToHost(const std::string& property)
      : Suite(kOfxStatErrValue, "illegal value for property: " + property) {}
};

// A name was defined or fetched as a kind other than the one it has.
class TypeRequest : public std::logic_error {
 public:
  explicit TypeRequest(const std::string& what) : std::logic_error(what) {}
};

}  // namespace Exception

// Throws Exception::Suite for every status but kOfxStatOK and the three
// replies (kOfxStatReplyYes, kOfxStatReplyNo, kOfxStatReplyDefault).
void throwSuiteStatusException(OfxStatus status);
[[noreturn]] void throwHostMissingSuiteException(const std::string& suite);

// A host property set. Getters and setters throw on a host failure unless
// told not to (throwOnFailure false), in which case a failed get returns the
// type's zero value and a failed set is ignored.
class PropertySet {
 public:
  explicit PropertySet(OfxPropertySetHandle h = nullptr) : _handle(h) {}
  OfxPropertySetHandle propSetHandle() const { return _handle; }
  void propSetHandle(OfxPropertySetHandle h) { _handle = h; }

  void propSetString(const char* property, const std::string& value, int idx = 0,
                     bool throwOnFailure = true) const;
  void propSetStringN(const char* property, const std::vector<std::string>& values,
                      bool throwOnFailure = true) const;
  void propSetDouble(const char* property, double value, int idx = 0,
                     bool throwOnFailure = true) const;
  void propSetInt(const char* property, int value, int idx = 0, bool throwOnFailure = true) const;
  void propSetPointer(const char* property, void* value, int idx = 0,
                      bool throwOnFailure = true) const;

  std::string propGetString(const char* property, int idx = 0, bool throwOnFailure = true) const;
  double propGetDouble(const char* property, int idx = 0, bool throwOnFailure = true) const;
  int propGetInt(const char* property, int idx = 0, bool throwOnFailure = true) const;
  void* propGetPointer(const char* property, int idx = 0, bool throwOnFailure = true) const;
  int propGetDimension(const char* property, bool throwOnFailure = true) const;
  void propReset(const char* property) const;

 private:
  OfxPropertySetHandle _handle;
};

// What the host said about itself when the plug-in was loaded.
struct ImageEffectHostDescription {
  std::string hostName;
  std::string hostLabel;
  int versionMajor = 0, versionMinor = 0, versionMicro = 0;
  bool hostIsBackground = false;
  bool supportsOverlays = false;
  bool supportsMultiResolution = false;
  bool supportsTiles = false;
  bool temporalClipAccess = false;
  bool supportsMultipleClipDepths = false;
  bool supportsMultipleClipPARs = false;
  bool supportsSetableFrameRate = false;
  bool supportsSetableFielding = false;
  bool supportsStringAnimation = false;
  bool supportsCustomInteract = false;
  bool supportsChoiceAnimation = false;
  bool supportsBooleanAnimation = false;
  bool supportsCustomAnimation = false;
  int maxParameters = -1;
  int maxPages = 0;
  int pageRowCount = 0;
  int pageColumnCount = 0;
  std::vector<ContextEnum> supportedContexts;
  std::vector<BitDepthEnum> supportedPixelDepths;
  std::vector<PixelComponentEnum> supportedComponents;

  // GPU rendering. The *Raw strings hold the host's value as given ("true",
  // "false", "needed"; empty when the host does not set the property); the
  // flags are true for "true" and "needed".
  std::string cudaRenderSupportedRaw;
  std::string cudaStreamSupportedRaw;
  std::string openCLRenderSupportedRaw;
  std::string metalRenderSupportedRaw;
  bool supportsCudaRender = false;
  bool supportsCudaStream = false;
  bool supportsOpenCLRender = false;
  bool supportsMetalRender = false;

  bool supportsContext(ContextEnum c) const;
  bool supportsBitDepth(BitDepthEnum d) const;
  bool supportsPixelComponent(PixelComponentEnum c) const;
};

// Valid between the load and unload actions; null before load.
const ImageEffectHostDescription* getImageEffectHostDescription();

namespace Private {
// The host record handed over by setHost and the suites fetched at load. The
// six required suites are never null while the plug-in is loaded; progress
// and timeline may be.
extern OfxHost* gHost;
extern const OfxPropertySuiteV1* gPropSuite;
extern const OfxImageEffectSuiteV1* gEffectSuite;
extern const OfxParameterSuiteV1* gParamSuite;
extern const OfxMemorySuiteV1* gMemorySuite;
extern const OfxMultiThreadSuiteV1* gThreadSuite;
extern const OfxMessageSuiteV1* gMessageSuite;
extern const OfxProgressSuiteV1* gProgressSuite;
extern const OfxTimeLineSuiteV1* gTimeLineSuite;

void setHost(OfxHost* host);
// Fetches the suites and the host description; throws HostInadequate when a
// required suite is missing (and then leaves every suite pointer null).
void loadAction();
void unloadAction();

// The dispatcher behind every factory's main entry. Never throws.
OfxStatus mainEntryStr(const char* action, const void* handle, OfxPropertySetHandle inArgs,
                       OfxPropertySetHandle outArgs, const char* pluginUID) noexcept;
}  // namespace Private

}  // namespace OFX
