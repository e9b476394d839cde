// The development model of the film lab: one development step, the exchange
// of developer between the emulsion layer and the reservoir, and the refill
// of the layer from the reservoir (agitation). Planes as the film stage
// holds them (pixel index i = y * width + x; three-float planes hold red,
// green and blue at 3i .. 3i + 2).
#pragma once

#include <cuda_runtime.h>

// One development step per pixel (pixel grid: 32 x 32 blocks). With
// developer D, halide H, developed silver S and exposure E (lab units) of
// each layer c:
//   r = (D * H) * rate                     the layer's increment
//   u = E * (S * (r * S)), kept in [0, 880.037292], NaN to 0
//   S <- r + S,  H <- H - u * halideUse
//   D <- max(D - ((u0 + u1) + u2) * developerUse, 0)
// All values are read before any is written. exposurePlane is read through
// the read-only data cache and must not alias the other planes.
__global__ __launch_bounds__(1024) void develop_cuda(float* developedPlane,
                                                     const float* __restrict__ exposurePlane,
                                                     float* halidePlane, float* developerPlane,
                                                     float rate, float developerUse,
                                                     float halideUse, int width, int height);

// D <- D * keep + add (one fused multiply-add) for the `count` elements of
// the plane. One-dimensional launch of any size: a grid-stride loop covers
// the whole plane.
__global__ __launch_bounds__(1024) void developer_to_layer(float* developerPlane, float keep,
                                                           float add, int count);

// D <- value for every pixel (pixel grid: 32 x 32 blocks).
__global__ __launch_bounds__(1024) void reservoir_developer_concentration_init_two(
    float* developerPlane, int width, int height, float value);
