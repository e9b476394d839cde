/*
 * Checks checkAvailability over every pairing of a host property value with a probe status. Only
 * the exact string "true" makes the host ready, as value 2; an absent, empty, "false" or
 * upper-case value gives the host message first. Status 1 alone makes the GPU ready. Statuses 0,
 * -1, -2, -3 and -5 each add their own message after the host's, while other statuses are unusable
 * but add nothing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plugin/availability.h"

namespace {

const std::string kHostMessage = "Vell : Unable to process Clips. Unable to detect Resolve";
const std::string kCrash = " PLACING VELL ON A NODE TREE / TIMELINE MAY CRASH RESOLVE";

struct ProbeCase {
  int status;
  int gpuReady;
  std::string message;  // empty: none
};

const ProbeCase kProbeCases[] = {
    {1, 1, ""},
    {0, 0, "Vell : Vell is unable to find a CUDA GPU capable device." + kCrash},
    {-1, 0, "Vell : Vell is unable to detect a CUDA GPU device." + kCrash},
    {-2, 0, "Vell : Vell is unable to initialise nVidia NVML." + kCrash},
    {-3, 0, "Vell : Vell found all GPUs to have processing deficiencies." + kCrash},
    {-5, 0, "Vell : Vell is unable to shutdown nVidia NVML." + kCrash},
    {-4, 0, ""},  // not a status the probe produces: unusable, nothing said
    {7, 0, ""},
};

TEST(Availability, HostPropertyTimesProbeStatus) {
  struct HostCase {
    const char* property;
    int hostReady;
  };
  // The match is case-sensitive, so "TRUE" counts as not ready, just like a null or empty
  // property.
  const HostCase hosts[] = {{nullptr, 0}, {"false", 0}, {"", 0}, {"TRUE", 0}, {"true", 2}};
  for (const HostCase& host : hosts) {
    for (const ProbeCase& probe : kProbeCases) {
      const pv::Availability a = pv::checkAvailability(host.property, probe.status);
      std::vector<std::string> expected;
      // When both checks fail, the host message comes before the probe message, so the expected
      // vector is built in that order.
      if (host.hostReady == 0) expected.push_back(kHostMessage);
      if (!probe.message.empty()) expected.push_back(probe.message);
      const std::string where = std::string("host ") +
                                (host.property ? host.property : "(absent)") + ", probe " +
                                std::to_string(probe.status);
      EXPECT_EQ(a.hostReady, host.hostReady) << where;
      EXPECT_EQ(a.gpuReady, probe.gpuReady) << where;
      EXPECT_EQ(a.messages, expected) << where;
    }
  }
}

}  // namespace
