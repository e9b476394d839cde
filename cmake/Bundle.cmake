# The OpenFX bundle:
#
#   pv_add_ofx_bundle(<target>
#     [NAME <name>]              bundle name, default PallisundVellResolveCUDA
#     [SOURCES <files>...]       C++ sources of the module itself
#     [GPU_SOURCES <files.cu>...]  GPU sources (see pv_gpu_sources)
#     [LIBRARIES <targets>...])  linked privately, with pv::cuda and pv::build_info
#
# builds <build>/<name>.ofx.bundle/Contents/Linux-x86-64/<name>.ofx, a module
# that exports exactly OfxGetNumberOfPlugins and OfxGetPlugin (version node
# OFX_1.0) and nothing else, so a host never binds to our internals or to the
# statically linked CUDA runtime. The two entry points are pulled from the
# linked libraries even when no source of the module itself refers to them.
#
# cuda flavour: the CUDA runtime is linked statically and NVML is never
# linked (it is loaded at run time); after the link every kernel is checked
# against the 64-register budget of a 1024-thread block
# (pv_check_kernel_budget), and a bundle that fails is removed.
# cpu flavour: the stand-in runtime is a shared library found through the
# build tree's RPATH, so the headless host can dlopen the bundle in place.
# libstdc++ stays a dynamic dependency, as plug-ins normally have it: hosts
# load their own, and the export map keeps our C++ symbols out of their way.

#
# Installing (cuda flavour: the bundle we ship): `cmake --install build/cuda`
# copies the bundle into ${CMAKE_INSTALL_PREFIX}/${PV_OFX_PLUGIN_DIR}, by
# default /usr/OFX/Plugins, where OpenFX hosts on Linux look for plug-ins.
# `--prefix DIR`, CMAKE_INSTALL_PREFIX or DESTDIR move it as usual. The cpu
# flavour's bundle needs the stand-in runtime of its build tree and is not
# installed.

set(PV_BUNDLE_VERSION_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/ofx_exports.map)

if(CMAKE_INSTALL_PREFIX_INITIALIZED_TO_DEFAULT)
  set(CMAKE_INSTALL_PREFIX "/usr" CACHE PATH "Install prefix: the bundle goes to <prefix>/OFX/Plugins"
      FORCE)
endif()
set(PV_OFX_PLUGIN_DIR "OFX/Plugins" CACHE STRING
    "Where the bundle is installed, relative to CMAKE_INSTALL_PREFIX")

function(pv_add_ofx_bundle target)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "NAME" "SOURCES;GPU_SOURCES;LIBRARIES")
  if(ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "pv_add_ofx_bundle: unexpected arguments ${ARG_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT ARG_NAME)
    set(ARG_NAME PallisundVellResolveCUDA)
  endif()
  set(dir ${CMAKE_BINARY_DIR}/${ARG_NAME}.ofx.bundle/Contents/Linux-x86-64)

  if(NOT ARG_SOURCES AND NOT ARG_GPU_SOURCES)
    # Everything comes from LIBRARIES; CMake still wants one source.
    set(ARG_SOURCES ${CMAKE_CURRENT_BINARY_DIR}/${target}_bundle.cpp)
    file(CONFIGURE OUTPUT ${ARG_SOURCES}
      CONTENT "// The bundle's code comes from its libraries.\n")
  endif()
  add_library(${target} MODULE ${ARG_SOURCES})
  if(ARG_GPU_SOURCES)
    pv_gpu_sources(${target} ${ARG_GPU_SOURCES})
  endif()
  target_link_libraries(${target} PRIVATE ${ARG_LIBRARIES} pv::cuda pv::build_info)
  set_target_properties(${target} PROPERTIES
    OUTPUT_NAME ${ARG_NAME}
    PREFIX ""
    SUFFIX ".ofx"
    LIBRARY_OUTPUT_DIRECTORY ${dir}
    LINK_DEPENDS ${PV_BUNDLE_VERSION_SCRIPT})
  target_link_options(${target} PRIVATE
    "LINKER:--version-script=${PV_BUNDLE_VERSION_SCRIPT}"
    "LINKER:--no-undefined"
    "LINKER:--undefined=OfxGetPlugin"
    "LINKER:--undefined=OfxGetNumberOfPlugins")
  pv_check_kernel_budget(${target})
  if(PV_FLAVOUR STREQUAL "cuda")
    install(TARGETS ${target}
      LIBRARY DESTINATION ${PV_OFX_PLUGIN_DIR}/${ARG_NAME}.ofx.bundle/Contents/Linux-x86-64)
  endif()
endfunction()
