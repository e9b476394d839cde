// Host threads and the image processor's dispatch.

#include "ofxsProcessing.h"

#include <algorithm>
#include <exception>
#include <mutex>

namespace OFX {

namespace MultiThread {

namespace {

struct Job {
  Processor* processor;
  std::mutex mutex;
  std::exception_ptr failure;
};

// Runs on a host thread: whatever the work throws is caught here and kept
// for the calling thread, never left to unwind into the host.
void runJob(unsigned int threadIndex, unsigned int threadMax, void* arg) {
  Job* job = static_cast<Job*>(arg);
  try {
    job->processor->multiThreadFunction(threadIndex, threadMax);
  } catch (...) {
    std::lock_guard<std::mutex> lock(job->mutex);
    if (!job->failure) job->failure = std::current_exception();
  }
}

}  // namespace

void Processor::multiThread(unsigned int nThreads) {
  if (nThreads == 0) nThreads = getNumCPUs();
  if (nThreads <= 1 || !Private::gThreadSuite) {
    multiThreadFunction(0, 1);
    return;
  }
  Job job;
  job.processor = this;
  OfxStatus st = Private::gThreadSuite->multiThread(&runJob, nThreads, &job);
  if (job.failure) std::rethrow_exception(job.failure);
  if (st != kOfxStatOK) throw Exception::Suite(st, "host threads");
}

unsigned int getNumCPUs() {
  unsigned int n = 0;
  if (Private::gThreadSuite && Private::gThreadSuite->multiThreadNumCPUs(&n) == kOfxStatOK && n > 0)
    return n;
  return 1;
}

unsigned int getThreadIndex() {
  unsigned int i = 0;
  if (Private::gThreadSuite && Private::gThreadSuite->multiThreadIndex(&i) == kOfxStatOK) return i;
  return 0;
}

bool isSpawnedThread() {
  return Private::gThreadSuite && Private::gThreadSuite->multiThreadIsSpawnedThread() != 0;
}

}  // namespace MultiThread

ImageProcessor::ImageProcessor(ImageEffect& effect) : _effect(effect) {}

void ImageProcessor::setGPURenderArgs(const RenderArguments& args) {
  setOpenCLRender(args.isEnabledOpenCLRender, args.pOpenCLCmdQ);
  setCudaRender(args.isEnabledCudaRender, args.pCudaStream);
  setMetalRender(args.isEnabledMetalRender, args.pMetalCmdQ);
}

void ImageProcessor::setOpenCLRender(bool enabled, void* queue) {
  _isEnabledOpenCLRender = enabled;
  _pOpenCLCmdQ = enabled ? queue : nullptr;
}

void ImageProcessor::setCudaRender(bool enabled, void* stream) {
  _isEnabledCudaRender = enabled;
  _pCudaStream = enabled ? stream : nullptr;
}

void ImageProcessor::setMetalRender(bool enabled, void* queue) {
  _isEnabledMetalRender = enabled;
  _pMetalCmdQ = enabled ? queue : nullptr;
}

void ImageProcessor::multiThreadFunction(unsigned int threadIndex, unsigned int threadMax) {
  if (threadMax == 0) threadMax = 1;
  int rows = _renderWindow.y2 - _renderWindow.y1;
  int band = (rows + int(threadMax) - 1) / int(threadMax);
  OfxRectI w = _renderWindow;
  w.y1 = _renderWindow.y1 + int(threadIndex) * band;
  w.y2 = std::min(w.y1 + band, _renderWindow.y2);
  if (w.y1 < w.y2 && w.x1 < w.x2) multiThreadProcessImages(w);
}

void ImageProcessor::processImagesOpenCL() {
  throw Exception::Suite(kOfxStatErrUnsupported, "no OpenCL rendering");
}
void ImageProcessor::processImagesCUDA() {
  throw Exception::Suite(kOfxStatErrUnsupported, "no CUDA rendering");
}
void ImageProcessor::processImagesMetal() {
  throw Exception::Suite(kOfxStatErrUnsupported, "no Metal rendering");
}
void ImageProcessor::multiThreadProcessImages(OfxRectI) {
  throw Exception::Suite(kOfxStatErrUnsupported, "no CPU rendering");
}

void ImageProcessor::process() {
  if (!_dstImg) throw Exception::Suite(kOfxStatFailed, "no destination image to process");
  // The window is not looked at here: a GPU hook answers for the whole
  // image, and the CPU path hands out only the window's non-empty bands.
  preProcess();
  if (_isEnabledOpenCLRender)
    processImagesOpenCL();
  else if (_isEnabledCudaRender)
    processImagesCUDA();
  else if (_isEnabledMetalRender)
    processImagesMetal();
  else
    multiThread();
  postProcess();
}

}  // namespace OFX
