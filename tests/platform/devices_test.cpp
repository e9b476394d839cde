// Scripted devices as the runtime API reports them, and the environment
// that scripts another process (run through a small probe program).
#include <gtest/gtest.h>

#include <cuda_runtime.h>

#include <cstdio>
#include <string>

#include "cuda_cpu/control.h"

namespace {

using cuda_cpu::control::Device;

class Devices : public ::testing::Test {
 protected:
  void SetUp() override {
    cuda_cpu::control::reset();
    cudaGetLastError();
  }
};

int attribute(cudaDeviceAttr attr, int device, cudaError_t expected = cudaSuccess) {
  int value = -1;
  EXPECT_EQ(cudaDeviceGetAttribute(&value, attr, device), expected) << attr;
  return value;
}

TEST_F(Devices, DefaultIsOneHealthyDevice) {
  int count = 0;
  ASSERT_EQ(cudaGetDeviceCount(&count), cudaSuccess);
  EXPECT_EQ(count, 1);
  cudaDeviceProp prop{};
  ASSERT_EQ(cudaGetDeviceProperties(&prop, 0), cudaSuccess);
  EXPECT_STREQ(prop.name, "CPU stand-in");
  EXPECT_EQ(prop.major * 10 + prop.minor, 86);
  EXPECT_EQ(attribute(cudaDevAttrComputeMode, 0), cudaComputeModeDefault);
  EXPECT_EQ(attribute(cudaDevAttrComputeCapabilityMajor, 0), 8);
  EXPECT_EQ(attribute(cudaDevAttrComputeCapabilityMinor, 0), 6);
  EXPECT_EQ(attribute(cudaDevAttrMaxThreadsPerBlock, 0), 1024);
  EXPECT_EQ(cudaGetDeviceProperties(&prop, 1), cudaErrorInvalidDevice);
  attribute(cudaDevAttrComputeMode, -1, cudaErrorInvalidDevice);
}

TEST_F(Devices, ScriptedListComesBackAsScripted) {
  Device old;
  old.name = "Old";
  old.major = 5, old.minor = 2;
  old.computeMode = cudaComputeModeProhibited;
  Device big;
  big.name = "Big";
  big.multiProcessors = 84;
  big.pciDomain = 0, big.pciBus = 101, big.pciDevice = 0;
  big.maxTexture1D = 2048, big.maxTexture2D[0] = 4096;
  big.failing = cuda_cpu::control::QueryProperties | cuda_cpu::control::QueryMinor;
  big.failure = cudaErrorDevicesUnavailable;
  cuda_cpu::control::setDevices({old, big});

  int count = 0;
  ASSERT_EQ(cudaGetDeviceCount(&count), cudaSuccess);
  EXPECT_EQ(count, 2);
  cudaDeviceProp prop{};
  ASSERT_EQ(cudaGetDeviceProperties(&prop, 0), cudaSuccess);
  EXPECT_STREQ(prop.name, "Old");
  EXPECT_EQ(prop.computeMode, cudaComputeModeProhibited);
  EXPECT_EQ(attribute(cudaDevAttrComputeCapabilityMajor, 0), 5);
  EXPECT_EQ(attribute(cudaDevAttrComputeCapabilityMinor, 0), 2);

  EXPECT_EQ(cudaGetDeviceProperties(&prop, 1), cudaErrorDevicesUnavailable);
  attribute(cudaDevAttrComputeCapabilityMinor, 1, cudaErrorDevicesUnavailable);
  EXPECT_EQ(attribute(cudaDevAttrComputeCapabilityMajor, 1), 8);  // only the scripted queries fail
  EXPECT_EQ(attribute(cudaDevAttrMultiProcessorCount, 1), 84);
  EXPECT_EQ(attribute(cudaDevAttrPciBusId, 1), 101);
  EXPECT_EQ(attribute(cudaDevAttrMaxTexture1DWidth, 1), 2048);
  EXPECT_EQ(attribute(cudaDevAttrMaxTexture2DWidth, 1), 4096);

  cuda_cpu::control::setDevices({});
  ASSERT_EQ(cudaGetDeviceCount(&count), cudaSuccess);
  EXPECT_EQ(count, 0);
  cuda_cpu::control::setDeviceCountError(cudaErrorInsufficientDriver);
  EXPECT_EQ(cudaGetDeviceCount(&count), cudaErrorInsufficientDriver);
}

TEST_F(Devices, VersionsSelectionAndPeerAccess) {
  cuda_cpu::control::setVersions(12020, 11060);
  int driver = 0, runtime = 0;
  cudaDriverGetVersion(&driver);
  cudaRuntimeGetVersion(&runtime);
  EXPECT_EQ(driver, 12020);
  EXPECT_EQ(runtime, 11060);

  Device lonely;
  lonely.canAccessPeer = false;
  Device broken;
  broken.failing = cuda_cpu::control::QueryPeerAccess;
  cuda_cpu::control::setDevices({Device{}, Device{}, lonely, broken});
  int can = -1;
  struct Case {
    int from, to;
    cudaError_t result;
    int can;
  };
  const Case cases[] = {{0, 1, cudaSuccess, 1},       {1, 0, cudaSuccess, 1},
                        {0, 0, cudaSuccess, 0},       {0, 2, cudaSuccess, 0},
                        {3, 0, cudaErrorUnknown, -1}, {0, 4, cudaErrorInvalidDevice, -1}};
  for (const Case& c : cases) {
    can = -1;
    EXPECT_EQ(cudaDeviceCanAccessPeer(&can, c.from, c.to), c.result) << c.from << "->" << c.to;
    EXPECT_EQ(can, c.can) << c.from << "->" << c.to;
  }
  EXPECT_EQ(cudaSetDevice(4), cudaErrorInvalidDevice);
  ASSERT_EQ(cudaSetDevice(1), cudaSuccess);
  int current = -1;
  cudaGetDevice(&current);
  EXPECT_EQ(current, 1);
  EXPECT_EQ(cudaDeviceEnablePeerAccess(0, 0), cudaSuccess);
  EXPECT_EQ(cudaDeviceEnablePeerAccess(0, 0), cudaErrorPeerAccessAlreadyEnabled);
  EXPECT_EQ(cudaDeviceEnablePeerAccess(2, 0), cudaErrorPeerAccessUnsupported);
  cudaSetDevice(0);
}

TEST_F(Devices, ErrorNamesAndStrings) {
  EXPECT_STREQ(cudaGetErrorName(cudaErrorNoDevice), "cudaErrorNoDevice");
  EXPECT_STREQ(cudaGetErrorString(cudaErrorNoDevice), "no CUDA-capable device is detected");
  EXPECT_STREQ(cudaGetErrorString(cudaSuccess), "no error");
  EXPECT_STREQ(cudaGetErrorName(static_cast<cudaError_t>(12345)), "unrecognized error code");
}

// Runs the probe program with an environment and returns what it prints.
std::string probe(const std::string& environment) {
  const std::string command = environment + " " PV_ENV_PROBE " 2>&1";
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe)) out += buffer;
    out += "exit " + std::to_string(pclose(pipe));
  }
  return out;
}

TEST(Environment, ScriptsAnotherProcess) {
  struct Case {
    const char* environment;
    std::vector<const char*> expected;
  };
  const Case cases[] = {
      {"",
       {"count 0 1\n", "device 0 8.6 mode 0 sm 28 pci 0:1:0 props 0 name CPU stand-in\n",
        "nvml init 0 count 0 1 pci 0:1:0 shutdown 0\n", "exit 0"}},
      {"PV_CUDA_CPU_DEVICES='cc=5.2,mode=3;cc=8.6,sm=84,bus=101,name=Big One,fail=props,err=46'",
       {"count 0 2\n", "device 0 5.2 mode 3 ", "device 1 8.6 mode 0 sm 84 pci 0:101:0 props 46 "}},
      {"PV_CUDA_CPU_DEVICES='name=Big One,tex2d=10x20'", {"props 0 name Big One\n"}},
      {"PV_CUDA_CPU_DEVICES=", {"count 0 0\n"}},
      {"PV_CUDA_CPU_DEVICES=error=35", {"count 35 0\n"}},
      {"PV_CUDA_CPU_VERSIONS=12020,11060", {"versions 12020 11060\n"}},
      {"PV_CUDA_CPU_FAIL_ALLOC=2", {"allocations 0 2 0\n", "sums 0 0 0\n"}},
      {"PV_CUDA_CPU_FAIL_SUM=1", {"sums 1 0 0\n"}},
      {"PV_CUDA_CPU_FAIL_SUM=2,bad_alloc", {"sums 0 2 0\n"}},
      {"PV_NVML_FAKE=init=999", {"nvml init 999 count 1 "}},
      {"PV_NVML_FAKE='devices=0:101:0/1:2:3,shutdown=15'",
       {"nvml init 0 count 0 2 pci 0:101:0 shutdown 15\n"}},
  };
  for (const Case& c : cases) {
    const std::string out = probe(c.environment);
    for (const char* line : c.expected)
      EXPECT_NE(out.find(line), std::string::npos) << c.environment << "\n" << out;
  }
  // A script that cannot be read stops the process, naming the variable.
  for (const char* bad : {"PV_CUDA_CPU_DEVICES=cc=8", "PV_CUDA_CPU_DEVICES=fail=nothing",
                          "PV_NVML_FAKE=bogus=1", "PV_CUDA_CPU_FAIL_SUM=1,other"}) {
    const std::string out = probe(bad);
    const std::string variable(bad, std::string(bad).find('='));
    EXPECT_NE(out.find("cannot read " + variable), std::string::npos) << out;
    EXPECT_EQ(out.find("exit 0"), std::string::npos) << out;
  }
}

}  // namespace
