// Renders on several threads at once: one instance rendering N frames on N
// threads, as a host that honours fully safe rendering and host frame
// threading does, and N instances each on its own thread. Every frame must
// match its serial render bit for bit; a render that saw another's images,
// time or log would not.
#include "fixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace ofxhost;
using hosttest::Loaded;

namespace {

constexpr int kFrames = 6, kRounds = 4, kW = 37, kH = 23;

// Frame k: its own source pixels, at time k, where the keyed Lift is 2.5 k.
RenderRequest frame(int k) {
  RenderRequest r;
  r.time = k;
  r.width = kW;
  r.height = kH;
  for (int i = 0; i < kW * kH * 4; ++i) r.source.push_back(0.125f * i - 40.0f * k + 0.5f);
  return r;
}

void keyLift(Instance& inst) {
  ASSERT_EQ(inst.setSilently("Lift", Value::number(0.0), 0.0), kOfxStatOK);
  ASSERT_EQ(inst.setSilently("Lift", Value::number(2.5 * kFrames), double(kFrames)), kOfxStatOK);
}

// Runs body(k) for every frame on a thread of its own, all released at once,
// kRounds times over.
template <class Body>
void onThreads(Body body) {
  for (int round = 0; round < kRounds; ++round) {
    std::atomic<int> ready{0};
    std::vector<std::thread> threads;
    for (int k = 0; k < kFrames; ++k)
      threads.emplace_back([&, k] {
        ++ready;
        while (ready.load() < kFrames) std::this_thread::yield();
        body(k);
      });
    for (auto& t : threads) t.join();
  }
}

void expectSame(const RenderResult& got, const RenderResult& serial, int k) {
  ASSERT_EQ(got.status, kOfxStatOK) << "frame " << k;
  EXPECT_EQ(got.output, serial.output) << "frame " << k;  // float ==: bit for bit here
  EXPECT_EQ(got.imagesFetched, 2) << "frame " << k;
  EXPECT_EQ(got.imagesReleased, 2) << "frame " << k;
  EXPECT_EQ(got.clipsFetched, serial.clipsFetched) << "frame " << k;
  EXPECT_TRUE(got.outputGuardIntact && got.sourceGuardIntact) << "frame " << k;
}

TEST(ConcurrentRenders, OneInstanceRendersFramesOnManyThreadsAsSerially) {
  Loaded f;
  auto inst = f.instance();
  keyLift(*inst);
  std::vector<RenderResult> serial;
  for (int k = 0; k < kFrames; ++k) serial.push_back(inst->render(frame(k)));
  // The serial renders themselves: the source plus the Lift of each frame's time.
  for (int k = 0; k < kFrames; ++k) {
    ASSERT_EQ(serial[k].status, kOfxStatOK);
    const RenderRequest req = frame(k);
    EXPECT_EQ(serial[k].output[0], req.source[0] + 2.5f * k);
    EXPECT_EQ(serial[k].output[3], req.source[3]);  // alpha untouched
  }

  std::vector<RenderResult> got(kFrames);
  onThreads([&](int k) {
    got[k] = inst->render(frame(k));
    expectSame(got[k], serial[k], k);
  });
  EXPECT_EQ(inst->currentCall(), nullptr);
}

TEST(ConcurrentRenders, ManyInstancesRenderOnTheirOwnThreadsAsSerially) {
  Loaded f;
  std::vector<std::unique_ptr<Instance>> instances;
  for (int k = 0; k < kFrames; ++k) {
    instances.push_back(f.instance());
    keyLift(*instances.back());
  }
  std::vector<RenderResult> serial;
  for (int k = 0; k < kFrames; ++k) serial.push_back(instances[k]->render(frame(k)));

  std::vector<RenderResult> got(kFrames);
  onThreads([&](int k) {
    got[k] = instances[k]->render(frame(k));
    expectSame(got[k], serial[k], k);
  });
}

TEST(ConcurrentRenders, IdentityTestsUseTheirOwnTime) {
  // Gain is 1 (identity) only at time 4 of its keys; every thread asks at
  // its own time while the others ask at theirs.
  Loaded f;
  auto inst = f.instance();
  ASSERT_EQ(inst->setSilently("Gain", Value::number(0.0), 0.0), kOfxStatOK);
  ASSERT_EQ(inst->setSilently("Gain", Value::number(1.0), 4.0), kOfxStatOK);
  ASSERT_EQ(inst->setSilently("Gain", Value::number(0.0), 8.0), kOfxStatOK);
  std::vector<int> identity(kFrames, -1);
  onThreads([&](int k) {
    identity[k] = inst->isIdentity(k + 1.0, OfxRectI{0, 0, kW, kH}).identity ? 1 : 0;
  });
  for (int k = 0; k < kFrames; ++k) EXPECT_EQ(identity[k], k + 1 == 4 ? 1 : 0) << "time " << k + 1;
}

}  // namespace
