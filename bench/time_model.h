// The benchmark's time model of one launch on a reference GPU: the larger
// of the launch's bytes over the GPU's bandwidth and its longest per-thread
// chain, that is the loop steps of one thread times one memory round trip,
// over the loads each thread keeps in flight.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "cuda_cpu/control.h"

namespace pvbench {

// Loop steps of one thread of a launch: factor x (argument `argument`, or 1
// when there is none), divided by the launch's threads when `perThread`,
// rounded up.
struct Steps {
  double factor = 1;
  int argument = -1;
  bool perThread = false;
};

// One kernel's row of the traffic table.
struct Traffic {
  double read = 0, written = 0;  // bytes per pixel
  Steps steps;                   // loop steps per thread
  double inFlight = 1;           // loads each thread keeps in flight
};

// A GPU the model times a frame on.
struct ReferenceGpu {
  const char* name;
  int multiProcessors;
  double bandwidth;  // bytes per second
  double clock;      // cycles per second (boost clock)
};

// One dependent load from device memory, issue to use, in GPU cycles.
constexpr double kRoundTripCycles = 1000;

// "N", "argK", "F*argK", each optionally followed by "/threads".
inline bool parseSteps(const std::string& text, Steps& out) {
  std::string rest = text;
  const std::string perThread = "/threads";
  if (rest.size() > perThread.size() &&
      rest.compare(rest.size() - perThread.size(), perThread.size(), perThread) == 0) {
    out.perThread = true;
    rest.resize(rest.size() - perThread.size());
  }
  const size_t star = rest.find('*');
  std::string term = rest;
  if (star != std::string::npos) {
    char* end = nullptr;
    out.factor = std::strtod(rest.c_str(), &end);
    if (end != rest.c_str() + star || !(out.factor > 0)) return false;
    term = rest.substr(star + 1);
  }
  if (term.rfind("arg", 0) == 0) {
    char* end = nullptr;
    const long k = std::strtol(term.c_str() + 3, &end, 10);
    if (term.size() == 3 || *end != '\0' || k < 0) return false;
    out.argument = static_cast<int>(k);
    return true;
  }
  if (star != std::string::npos) return false;
  char* end = nullptr;
  out.factor = std::strtod(term.c_str(), &end);
  return !term.empty() && *end == '\0' && out.factor > 0;
}

// The steps one thread of a launch takes, from its arguments and shape;
// -1 when an argument the table names is missing or not a number.
inline double threadSteps(const Steps& steps, const cuda_cpu::control::Event& e) {
  double n = steps.factor;
  if (steps.argument >= 0) {
    if (steps.argument >= static_cast<int>(e.arguments.size())) return -1;
    char* end = nullptr;
    const double value = std::strtod(e.arguments[steps.argument].c_str(), &end);
    if (*end != '\0') return -1;
    n *= value;
  }
  if (steps.perThread) {
    const double threads =
        double(e.grid.x) * e.grid.y * e.grid.z * e.block.x * e.block.y * e.block.z;
    n = std::ceil(n / threads);
  }
  return n;
}

struct LaunchTime {
  double seconds = -1;      // -1: the steps name an argument the launch lacks
  bool chainBound = false;  // the per-thread chain is the longer
};

// The modelled time of one launch of a kernel over a frame of `pixels`.
inline LaunchTime launchTime(const Traffic& t, const cuda_cpu::control::Event& e, double pixels,
                             const ReferenceGpu& gpu) {
  LaunchTime out;
  const double steps = threadSteps(t.steps, e);
  if (steps < 0) return out;
  const double chain = std::ceil(steps / t.inFlight) * kRoundTripCycles / gpu.clock;
  const double transfer = (t.read + t.written) * pixels / gpu.bandwidth;
  out.seconds = std::max(chain, transfer);
  out.chainBound = chain > transfer;
  return out;
}

}  // namespace pvbench
