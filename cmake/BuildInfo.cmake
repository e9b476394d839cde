# Build information for the plug-in's GPU checks and reports:
#
#   pv::build_info   INTERFACE target; puts <build>/generated on the include
#                    path, where pv_build_info.h lives.
#
# The header holds the lowest compute capability the bundle carries machine
# code or PTX for (the probe refuses GPUs below it) and the minimum NVIDIA
# driver of the CUDA toolkit the bundle is built with. The cpu flavour gets the
# same values as the shipped cuda bundle, so the texts it shows match.

# Minimum Linux driver for each CUDA major version. CUDA 12 and 13: under
# minor-version compatibility (NVIDIA's CUDA compatibility tables), the driver
# that shipped with the first release of that major version. CUDA 11: the
# toolkit is pinned at 11.8 (scripts/cuda-toolkit), so the driver that shipped
# with CUDA 11.8, which also JIT-compiles its PTX.
set(PV_CUDA_MIN_DRIVER_11 "520.61.05")
set(PV_CUDA_MIN_DRIVER_12 "525.60.13")
set(PV_CUDA_MIN_DRIVER_13 "580.65.06")

# The toolkit major the cpu flavour mimics: the one scripts/cuda-toolkit pins.
set(PV_PINNED_CUDA_MAJOR 11)

if(PV_FLAVOUR STREQUAL "cuda")
  string(REGEX MATCH "^[0-9]+" _pv_cuda_major "${CMAKE_CUDA_COMPILER_VERSION}")
else()
  set(_pv_cuda_major ${PV_PINNED_CUDA_MAJOR})
endif()
if(NOT DEFINED PV_CUDA_MIN_DRIVER_${_pv_cuda_major})
  message(FATAL_ERROR "No minimum driver version known for CUDA ${_pv_cuda_major}; "
    "add PV_CUDA_MIN_DRIVER_${_pv_cuda_major} to cmake/BuildInfo.cmake")
endif()
set(PV_MIN_DRIVER_VERSION "${PV_CUDA_MIN_DRIVER_${_pv_cuda_major}}")

# Lowest architecture in the list, real or virtual: "75-real" -> 75.
set(PV_MIN_COMPUTE "")
foreach(_pv_arch IN LISTS PV_CUDA_ARCHITECTURES)
  if(NOT _pv_arch MATCHES "^([0-9]+)[a-z]?(-real|-virtual)?$")
    message(FATAL_ERROR "Unexpected CUDA architecture '${_pv_arch}' in PV_CUDA_ARCHITECTURES")
  endif()
  if(PV_MIN_COMPUTE STREQUAL "" OR CMAKE_MATCH_1 LESS PV_MIN_COMPUTE)
    set(PV_MIN_COMPUTE ${CMAKE_MATCH_1})
  endif()
endforeach()
if(PV_MIN_COMPUTE STREQUAL "")
  message(FATAL_ERROR "PV_CUDA_ARCHITECTURES is empty")
endif()
math(EXPR PV_MIN_COMPUTE_MAJOR "${PV_MIN_COMPUTE} / 10")
math(EXPR PV_MIN_COMPUTE_MINOR "${PV_MIN_COMPUTE} % 10")

configure_file(${CMAKE_CURRENT_LIST_DIR}/templates/pv_build_info.h.in
  ${CMAKE_BINARY_DIR}/generated/pv_build_info.h @ONLY)

add_library(pv_build_info INTERFACE)
target_include_directories(pv_build_info INTERFACE ${CMAKE_BINARY_DIR}/generated)
add_library(pv::build_info ALIAS pv_build_info)

message(STATUS "Bundle architectures: ${PV_CUDA_ARCHITECTURES}; lowest compute capability "
  "${PV_MIN_COMPUTE_MAJOR}.${PV_MIN_COMPUTE_MINOR}; minimum driver ${PV_MIN_DRIVER_VERSION}")
