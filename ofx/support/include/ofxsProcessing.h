#pragma once
// The image processor: one render's destination, window and GPU choice, and
// the dispatch to the GPU hook the host enabled or else the CPU threads.

#include "ofxsImageEffect.h"
#include "ofxsMultiThread.h"

namespace OFX {

class ImageProcessor : public MultiThread::Processor {
 public:
  explicit ImageProcessor(ImageEffect& effect);
  ~ImageProcessor() override = default;

  void setDstImg(Image* img) { _dstImg = img; }
  void setRenderWindow(const OfxRectI& rect) { _renderWindow = rect; }
  // Takes the three GPU flags of the render and, for each flag that is set,
  // its queue or stream; the others are cleared.
  void setGPURenderArgs(const RenderArguments& args);
  void setOpenCLRender(bool enabled, void* commandQueue);
  void setCudaRender(bool enabled, void* stream);
  void setMetalRender(bool enabled, void* commandQueue);

  // Splits the render window in bands of rows, one per thread.
  void multiThreadFunction(unsigned int threadIndex, unsigned int threadMax) override;
  void multiThread(unsigned int nThreads = 0) override {
    MultiThread::Processor::multiThread(nThreads);
  }

  virtual void preProcess() {}
  // The GPU hooks and the CPU band hook refuse with kOfxStatErrUnsupported
  // unless the plug-in overrides them.
  virtual void processImagesOpenCL();
  virtual void processImagesCUDA();
  virtual void processImagesMetal();
  virtual void multiThreadProcessImages(OfxRectI window);
  virtual void postProcess() {}

  // preProcess, then the first enabled of OpenCL, CUDA and Metal, else the
  // CPU bands on host threads, then postProcess. Throws kOfxStatFailed when
  // no destination image was set. The hook is chosen by the flags alone,
  // whatever the render window; on the CPU path an empty window has no band.
  virtual void process();

 protected:
  ImageEffect& _effect;
  Image* _dstImg = nullptr;
  OfxRectI _renderWindow{0, 0, 0, 0};
  bool _isEnabledOpenCLRender = false;
  bool _isEnabledCudaRender = false;
  bool _isEnabledMetalRender = false;
  void* _pOpenCLCmdQ = nullptr;
  void* _pCudaStream = nullptr;
  void* _pMetalCmdQ = nullptr;
};

}  // namespace OFX
