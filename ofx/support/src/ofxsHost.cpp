// The host record, the suites fetched at load and the host description.

#include "ofxsCore.h"

#include <algorithm>
#include <mutex>

namespace OFX {

namespace Private {
OfxHost* gHost = nullptr;
const OfxPropertySuiteV1* gPropSuite = nullptr;
const OfxImageEffectSuiteV1* gEffectSuite = nullptr;
const OfxParameterSuiteV1* gParamSuite = nullptr;
const OfxMemorySuiteV1* gMemorySuite = nullptr;
const OfxMultiThreadSuiteV1* gThreadSuite = nullptr;
const OfxMessageSuiteV1* gMessageSuite = nullptr;
const OfxProgressSuiteV1* gProgressSuite = nullptr;
const OfxTimeLineSuiteV1* gTimeLineSuite = nullptr;
}  // namespace Private

namespace {

std::mutex gLoadMutex;
int gLoadCount = 0;
ImageEffectHostDescription gDescription;
bool gDescribed = false;

void clearSuites() {
  using namespace Private;
  gPropSuite = nullptr;
  gEffectSuite = nullptr;
  gParamSuite = nullptr;
  gMemorySuite = nullptr;
  gThreadSuite = nullptr;
  gMessageSuite = nullptr;
  gProgressSuite = nullptr;
  gTimeLineSuite = nullptr;
}

template <class S>
const S* fetchSuite(const char* name, int version, bool required) {
  const void* s = Private::gHost->fetchSuite(Private::gHost->host, name, version);
  if (!s && required)
    throwHostMissingSuiteException(std::string(name) + " version " + std::to_string(version));
  return static_cast<const S*>(s);
}

// GPU support properties are strings in the standard; some hosts publish
// them as integers, which read as "true" or "false".
std::string gpuSupport(const PropertySet& host, const char* property) {
  try {
    return host.propGetString(property);
  } catch (const Exception::Suite&) {
  }
  try {
    return host.propGetInt(property) ? "true" : "false";
  } catch (const Exception::Suite&) {
  }
  return std::string();
}

bool supported(const std::string& raw) {
  return raw == "true" || raw == "needed";
}

template <class E>
std::vector<E> enumList(const PropertySet& host, const char* property,
                        E (*map)(const std::string&)) {
  std::vector<E> out;
  int n = host.propGetDimension(property, false);
  for (int i = 0; i < n; ++i) {
    try {
      out.push_back(map(host.propGetString(property, i)));
    } catch (const Exception::Suite&) {
      // a value this layer does not know (a later standard's) is skipped
    }
  }
  return out;
}

void describeHost() {
  PropertySet host(Private::gHost->host);
  ImageEffectHostDescription d;
  d.hostName = host.propGetString(kOfxPropName, 0, false);
  d.hostLabel = host.propGetString(kOfxPropLabel, 0, false);
  int nVersion = host.propGetDimension(kOfxPropVersion, false);
  if (nVersion > 0) d.versionMajor = host.propGetInt(kOfxPropVersion, 0, false);
  if (nVersion > 1) d.versionMinor = host.propGetInt(kOfxPropVersion, 1, false);
  if (nVersion > 2) d.versionMicro = host.propGetInt(kOfxPropVersion, 2, false);
  d.hostIsBackground = host.propGetInt(kOfxImageEffectHostPropIsBackground, 0, false) != 0;
  d.supportsOverlays = host.propGetInt(kOfxImageEffectPropSupportsOverlays, 0, false) != 0;
  d.supportsMultiResolution =
      host.propGetInt(kOfxImageEffectPropSupportsMultiResolution, 0, false) != 0;
  d.supportsTiles = host.propGetInt(kOfxImageEffectPropSupportsTiles, 0, false) != 0;
  d.temporalClipAccess = host.propGetInt(kOfxImageEffectPropTemporalClipAccess, 0, false) != 0;
  d.supportsMultipleClipDepths =
      host.propGetInt(kOfxImageEffectPropSupportsMultipleClipDepths, 0, false) != 0;
  d.supportsMultipleClipPARs =
      host.propGetInt(kOfxImageEffectPropSupportsMultipleClipPARs, 0, false) != 0;
  d.supportsSetableFrameRate = host.propGetInt(kOfxImageEffectPropSetableFrameRate, 0, false) != 0;
  d.supportsSetableFielding = host.propGetInt(kOfxImageEffectPropSetableFielding, 0, false) != 0;
  d.supportsStringAnimation =
      host.propGetInt(kOfxParamHostPropSupportsStringAnimation, 0, false) != 0;
  d.supportsCustomInteract =
      host.propGetInt(kOfxParamHostPropSupportsCustomInteract, 0, false) != 0;
  d.supportsChoiceAnimation =
      host.propGetInt(kOfxParamHostPropSupportsChoiceAnimation, 0, false) != 0;
  d.supportsBooleanAnimation =
      host.propGetInt(kOfxParamHostPropSupportsBooleanAnimation, 0, false) != 0;
  d.supportsCustomAnimation =
      host.propGetInt(kOfxParamHostPropSupportsCustomAnimation, 0, false) != 0;
  if (host.propGetDimension(kOfxParamHostPropMaxParameters, false) > 0)
    d.maxParameters = host.propGetInt(kOfxParamHostPropMaxParameters, 0, false);
  d.maxPages = host.propGetInt(kOfxParamHostPropMaxPages, 0, false);
  d.pageRowCount = host.propGetInt(kOfxParamHostPropPageRowColumnCount, 0, false);
  d.pageColumnCount = host.propGetInt(kOfxParamHostPropPageRowColumnCount, 1, false);
  d.supportedContexts =
      enumList(host, kOfxImageEffectPropSupportedContexts, mapContextStringToEnum);
  d.supportedPixelDepths =
      enumList(host, kOfxImageEffectPropSupportedPixelDepths, mapBitDepthStringToEnum);
  d.supportedComponents =
      enumList(host, kOfxImageEffectPropSupportedComponents, mapPixelComponentStringToEnum);

  d.cudaRenderSupportedRaw = gpuSupport(host, kOfxImageEffectPropCudaRenderSupported);
  d.cudaStreamSupportedRaw = gpuSupport(host, kOfxImageEffectPropCudaStreamSupported);
  d.openCLRenderSupportedRaw = gpuSupport(host, kOfxImageEffectPropOpenCLRenderSupported);
  d.metalRenderSupportedRaw = gpuSupport(host, kOfxImageEffectPropMetalRenderSupported);
  d.supportsCudaRender = supported(d.cudaRenderSupportedRaw);
  d.supportsCudaStream = supported(d.cudaStreamSupportedRaw);
  d.supportsOpenCLRender = supported(d.openCLRenderSupportedRaw);
  d.supportsMetalRender = supported(d.metalRenderSupportedRaw);
  gDescription = std::move(d);
  gDescribed = true;
}

}  // namespace

bool ImageEffectHostDescription::supportsContext(ContextEnum c) const {
  return std::find(supportedContexts.begin(), supportedContexts.end(), c) !=
         supportedContexts.end();
}
bool ImageEffectHostDescription::supportsBitDepth(BitDepthEnum d) const {
  return std::find(supportedPixelDepths.begin(), supportedPixelDepths.end(), d) !=
         supportedPixelDepths.end();
}
bool ImageEffectHostDescription::supportsPixelComponent(PixelComponentEnum c) const {
  return std::find(supportedComponents.begin(), supportedComponents.end(), c) !=
         supportedComponents.end();
}

const ImageEffectHostDescription* getImageEffectHostDescription() {
  return gDescribed ? &gDescription : nullptr;
}

namespace Private {

void setHost(OfxHost* host) {
  gHost = host;
}

void loadAction() {
  std::lock_guard<std::mutex> lock(gLoadMutex);
  if (gLoadCount++ > 0) return;
  try {
    if (!gHost || !gHost->fetchSuite)
      throw Exception::HostInadequate("the host record was not set");
    gPropSuite = fetchSuite<OfxPropertySuiteV1>(kOfxPropertySuite, 1, true);
    gEffectSuite = fetchSuite<OfxImageEffectSuiteV1>(kOfxImageEffectSuite, 1, true);
    gParamSuite = fetchSuite<OfxParameterSuiteV1>(kOfxParameterSuite, 1, true);
    gMemorySuite = fetchSuite<OfxMemorySuiteV1>(kOfxMemorySuite, 1, true);
    gThreadSuite = fetchSuite<OfxMultiThreadSuiteV1>(kOfxMultiThreadSuite, 1, true);
    gMessageSuite = fetchSuite<OfxMessageSuiteV1>(kOfxMessageSuite, 1, true);
    gProgressSuite = fetchSuite<OfxProgressSuiteV1>(kOfxProgressSuite, 1, false);
    gTimeLineSuite = fetchSuite<OfxTimeLineSuiteV1>(kOfxTimeLineSuite, 1, false);
    describeHost();
  } catch (...) {
    // A failed load leaves nothing half-set: the next load starts afresh.
    clearSuites();
    gDescribed = false;
    gLoadCount = 0;
    throw;
  }
}

void unloadAction() {
  std::lock_guard<std::mutex> lock(gLoadMutex);
  if (gLoadCount == 0 || --gLoadCount > 0) return;
  clearSuites();
  gDescribed = false;
}

}  // namespace Private
}  // namespace OFX
