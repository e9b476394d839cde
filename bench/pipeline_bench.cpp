// The pipeline's cost per frame, for a few frame sizes and looks:
//
//   pv-bench TRAFFIC_TABLE [--no-run]
//
// For each case it renders one frame with the stand-in in record-only mode
// (launches checked and logged, nothing computed) and reads from the log
// the kernel launches, the peak device scratch memory (every allocation the
// render makes, the pipeline's copy of the source included) and the
// modelled device-memory traffic: each launch moves its kernel's bytes per
// pixel (TRAFFIC_TABLE, gpu/kernels/traffic.tsv) times the frame's pixels;
// a device-to-device copy reads and writes its bytes; a device sum reads
// its floats. Traffic is also given in frame-equivalents: bytes over one
// RGBA float frame (width x height x 16).
//
// Bytes alone take for granted that every launch keeps the GPU busy. So
// each frame is also rendered on two reference GPUs (the stand-in's device
// scripted with their multiprocessor counts, since launch shapes may follow
// them), and each launch gets a modelled time: the larger of its bytes over
// the GPU's bandwidth and its longest per-thread chain, that is the loop
// steps of one thread (the table's steps column: a number, or an expression
// in the launch's arguments and the threads launched) times one memory
// round trip, over the loads each thread keeps in flight. Copies, memsets
// and device sums count their bytes only. Then, unless --no-run, it renders
// the frame again for real on the stand-in and reports the wall time (CPU
// time, not a GPU's).
#include <cuda_runtime.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cuda_cpu/control.h"
#include "gpu/pipeline.h"
#include "gpu/render_settings.h"
#include "bench/time_model.h"

namespace {

namespace control = cuda_cpu::control;
using pvbench::kRoundTripCycles;
using pvbench::LaunchTime;
using pvbench::launchTime;
using pvbench::parseSteps;
using pvbench::ReferenceGpu;
using pvbench::Traffic;

std::map<std::string, Traffic> readTable(const char* path) {
  std::ifstream in(path);
  if (!in) {
    std::fprintf(stderr, "pv-bench: cannot read %s\n", path);
    std::exit(2);
  }
  std::map<std::string, Traffic> table;
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string name, steps;
    Traffic t;
    bool ok = std::getline(fields, name, '\t') && (fields >> t.read >> t.written);
    if (ok && fields >> steps) {
      ok = parseSteps(steps, t.steps) && (fields >> t.inFlight) && t.inFlight >= 1;
      std::string extra;
      ok = ok && !(fields >> extra);
    }
    if (!ok) {
      std::fprintf(stderr,
                   "pv-bench: %s:%d: expected kernel<TAB>read<TAB>written[<TAB>steps<TAB>in "
                   "flight]\n",
                   path, number);
      std::exit(2);
    }
    if (!table.emplace(name, t).second) {
      std::fprintf(stderr, "pv-bench: %s:%d: %s listed twice\n", path, number, name.c_str());
      std::exit(2);
    }
  }
  return table;
}

// Every stage off, as a render with neutral parameters has it.
pv::RenderSettings neutral(int width, int height) {
  pv::RenderSettings s{};
  s.width = width;
  s.height = height;
  s.stride = 4;
  s.colourSpace = 11;  // ARRI LogC3: a log encoding, exposure as an offset
  s.exposureMode = 2;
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
  return s;
}

void exposure(pv::RenderSettings& s) {
  s.exposure = 0.5f;
}
void detail(pv::RenderSettings& s) {
  s.pitchBypass = false;
  s.ensemblePitch = 2.0f;
  s.sopranoPitch = 1.4f;
  s.bassPitch = 1.2f;  // all six levels run
}
void halation(pv::RenderSettings& s) {
  s.halationBypass = false;
}
void everything(pv::RenderSettings& s) {
  exposure(s);
  halation(s);
  detail(s);
  s.softClipsOn = 1;
  s.softClipsHighlightsCeiling = 0.9f;
  s.softClipsHighlightsRecover = 2.0f;
  s.cameraStockIndex = 2;
  s.negSoftClipOn = true;
  s.negHighlightCeiling = 0.85f;
  s.negHighlightCompress = 0.4f;
  s.develop = 1.0f;
  s.agitate = 3;
  s.replenish = 0.5f;
  s.pullPush = 12.0f;
  s.pixelCountScale = 1.0f;
  s.printDisplayBypass = false;
  s.printProfileIndex = 1;
}

// The film stage alone at its heaviest: a camera stock developed with both
// developer diffusions, then a print stock.
void filmLab(pv::RenderSettings& s) {
  s.cameraStockIndex = 2;
  s.silverRed = s.silverGreen = s.silverBlue = 1.0f;
  s.pullPush = 100.0f;
  s.develop = 1.0f;
  s.agitate = 3;
  s.replenish = 0.8f;
  s.spectrumBand = 0.5f;
  s.diffuseLoMidOn = true;
  s.diffuseLoMid = 0.5f;
  s.diffuseMidHiOn = true;
  s.diffuseMidHi = 0.3f;
  s.pixelCountScale = float(s.height) * (0.00041666668f * float(s.width));
  s.printDisplayBypass = false;
  s.printProfileIndex = 1;
}

struct Case {
  const char* name;
  std::function<void(pv::RenderSettings&)> set;
};

// A mid-range card and a large one (published figures).
const ReferenceGpu kReferenceGpus[] = {{"RTX 2060", 30, 336e9, 1.68e9},
                                       {"RTX 3090", 82, 936e9, 1.695e9}};

struct Measure {
  size_t launches = 0, rejected = 0, copies = 0, sums = 0;
  size_t peakScratch = 0;
  double traffic = 0;
  double seconds = 0;                // modelled on the GPU of the measurement
  double latencySeconds = 0;         // of which in launches where the chain is the longer
  std::set<std::string> unknown;     // kernels without a row
  std::set<std::string> unreadable;  // kernels whose steps name an argument they lack
};

Measure measure(const std::vector<control::Event>& log, const std::map<std::string, Traffic>& table,
                double pixels, const ReferenceGpu& gpu) {
  Measure m;
  std::map<const void*, size_t> live;
  size_t liveBytes = 0;
  for (const control::Event& e : log) {
    switch (e.kind) {
      case control::Event::Launch: {
        ++m.launches;
        if (e.rejected) {
          ++m.rejected;
          break;
        }
        auto it = table.find(e.name);
        if (it == table.end()) {
          m.unknown.insert(e.name);
          break;
        }
        m.traffic += (it->second.read + it->second.written) * pixels;
        const LaunchTime t = launchTime(it->second, e, pixels, gpu);
        if (t.seconds < 0) {
          m.unreadable.insert(e.name);
          break;
        }
        m.seconds += t.seconds;
        if (t.chainBound) m.latencySeconds += t.seconds;
        break;
      }
      case control::Event::Malloc:
        if (e.failed) break;
        live[e.pointer] = e.bytes;
        liveBytes += e.bytes;
        if (liveBytes > m.peakScratch) m.peakScratch = liveBytes;
        break;
      case control::Event::Free: {
        auto it = live.find(e.pointer);
        if (it != live.end()) {
          liveBytes -= it->second;
          live.erase(it);
        }
        break;
      }
      case control::Event::Memcpy:
        if (e.copyKind == cudaMemcpyDeviceToDevice && !e.failed) {
          ++m.copies;
          m.traffic += 2.0 * static_cast<double>(e.bytes);
          m.seconds += 2.0 * static_cast<double>(e.bytes) / gpu.bandwidth;
        }
        break;
      case control::Event::DeviceSum:
        ++m.sums;
        m.traffic += 4.0 * static_cast<double>(e.bytes);
        m.seconds += 4.0 * static_cast<double>(e.bytes) / gpu.bandwidth;
        break;
      case control::Event::Memset:
        m.traffic += static_cast<double>(e.bytes);
        m.seconds += static_cast<double>(e.bytes) / gpu.bandwidth;
        break;
    }
  }
  return m;
}

// One render; returns false and prints why when the pipeline refuses it.
bool render(float* src, float* dst, const pv::RenderSettings& s) {
  try {
    pv::runPipelineCUDA(src, dst, s);
    cudaDeviceSynchronize();
    return true;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "pv-bench: render failed: %s\n", e.what());
    return false;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3 || (argc == 3 && std::string(argv[2]) != "--no-run")) {
    std::fprintf(stderr, "usage: pv-bench TRAFFIC_TABLE [--no-run]\n");
    return 2;
  }
  const std::map<std::string, Traffic> table = readTable(argv[1]);
  const bool run = argc == 2;
  const int sizes[][2] = {{1920, 1080}, {4096, 2160}};
  const Case cases[] = {{"exposure only", exposure},
                        {"detail pass", detail},
                        {"halation", halation},
                        {"film lab", filmLab},
                        {"everything", everything}};
  constexpr int kGpus = sizeof kReferenceGpus / sizeof kReferenceGpus[0];

  // One stand-in device per reference GPU, so that each frame is launched
  // with the shapes that GPU would get.
  std::vector<control::Device> devices;
  for (const ReferenceGpu& gpu : kReferenceGpus) {
    control::Device d;
    d.name = gpu.name;
    d.multiProcessors = gpu.multiProcessors;
    devices.push_back(d);
  }
  control::setDevices(devices);

  std::printf(
      "Modelled time per frame: max(bytes / bandwidth, steps per thread x %.0f cycles / "
      "loads in flight) per launch;\n",
      kRoundTripCycles);
  for (const ReferenceGpu& gpu : kReferenceGpus) {
    std::printf("  %s: %d multiprocessors, %.0f GB/s, %.2f GHz\n", gpu.name, gpu.multiProcessors,
                gpu.bandwidth / 1e9, gpu.clock / 1e9);
  }
  std::printf("in brackets the part spent in launches bound by their per-thread chain.\n\n");
  std::printf("%-10s %-14s %8s %6s %14s %16s %8s", "frame", "look", "launches", "sums",
              "peak scratch", "traffic/frame", "frames");
  for (const ReferenceGpu& gpu : kReferenceGpus) std::printf(" %18s", gpu.name);
  std::printf(" %10s\n", "stand-in");
  int status = 0;
  for (const auto& size : sizes) {
    const int w = size[0], h = size[1];
    const double pixels = double(w) * h;
    const size_t bytes = size_t(w) * h * 4 * sizeof(float);
    float *src[kGpus] = {}, *dst[kGpus] = {};
    for (int g = 0; g < kGpus; ++g) {
      cudaSetDevice(g);
      if (cudaMalloc(reinterpret_cast<void**>(&src[g]), bytes) != cudaSuccess ||
          cudaMalloc(reinterpret_cast<void**>(&dst[g]), bytes) != cudaSuccess) {
        std::fprintf(stderr, "pv-bench: no memory for a %dx%d frame\n", w, h);
        return 1;
      }
      cudaMemset(src[g], 0, bytes);
    }
    for (const Case& c : cases) {
      pv::RenderSettings s = neutral(w, h);
      c.set(s);
      Measure m[kGpus];
      bool ok = true;
      for (int g = 0; g < kGpus && ok; ++g) {
        control::setRecordOnly(true);
        control::startRecording();
        ok = render(src[g], dst[g], s);
        control::stopRecording();
        control::setRecordOnly(false);
        m[g] = measure(control::recording(), table, pixels, kReferenceGpus[g]);
        control::clearRecording();
      }
      if (!ok) {
        status = 1;
        continue;
      }
      for (const std::string& name : m[0].unknown) {
        std::fprintf(stderr, "pv-bench: kernel %s has no row in %s\n", name.c_str(), argv[1]);
        status = 1;
      }
      for (const std::string& name : m[0].unreadable) {
        std::fprintf(stderr, "pv-bench: the steps of kernel %s name an argument it lacks\n",
                     name.c_str());
        status = 1;
      }
      std::string wall = "-";
      if (run) {
        cudaSetDevice(0);
        const auto start = std::chrono::steady_clock::now();
        render(src[0], dst[0], s);
        const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
        char text[32];
        std::snprintf(text, sizeof text, "%.2f s", seconds.count());
        wall = text;
      }
      char frame[32], peak[32], traffic[32], frames[32];
      std::snprintf(frame, sizeof frame, "%dx%d", w, h);
      std::snprintf(peak, sizeof peak, "%.1f MiB", double(m[0].peakScratch) / (1 << 20));
      std::snprintf(traffic, sizeof traffic, "%.3f GB", m[0].traffic / 1e9);
      std::snprintf(frames, sizeof frames, "%.1f", m[0].traffic / (pixels * 16));
      std::printf("%-10s %-14s %8zu %6zu %14s %16s %8s", frame, c.name, m[0].launches, m[0].sums,
                  peak, traffic, frames);
      for (int g = 0; g < kGpus; ++g) {
        char time[48];
        std::snprintf(time, sizeof time, "%.1f ms (%.1f)", m[g].seconds * 1e3,
                      m[g].latencySeconds * 1e3);
        std::printf(" %18s", time);
      }
      std::printf(" %10s\n", wall.c_str());
      if (m[0].rejected) {
        std::fprintf(stderr, "pv-bench: %zu launches rejected\n", m[0].rejected);
        status = 1;
      }
    }
    for (int g = 0; g < kGpus; ++g) {
      cudaFree(src[g]);
      cudaFree(dst[g]);
    }
  }
  return status;
}
