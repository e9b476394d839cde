// Kernel code written for nvcc sometimes includes this for the built-in
// index variables; the stand-in declares them in cuda_runtime.h.
#pragma once
#include <cuda_runtime.h>
