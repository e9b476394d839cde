# Flavour plumbing shared by every directory.
#
#   pv_gpu_sources(<target> <files.cu>...)
#       adds GPU translation units to a target: compiled by nvcc in the cuda
#       flavour, by g++ as C++ against platform/cuda_cpu in the cpu flavour.
#   pv::cuda
#       the CUDA runtime to link: the static runtime (cuda) or the stand-in (cpu).
#   pv_check_kernel_budget(<target>)
#       cuda flavour: checks the kernels in the target's output after each
#       build (pv_gpu_sources and pv_add_ofx_bundle call it); no-op in cpu.

# The GPU architectures of the shipped bundle: machine code for each "-real"
# entry, PTX for the "-virtual" one so newer GPUs can JIT it. The cpu flavour
# uses the same list for the generated build information (BuildInfo.cmake),
# since it mimics the shipped bundle. The toolkit (scripts/cuda-toolkit) is
# Debian's CUDA 11.8, which still targets compute capability 6.1 and 7.0.
set(PV_CUDA_ARCHITECTURES "61-real;70-real;75-real;80-real;86-real;87-virtual" CACHE STRING
  "CUDA architectures of the bundle (CMAKE_CUDA_ARCHITECTURES syntax)")

if(PV_FLAVOUR STREQUAL "cuda")
  if(NOT DEFINED CMAKE_CUDA_ARCHITECTURES)
    set(CMAKE_CUDA_ARCHITECTURES "${PV_CUDA_ARCHITECTURES}")
  endif()
  # The runtime is linked statically: the bundle must not depend on whichever
  # libcudart the host machine (or the host application) happens to carry.
  set(CMAKE_CUDA_RUNTIME_LIBRARY Static)
  enable_language(CUDA)
  find_package(CUDAToolkit REQUIRED)
  if(NOT CMAKE_CUDA_ARCHITECTURES STREQUAL PV_CUDA_ARCHITECTURES)
    message(FATAL_ERROR "CMAKE_CUDA_ARCHITECTURES (${CMAKE_CUDA_ARCHITECTURES}) "
      "differs from PV_CUDA_ARCHITECTURES (${PV_CUDA_ARCHITECTURES}); set PV_CUDA_ARCHITECTURES only")
  endif()
  # Fast approximate transcendentals, division and square root with
  # flush-to-zero, as the kernels are written for. ptxas reports every spill
  # as a warning and -Werror makes it an error: the kernels run 1024-thread
  # blocks, so a spill means a kernel outgrew its 64-register budget.
  # Register counts are checked on the linked bundle (Bundle.cmake).
  # --fmad=false: a multiply-add is fused only where the source writes fmaf,
  # as in the cpu flavour (-ffp-contract=off), so both flavours round alike.
  add_compile_options("$<$<COMPILE_LANGUAGE:CUDA>:--use_fast_math>"
                      "$<$<COMPILE_LANGUAGE:CUDA>:--fmad=false>"
                      "$<$<COMPILE_LANGUAGE:CUDA>:--ptxas-options=-warn-spills,-Werror>")
  add_library(pv_cuda INTERFACE)
  target_link_libraries(pv_cuda INTERFACE CUDA::cudart_static)
  # C++ sources that include the CUDA runtime's headers must see the
  # compiler's toolkit ahead of any other CUDA in the system directories
  # (/usr/local/include comes before /usr/include); nvcc itself gets them
  # first from the toolkit root scripts/cuda-toolkit prepares.
  get_filename_component(_pv_cuda_root "${CMAKE_CUDA_COMPILER}" DIRECTORY)
  get_filename_component(_pv_cuda_root "${_pv_cuda_root}" DIRECTORY)
  if(EXISTS "${_pv_cuda_root}/include/cuda_runtime.h")
    target_include_directories(pv_cuda SYSTEM BEFORE INTERFACE "${_pv_cuda_root}/include")
  endif()
  add_library(pv::cuda ALIAS pv_cuda)

  find_program(PV_CUOBJDUMP cuobjdump HINTS ${CUDAToolkit_BIN_DIR} REQUIRED)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  set(PV_KERNEL_BUDGET_CHECK ${CMAKE_CURRENT_LIST_DIR}/../scripts/check-kernel-budget)

  # After every archive or link of GPU code, each kernel of ours is held to
  # the 1024-thread bound and the 64-register budget on every architecture
  # (scripts/check-kernel-budget); a failing output is removed so the next
  # build checks it again. Once per target.
  function(pv_check_kernel_budget target)
    get_target_property(type ${target} TYPE)
    get_target_property(done ${target} PV_KERNEL_BUDGET_CHECKED)
    if(done OR type STREQUAL "OBJECT_LIBRARY" OR type STREQUAL "INTERFACE_LIBRARY")
      return()
    endif()
    set_target_properties(${target} PROPERTIES PV_KERNEL_BUDGET_CHECKED ON)
    add_custom_command(TARGET ${target} POST_BUILD
      COMMAND ${Python3_EXECUTABLE} ${PV_KERNEL_BUDGET_CHECK}
              --cuobjdump ${PV_CUOBJDUMP} --delete-on-failure $<TARGET_FILE:${target}>
      VERBATIM)
  endfunction()

  function(pv_gpu_sources target)
    target_sources(${target} PRIVATE ${ARGN})
    pv_check_kernel_budget(${target})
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

  function(pv_check_kernel_budget target)
  endfunction()
endif()
