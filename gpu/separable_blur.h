// Gaussian blur of one channel in both directions, with the recursive column
// filter and the tile transpose, in four launches on the default stream:
// columns into the plane, transpose into the output channel, columns of the
// transposed image into the plane, transpose back.
//
//   in, out   the channel's address in the input and output images (the
//             image's base advanced by the channel index); they may be the
//             same channel. Pass stride 1 to blur plain planes.
//   plane     width * height floats of scratch device memory, overlapping
//             neither image (the column filter reads and writes them
//             through non-aliasing pointers); every stage passes a scratch
//             plane of its own
//   sigma     Gaussian width in pixels (below 0.1 it acts as 0.1)
//
// Only that channel of out is written; in's channel is read by the first
// launch only. Until the last launch has run, out's channel holds a
// transposed image, so no other work may use it in between.
//
// Returns false and queues nothing when a pointer is null or the image is
// empty, so a stage whose scratch allocation failed blurs nothing instead of
// writing through a null plane. A launch the runtime rejects throws
// GpuFailure (gpu/scratch.h) before the next one is queued.
#pragma once

namespace pv {

bool separableBlur(float* in, float* out, float* plane, int width, int height, float sigma,
                   int stride);

}  // namespace pv
