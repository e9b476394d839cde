// Images on disk (EXR, TIFF, DPX, PNG and whatever else OpenImageIO reads)
// as float RGBA in memory, rows top to bottom as files store them.
#pragma once

#include <string>
#include <vector>

namespace ofxhost {

struct RgbaImage {
  int width = 0, height = 0;
  std::vector<float> pixels;  // width*height*4, row 0 at the top
};

// Throws std::runtime_error naming the file and the reason. Files without an
// alpha channel read with alpha 1; grey files fill red, green and blue.
RgbaImage readImage(const std::string& path);
// The file type follows the extension; PNG is written 8-bit, DPX 16-bit,
// everything else as float.
void writeImage(const std::string& path, const RgbaImage& image);

// The same pixels with the row order reversed (files keep the top row first,
// OpenFX images the bottom row).
std::vector<float> flipRows(const std::vector<float>& pixels, int width, int height);

}  // namespace ofxhost
