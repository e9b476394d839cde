// The film lab: the frame exposes the negative's planes and develops them in
// thirteen steps, with developer exhaustion, exchange with a reservoir,
// agitation and optional diffusion of the developer.
#pragma once

#include "gpu/film_launches.h"
#include "gpu/render_settings.h"

namespace pv {

// Reads the frame in `src` (input encoding) into the lab planes, then runs
// the development steps; afterwards the planes hold the developed negative
// and src's red, green and blue hold the input's clamped code values. With
// the diffusion on (settings.diffuseLoMidOn or diffuseMidHiOn),
// `diffusionPlane` is width x height floats of scratch and the first
// width x height floats of src and dst serve as scratch planes; with it off
// src and dst are not touched after the initialisation and `diffusionPlane`
// may be null. Each step waits for its two device sums; their failures
// leave as Thrust's exceptions, a rejected launch as GpuFailure.
void developFilm(float* src, float* dst, const FilmLabPlanes& planes, float* diffusionPlane,
                 const RenderSettings& settings);

}  // namespace pv
