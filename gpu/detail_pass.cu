#include "gpu/detail_pass.h"

#include <algorithm>

#include "gpu/kernels/detail.h"
#include "gpu/launch.h"
#include "gpu/scratch.h"
#include "gpu/separable_blur.h"

namespace pv {

namespace {

constexpr int kLevelCount = 6;
constexpr float kSigmas[kLevelCount] = {0.4f, 0.8f, 1.6f, 3.2f, 6.4f, 12.8f};

// A grid holds at most this many blocks in y, and the row grid puts one
// image row in each.
constexpr int kMaxGridRows = 65535;

// Channels of the work image `dst`.
constexpr int kDetail = 0;    // accumulated band differences
constexpr int kPrevious = 2;  // the previous level's blur
constexpr int kCurrent = 3;   // the current level's blur

void gains(const RenderSettings& s, float out[kLevelCount]) {
  out[0] = s.sopranoPitch;
  out[1] = s.mezzoSopranoPitch;
  out[2] = s.altoPitch;
  out[3] = s.tenorPitch;
  out[4] = s.baritonePitch;
  out[5] = s.bassPitch;
}

// Calls launch(first float, rows, grid) for each band of rows, top to bottom.
template <class Launch>
void forEachRowBand(int width, int height, int stride, Launch launch) {
  for (int first = 0; first < height; first += kMaxGridRows) {
    const int rows = std::min(kMaxGridRows, height - first);
    launch(floatCount(width, first, stride), rows, dim3(divUp(width, 1024), rows, 1));
  }
}

const dim3 kRowBlock(1024, 1, 1);

class DetailPass {
 public:
  DetailPass(float* src, float* dst, float* plane, const RenderSettings& s)
      : src_(src), dst_(dst), plane_(plane), w_(s.width), h_(s.height), stride_(s.stride) {}

  void blur(float* in, int into, float sigma) {
    separableBlur(in, dst_ + into, plane_, w_, h_, sigma, stride_);
  }

  void sharpen(const float* fine, int coarse, float amount) {
    float* detail = dst_ + kDetail;
    const float* coarseChannel = dst_ + coarse;
    forEachRowBand(w_, h_, stride_, [&](size_t o, int rows, dim3 grid) {
      PV_LAUNCH_CHECKED(pitch_sharp, grid, kRowBlock, w_, rows, fine + o, coarseChannel + o,
                        detail + o, amount, stride_);
    });
  }

  void copy(int from, int to) {
    const float* in = dst_ + from;
    float* out = dst_ + to;
    forEachRowBand(w_, h_, stride_, [&](size_t o, int rows, dim3 grid) {
      PV_LAUNCH_CHECKED(CopyY, grid, kRowBlock, in + o, out + o, w_, rows, stride_);
    });
  }

  void accumulate() {
    forEachRowBand(w_, h_, stride_, [&](size_t o, int rows, dim3 grid) {
      PV_LAUNCH_CHECKED(pitch_accumulate, grid, kRowBlock, w_, rows, src_ + o, dst_ + o, stride_);
    });
  }

  float* channel(int c) const { return dst_ + c; }

 private:
  float* src_;
  float* dst_;
  float* plane_;
  int w_, h_, stride_;
};

}  // namespace

int detailLevels(const RenderSettings& s) {
  float g[kLevelCount];
  gains(s, g);
  int levels = 1;
  for (int k = 1; k < kLevelCount; ++k) {
    if (g[k] != 1.0f) levels = k + 1;
  }
  return levels;
}

void runDetailPass(float* src, float* dst, float* blurPlane, const RenderSettings& s) {
  if (s.width <= 0 || s.height <= 0) return;
  float g[kLevelCount];
  gains(s, g);
  const int levels = detailLevels(s);
  DetailPass pass(src, dst, blurPlane, s);

  // Level 1 blurs L itself into the previous-level channel.
  pass.blur(src, kPrevious, kSigmas[0]);
  pass.sharpen(src, kPrevious, g[0]);
  for (int k = 1; k < levels; ++k) {
    if (k == 1) {
      // The level-1 blur moves to the current channel and is blurred there.
      pass.copy(kPrevious, kCurrent);
      pass.blur(pass.channel(kCurrent), kCurrent, kSigmas[k]);
    } else {
      pass.blur(pass.channel(kPrevious), kCurrent, kSigmas[k]);
    }
    pass.sharpen(pass.channel(kPrevious), kCurrent, g[k]);
    pass.copy(kCurrent, kPrevious);
  }
  pass.accumulate();
}

}  // namespace pv
