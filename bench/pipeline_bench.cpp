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
// RGBA float frame (width x height x 16). Then, unless --no-run, it renders
// the frame again for real on the stand-in and reports the wall time (CPU
// time, not a GPU's).
#include <cuda_runtime.h>

#include <chrono>
#include <cstdio>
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

namespace {

namespace control = cuda_cpu::control;

struct Traffic {
  double read = 0, written = 0;  // bytes per pixel
};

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
    std::string name;
    Traffic t;
    if (!std::getline(fields, name, '\t') || !(fields >> t.read >> t.written)) {
      std::fprintf(stderr, "pv-bench: %s:%d: expected kernel<TAB>read<TAB>written\n", path, number);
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

struct Measure {
  size_t launches = 0, rejected = 0, copies = 0, sums = 0;
  size_t peakScratch = 0;
  double traffic = 0;
  std::set<std::string> unknown;
};

Measure measure(const std::vector<control::Event>& log, const std::map<std::string, Traffic>& table,
                double pixels) {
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
        }
        break;
      case control::Event::DeviceSum:
        ++m.sums;
        m.traffic += 4.0 * static_cast<double>(e.bytes);
        break;
      case control::Event::Memset:
        m.traffic += static_cast<double>(e.bytes);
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

  std::printf("%-10s %-14s %8s %6s %14s %16s %8s %10s\n", "frame", "look", "launches", "sums",
              "peak scratch", "traffic/frame", "frames", "stand-in");
  int status = 0;
  for (const auto& size : sizes) {
    const int w = size[0], h = size[1];
    const double pixels = double(w) * h;
    const size_t bytes = size_t(w) * h * 4 * sizeof(float);
    float *src = nullptr, *dst = nullptr;
    if (cudaMalloc(reinterpret_cast<void**>(&src), bytes) != cudaSuccess ||
        cudaMalloc(reinterpret_cast<void**>(&dst), bytes) != cudaSuccess) {
      std::fprintf(stderr, "pv-bench: no memory for a %dx%d frame\n", w, h);
      return 1;
    }
    cudaMemset(src, 0, bytes);
    for (const Case& c : cases) {
      pv::RenderSettings s = neutral(w, h);
      c.set(s);
      control::setRecordOnly(true);
      control::startRecording();
      const bool ok = render(src, dst, s);
      control::stopRecording();
      control::setRecordOnly(false);
      if (!ok) {
        status = 1;
        continue;
      }
      const Measure m = measure(control::recording(), table, pixels);
      control::clearRecording();
      for (const std::string& name : m.unknown) {
        std::fprintf(stderr, "pv-bench: kernel %s has no row in %s\n", name.c_str(), argv[1]);
        status = 1;
      }
      std::string wall = "-";
      if (run) {
        const auto start = std::chrono::steady_clock::now();
        render(src, dst, s);
        const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
        char text[32];
        std::snprintf(text, sizeof text, "%.2f s", seconds.count());
        wall = text;
      }
      char frame[32], peak[32], traffic[32], frames[32];
      std::snprintf(frame, sizeof frame, "%dx%d", w, h);
      std::snprintf(peak, sizeof peak, "%.1f MiB", double(m.peakScratch) / (1 << 20));
      std::snprintf(traffic, sizeof traffic, "%.3f GB", m.traffic / 1e9);
      std::snprintf(frames, sizeof frames, "%.1f", m.traffic / (pixels * 16));
      std::printf("%-10s %-14s %8zu %6zu %14s %16s %8s %10s\n", frame, c.name, m.launches, m.sums,
                  peak, traffic, frames, wall.c_str());
      if (m.rejected) {
        std::fprintf(stderr, "pv-bench: %zu launches rejected\n", m.rejected);
        status = 1;
      }
    }
    cudaFree(src);
    cudaFree(dst);
  }
  return status;
}
