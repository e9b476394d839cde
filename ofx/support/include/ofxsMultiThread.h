#pragma once
// Work split over the host's threads.

#include "ofxsCore.h"

namespace OFX {
namespace MultiThread {

// Runs multiThreadFunction on host threads. An exception thrown on a worker
// thread never leaves that thread: the first one is kept and rethrown on the
// calling thread once every worker has finished.
class Processor {
 public:
  Processor() = default;
  virtual ~Processor() = default;
  virtual void multiThreadFunction(unsigned int threadIndex, unsigned int threadMax) = 0;
  // nThreads 0 asks the host how many CPUs it offers. One thread runs on the
  // calling thread.
  virtual void multiThread(unsigned int nThreads = 0);
};

unsigned int getNumCPUs();
unsigned int getThreadIndex();
bool isSpawnedThread();

}  // namespace MultiThread
}  // namespace OFX
