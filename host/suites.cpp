// The memory, multithread and message suites.
#include "host/objects.h"

#include <ofxMemory.h>
#include <ofxMessage.h>
#include <ofxMultiThread.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

namespace ofxhost {

Host* currentHost();  // host.cpp

namespace {

// ---------------------------------------------------------------- memory

OfxStatus memoryAlloc(void*, size_t n, void** data) {
  if (!data) return kOfxStatErrValue;
  *data = std::malloc(n ? n : 1);
  return *data ? kOfxStatOK : kOfxStatErrMemory;
}

OfxStatus memoryFree(void* data) {
  std::free(data);
  return kOfxStatOK;
}

const OfxMemorySuiteV1 kMemory = {memoryAlloc, memoryFree};

// ----------------------------------------------------------- multithread

thread_local unsigned int tThreadIndex = 0;
thread_local bool tSpawned = false;

unsigned int cpuCount() {
  const unsigned int n = std::thread::hardware_concurrency();
  return n ? n : 1;
}

OfxStatus multiThread(OfxThreadFunctionV1* func, unsigned int nThreads, void* arg) {
  if (!func) return kOfxStatErrValue;
  if (nThreads == 0) nThreads = cpuCount();
  if (nThreads == 1) {
    func(0, 1, arg);
    return kOfxStatOK;
  }
  std::vector<std::thread> threads;
  threads.reserve(nThreads);
  // The spawned threads work for the same render as the caller.
  ActionCall* call = threadCall();
  try {
    for (unsigned int k = 0; k < nThreads; ++k)
      threads.emplace_back([=] {
        tThreadIndex = k;
        tSpawned = true;
        setThreadCall(call);
        func(k, nThreads, arg);
      });
  } catch (...) {
    for (auto& t : threads) t.join();
    return kOfxStatFailed;
  }
  for (auto& t : threads) t.join();
  return kOfxStatOK;
}

OfxStatus multiThreadNumCPUs(unsigned int* n) {
  if (!n) return kOfxStatErrValue;
  *n = cpuCount();
  return kOfxStatOK;
}

OfxStatus multiThreadIndex(unsigned int* index) {
  if (!index) return kOfxStatErrValue;
  *index = tSpawned ? tThreadIndex : 0;
  return kOfxStatOK;
}

int multiThreadIsSpawnedThread() {
  return tSpawned ? 1 : 0;
}

// The standard's mutexes are recursive.
struct Mutex {
  std::uint32_t tag = 0x4d555458;
  std::recursive_mutex m;
};

Mutex* mutexFrom(OfxMutexHandle h) {
  auto* m = reinterpret_cast<Mutex*>(h);
  return m && m->tag == 0x4d555458 ? m : nullptr;
}

OfxStatus mutexCreate(OfxMutexHandle* out, int lockCount) {
  if (!out) return kOfxStatErrValue;
  auto* m = new Mutex;
  for (int k = 0; k < lockCount; ++k) m->m.lock();
  *out = reinterpret_cast<OfxMutexHandle>(m);
  return kOfxStatOK;
}

OfxStatus mutexDestroy(const OfxMutexHandle h) {
  Mutex* m = mutexFrom(h);
  if (!m) return kOfxStatErrBadHandle;
  m->tag = 0;
  delete m;
  return kOfxStatOK;
}

OfxStatus mutexLock(const OfxMutexHandle h) {
  Mutex* m = mutexFrom(h);
  if (!m) return kOfxStatErrBadHandle;
  m->m.lock();
  return kOfxStatOK;
}

OfxStatus mutexUnLock(const OfxMutexHandle h) {
  Mutex* m = mutexFrom(h);
  if (!m) return kOfxStatErrBadHandle;
  m->m.unlock();
  return kOfxStatOK;
}

OfxStatus mutexTryLock(const OfxMutexHandle h) {
  Mutex* m = mutexFrom(h);
  if (!m) return kOfxStatErrBadHandle;
  return m->m.try_lock() ? kOfxStatOK : kOfxStatFailed;
}

const OfxMultiThreadSuiteV1 kMultiThread = {
    multiThread,  multiThreadNumCPUs, multiThreadIndex, multiThreadIsSpawnedThread,
    mutexCreate,  mutexDestroy,       mutexLock,        mutexUnLock,
    mutexTryLock,
};

// ---------------------------------------------------------------- message

Host* hostOf(void* handle) {
  if (Effect* e = Effect::fromHandle(static_cast<OfxImageEffectHandle>(handle))) return &e->host();
  return currentHost();
}

std::string format(const char* fmt, va_list ap) {
  va_list copy;
  va_copy(copy, ap);
  const int n = std::vsnprintf(nullptr, 0, fmt, copy);
  va_end(copy);
  if (n <= 0) return {};
  std::string out(static_cast<std::size_t>(n) + 1, '\0');
  std::vsnprintf(out.data(), out.size(), fmt, ap);
  out.resize(static_cast<std::size_t>(n));
  return out;
}

OfxStatus deliver(void* handle, const char* type, const char* id, const char* fmt, va_list ap,
                  bool persistent) {
  Host* host = hostOf(handle);
  if (!host) return kOfxStatFailed;
  if (!type || !fmt) return kOfxStatErrValue;
  return host->recordMessage(type, id, format(fmt, ap), persistent);
}

OfxStatus message(void* handle, const char* type, const char* id, const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  const OfxStatus st = deliver(handle, type, id, fmt, ap, false);
  va_end(ap);
  return st;
}

OfxStatus setPersistentMessage(void* handle, const char* type, const char* id, const char* fmt,
                               ...) {
  Host* host = hostOf(handle);
  if (host && host->options().refusePersistentMessages) return kOfxStatFailed;
  va_list ap;
  va_start(ap, fmt);
  const OfxStatus st = deliver(handle, type, id, fmt, ap, true);
  va_end(ap);
  return st;
}

OfxStatus clearPersistentMessage(void*) {
  return kOfxStatOK;
}

const OfxMessageSuiteV1 kMessageV1 = {message};
const OfxMessageSuiteV2 kMessageV2 = {message, setPersistentMessage, clearPersistentMessage};

}  // namespace

const void* memorySuite() {
  return &kMemory;
}
const void* multiThreadSuite() {
  return &kMultiThread;
}
const void* messageSuiteV1() {
  return &kMessageV1;
}
const void* messageSuiteV2() {
  return &kMessageV2;
}

}  // namespace ofxhost
