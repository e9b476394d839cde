#include "host/chart.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace ofxhost {

namespace {

struct Rgb {
  float r, g, b;
};

const Rgb kPatches[] = {
    {0.80f, 0.10f, 0.10f}, {0.10f, 0.80f, 0.10f}, {0.10f, 0.10f, 0.80f}, {0.10f, 0.80f, 0.80f},
    {0.80f, 0.10f, 0.80f}, {0.80f, 0.80f, 0.10f}, {0.18f, 0.18f, 0.18f}, {0.90f, 0.90f, 0.90f},
};

const Rgb kSkin[] = {
    {0.36f, 0.23f, 0.17f}, {0.45f, 0.32f, 0.26f}, {0.62f, 0.44f, 0.34f},
    {0.76f, 0.58f, 0.50f}, {0.87f, 0.68f, 0.58f}, {0.93f, 0.78f, 0.70f},
};

// Band boundaries as fractions of the height.
constexpr float kBands[] = {0.18f, 0.40f, 0.62f, 0.84f};

}  // namespace

RgbaImage makeChart(int width, int height) {
  if (width < 1 || height < 1 || width > 16384 || height > 16384)
    throw std::invalid_argument("chart size must be between 1x1 and 16384x16384");
  RgbaImage img{width, height, std::vector<float>(static_cast<std::size_t>(width) * height * 4)};
  const float ramp = width > 1 ? 1.0f / float(width - 1) : 0.0f;

  // The highlight band's geometry.
  const int hy0 = int(kBands[2] * height), hy1 = std::max(hy0 + 1, int(kBands[3] * height));
  const float cx = 0.5f * width, cy = 0.5f * (hy0 + hy1);
  const float radius = std::max(0.5f, std::min(float(width), float(hy1 - hy0)) / 6.0f);

  for (int y = 0; y < height; ++y) {
    const float fy = (y + 0.5f) / height;
    for (int x = 0; x < width; ++x) {
      float* p = &img.pixels[(static_cast<std::size_t>(y) * width + x) * 4];
      const float fx = (x + 0.5f) / width;
      float r, g, b, a = 1.0f;
      if (fy < kBands[0]) {
        r = g = b = x * ramp;
      } else if (fy < kBands[1]) {
        const Rgb& c = kPatches[std::min<int>(int(fx * 8), 7)];
        r = c.r, g = c.g, b = c.b;
      } else if (fy < kBands[2]) {
        const Rgb& c = kSkin[std::min<int>(int(fx * 6), 5)];
        r = c.r, g = c.g, b = c.b;
      } else if (fy < kBands[3]) {
        const float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
        r = g = b = dx * dx + dy * dy <= radius * radius ? kChartHighlight : 0.02f;
      } else {
        r = g = b = 0.5f;
        a = x * ramp;
      }
      p[0] = r, p[1] = g, p[2] = b, p[3] = a;
    }
  }
  return img;
}

}  // namespace ofxhost
