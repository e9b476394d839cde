// The stand-in's kernel executor, reached through PV_LAUNCH (gpu/launch.h).
//
//   cuda_cpu::launch("name", kernel, grid, block, args...)
//
// converts the arguments to the kernel's parameter types once (as a real
// launch copies them into parameter space), checks the configuration as CUDA
// does and runs every block, returning when all are done. A rejected
// configuration runs nothing and sets the calling thread's last error.
#pragma once

#include <cuda_runtime.h>

#include <cstdio>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace cuda_cpu {

// What the executor needs of one launch, type-erased so that it lives in the
// shared library: run one simulated thread (indices already set), or run the
// threads of the current block from linear index `first` on, in order.
struct KernelThunks {
  const void* context;
  void (*runThread)(const void* context);
  void (*runThreads)(const void* context, unsigned first);
  std::vector<std::string> (*formatArguments)(const void* context);
};

CUDA_CPU_API void execute(const char* name, dim3 grid, dim3 block, const KernelThunks& thunks);

namespace detail {

template <class T>
std::string formatArgument(const T& value) {
  char text[64];
  if constexpr (std::is_same_v<T, bool>) {
    return value ? "true" : "false";
  } else if constexpr (std::is_enum_v<T>) {
    return std::to_string(static_cast<long long>(value));
  } else if constexpr (std::is_integral_v<T>) {
    return std::to_string(value);
  } else if constexpr (std::is_floating_point_v<T>) {
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    return text;
  } else if constexpr (std::is_pointer_v<T> || std::is_null_pointer_v<T>) {
    std::snprintf(text, sizeof text, "%p", static_cast<const volatile void*>(value));
    return text;
  } else {
    return "<struct " + std::to_string(sizeof(T)) + " bytes>";
  }
}

// The arguments of one launch, converted to the kernel's parameter types and
// stored flat, one base per argument: a recursive std::tuple of the 300-odd
// parameters of the film kernels takes g++ minutes and gigabytes to build.
template <std::size_t I, class T>
struct Argument {
  T value;
};

// Copy-initialisation, so the conversions are those of a call.
template <class T, class A>
T convertArgument(A&& argument) {
  return std::forward<A>(argument);
}

template <class Indices, class... P>
struct Arguments;

template <std::size_t... I, class... P>
struct Arguments<std::index_sequence<I...>, P...> : Argument<I, std::remove_cv_t<P>>... {
  template <class... A>
  explicit Arguments(A&&... arguments)
      : Argument<I, std::remove_cv_t<P>>{
            convertArgument<std::remove_cv_t<P>>(std::forward<A>(arguments))}... {}

  void call(void (*kernel)(P...)) const {
    kernel(static_cast<const Argument<I, std::remove_cv_t<P>>&>(*this).value...);
  }

  std::vector<std::string> format() const {
    return {formatArgument(static_cast<const Argument<I, std::remove_cv_t<P>>&>(*this).value)...};
  }
};

template <class... P>
struct Launch {
  void (*kernel)(P...);
  Arguments<std::index_sequence_for<P...>, P...> arguments;

  static void runThread(const void* context) {
    const Launch& self = *static_cast<const Launch*>(context);
    self.arguments.call(self.kernel);
  }

  static void runThreads(const void* context, unsigned first) {
    const Launch& self = *static_cast<const Launch*>(context);
    const dim3 block = blockDim;
    unsigned linear = 0;
    for (unsigned z = 0; z < block.z; ++z)
      for (unsigned y = 0; y < block.y; ++y)
        for (unsigned x = 0; x < block.x; ++x, ++linear) {
          if (linear < first) continue;
          threadIdx = uint3{x, y, z};
          self.arguments.call(self.kernel);
        }
  }

  static std::vector<std::string> format(const void* context) {
    return static_cast<const Launch*>(context)->arguments.format();
  }
};

}  // namespace detail

template <class... P, class... A>
void launch(const char* name, void (*kernel)(P...), dim3 grid, dim3 block, A&&... arguments) {
  static_assert(sizeof...(P) == sizeof...(A), "kernel launched with the wrong number of arguments");
  const detail::Launch<P...> run{kernel, detail::Arguments<std::index_sequence_for<P...>, P...>(
                                             std::forward<A>(arguments)...)};
  const KernelThunks thunks{&run, &detail::Launch<P...>::runThread,
                            &detail::Launch<P...>::runThreads, &detail::Launch<P...>::format};
  execute(name, grid, block, thunks);
}

}  // namespace cuda_cpu
