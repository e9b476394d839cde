// The film stage driver: what it allocates, launches and sums, in which
// order, the reservoir arithmetic of the development loop, and how it fails.
#include <gtest/gtest.h>

#include <cuda_runtime.h>
#include <thrust/system/detail/bad_alloc.h>
#include <thrust/system/system_error.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "cuda_cpu/control.h"
#include "gpu/film_lab.h"
#include "gpu/film_stage.h"
#include "gpu/scratch.h"
#include "tests/common/device_image.h"

namespace {

using cuda_cpu::control::Event;
using cuda_cpu::control::SumFailure;

constexpr int kW = 33, kH = 17, kN = kW * kH;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// ARRI LogC4's published log segment, for input codes of known linear values.
float logC4Code(double x) {
  const double a = (std::pow(2.0, 18.0) - 16.0) / 117.45;
  return static_cast<float>((std::log2(a * x + 64.0) - 6.0) / 14.0 * (1023.0 - 95.0) / 1023.0 +
                            95.0 / 1023.0);
}

// The first camera stock developed near the record's defaults (PullPush 0.5,
// Replenish 0.75, a developer a little weaker than the default 1.0), agitate
// 3, no diffusion, the negative as the last stage; LogC4 input.
pv::RenderSettings baseSettings(int width = kW, int height = kH) {
  pv::RenderSettings s{};
  s.width = width;
  s.height = height;
  s.stride = 4;
  s.colourSpace = 47;
  s.cameraStockIndex = 1;
  s.silverRed = 0.9f;
  s.silverGreen = 1.0f;
  s.silverBlue = 1.1f;
  s.pullPush = 100.0f;
  s.develop = 0.95f;
  s.agitate = 3;
  s.replenish = 0.8f;
  s.spectrumBand = 0.4f;
  s.diffuseMidHi = 0.3f;
  s.diffuseLoMid = 0.3f;
  s.pixelCountScale = static_cast<float>(height) * (0.00041666668f * static_cast<float>(width));
  s.printDisplayBypass = true;
  s.printProfileIndex = 0;
  return s;
}

// A frame of LogC4 codes with a distinct alpha per pixel.
std::vector<float> inputFrame(int n = kN) {
  const auto noise = pvtest::noise(static_cast<size_t>(n) * 3, 0.1f, 0.9f, 3);
  std::vector<float> px;
  for (int p = 0; p < n; ++p) {
    px.insert(px.end(), {noise[3 * p], noise[3 * p + 1], noise[3 * p + 2], 0.25f + p / 1024.0f});
  }
  return px;
}

std::string pointerText(const void* p) {
  char text[64];
  std::snprintf(text, sizeof text, "%p", p);
  return text;
}

double number(const std::string& text) {
  return std::strtod(text.c_str(), nullptr);
}

class FilmStage : public ::testing::Test {
 protected:
  void SetUp() override { cuda_cpu::control::reset(); }
  void TearDown() override { cuda_cpu::control::reset(); }

  // Runs the stage on a fresh copy of `frame` and returns what it queued.
  std::vector<Event> record(const pv::RenderSettings& s, const std::vector<float>& frame) {
    src_ = std::make_unique<pvtest::DeviceImage>(frame);
    dst_ = std::make_unique<pvtest::DeviceImage>(std::vector<float>(frame.size(), -7.0f));
    cuda_cpu::control::startRecording();
    pv::runFilmCUDA(src_->get(), dst_->get(), s);
    cuda_cpu::control::stopRecording();
    return cuda_cpu::control::recording();
  }

  std::unique_ptr<pvtest::DeviceImage> src_, dst_;
};

std::vector<Event> launches(const std::vector<Event>& log) {
  std::vector<Event> out;
  for (const Event& e : log) {
    if (e.kind == Event::Launch) out.push_back(e);
  }
  return out;
}

size_t countKind(const std::vector<Event>& log, Event::Kind kind) {
  return std::count_if(log.begin(), log.end(), [&](const Event& e) { return e.kind == kind; });
}

// The addresses the stage allocated, in allocation order.
std::vector<std::string> allocations(const std::vector<Event>& log) {
  std::vector<std::string> out;
  for (const Event& e : log) {
    if (e.kind == Event::Malloc) out.push_back(pointerText(e.pointer));
  }
  return out;
}

// The loop as a sequence of names, "sum" for a device sum, from the first
// development step to the last sum.
std::vector<std::string> loopSequence(const std::vector<Event>& log) {
  std::vector<std::string> seq;
  bool inLoop = false;
  for (const Event& e : log) {
    if (e.kind == Event::Launch && e.name == "develop_cuda") inLoop = true;
    if (!inLoop) continue;
    if (e.kind == Event::DeviceSum) seq.push_back("sum");
    if (e.kind == Event::Launch) seq.push_back(e.name);
  }
  while (!seq.empty() && seq.back() != "sum" &&
         seq.back() != "reservoir_developer_concentration_init_two") {
    seq.pop_back();
  }
  return seq;
}

std::vector<std::string> expectedLoop(const std::vector<int>& agitation,
                                      const std::vector<std::string>& diffusion) {
  std::vector<std::string> seq;
  for (int step = 0; step < 13; ++step) {
    seq.push_back("develop_cuda");
    seq.insert(seq.end(), diffusion.begin(), diffusion.end());
    seq.insert(seq.end(), {"sum", "developer_to_layer", "sum"});
    if (std::find(agitation.begin(), agitation.end(), step) != agitation.end()) {
      seq.push_back("reservoir_developer_concentration_init_two");
    }
  }
  return seq;
}

const std::vector<std::string> kOneBlur = {"iir_guassian", "u_d_l_r", "iir_guassian", "u_d_l_r"};

std::vector<std::string> diffusionLaunches(bool secondBlur) {
  std::vector<std::string> seq = {"film_lab_diffuse_reset_pfe"};
  seq.insert(seq.end(), kOneBlur.begin(), kOneBlur.end());
  seq.push_back("pitch_sharp_film_lab");
  if (secondBlur) seq.insert(seq.end(), kOneBlur.begin(), kOneBlur.end());
  seq.push_back("pitch_accumulate_film_lab_pfe");
  return seq;
}

TEST_F(FilmStage, ThirteenStepsOfTwoSumsWithACameraStock) {
  pv::RenderSettings s = baseSettings();
  s.colourSpace = 11;  // a log encoding other than LogC4
  const auto log = record(s, inputFrame());
  const auto all = launches(log);
  ASSERT_FALSE(all.empty());
  EXPECT_EQ(all.front().name, "film_lab_init");
  // The planes in allocation order: print input, alpha, developed, halide,
  // exposure, developer; the developer starts at `develop`.
  const auto planes = allocations(log);
  ASSERT_EQ(planes.size(), 6u);
  EXPECT_EQ(all.front().arguments,
            (std::vector<std::string>{pointerText(src_->get()), planes[4], planes[1], planes[2],
                                      planes[3], planes[5], "0.949999988", "0.899999976", "1",
                                      "1.10000002", "33", "17", "4", "11"}));
  EXPECT_EQ(loopSequence(log), expectedLoop({2, 6, 10}, {}));
  EXPECT_EQ(countKind(log, Event::DeviceSum), 26u);

  // Every sum is over the developer plane, the whole plane.
  const std::string developer = all.front().arguments[5];
  for (const Event& e : log) {
    if (e.kind != Event::DeviceSum) continue;
    EXPECT_EQ(pointerText(e.pointer), developer);
    EXPECT_EQ(e.bytes, static_cast<size_t>(kN));
  }
  // The developer grid: a plane smaller than one block of 1024 gets one.
  for (const Event& e : all) {
    if (e.name != "developer_to_layer") continue;
    EXPECT_EQ(e.grid.x, 1u);
    EXPECT_EQ(e.block.x, 1024u);
    EXPECT_EQ(e.arguments[3], std::to_string(kN));
  }
}

// The developer exchange runs one block of 1024 per multiprocessor of the
// frame's GPU, never more than the plane fills: on a 320 x 240 frame (75
// blocks' worth) 30 on a 30-multiprocessor GPU, 75 on an 82-multiprocessor
// one, and 75 where the count cannot be read, with no error left behind
// for the launch checks to trip on.
TEST_F(FilmStage, DeveloperGridFollowsTheMultiprocessorCount) {
  std::vector<cuda_cpu::control::Device> devices(4);
  devices[1].multiProcessors = 30;
  devices[2].multiProcessors = 82;
  devices[3].multiProcessors = 30;
  devices[3].failing = cuda_cpu::control::QueryMultiProcessors;
  cuda_cpu::control::setDevices(devices);
  struct BackToDeviceZero {
    ~BackToDeviceZero() { cudaSetDevice(0); }
  } restore;

  const int w = 320, h = 240;
  const pv::RenderSettings s = baseSettings(w, h);
  struct Case {
    int device;
    unsigned blocks;
  };
  for (const Case c : {Case{1, 30}, Case{2, 75}, Case{3, 75}}) {
    SCOPED_TRACE(testing::Message() << "device " << c.device);
    ASSERT_EQ(cudaSetDevice(c.device), cudaSuccess);
    pvtest::DeviceImage src(std::vector<float>(size_t(w) * h * 4, 0.5f));
    pvtest::DeviceImage dst(std::vector<float>(size_t(w) * h * 4, 0.0f));
    cuda_cpu::control::setRecordOnly(true);
    cuda_cpu::control::startRecording();
    EXPECT_NO_THROW(pv::runFilmCUDA(src.get(), dst.get(), s));
    cuda_cpu::control::stopRecording();
    cuda_cpu::control::setRecordOnly(false);
    size_t exchanges = 0;
    for (const Event& e : launches(cuda_cpu::control::recording())) {
      if (e.name != "developer_to_layer") continue;
      ++exchanges;
      EXPECT_EQ(e.grid.x, c.blocks);
      EXPECT_EQ(e.grid.y * e.grid.z, 1u);
      EXPECT_EQ(e.block.x * e.block.y * e.block.z, 1024u);
    }
    EXPECT_EQ(exchanges, 13u);
  }
}

TEST_F(FilmStage, WithoutACameraStockOnlyTheDecodeAndThePrintRun) {
  struct Case {
    int profile;
    bool bleach;
    const char* kernel;
  };
  for (const Case& c : {Case{0, true, "film_print_cuda_out_pfe_display"},
                        Case{4, false, "film_print_cuda_out_hue_chr_vib_pfe"},
                        Case{4, true, "film_print_cuda_out_bleach_pfe"}}) {
    const int profile = c.profile;
    pv::RenderSettings s = baseSettings();
    s.cameraStockIndex = 0;
    s.printDisplayBypass = false;
    s.printProfileIndex = profile;
    s.printBleachBypass = c.bleach;
    s.colourSpace = 11;
    const auto log = record(s, inputFrame());
    const auto all = launches(log);
    ASSERT_EQ(all.size(), 2u) << "profile " << profile;
    EXPECT_EQ(all[0].name, "film_lab_init_pfe");
    EXPECT_EQ(all[0].arguments, (std::vector<std::string>{pointerText(src_->get()), "33", "17", "4",
                                                          "11", allocations(log).at(0)}));
    EXPECT_EQ(all[1].name, c.kernel);
    EXPECT_EQ(all[1].arguments[0], pointerText(src_->get()));
    EXPECT_EQ(all[1].arguments[1], pointerText(dst_->get()));
    EXPECT_EQ(countKind(log, Event::DeviceSum), 0u);
    EXPECT_EQ(countKind(log, Event::Malloc), 1u);
    EXPECT_EQ(countKind(log, Event::Free), 1u);
  }
  // Nothing to do at all: nothing is allocated.
  pv::RenderSettings s = baseSettings();
  s.cameraStockIndex = 0;
  EXPECT_TRUE(record(s, inputFrame()).empty());
}

TEST_F(FilmStage, DiffusionOffLeavesTheImagesAloneDuringTheLoop) {
  pv::RenderSettings s = baseSettings();
  const auto log = record(s, inputFrame());
  EXPECT_EQ(countKind(log, Event::Malloc), 6u);  // no diffusion plane
  EXPECT_EQ(countKind(log, Event::Memcpy), 0u);
  EXPECT_EQ(countKind(log, Event::Memset), 0u);
  const auto all = launches(log);
  ASSERT_FALSE(all.empty());
  const std::string src = pointerText(src_->get()), dst = pointerText(dst_->get());
  // From the first development step up to the camera negative, which reads
  // the exposure plane first.
  const std::string exposure = all.front().arguments[1];
  size_t k = 1;
  for (; k < all.size() && all[k].arguments[0] != exposure; ++k) {
    for (const std::string& a : all[k].arguments) {
      EXPECT_NE(a, src) << all[k].name;
      EXPECT_NE(a, dst) << all[k].name;
    }
  }
  EXPECT_EQ(k, all.size() - 1) << "the camera negative is the last launch";
}

TEST_F(FilmStage, DiffusionBlursOncePerStepOrTwiceWithTheLowToMidBand) {
  struct Case {
    bool loMid, midHi;
  };
  for (const Case c : {Case{false, true}, Case{true, false}, Case{true, true}}) {
    pv::RenderSettings s = baseSettings();
    s.diffuseLoMidOn = c.loMid;
    s.diffuseMidHiOn = c.midHi;
    const auto log = record(s, inputFrame());
    EXPECT_EQ(loopSequence(log), expectedLoop({2, 6, 10}, diffusionLaunches(c.loMid)))
        << c.loMid << c.midHi;
    EXPECT_EQ(countKind(log, Event::Malloc), 7u);

    // The planes: the images' first floats, the diffusion plane as the
    // blur's scratch; the first blur from src into dst, the second in dst.
    const auto all = launches(log);
    const std::string src = pointerText(src_->get()), dst = pointerText(dst_->get());
    ASSERT_GT(all.size(), 12u);
    const std::string developer = all.front().arguments[5];
    ASSERT_EQ(all[2].name, "film_lab_diffuse_reset_pfe");
    EXPECT_EQ(all[2].arguments, (std::vector<std::string>{developer, src, dst, "33", "17"}));
    EXPECT_EQ(all[3].arguments[0], src);
    EXPECT_EQ(all[3].arguments[5], "1");  // stride 1: plain planes
    EXPECT_EQ(all[4].arguments[1], dst);
    // Sigmas: sqrt(100 / 12 * 2400 * 0.04) * 0.45261669 = 12.8019, times
    // SpectrumBand 0.4 for the first blur and diffuseLoMid 0.3 for the second.
    EXPECT_NEAR(number(all[3].arguments[4]), 0.4 * 12.80191, 1e-3);
    EXPECT_EQ(all[7].name, "pitch_sharp_film_lab");
    EXPECT_EQ(all[7].arguments, (std::vector<std::string>{src, dst, "33", "17", "0.300000012"}));
    if (c.loMid) {
      EXPECT_EQ(all[8].arguments[0], dst);
      EXPECT_NEAR(number(all[8].arguments[4]), 0.3 * 12.80191, 1e-3);
    }
    const Event& accumulate = all[c.loMid ? 12 : 8];
    EXPECT_EQ(accumulate.arguments, (std::vector<std::string>{src, dst, developer, "33", "17"}));
  }
}

TEST_F(FilmStage, BuffersAllocatedAndReleasedInOrder) {
  pv::RenderSettings s = baseSettings();
  s.diffuseMidHiOn = true;
  s.printDisplayBypass = false;
  s.printProfileIndex = 2;
  const size_t baseline = cuda_cpu::control::liveAllocations() + 2;  // src and dst
  const auto log = record(s, inputFrame());
  EXPECT_EQ(cuda_cpu::control::liveAllocations(), baseline);

  const auto all = launches(log);
  ASSERT_GT(all.size(), 3u);
  const Event& init = all.front();
  const std::string exposure = init.arguments[1], alpha = init.arguments[2],
                    developed = init.arguments[3], halide = init.arguments[4],
                    developer = init.arguments[5];
  const std::string diffusion = all[3].arguments[1];  // the first blur's plane

  std::vector<std::string> mallocs, frees;
  std::vector<size_t> sizes;
  for (const Event& e : log) {
    if (e.kind == Event::Malloc) {
      mallocs.push_back(pointerText(e.pointer));
      sizes.push_back(e.bytes);
    }
  }
  const std::string printInput = mallocs.front();
  const size_t plane = kN * sizeof(float);
  EXPECT_EQ(sizes,
            (std::vector<size_t>{4 * plane, plane, 3 * plane, 3 * plane, 3 * plane, plane, plane}));
  EXPECT_EQ(mallocs, (std::vector<std::string>{printInput, alpha, developed, halide, exposure,
                                               developer, diffusion}));

  // The lab planes go once the camera negative is queued, the print input
  // once the print is.
  std::vector<std::string> seq;
  bool camera = false;
  for (const Event& e : log) {
    if (e.kind == Event::Free) seq.push_back("free " + pointerText(e.pointer));
    if (e.kind != Event::Launch) continue;
    if (e.arguments[0] == exposure) {
      seq.push_back("camera");
      camera = true;
    } else if (camera && e.arguments[0] == pointerText(src_->get()) &&
               e.arguments[1] == pointerText(dst_->get())) {
      seq.push_back("print");
    }
  }
  EXPECT_EQ(seq,
            (std::vector<std::string>{"camera", "free " + alpha, "free " + diffusion,
                                      "free " + developed, "free " + halide, "free " + exposure,
                                      "free " + developer, "print", "free " + printInput}));
}

TEST_F(FilmStage, OutOfRangeAgitationAndEmptyFramesRunSafely) {
  struct Case {
    int agitate;
    std::vector<int> refills;
  };
  for (const Case& c : {Case{0, {6}}, Case{13, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}}}) {
    pv::RenderSettings s = baseSettings();
    s.agitate = c.agitate;
    EXPECT_EQ(loopSequence(record(s, inputFrame())), expectedLoop(c.refills, {}))
        << "agitate " << c.agitate;
  }
  for (auto [w, h] : {std::pair{0, 5}, std::pair{5, 0}, std::pair{0, 0}, std::pair{-3, 4}}) {
    pv::RenderSettings s = baseSettings(w, h);
    s.diffuseMidHiOn = true;
    s.printDisplayBypass = false;
    EXPECT_TRUE(record(s, std::vector<float>(4, 0.5f)).empty()) << w << "x" << h;
    // The development on its own, too: no developer grid for an empty plane.
    cuda_cpu::control::startRecording();
    pv::developFilm(src_->get(), dst_->get(), pv::FilmLabPlanes{}, nullptr, s);
    cuda_cpu::control::stopRecording();
    EXPECT_TRUE(cuda_cpu::control::recording().empty()) << w << "x" << h;
  }
}

// Every path leaves the whole pixel in dst and its colour in src, finite,
// with the input alpha, although the diffusion overwrites the images'
// first floats.
TEST_F(FilmStage, ResultInBothImagesWithTheInputAlpha) {
  const auto in = inputFrame();
  for (int camera : {0, 5}) {
    for (bool diffusion : {false, true}) {
      for (bool print : {false, true}) {
        if (camera == 0 && !print) continue;
        pv::RenderSettings s = baseSettings();
        s.cameraStockIndex = camera;
        s.diffuseMidHiOn = diffusion;
        s.printDisplayBypass = !print;
        record(s, in);
        const auto src = src_->read(), dst = dst_->read();
        for (int p = 0; p < kN; ++p) {
          for (int c = 0; c < 3; ++c) {
            ASSERT_TRUE(std::isfinite(dst[4 * p + c])) << camera << diffusion << print;
            ASSERT_EQ(src[4 * p + c], dst[4 * p + c]) << camera << diffusion << print;
          }
          ASSERT_EQ(dst[4 * p + 3], in[4 * p + 3]) << camera << diffusion << print << " " << p;
          ASSERT_EQ(src[4 * p + 3], in[4 * p + 3]) << camera << diffusion << print << " " << p;
        }
      }
    }
  }
}

// The reservoir, step by step, against the loop worked through in double
// precision for a uniform frame (every cell alike, so each sum is N times a
// cell): the exchange passes (1 - keep) x reservoir, agitation refills with
// the volume-weighted mean of layer and reservoir.
TEST_F(FilmStage, ReservoirFollowsTheLayer) {
  pv::RenderSettings s = baseSettings();
  const double linear[3] = {0.05, 0.1, 0.2};
  std::vector<float> frame;
  for (int p = 0; p < kN; ++p) {
    frame.insert(frame.end(),
                 {logC4Code(linear[0]), logC4Code(linear[1]), logC4Code(linear[2]), 1.0f});
  }
  const auto all = launches(record(s, frame));

  const double n = kN, scale = n / 2400.0;
  const double labScale = 1000.0 * scale / 864.0, layerArea = 2400.0;
  const double mixWeight = 1.0 / (0.1 * n / layerArea + labScale);
  const double decay = 0.1 / (layerArea * labScale);
  const double time = 100.0 / 12.0, rate = 1e-5 * time;
  const double keep = std::pow(0.8, time / 20.0);
  const double gain[3] = {0.9, 1.0, 1.1};
  double exposure[3], silver[3], halide[3];
  for (int c = 0; c < 3; ++c) {
    exposure[c] = linear[c] * gain[c] * 880.037292;
    silver[c] = 1e-5;
    halide[c] = gain[c];
  }
  double developer = 0.95, reservoir = 0.95;
  std::vector<double> adds, refills;
  for (int step = 0; step < 13; ++step) {
    double used = 0.0;
    for (int c = 0; c < 3; ++c) {
      const double r = developer * halide[c] * rate;
      const double u = std::clamp(exposure[c] * silver[c] * silver[c] * r, 0.0, 880.037292);
      silver[c] += r;
      halide[c] -= u * 4000000.0;
      used += u;
    }
    developer = std::max(developer - used * 13333333.0, 0.0);
    const double s0 = n * developer;
    adds.push_back((1.0 - keep) * reservoir);
    developer = developer * keep + adds.back();
    const double s1 = n * developer;
    reservoir -= (s1 - s0) * decay;
    if (step % 4 == 2) {
      reservoir = (s1 * 0.1 / layerArea + labScale * reservoir) * mixWeight;
      refills.push_back(reservoir);
      developer = reservoir;
    }
  }

  std::vector<double> gotAdds, gotRefills;
  for (const Event& e : all) {
    if (e.name == "developer_to_layer") {
      EXPECT_NEAR(number(e.arguments[1]), keep, 1e-6);
      gotAdds.push_back(number(e.arguments[2]));
    }
    if (e.name == "reservoir_developer_concentration_init_two") {
      gotRefills.push_back(number(e.arguments[3]));
    }
  }
  ASSERT_EQ(gotAdds.size(), adds.size());
  ASSERT_EQ(gotRefills.size(), refills.size());
  for (size_t i = 0; i < adds.size(); ++i) {
    EXPECT_NEAR(gotAdds[i], adds[i], 1e-5 * adds[i]) << "step " << i;
  }
  for (size_t i = 0; i < refills.size(); ++i) {
    EXPECT_NEAR(gotRefills[i], refills[i], 1e-5 * refills[i]) << "refill " << i;
  }
  // The layer did use developer, so the reservoir fell from 0.95.
  EXPECT_LT(refills.back(), 0.9);
}

// Every lab value at the ends of its range, alone and together, on a frame
// of awkward codes: the developed planes and the output stay finite.
TEST_F(FilmStage, ExtremeLabSettingsStayFinite) {
  struct Range {
    float pv::RenderSettings::*field;
    float lo, hi;
  };
  const Range ranges[] = {
      {&pv::RenderSettings::silverRed, 0.5f, 1.5f},
      {&pv::RenderSettings::silverGreen, 0.5f, 1.5f},
      {&pv::RenderSettings::silverBlue, 0.5f, 1.5f},
      {&pv::RenderSettings::pullPush, 37.5f, 162.5f},
      {&pv::RenderSettings::develop, 0.101111114f, 1.11111116f},
      {&pv::RenderSettings::replenish, 0.2f, 3.2f},
      {&pv::RenderSettings::spectrumBand, 0.0f, 1.0f},
      {&pv::RenderSettings::diffuseLoMid, 0.0f, 1.0f},
      {&pv::RenderSettings::diffuseMidHi, -1.0f, 1.0f},
  };
  const float awkward[] = {0.0f, 0.0929f, 0.5f, 1.0f, 1.3f, -0.25f, kNaN, kInf, -kInf, 3e38f};
  std::vector<float> frame;
  for (int p = 0; p < kN; ++p) {
    frame.insert(frame.end(),
                 {awkward[p % 10], awkward[(p * 3 + 1) % 10], awkward[(p * 7 + 2) % 10], 0.5f});
  }
  auto settingsAt = [&](bool high, int flipped) {
    pv::RenderSettings s = baseSettings();
    s.diffuseLoMidOn = true;
    s.diffuseMidHiOn = true;
    s.agitate = high ? 5 : 1;
    for (int k = 0; k < 9; ++k) {
      s.*(ranges[k].field) = (high != (k == flipped)) ? ranges[k].hi : ranges[k].lo;
    }
    return s;
  };
  const size_t n = kN;
  for (bool high : {false, true}) {
    for (int flipped = -1; flipped < 9; ++flipped) {
      const pv::RenderSettings s = settingsAt(high, flipped);
      const std::vector<float> three(3 * n), one(n);
      pvtest::DeviceImage src(frame), dst(frame), exposure(three), developed(three), halide(three),
          developer(one), alpha(one), blur(one);
      pv::FilmLabPlanes planes;
      planes.exposure = exposure.get();
      planes.developed = developed.get();
      planes.halide = halide.get();
      planes.developer = developer.get();
      planes.alpha = alpha.get();
      pv::developFilm(src.get(), dst.get(), planes, blur.get(), s);
      for (const auto* plane : {&exposure, &developed, &halide, &developer}) {
        for (float v : plane->read()) {
          ASSERT_TRUE(std::isfinite(v)) << "high " << high << " flipped " << flipped;
        }
      }
      record(s, frame);
      for (float v : dst_->read()) {
        ASSERT_TRUE(std::isfinite(v)) << "high " << high << " flipped " << flipped;
      }
    }
  }
}

// A scratch allocation that fails, wherever it is, ends the stage with the
// allocation failure (the render's kOfxStatErrMemory) and frees everything.
TEST_F(FilmStage, AllocationFailureAtEverySiteFreesEverything) {
  pv::RenderSettings camera = baseSettings();
  camera.diffuseLoMidOn = true;
  camera.printDisplayBypass = false;
  pv::RenderSettings noCamera = baseSettings();
  noCamera.cameraStockIndex = 0;
  noCamera.printDisplayBypass = false;
  struct Case {
    const pv::RenderSettings* s;
    int sites;
  };
  for (const Case& c : {Case{&camera, 7}, Case{&noCamera, 1}}) {
    for (int k = 1; k <= c.sites + 1; ++k) {
      pvtest::DeviceImage src(inputFrame()), dst(inputFrame());
      const size_t baseline = cuda_cpu::control::liveAllocations();
      cuda_cpu::control::failAllocation(k);
      if (k <= c.sites) {
        EXPECT_THROW(pv::runFilmCUDA(src.get(), dst.get(), *c.s), std::bad_alloc) << "site " << k;
      } else {
        EXPECT_NO_THROW(pv::runFilmCUDA(src.get(), dst.get(), *c.s)) << "past the last site";
      }
      cuda_cpu::control::failAllocation(0);
      EXPECT_EQ(cuda_cpu::control::liveAllocations(), baseline) << "site " << k;
    }
  }
}

// A device sum that fails, on any step, leaves the stage as Thrust's
// exception: its bad_alloc is a std::bad_alloc (the render's
// kOfxStatErrMemory), its system_error is not (kOfxStatFailed). Nothing the
// stage allocated survives.
TEST_F(FilmStage, DeviceSumFailureOnAnyStepFreesEverything) {
  pv::RenderSettings s = baseSettings();
  s.diffuseMidHiOn = true;
  s.printDisplayBypass = false;
  for (int k = 1; k <= 26; ++k) {
    pvtest::DeviceImage src(inputFrame()), dst(inputFrame());
    const size_t baseline = cuda_cpu::control::liveAllocations();
    cuda_cpu::control::failDeviceSum(k, SumFailure::BadAlloc);
    EXPECT_THROW(pv::runFilmCUDA(src.get(), dst.get(), s), std::bad_alloc) << "sum " << k;
    EXPECT_EQ(cuda_cpu::control::liveAllocations(), baseline) << "sum " << k;

    cuda_cpu::control::failDeviceSum(k, SumFailure::SystemError);
    try {
      pv::runFilmCUDA(src.get(), dst.get(), s);
      ADD_FAILURE() << "sum " << k << " did not fail";
    } catch (const std::bad_alloc&) {
      ADD_FAILURE() << "sum " << k << ": a CUDA error reported as an allocation failure";
    } catch (const thrust::system::system_error&) {
    }
    EXPECT_EQ(cuda_cpu::control::liveAllocations(), baseline) << "sum " << k;
  }
  cuda_cpu::control::failDeviceSum(0);
}

// A launch the runtime rejects stops the stage before anything else is
// queued; its buffers are freed.
TEST_F(FilmStage, RejectedLaunchStopsTheStage) {
  pv::RenderSettings s = baseSettings();
  s.diffuseMidHiOn = true;
  for (int k : {1, 2, 5, 40}) {
    pvtest::DeviceImage src(inputFrame()), dst(inputFrame());
    const size_t baseline = cuda_cpu::control::liveAllocations();
    cuda_cpu::control::startRecording();
    cuda_cpu::control::failLaunch(k);
    EXPECT_THROW(pv::runFilmCUDA(src.get(), dst.get(), s), pv::GpuFailure) << "launch " << k;
    cuda_cpu::control::stopRecording();
    EXPECT_EQ(launches(cuda_cpu::control::recording()).size(), static_cast<size_t>(k));
    EXPECT_EQ(cuda_cpu::control::liveAllocations(), baseline);
  }
}

}  // namespace
