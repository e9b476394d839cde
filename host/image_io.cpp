#include "host/image_io.h"

#include <OpenImageIO/imageio.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <stdexcept>

namespace ofxhost {

RgbaImage readImage(const std::string& path) {
  // Pixel values are taken as the file stores them: formats with straight
  // alpha (PNG, TIFF) are not premultiplied on the way in or out.
  OIIO::ImageSpec config;
  config.attribute("oiio:UnassociatedAlpha", 1);
  auto in = OIIO::ImageInput::open(path, &config);
  if (!in) throw std::runtime_error("cannot read image '" + path + "': " + OIIO::geterror());
  const OIIO::ImageSpec& spec = in->spec();
  const int w = spec.width, h = spec.height, n = spec.nchannels;
  if (w <= 0 || h <= 0 || n <= 0) throw std::runtime_error("image '" + path + "' is empty");
  std::vector<float> raw(static_cast<std::size_t>(w) * h * n);
  if (!in->read_image(0, 0, 0, n, OIIO::TypeDesc::FLOAT, raw.data()))
    throw std::runtime_error("cannot read image '" + path + "': " + in->geterror());
  in->close();

  const int alpha = spec.alpha_channel;
  RgbaImage img{w, h, std::vector<float>(static_cast<std::size_t>(w) * h * 4)};
  for (std::size_t p = 0; p < static_cast<std::size_t>(w) * h; ++p) {
    const float* s = &raw[p * n];
    float* d = &img.pixels[p * 4];
    // Colour channels: the first three that are not alpha; one grey
    // channel stands for all three.
    float colour[3];
    int found = 0;
    for (int c = 0; c < n && found < 3; ++c)
      if (c != alpha) colour[found++] = s[c];
    for (int c = found; c < 3; ++c) colour[c] = found ? colour[0] : 0.0f;
    if (found == 1) colour[1] = colour[2] = colour[0];
    d[0] = colour[0];
    d[1] = colour[1];
    d[2] = colour[2];
    d[3] = alpha >= 0 && alpha < n ? s[alpha] : 1.0f;
  }
  return img;
}

void writeImage(const std::string& path, const RgbaImage& image) {
  std::string ext = path.substr(
      path.find_last_of('.') == std::string::npos ? path.size() : path.find_last_of('.'));
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  OIIO::TypeDesc format = OIIO::TypeDesc::FLOAT;
  if (ext == ".png" || ext == ".jpg" || ext == ".jpeg") format = OIIO::TypeDesc::UINT8;
  if (ext == ".dpx") format = OIIO::TypeDesc::UINT16;

  auto out = OIIO::ImageOutput::create(path);
  if (!out) throw std::runtime_error("cannot write image '" + path + "': " + OIIO::geterror());
  OIIO::ImageSpec spec(image.width, image.height, 4, format);
  spec.alpha_channel = 3;
  spec.attribute("oiio:UnassociatedAlpha", 1);
  if (!out->open(path, spec))
    throw std::runtime_error("cannot write image '" + path + "': " + out->geterror());
  if (!out->write_image(OIIO::TypeDesc::FLOAT, image.pixels.data()) || !out->close())
    throw std::runtime_error("cannot write image '" + path + "': " + out->geterror());
}

std::vector<float> flipRows(const std::vector<float>& pixels, int width, int height) {
  std::vector<float> out(pixels.size());
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  for (int y = 0; y < height; ++y)
    std::memcpy(&out[static_cast<std::size_t>(height - 1 - y) * row],
                &pixels[static_cast<std::size_t>(y) * row], row * sizeof(float));
  return out;
}

}  // namespace ofxhost
