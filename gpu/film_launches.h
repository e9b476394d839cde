// The launches of the film stage's last kernels: the camera negative, the
// print and the display-only mapping. The film-stage driver calls these with
// the pixel-grid shape and checks the launch afterwards (checkLaunch); each
// chooses its kernel's variant and passes the render's fields in the
// kernel's argument order.
#pragma once

#include <cuda_runtime.h>

#include "gpu/render_settings.h"

namespace pv {

// The film-lab planes of one render, row-major over the image (pixel index
// i = y * width + x). The three-float planes hold red, green and blue at
// 3i .. 3i + 2.
struct FilmLabPlanes {
  float* exposure = nullptr;   // 3 per pixel: exposure in lab units
  float* developed = nullptr;  // 3 per pixel: developed silver
  float* halide = nullptr;     // 3 per pixel: remaining silver halide
  float* developer = nullptr;  // 1 per pixel: developer concentration
  float* alpha = nullptr;      // 1 per pixel: the input alpha
};

// The camera negative from the developed planes: film_vell_cuda_out_bleach
// when settings.negBleachBypass is set, else film_vell_cuda_out_hue_chr_vib,
// with the negative scale 2058 and settings.printDisplayBypass as the flag
// that the camera stage is the last one. As the last stage it writes the
// finished pixel in the input encoding (alpha from lab.alpha) into src and
// dst; otherwise the film working-space image into src, dst and
// printInputBuffer. printInputBuffer is interleaved like src (stride floats
// per pixel); the kernel may use it as per-pixel scratch either way.
void launchCameraNegative(const FilmLabPlanes& lab, float* src, float* dst, float* printInputBuffer,
                          dim3 grid, dim3 block, const RenderSettings& settings);

// The print stock (settings.printProfileIndex 1..9):
// film_print_cuda_out_bleach_pfe when settings.printBleachBypass is set, else
// film_print_cuda_out_hue_chr_vib_pfe. Reads the working-space image from
// src and, for the ungraded pass, printInputBuffer; writes red, green and
// blue into src and the whole pixel (src's alpha) into dst.
void launchPrint(float* src, float* dst, const float* printInputBuffer, dim3 grid, dim3 block,
                 const RenderSettings& settings);

// Display mapping without a print stock (settings.printProfileIndex 0):
// film_print_cuda_out_pfe_display. Reads the working-space image from src;
// writes red, green and blue into src and the whole pixel into dst.
void launchDisplayOnly(float* src, float* dst, dim3 grid, dim3 block,
                       const RenderSettings& settings);

}  // namespace pv
