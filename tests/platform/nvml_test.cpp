// The NVML loader and the scriptable NVML it opens in this flavour.
#include <gtest/gtest.h>

#include "nvml/fake.h"
#include "nvml/loader.h"

namespace {

namespace fake = pv::nvml::fake;

// A library path that does not exist gives a Library that reports itself not loaded. Its init
// returns NVML_ERROR_LIBRARY_NOT_FOUND, and every later call returns NVML_ERROR_UNINITIALIZED, so
// a caller can treat a missing library as a failed initialisation.
TEST(NvmlLoader, MissingLibraryOrEntryPointIsAnInitialisationFailure) {
  const pv::nvml::Library missing("/nonexistent/libnvidia-ml.so.1");
  EXPECT_FALSE(missing.loaded());
  EXPECT_EQ(missing.nvmlInit_v2(), NVML_ERROR_LIBRARY_NOT_FOUND);
  // n starts at 7 so the check further down can show that a refused count call leaves its output
  // untouched.
  unsigned n = 7;
  EXPECT_EQ(missing.nvmlDeviceGetCount_v2(&n), NVML_ERROR_UNINITIALIZED);
  EXPECT_EQ(missing.nvmlShutdown(), NVML_ERROR_UNINITIALIZED);

  // PV_NVML_PARTIAL names a library that exports only nvmlInit_v2. Because the other entry points
  // are absent, the whole library counts as not loaded, and init reports
  // NVML_ERROR_FUNCTION_NOT_FOUND even though that one symbol exists.
  const pv::nvml::Library partial(PV_NVML_PARTIAL);
  EXPECT_FALSE(partial.loaded());
  EXPECT_EQ(partial.nvmlInit_v2(), NVML_ERROR_FUNCTION_NOT_FOUND);
  EXPECT_EQ(partial.nvmlDeviceGetCount_v2(&n), NVML_ERROR_UNINITIALIZED);
  EXPECT_EQ(n, 7u);

  // The process-wide library() must have loaded, since the fixture below drives the NVML that it
  // opens.
  EXPECT_TRUE(pv::nvml::library().loaded());
}

// The fake is reset before and after each test, so a script or an open initialisation left by one
// test cannot reach the next.
class NvmlFake : public ::testing::Test {
 protected:
  void SetUp() override { fake::reset(); }
  void TearDown() override { fake::reset(); }
};

TEST_F(NvmlFake, DevicesAndPciInformationAsScripted) {
  fake::Script script;
  // Each entry is a PCI domain, bus and device. The first device's bus, 101, appears in hex as 65
  // in its bus id string below.
  script.devices = {{0, 101, 0}, {1, 2, 3}};
  script.display = NVML_FEATURE_DISABLED;
  fake::setScript(script);
  using namespace pv::nvml;
  ASSERT_EQ(nvmlInit_v2(), NVML_SUCCESS);
  unsigned n = 0;
  ASSERT_EQ(nvmlDeviceGetCount_v2(&n), NVML_SUCCESS);
  ASSERT_EQ(n, 2u);
  nvmlDevice_t handles[2] = {};
  for (unsigned i = 0; i < n; ++i)
    ASSERT_EQ(nvmlDeviceGetHandleByIndex_v2(i, &handles[i]), NVML_SUCCESS);
  // Different indices must give different handles, or the per-device queries below could not tell
  // the devices apart.
  EXPECT_NE(handles[0], handles[1]);
  nvmlPciInfo_t pci{};
  ASSERT_EQ(nvmlDeviceGetPciInfo_v3(handles[1], &pci), NVML_SUCCESS);
  EXPECT_EQ(pci.domain, 1u);
  EXPECT_EQ(pci.bus, 2u);
  EXPECT_EQ(pci.device, 3u);
  ASSERT_EQ(nvmlDeviceGetPciInfo_v3(handles[0], &pci), NVML_SUCCESS);
  // The bus id is built from the scripted numbers: domain 0 as eight hex digits, bus 101 as 65,
  // then device 0 and ".0".
  EXPECT_STREQ(pci.busId, "00000000:65:00.0");
  // display starts as ENABLED so the check proves that the call overwrote it with the scripted
  // DISABLED.
  nvmlEnableState_t display = NVML_FEATURE_ENABLED;
  EXPECT_EQ(nvmlDeviceGetDisplayMode(handles[0], &display), NVML_SUCCESS);
  EXPECT_EQ(display, NVML_FEATURE_DISABLED);
  nvmlDevice_t none = nullptr;
  // Index 2 is one past the two scripted devices.
  EXPECT_EQ(nvmlDeviceGetHandleByIndex_v2(2, &none), NVML_ERROR_INVALID_ARGUMENT);
  EXPECT_EQ(nvmlShutdown(), NVML_SUCCESS);
  // A matched init and shutdown leave no initialisation open.
  EXPECT_EQ(fake::calls().openInits, 0);
}

TEST_F(NvmlFake, EveryCallReturnsItsScriptedResult) {
  using namespace pv::nvml;
  // Each case pairs a pointer to a Script member with the code to store there, so one loop can
  // script any of the six calls.
  struct Case {
    nvmlReturn_t fake::Script::*call;
    nvmlReturn_t code;
  };
  const Case cases[] = {{&fake::Script::init, NVML_ERROR_DRIVER_NOT_LOADED},
                        {&fake::Script::count, NVML_ERROR_UNKNOWN},
                        {&fake::Script::handle, NVML_ERROR_GPU_IS_LOST},
                        {&fake::Script::pciInfo, NVML_ERROR_NOT_SUPPORTED},
                        {&fake::Script::displayMode, NVML_ERROR_NO_PERMISSION},
                        {&fake::Script::shutdown, NVML_ERROR_UNKNOWN}};
  for (const Case& c : cases) {
    fake::Script script;
    // Only the chosen field changes. Every other field keeps Script's default, which the final
    // else branch expects to be NVML_SUCCESS.
    script.*c.call = c.code;
    fake::setScript(script);
    unsigned n = 0;
    nvmlDevice_t device = nullptr;
    nvmlPciInfo_t pci{};
    nvmlEnableState_t display{};
    const nvmlReturn_t init = nvmlInit_v2();
    const nvmlReturn_t count = nvmlDeviceGetCount_v2(&n);
    const nvmlReturn_t handle = nvmlDeviceGetHandleByIndex_v2(0, &device);
    // A failed handle query leaves no handle: the calls that need one reject it.
    if (handle != NVML_SUCCESS) device = nullptr;
    const nvmlReturn_t pciResult = nvmlDeviceGetPciInfo_v3(device, &pci);
    const nvmlReturn_t displayResult = nvmlDeviceGetDisplayMode(device, &display);
    const nvmlReturn_t shutdown = nvmlShutdown();
    // results follows the order of cases, so index i names the same call in both arrays;
    // reordering either one breaks the comparison.
    const nvmlReturn_t results[] = {init, count, handle, pciResult, displayResult, shutdown};
    // When handle is the scripted failure, indices 3 and 4 are the PCI and display calls. They
    // receive the null device and must report INVALID_ARGUMENT.
    for (size_t i = 0; i < std::size(cases); ++i) {
      const bool scripted = cases[i].call == c.call;
      if (scripted) EXPECT_EQ(results[i], c.code) << i;
      // Before a successful init everything else is uninitialised.
      else if (c.call == &fake::Script::init)
        EXPECT_EQ(results[i], NVML_ERROR_UNINITIALIZED) << i;
      else if (c.call == &fake::Script::handle && (i == 3 || i == 4))
        EXPECT_EQ(results[i], NVML_ERROR_INVALID_ARGUMENT) << i;
      else
        EXPECT_EQ(results[i], NVML_SUCCESS) << "scripted " << c.code << " call " << i;
    }
  }
}

// Initialisations nest: each successful init opens one, each shutdown closes one, and a shutdown
// with none open is refused as uninitialised.
TEST_F(NvmlFake, InitialisationsAreCounted) {
  using namespace pv::nvml;
  EXPECT_EQ(nvmlShutdown(), NVML_ERROR_UNINITIALIZED);
  ASSERT_EQ(nvmlInit_v2(), NVML_SUCCESS);
  ASSERT_EQ(nvmlInit_v2(), NVML_SUCCESS);
  EXPECT_EQ(fake::calls().openInits, 2);
  EXPECT_EQ(nvmlShutdown(), NVML_SUCCESS);
  EXPECT_EQ(fake::calls().openInits, 1);  // one initialisation still open
  // init counts every init call and is not reduced by shutdown; openInits counts only the
  // initialisations that are still unmatched.
  EXPECT_EQ(fake::calls().init, 2);
}

}  // namespace
