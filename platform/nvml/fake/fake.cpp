// The scriptable NVML (see nvml/fake.h).
#include "nvml/fake.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

namespace pv::nvml::fake {
namespace {

struct State {
  std::mutex mutex;
  Script script;
  Calls calls;
};

[[noreturn]] void badEnvironment(const std::string& value) {
  std::fprintf(stderr,
               "nvml fake: cannot read PV_NVML_FAKE=\"%s\" (format: platform/nvml/fake.h)\n",
               value.c_str());
  std::abort();
}

unsigned number(const std::string& text, const std::string& whole) {
  if (text.empty()) badEnvironment(whole);
  char* end = nullptr;
  const unsigned long v = std::strtoul(text.c_str(), &end, 10);
  if (*end) badEnvironment(whole);
  return static_cast<unsigned>(v);
}

void applyEnvironment(Script& s) {
  const char* v = std::getenv("PV_NVML_FAKE");
  if (!v) return;
  const std::string text = v;
  size_t start = 0;
  while (start <= text.size() && !text.empty()) {
    size_t end = text.find(',', start);
    if (end == std::string::npos) end = text.size();
    const std::string item = text.substr(start, end - start);
    start = end + 1;
    const size_t eq = item.find('=');
    if (eq == std::string::npos) badEnvironment(text);
    const std::string key = item.substr(0, eq), value = item.substr(eq + 1);
    nvmlReturn_t* code = key == "init"       ? &s.init
                         : key == "count"    ? &s.count
                         : key == "handle"   ? &s.handle
                         : key == "pci"      ? &s.pciInfo
                         : key == "display"  ? &s.displayMode
                         : key == "shutdown" ? &s.shutdown
                                             : nullptr;
    if (code) {
      *code = static_cast<nvmlReturn_t>(number(value, text));
    } else if (key == "displaymode") {
      s.display = number(value, text) ? NVML_FEATURE_ENABLED : NVML_FEATURE_DISABLED;
    } else if (key == "devices") {
      s.devices.clear();
      size_t d = 0;
      while (d < value.size()) {
        size_t e = value.find('/', d);
        if (e == std::string::npos) e = value.size();
        const std::string id = value.substr(d, e - d);
        d = e + 1;
        const size_t c1 = id.find(':'), c2 = id.find(':', c1 == std::string::npos ? c1 : c1 + 1);
        if (c1 == std::string::npos || c2 == std::string::npos) badEnvironment(text);
        s.devices.push_back(PciId{number(id.substr(0, c1), text),
                                  number(id.substr(c1 + 1, c2 - c1 - 1), text),
                                  number(id.substr(c2 + 1), text)});
      }
    } else {
      badEnvironment(text);
    }
  }
}

// Lives as long as the library: a process that opens and closes NVML (a
// host unloading the plug-in) leaves no state behind.
State& state() {
  static State s;
  static const bool scripted = (applyEnvironment(s.script), true);
  (void)scripted;
  return s;
}

// Device handles are addresses inside this table, so no two devices share one.
char gHandles[1024];

nvmlReturn_t deviceIndex(const State& s, nvmlDevice_t device, unsigned& index) {
  const char* p = reinterpret_cast<const char*>(device);
  if (p < gHandles || p >= gHandles + sizeof gHandles) return NVML_ERROR_INVALID_ARGUMENT;
  index = static_cast<unsigned>(p - gHandles);
  return index < s.script.devices.size() ? NVML_SUCCESS : NVML_ERROR_INVALID_ARGUMENT;
}

}  // namespace

void setScript(const Script& script) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  s.script = script;
  s.calls = Calls{};
}

Script script() {
  State& s = state();
  std::lock_guard lock(s.mutex);
  return s.script;
}

void reset() {
  setScript(Script{});
}

Calls calls() {
  State& s = state();
  std::lock_guard lock(s.mutex);
  return s.calls;
}

}  // namespace pv::nvml::fake

using namespace pv::nvml::fake;

namespace {

// Every call but nvmlInit_v2: counted, refused before initialisation, then
// the body, under the lock.
template <class Body>
nvmlReturn_t initialisedCall(int Calls::*counter, Body body) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  ++(s.calls.*counter);
  if (s.calls.openInits == 0) return NVML_ERROR_UNINITIALIZED;
  return body(s);
}

// A query of one device: the handle and the output are checked before the
// scripted result applies.
template <class Out, class Fill>
nvmlReturn_t deviceQuery(int Calls::*counter, nvmlReturn_t Script::*scripted, nvmlDevice_t device,
                         Out* out, Fill fill) {
  return initialisedCall(counter, [&](State& s) {
    unsigned index = 0;
    if (!out || deviceIndex(s, device, index) != NVML_SUCCESS) return NVML_ERROR_INVALID_ARGUMENT;
    if (s.script.*scripted != NVML_SUCCESS) return s.script.*scripted;
    fill(s, index, *out);
    return NVML_SUCCESS;
  });
}

}  // namespace

extern "C" {

PV_NVML_FAKE_API nvmlReturn_t nvmlInit_v2(void) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  ++s.calls.init;
  if (s.script.init != NVML_SUCCESS) return s.script.init;
  ++s.calls.openInits;
  return NVML_SUCCESS;
}

PV_NVML_FAKE_API nvmlReturn_t nvmlDeviceGetCount_v2(unsigned int* deviceCount) {
  return initialisedCall(&Calls::count, [&](State& s) {
    if (!deviceCount) return NVML_ERROR_INVALID_ARGUMENT;
    if (s.script.count != NVML_SUCCESS) return s.script.count;
    *deviceCount = static_cast<unsigned>(s.script.devices.size());
    return NVML_SUCCESS;
  });
}

PV_NVML_FAKE_API nvmlReturn_t nvmlDeviceGetHandleByIndex_v2(unsigned int index,
                                                            nvmlDevice_t* device) {
  return initialisedCall(&Calls::handle, [&](State& s) {
    if (!device || index >= s.script.devices.size() || index >= sizeof gHandles)
      return NVML_ERROR_INVALID_ARGUMENT;
    if (s.script.handle != NVML_SUCCESS) return s.script.handle;
    *device = reinterpret_cast<nvmlDevice_t>(gHandles + index);
    return NVML_SUCCESS;
  });
}

PV_NVML_FAKE_API nvmlReturn_t nvmlDeviceGetPciInfo_v3(nvmlDevice_t device, nvmlPciInfo_t* pci) {
  return deviceQuery(&Calls::pciInfo, &Script::pciInfo, device, pci,
                     [](State& s, unsigned index, nvmlPciInfo_t& out) {
                       const PciId& id = s.script.devices[index];
                       out = nvmlPciInfo_t{};
                       out.domain = id.domain;
                       out.bus = id.bus;
                       out.device = id.device;
                       out.pciDeviceId = 0x220410DE;
                       std::snprintf(out.busIdLegacy, sizeof out.busIdLegacy, "%04X:%02X:%02X.0",
                                     id.domain & 0xFFFF, id.bus & 0xFF, id.device & 0xFF);
                       std::snprintf(out.busId, sizeof out.busId, "%08X:%02X:%02X.0", id.domain,
                                     id.bus & 0xFF, id.device & 0xFF);
                     });
}

PV_NVML_FAKE_API nvmlReturn_t nvmlDeviceGetDisplayMode(nvmlDevice_t device,
                                                       nvmlEnableState_t* display) {
  return deviceQuery(&Calls::displayMode, &Script::displayMode, device, display,
                     [](State& s, unsigned, nvmlEnableState_t& out) { out = s.script.display; });
}

PV_NVML_FAKE_API nvmlReturn_t nvmlShutdown(void) {
  return initialisedCall(&Calls::shutdown, [](State& s) {
    if (s.script.shutdown != NVML_SUCCESS) return s.script.shutdown;
    --s.calls.openInits;
    return NVML_SUCCESS;
  });
}

}  // extern "C"
