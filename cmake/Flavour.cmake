# Flavour plumbing shared by every directory.
#
#   pv_gpu_sources(<target> <files.cu>...)
#       adds GPU translation units to a target: compiled by nvcc in the cuda
#       flavour, by g++ as C++ against platform/cuda_cpu in the cpu flavour.
#   pv::cuda
#       the CUDA runtime to link: the static runtime (cuda) or the stand-in (cpu).

if(PV_FLAVOUR STREQUAL "cuda")
  enable_language(CUDA)
  find_package(CUDAToolkit REQUIRED)
  add_library(pv_cuda INTERFACE)
  target_link_libraries(pv_cuda INTERFACE CUDA::cudart_static)
  add_library(pv::cuda ALIAS pv_cuda)

  function(pv_gpu_sources target)
    target_sources(${target} PRIVATE ${ARGN})
  endfunction()
else()
  # Never -ffast-math on the CPU side; fused multiply-adds only where the code
  # writes fmaf, as the GPU code is reasoned about.
  add_compile_options(-ffp-contract=off)

  function(pv_gpu_sources target)
    target_sources(${target} PRIVATE ${ARGN})
    set_source_files_properties(${ARGN} TARGET_DIRECTORY ${target}
      PROPERTIES LANGUAGE CXX COMPILE_OPTIONS "-xc++")
  endfunction()
  # pv::cuda (the stand-in) is defined by platform/cuda_cpu.
endif()
