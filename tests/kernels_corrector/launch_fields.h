// Checks every argument of a recorded film-kernel launch against the
// RenderSettings field that should feed it.
//
// A layout lists a kernel's parameters in order, each as the field (or
// buffer, or constant) it must receive and the parameter's own type. Every
// field a layout names is given a value that encodes where it lives in the
// record (its byte offset), so an argument taken from another field, another
// unit, another band or the other side shows. A bool cannot carry an
// identity, so the bool fields take the bits of theirs one launch at a time:
// two bools that trade places differ in at least one of those launches.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <string>
#include <type_traits>
#include <vector>

#include "cuda_cpu/control.h"
#include "gpu/render_settings.h"

namespace launchtest {

enum class Type { Float, Int, Bool };

// One kernel parameter and what it must receive.
struct Slot {
  enum Source { Field, Buffer, Constant } source;
  std::string name;          // the field's path in the record, the buffer or the constant
  Type field = Type::Float;  // Field: the field's type in the record
  Type param = Type::Float;  // Field: the kernel parameter's type
  std::size_t offset = 0;    // Field: byte offset in the record; Buffer: index of the buffer
};

using Layout = std::vector<Slot>;

inline Layout join(std::initializer_list<Layout> parts) {
  Layout out;
  for (const Layout& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

template <class T>
constexpr Type typeOf() {
  static_assert(std::is_same_v<T, bool> || std::is_same_v<T, int> || std::is_same_v<T, float>);
  return std::is_same_v<T, bool> ? Type::Bool : std::is_same_v<T, int> ? Type::Int : Type::Float;
}

// The field `access` reaches in a record, passed as its own type.
template <class Access>
Slot field(const std::string& name, Access access) {
  pv::RenderSettings probe{};
  auto& member = access(probe);
  using T = std::remove_reference_t<decltype(member)>;
  const std::size_t offset = static_cast<std::size_t>(reinterpret_cast<const char*>(&member) -
                                                      reinterpret_cast<const char*>(&probe));
  return {Slot::Field, name, typeOf<T>(), typeOf<T>(), offset};
}

inline Layout as(Slot s, Type param) {
  s.param = param;
  return {s};
}

#define LT_FIELD(path) \
  ::launchtest::field( \
      #path, [](pv::RenderSettings & s) -> auto& { return s.path; })
// A field of the record, passed as its own type or as `param`.
#define FIELD(path)      \
  ::launchtest::Layout { \
    LT_FIELD(path)       \
  }
#define FIELD_AS(path, param) ::launchtest::as(LT_FIELD(path), ::launchtest::Type::param)

inline Layout buffer(const char* name, std::size_t index) {
  return {{Slot::Buffer, name, Type::Float, Type::Float, index}};
}

inline Layout constant(const char* text) {
  return {{Slot::Constant, text}};
}

// A tone curve's eleven values in kernel order.
#define CURVE(path)                                                                             \
  ::launchtest::join({FIELD(path.shadowPivot), FIELD(path.shadowRed), FIELD(path.shadowGreen),  \
                      FIELD(path.shadowBlue), FIELD(path.midtoneRed), FIELD(path.midtoneGreen), \
                      FIELD(path.midtoneBlue), FIELD(path.highlightPivot),                      \
                      FIELD(path.highlightRed), FIELD(path.highlightGreen),                     \
                      FIELD(path.highlightBlue)})

// A corrector unit's eighteen values in kernel order (its sector switch
// after its custom band).
#define UNIT(path)                                                                              \
  ::launchtest::join({FIELD(path.red), FIELD(path.magenta), FIELD(path.blue), FIELD(path.cyan), \
                      FIELD(path.green), FIELD(path.yellow), FIELD(path.strength),              \
                      FIELD(path.customOn), FIELD(path.customHue), FIELD(path.customWidth),     \
                      FIELD(path.customStrength), FIELD(path.sectorsOn), FIELD(path.zoneMode),  \
                      FIELD(path.zoneBoth), FIELD(path.zoneLow), FIELD(path.zoneLowRange),      \
                      FIELD(path.zoneHigh), FIELD(path.zoneHighRange)})

// A refine band's twenty-three values in kernel order; `k` may vary at run
// time (the accessors capture it).
#define LT_BAND_FIELD(array, k, f)                                                       \
  ::launchtest::Layout {                                                                 \
    ::launchtest::field(                                                                 \
        #array "[" + std::to_string(k) + "]." #f, [k](pv::RenderSettings & s) -> auto& { \
          return s.array[k].f;                                                           \
        })                                                                               \
  }
#define BAND(array, k)                                                                             \
  ::launchtest::join({LT_BAND_FIELD(array, k, on),           LT_BAND_FIELD(array, k, satHue),      \
                      LT_BAND_FIELD(array, k, satWidth),     LT_BAND_FIELD(array, k, satStrength), \
                      LT_BAND_FIELD(array, k, satOn),        LT_BAND_FIELD(array, k, hueHue),      \
                      LT_BAND_FIELD(array, k, hueWidth),     LT_BAND_FIELD(array, k, hueStrength), \
                      LT_BAND_FIELD(array, k, hueOn),        LT_BAND_FIELD(array, k, chrHue),      \
                      LT_BAND_FIELD(array, k, chrWidth),     LT_BAND_FIELD(array, k, chrStrength), \
                      LT_BAND_FIELD(array, k, chrOn),        LT_BAND_FIELD(array, k, vibHue),      \
                      LT_BAND_FIELD(array, k, vibWidth),     LT_BAND_FIELD(array, k, vibStrength), \
                      LT_BAND_FIELD(array, k, vibOn),        LT_BAND_FIELD(array, k, zoneMode),    \
                      LT_BAND_FIELD(array, k, zoneBoth),     LT_BAND_FIELD(array, k, zoneLow),     \
                      LT_BAND_FIELD(array, k, zoneLowRange), LT_BAND_FIELD(array, k, zoneHigh),    \
                      LT_BAND_FIELD(array, k, zoneHighRange)})

// The first `count` bands of a record array, in order.
#define BANDS(array, count)                          \
  [] {                                               \
    ::launchtest::Layout out;                        \
    for (int k = 0; k < (count); ++k) {              \
      const ::launchtest::Layout b = BAND(array, k); \
      out.insert(out.end(), b.begin(), b.end());     \
    }                                                \
    return out;                                      \
  }()

// The field's identity value: offset + 0.5 for a float, offset + 1 for an
// int, bit `bit` of offset + 1 for a bool.
inline void fill(pv::RenderSettings& s, const Slot& slot, int bit) {
  char* at = reinterpret_cast<char*>(&s) + slot.offset;
  const std::size_t id = slot.offset + 1;
  switch (slot.field) {
    case Type::Float:
      *reinterpret_cast<float*>(at) = static_cast<float>(slot.offset) + 0.5f;
      break;
    case Type::Int:
      *reinterpret_cast<int*>(at) = static_cast<int>(id);
      break;
    case Type::Bool:
      *reinterpret_cast<bool*>(at) = (id >> bit) & 1u;
      break;
  }
}

// The argument text the stand-in records for the slot's field, once
// converted to the parameter's type.
inline std::string expected(const pv::RenderSettings& s, const Slot& slot) {
  const char* at = reinterpret_cast<const char*>(&s) + slot.offset;
  double value = 0.0;
  switch (slot.field) {
    case Type::Float:
      value = *reinterpret_cast<const float*>(at);
      break;
    case Type::Int:
      value = *reinterpret_cast<const int*>(at);
      break;
    case Type::Bool:
      value = *reinterpret_cast<const bool*>(at) ? 1.0 : 0.0;
      break;
  }
  char text[64];
  switch (slot.param) {
    case Type::Float:
      std::snprintf(text, sizeof text, "%.9g", static_cast<double>(static_cast<float>(value)));
      return text;
    case Type::Int:
      return std::to_string(static_cast<int>(value));
    case Type::Bool:
      return value != 0.0 ? "true" : "false";
  }
  return {};
}

inline std::string pointerText(const void* p) {
  char text[32];
  std::snprintf(text, sizeof text, "%p", p);
  return text;
}

// Launches through `launch` (which receives the filled record and makes
// exactly one kernel launch) once per bit of the bools' identities, with the
// stand-in recording and not running kernels, and checks the kernel's name
// and every argument against `layout`. `base` holds the fields no slot names
// (the variant switch); `buffers` the pointers the launch was given.
inline void expectLaunchFields(const char* kernel, const Layout& layout,
                               const pv::RenderSettings& base,
                               const std::vector<const void*>& buffers,
                               const std::function<void(const pv::RenderSettings&)>& launch) {
  namespace control = cuda_cpu::control;
  // Enough bits that every bool is true in one launch and false in another.
  int bits = 1;
  while ((std::size_t(1) << (bits - 1)) <= sizeof(pv::RenderSettings)) ++bits;
  for (int bit = 0; bit < bits; ++bit) {
    pv::RenderSettings s = base;
    for (const Slot& slot : layout) {
      if (slot.source == Slot::Field) fill(s, slot, bit);
    }
    control::setRecordOnly(true);
    control::startRecording();
    launch(s);
    control::stopRecording();
    control::setRecordOnly(false);
    std::vector<control::Event> launches;
    for (const control::Event& e : control::recording()) {
      if (e.kind == control::Event::Launch) launches.push_back(e);
    }
    ASSERT_EQ(launches.size(), 1u) << kernel;
    const control::Event& e = launches[0];
    ASSERT_EQ(e.name, kernel);
    ASSERT_EQ(e.arguments.size(), layout.size()) << kernel;
    for (std::size_t i = 0; i < layout.size(); ++i) {
      const Slot& slot = layout[i];
      std::string want;
      switch (slot.source) {
        case Slot::Field:
          want = expected(s, slot);
          break;
        case Slot::Buffer:
          want = pointerText(buffers.at(slot.offset));
          break;
        case Slot::Constant:
          want = slot.name;
          break;
      }
      EXPECT_EQ(e.arguments[i], want) << kernel << " argument " << i << " should be " << slot.name
                                      << " (bool bit " << bit << ")";
    }
    if (::testing::Test::HasFailure()) return;  // one launch's report is enough
  }
}

}  // namespace launchtest
