// What the host hands a plug-in at load: its description and its suites.
#include "fixture.h"

#include <ofxGPURender.h>
#include <ofxMemory.h>
#include <ofxMultiThread.h>

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>

using namespace ofxhost;

namespace {

template <class Suite>
const Suite* fetch(Host& host, const char* name, int version) {
  OfxHost* h = host.ofxHost();
  return static_cast<const Suite*>(h->fetchSuite(h->host, name, version));
}

TEST(HostDescription, CudaFlagsAreAbsentOrTheirStringValue) {
  const auto* props = propertySuite();
  struct Case {
    HostFlag flag;
    const char* text;  // nullptr: absent
  } cases[] = {{HostFlag::Absent, nullptr},
               {HostFlag::False, "false"},
               {HostFlag::True, "true"},
               {HostFlag::Needed, "needed"}};
  for (const auto& c : cases) {
    HostOptions o;
    o.cudaRenderSupported = c.flag;
    o.cudaStreamSupported = c.flag;
    Host host(o);
    OfxPropertySetHandle h = host.ofxHost()->host;
    for (const char* name :
         {kOfxImageEffectPropCudaRenderSupported, kOfxImageEffectPropCudaStreamSupported}) {
      char* value = nullptr;
      const OfxStatus st = props->propGetString(h, name, 0, &value);
      if (!c.text) {
        EXPECT_EQ(st, kOfxStatErrUnknown) << name;
      } else {
        ASSERT_EQ(st, kOfxStatOK) << name;
        EXPECT_STREQ(value, c.text) << name;
      }
    }
  }
}

TEST(HostDescription, DefaultHostIsCudaCapableWithTheRequiredSuitesOnly) {
  Host host;
  EXPECT_EQ(host.properties().getString(kOfxImageEffectPropCudaStreamSupported), "true");
  EXPECT_EQ(host.properties().getString(kOfxImageEffectPropCudaRenderSupported), "true");
  EXPECT_EQ(
      host.properties().getStrings(kOfxImageEffectPropSupportedContexts),
      (std::vector<std::string>{kOfxImageEffectContextFilter, kOfxImageEffectContextGeneral}));
  for (const char* s : {kOfxPropertySuite, kOfxParameterSuite, kOfxImageEffectSuite,
                        kOfxMemorySuite, kOfxMultiThreadSuite, kOfxMessageSuite})
    EXPECT_NE(fetch<void>(host, s, 1), nullptr) << s;
  EXPECT_EQ(fetch<void>(host, kOfxMessageSuite, 2), nullptr);
  EXPECT_EQ(fetch<void>(host, "OfxProgressSuite", 1), nullptr);
  EXPECT_EQ(fetch<void>(host, "OfxTimeLineSuite", 1), nullptr);

  HostOptions o;
  o.messageSuiteV2 = true;
  Host withV2(o);
  EXPECT_NE(fetch<void>(withV2, kOfxMessageSuite, 2), nullptr);
}

TEST(MultiThreadSuite, RunsEveryIndexOnItsOwnThreadWithRecursiveMutexes) {
  Host host;
  const auto* mt = fetch<OfxMultiThreadSuiteV1>(host, kOfxMultiThreadSuite, 1);
  ASSERT_NE(mt, nullptr);
  EXPECT_EQ(mt->multiThreadIsSpawnedThread(), 0);

  struct Shared {
    const OfxMultiThreadSuiteV1* mt;
    OfxMutexHandle mutex;
    std::set<unsigned> indices;
    std::set<std::thread::id> threads;
    std::atomic<int> spawned{0}, indexMatches{0};
  } shared;
  shared.mt = mt;
  ASSERT_EQ(mt->mutexCreate(&shared.mutex, 0), kOfxStatOK);
  auto body = [](unsigned index, unsigned max, void* arg) {
    auto* s = static_cast<Shared*>(arg);
    unsigned reported = 99;
    s->mt->multiThreadIndex(&reported);
    if (reported == index && max == 4) ++s->indexMatches;
    if (s->mt->multiThreadIsSpawnedThread()) ++s->spawned;
    s->mt->mutexLock(s->mutex);
    s->mt->mutexLock(s->mutex);  // recursive
    s->indices.insert(index);
    s->threads.insert(std::this_thread::get_id());
    s->mt->mutexUnLock(s->mutex);
    s->mt->mutexUnLock(s->mutex);
  };
  ASSERT_EQ(mt->multiThread(body, 4, &shared), kOfxStatOK);
  EXPECT_EQ(shared.indices, (std::set<unsigned>{0, 1, 2, 3}));
  EXPECT_EQ(shared.threads.size(), 4u);
  EXPECT_EQ(shared.spawned.load(), 4);
  EXPECT_EQ(shared.indexMatches.load(), 4);
  EXPECT_EQ(mt->mutexTryLock(shared.mutex), kOfxStatOK);
  mt->mutexUnLock(shared.mutex);
  EXPECT_EQ(mt->mutexDestroy(shared.mutex), kOfxStatOK);
}

TEST(MessageSuite, RecordsTextAsDataAndAnswersQuestionsAsScripted) {
  Host host;
  const auto* msg = fetch<OfxMessageSuiteV1>(host, kOfxMessageSuite, 1);
  host.scriptReplies({Reply::Yes, Reply::Failed});
  EXPECT_EQ(msg->message(nullptr, kOfxMessageMessage, "", "%s", "100% done"), kOfxStatOK);
  EXPECT_EQ(msg->message(nullptr, kOfxMessageQuestion, "q1", "%s", "first?"), kOfxStatReplyYes);
  EXPECT_EQ(msg->message(nullptr, kOfxMessageQuestion, "q2", "%s", "second?"), kOfxStatFailed);
  // The script has run out: the host's default answer.
  EXPECT_EQ(msg->message(nullptr, kOfxMessageQuestion, "q3", "%d?", 3), kOfxStatReplyNo);

  const auto& m = host.messages();
  ASSERT_EQ(m.size(), 4u);
  EXPECT_EQ(m[0].text, "100% done");
  EXPECT_FALSE(m[0].reply);
  EXPECT_EQ(m[1].id, "q1");
  EXPECT_EQ(m[1].reply, Reply::Yes);
  EXPECT_EQ(m[2].reply, Reply::Failed);
  EXPECT_EQ(m[3].text, "3?");
  EXPECT_EQ(m[3].reply, Reply::No);
}

TEST(MessageSuite, PersistentMessagesAreKeptOrRefusedAsAsked) {
  for (bool refuse : {false, true}) {
    HostOptions o;
    o.messageSuiteV2 = true;
    o.refusePersistentMessages = refuse;
    Host host(o);
    const auto* msg = fetch<OfxMessageSuiteV2>(host, kOfxMessageSuite, 2);
    ASSERT_NE(msg, nullptr);
    const OfxStatus st = msg->setPersistentMessage(nullptr, kOfxMessageWarning, "", "%s", "no GPU");
    EXPECT_EQ(st, refuse ? kOfxStatFailed : kOfxStatOK);
    ASSERT_EQ(host.messages().size(), refuse ? 0u : 1u);
    if (!refuse) {
      EXPECT_TRUE(host.messages()[0].persistent);
    }
    EXPECT_EQ(msg->clearPersistentMessage(nullptr), kOfxStatOK);
  }
}

TEST(MemorySuite, AllocatesAndFrees) {
  Host host;
  const auto* mem = fetch<OfxMemorySuiteV1>(host, kOfxMemorySuite, 1);
  void* p = nullptr;
  ASSERT_EQ(mem->memoryAlloc(nullptr, 4096, &p), kOfxStatOK);
  ASSERT_NE(p, nullptr);
  static_cast<char*>(p)[4095] = 1;
  EXPECT_EQ(mem->memoryFree(p), kOfxStatOK);
}

}  // namespace
