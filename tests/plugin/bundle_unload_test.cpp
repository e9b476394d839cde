// Unloading the bundle releases what loading it acquired: the NVML library
// the load-time probe opened is closed again, so a host that loads and
// unloads the plug-in repeatedly does not pile up library handles.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <fstream>
#include <string>

namespace {

bool mapped(const std::string& path) {
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line)) {
    if (line.find(path) != std::string::npos) return true;
  }
  return false;
}

TEST(BundleUnload, ClosesTheNvmlLibraryTheProbeOpened) {
  ASSERT_FALSE(mapped(PV_NVML_FAKE_PATH)) << "this test process must not open NVML itself";
  for (int round = 0; round < 3; ++round) {
    void* bundle = dlopen(PV_BUNDLE_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(bundle, nullptr) << dlerror();
    using Count = int (*)();
    const auto count = reinterpret_cast<Count>(dlsym(bundle, "OfxGetNumberOfPlugins"));
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count(), 1);
    EXPECT_TRUE(mapped(PV_NVML_FAKE_PATH)) << "the load-time probe opens NVML";
    ASSERT_EQ(dlclose(bundle), 0);
    EXPECT_FALSE(mapped(PV_NVML_FAKE_PATH)) << "round " << round;
  }
}

}  // namespace
