// Running the pipeline on small host-made frames, with the stand-in's
// recording log turned into short, readable projections.
#pragma once

#include <gtest/gtest.h>

#include <cuda_runtime.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "cuda_cpu/control.h"
#include "gpu/pipeline.h"
#include "gpu/render_settings.h"

namespace pvtest {

namespace control = cuda_cpu::control;

// Distinct soft-clip ceilings tell the input clip from the negative's in a
// launch's arguments.
constexpr float kInputCeiling = 0.91f;
constexpr float kNegativeCeiling = 0.82f;

// A render's settings as the render set-up leaves them with every stage off
// (every field zero, stride 4, the bypass switches set), the halation
// controls at their defaults and soft-clip values ready for when a test
// switches a clip on.
inline pv::RenderSettings neutralSettings(int width, int height, int colourSpace = 11) {
  pv::RenderSettings s{};
  s.width = width;
  s.height = height;
  s.stride = 4;
  s.colourSpace = colourSpace;
  // Gain on the scene-linear encodings, an offset on the log ones.
  const bool linear = colourSpace == 0 || colourSpace == 4 || colourSpace == 5 || colourSpace == 30;
  s.exposureMode = linear ? 1 : 2;
  s.gpuReady = s.hostReady = 1;
  s.pitchBypass = true;
  s.ensemblePitch = 3.0f;
  s.sopranoPitch = s.mezzoSopranoPitch = s.altoPitch = s.tenorPitch = s.baritonePitch =
      s.bassPitch = 1.0f;
  s.halationBypass = true;
  s.halationBreadth = 0.125f;
  s.halationSaturation = 1.0f;
  s.halationCyanRed = 1.0f;
  s.halationMagentaGreen = 0.15f;
  s.halationYellowBlue = 0.07f;
  s.halationBlendR = s.halationBlendG = s.halationBlendB = 0.7f;
  s.printDisplayBypass = true;
  s.softClipsHighlightsCeiling = kInputCeiling;
  s.softClipsHighlightsRecover = 0.3f;
  s.softClipsShadowsCeiling = 0.05f;
  s.softClipsShadowsRecover = 0.2f;
  s.negHighlightCeiling = kNegativeCeiling;
  s.negHighlightCompress = 0.4f;
  s.negShadowFloor = 0.03f;
  s.negShadowExpand = 0.1f;
  return s;
}

// Deterministic pseudo-random values in [lo, hi).
inline std::vector<float> noise(size_t n, float lo, float hi, unsigned seed = 7) {
  std::vector<float> v(n);
  unsigned x = seed;
  for (float& f : v) {
    x = x * 1664525u + 1013904223u;
    f = lo + (hi - lo) * static_cast<float>(x >> 8) / 16777216.0f;
  }
  return v;
}

// A frame of code values in [0.05, 0.95) with distinct alphas.
inline std::vector<float> testFrame(int width, int height, unsigned seed = 7) {
  std::vector<float> v = noise(size_t(width) * height * 4, 0.05f, 0.95f, seed);
  for (size_t p = 0; p < v.size() / 4; ++p) v[4 * p + 3] = 0.25f + 0.001f * float(p % 500);
  return v;
}

inline bool sameBits(float a, float b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// One render of the pipeline on device copies of a host frame, as the host
// would hand them over. The output starts as a pattern nothing computes.
struct Render {
  std::vector<float> source;  // the host's source after the render
  std::vector<float> output;
  std::vector<control::Event> log;
  const void* sourceAddress = nullptr;
  const void* outputAddress = nullptr;
  size_t frameBytes = 0;
  bool threw = false;
  std::string error;
  bool outOfMemory = false;
};

inline Render render(const std::vector<float>& frame, const pv::RenderSettings& s,
                     float outputFill = -7.5f) {
  Render r;
  r.frameBytes = frame.size() * sizeof(float);
  float *src = nullptr, *dst = nullptr;
  cudaMalloc(reinterpret_cast<void**>(&src), r.frameBytes);
  cudaMalloc(reinterpret_cast<void**>(&dst), r.frameBytes);
  cudaMemcpy(src, frame.data(), r.frameBytes, cudaMemcpyHostToDevice);
  const std::vector<float> fill(frame.size(), outputFill);
  cudaMemcpy(dst, fill.data(), r.frameBytes, cudaMemcpyHostToDevice);
  r.sourceAddress = src;
  r.outputAddress = dst;
  control::startRecording();
  try {
    pv::runPipelineCUDA(src, dst, s);
  } catch (const std::bad_alloc& e) {
    r.threw = r.outOfMemory = true;
    r.error = e.what();
  } catch (const std::exception& e) {
    r.threw = true;
    r.error = e.what();
  }
  control::stopRecording();
  r.log = control::recording();
  r.source.resize(frame.size());
  r.output.resize(frame.size());
  cudaMemcpy(r.source.data(), src, r.frameBytes, cudaMemcpyDeviceToHost);
  cudaMemcpy(r.output.data(), dst, r.frameBytes, cudaMemcpyDeviceToHost);
  cudaFree(src);
  cudaFree(dst);
  return r;
}

// What a projection shows.
enum class View {
  Stages,    // one token per stage step; halation, detail pass and film collapsed
  Halation,  // inside the halation stage: blurs with sigma, folds with weight
  Detail,    // inside the detail pass: blurs with sigma, sharpen amounts
};

// The recording log as one line of tokens. Buffers are named by role: the
// host's "src" and "dst", the pipeline's copy of the source "work" (its
// first allocation), further allocations "s1", "s2", ... in order; a channel
// address shows as role+channel. A separable blur (four launches) is
// "blur(in>out,sigma)".
std::string project(const Render& r, View view, bool filmOn);

}  // namespace pvtest
